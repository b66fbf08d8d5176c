// Builds the preprocessed text line by line, one origin per line, and
// spaces tokens so that they read back as the same tokens.
#pragma once

#include <string>

#include "preprocessor/pp_token.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

class OutputWriter {
public:
    explicit OutputWriter(PreprocessedSource& out) : out_(out) {}

    // Starts a new (empty) line coming from `origin`.
    void NewLine(SourceOrigin origin);
    // Appends a token to the current line (there must be one).
    void AppendToken(const Token& token);

    size_t size() const { return out_.text.size(); }

private:
    PreprocessedSource& out_;
    bool lineHasText_ = false;
    Token last_;  // the last token on the current line
};

}  // namespace ossiant::d3dx9
