// Translation phase 3: preprocessing tokens from spliced text, with
// comments taken out (each counts as whitespace).
#pragma once

#include <string>
#include <string_view>

#include "preprocessor/pp_token.h"
#include "preprocessor/spliced_source.h"

namespace ossiant::d3dx9 {

class Tokenizer {
public:
    explicit Tokenizer(const SplicedSource& source) : source_(source) {}

    // The next token; EndOfFile from then on at the end. A block comment
    // left open at the end sets unterminatedComment().
    Token Next();

    // Positions for looking ahead and coming back.
    size_t position() const { return pos_; }
    void Rewind(size_t position) { pos_ = position; }

    bool unterminatedComment() const { return unterminatedComment_; }
    uint32_t unterminatedCommentLine() const { return commentLine_; }

private:
    const SplicedSource& source_;
    size_t pos_ = 0;
    bool unterminatedComment_ = false;
    uint32_t commentLine_ = 0;
};

// The length of the token that text starts with under the same rules (0
// for empty text or text starting with whitespace or a comment); `kind`
// receives its kind. An unterminated quote runs to the end of `text`.
size_t LexOne(std::string_view text, TokenKind& kind);

}  // namespace ossiant::d3dx9
