// Tokens of preprocessed effect text. Every character becomes part of some
// token (unknown ones are single-character punctuation), so raw blocks
// (asm, function bodies) can be cut out of the text by token offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ossiant::d3dx9 {

enum class FxTokenKind : uint8_t { Identifier, Number, String, Punct, End };

struct FxToken {
    FxTokenKind kind = FxTokenKind::End;
    std::string_view text;  // for strings: without the quotes
    double number = 0.0;
    bool isFloat = false;   // a number written with '.', an exponent or 'f'
    uint32_t line = 1;      // 1-based output line
    uint32_t offset = 0;    // of the first character in the text
    uint32_t endOffset = 0;
};

// Splits `text` (which must outlive the tokens). Returns false with a
// message and its line for an unterminated string or a text too large.
bool TokenizeEffect(std::string_view text, std::vector<FxToken>& tokens, std::string& error, uint32_t& errorLine);

}  // namespace ossiant::d3dx9
