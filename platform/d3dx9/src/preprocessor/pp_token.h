// Preprocessing tokens as the directive driver and macro expander see them.
#pragma once

#include <cstdint>
#include <string>

namespace ossiant::d3dx9 {

enum class TokenKind : uint8_t {
    Identifier,
    Number,       // a pp-number: 12, 0x1f, 1.5e+3, 3f...
    CharConst,    // 'a'
    String,       // "a"
    Punct,        // operators and punctuators
    Other,        // any other byte, or an unterminated quote and the rest of its line
    Placemarker,  // stands for an empty argument beside ## while pasting
    Newline,
    EndOfFile,
};

struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    bool spaceBefore = false;  // whitespace (or a comment) came before it
    bool pasteOperator = false;  // a ## of a macro body (not one from an argument)
    uint32_t line = 0;     // line in the current file (1-based): for a Newline or EndOfFile the
                           // physical one, else where its logical (spliced) line starts
    uint32_t hideSet = 0;  // macros that must not expand this token again (see HideSets)
    std::string text;

    bool Is(TokenKind k, const char* s) const { return kind == k && text == s; }
    bool IsPunct(const char* s) const { return Is(TokenKind::Punct, s); }
};

}  // namespace ossiant::d3dx9
