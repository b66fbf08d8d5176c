/*
 * Splits spliced source text into preprocessing tokens. Next skips whitespace and comments,
 * recording only that space came before a token. It then hands the text at the current position to
 * LexOne, which picks an identifier, number, quoted literal, punctuator or one-character Other
 * token. Newlines come back as tokens of their own so directives can end on them. An unclosed
 * block comment swallows the rest of the text and is remembered for reporting.
 */
#include "preprocessor/tokenizer.h"

#include <cstring>

namespace ossiant::d3dx9 {

namespace {

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Multi-character punctuators; the longest that matches is taken, so their
// order does not matter.
constexpr const char* kPunctuators[] = {
    "...", "<<=", ">>=", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "*=", "/=",
    "%=",  "+=",  "-=",  "&=", "^=", "|=", "##",
};
constexpr const char kSinglePunct[] = "[](){}.&*+-~!/%<>^|?:;=,#";

// A quoted literal closing on `quote`; an unterminated one (newline or end
// first) takes the rest of the line as one Other token.
size_t LexQuoted(std::string_view text, char quote, TokenKind& kind) {
    size_t i = 1;
    while (i < text.size() && text[i] != '\n') {
        // A backslash escapes the next character, so \" does not close the literal. A backslash
        // before a newline escapes nothing, leaving the newline to end the literal.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
            i += 2;
            continue;
        }
        if (text[i] == quote) {
            kind = quote == '"' ? TokenKind::String : TokenKind::CharConst;
            return i + 1;
        }
        ++i;
    }
    // i stops before the newline, so the newline still comes back as its own Newline token.
    kind = TokenKind::Other;
    return i;
}

}  // namespace

size_t LexOne(std::string_view text, TokenKind& kind) {
    if (text.empty()) return 0;
    const char c = text[0];
    if (IsSpace(c) || c == '\n') return 0;
    if (c == '/' && text.size() > 1 && (text[1] == '/' || text[1] == '*')) return 0;
    if (IsIdentStart(c)) {
        size_t i = 1;
        while (i < text.size() && IsIdentChar(text[i])) ++i;
        kind = TokenKind::Identifier;
        return i;
    }
    // A pp-number starts with a digit, or a dot before a digit. It then takes letters, digits,
    // dots and a sign after e, E, p or P, so 1.5e-3 and 0x1Fp+2 are single tokens, while 1-2 stops
    // at the minus.
    if (IsDigit(c) || (c == '.' && text.size() > 1 && IsDigit(text[1]))) {
        size_t i = 1;
        while (i < text.size()) {
            const char d = text[i];
            if ((d == '+' || d == '-') &&
                (text[i - 1] == 'e' || text[i - 1] == 'E' || text[i - 1] == 'p' || text[i - 1] == 'P')) {
                ++i;
            } else if (IsIdentChar(d) || d == '.') {
                ++i;
            } else {
                break;
            }
        }
        kind = TokenKind::Number;
        return i;
    }
    if (c == '"' || c == '\'') return LexQuoted(text, c, kind);
    size_t best = 0;
    for (const char* p : kPunctuators) {
        const size_t len = std::strlen(p);
        // len > best keeps the longest match, e.g. "<<=" beats "<<".
        if (len > best && text.substr(0, len) == p) best = len;
    }
    if (best == 0 && std::strchr(kSinglePunct, c) != nullptr) best = 1;
    if (best > 0) {
        kind = TokenKind::Punct;
        return best;
    }
    // Any other byte, such as '@' or '$', becomes a one-character Other token, so lexing always
    // advances.
    kind = TokenKind::Other;
    return 1;
}

Token Tokenizer::Next() {
    const std::string& text = source_.text();
    Token token;
    for (;;) {
        if (pos_ >= text.size()) {
            token.kind = TokenKind::EndOfFile;
            token.line = source_.LineOf(text.size());
            return token;
        }
        const char c = text[pos_];
        if (IsSpace(c)) {
            token.spaceBefore = true;
            ++pos_;
            continue;
        }
        // A line comment stops before its newline, so the Newline token still ends the line.
        if (c == '/' && pos_ + 1 < text.size() && text[pos_ + 1] == '/') {
            const size_t end = text.find('\n', pos_);
            pos_ = end == std::string::npos ? text.size() : end;
            token.spaceBefore = true;
            continue;
        }
        if (c == '/' && pos_ + 1 < text.size() && text[pos_ + 1] == '*') {
            const size_t end = text.find("*/", pos_ + 2);
            if (end == std::string::npos) {
                // The line where the comment opens is kept; once set it is not overwritten, even
                // if a Rewind makes the scan reach it again.
                if (!unterminatedComment_) commentLine_ = source_.LineOf(pos_);
                unterminatedComment_ = true;
                pos_ = text.size();
            } else {
                pos_ = end + 2;
            }
            token.spaceBefore = true;
            continue;
        }
        break;
    }
    // A newline knows its physical line (where a directive ends); other
    // tokens stay on the line their logical line starts on.
    if (text[pos_] == '\n') {
        token.kind = TokenKind::Newline;
        token.line = source_.LineOf(pos_);
        ++pos_;
        return token;
    }
    token.line = source_.LogicalLineOf(pos_);
    // The text here starts with neither space, newline nor comment, so LexOne returns at least 1
    // and pos_ always moves.
    const size_t len = LexOne(std::string_view(text).substr(pos_), token.kind);
    token.text.assign(text, pos_, len);
    pos_ += len;
    return token;
}

}  // namespace ossiant::d3dx9
