// Splits one line of assembly into words: names ("add_sat", "r0",
// "dcl_texcoord0"), numbers and single punctuation characters. A ';' or
// "//" ends the line's text.
#pragma once

#include <string_view>
#include <vector>

namespace ossiant::d3dx9 {

enum class LexKind : unsigned char { Name, Number, Punct };

struct LexToken {
    LexKind kind;
    std::string_view text;  // a view into the line
    char punct() const { return kind == LexKind::Punct ? text[0] : '\0'; }
    bool Is(char c) const { return kind == LexKind::Punct && text[0] == c; }
};

// False when the line holds a character that is no part of the language;
// `bad` then names it.
bool LexLine(std::string_view line, std::vector<LexToken>& out, char& bad);

// The line without its comment, trimmed.
std::string_view StripComment(std::string_view line);

// Case-insensitive comparison with a lower-case word.
bool EqualsLower(std::string_view text, std::string_view lower);

}  // namespace ossiant::d3dx9
