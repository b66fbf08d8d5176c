// Damaged batch files and what reading one must leave behind.
#pragma once

#include <string>
#include <vector>

#include "core/batch.h"
#include "core/batch_file.h"
#include "recording_tree_view.h"

namespace batchtest {

struct TokenSpan {
    size_t begin;
    size_t end;  // one past the token, closing quote included
};

// The tokens of a file as the writer lays it out (words and quoted texts
// between white space, no comments).
std::vector<TokenSpan> WrittenTokens(const std::string& text);

// Whether a token of a written file is one of the format's keywords.
bool IsKeyword(const std::string& token);

// Reads `text` over a batch of the standard tests in the given mode and
// checks the state the batch is left in: after a failure, empty in replace
// mode and exactly as before in merge mode, with no module touched; after a
// success, a sound batch that kept everything it held. Returns what went
// wrong, empty if nothing; `ok` tells whether the read succeeded.
std::string CheckRead(const std::string& text, ossiant::BatchReadMode mode, bool& ok);

}  // namespace batchtest
