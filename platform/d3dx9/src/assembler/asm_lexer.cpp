/*
 * Cuts one line of shader assembly into name, number and punctuation tokens that view the caller's
 * text, after dropping everything from the first ';' or "//". A number that runs straight into
 * letters or digits becomes a single Name token, so "2r0" reaches the parser as one malformed word
 * rather than a number and a register.
 */
#include "assembler/asm_lexer.h"

#include <cctype>

namespace ossiant::d3dx9 {
namespace {

// The casts to unsigned char keep the <cctype> calls defined for bytes above 127.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A lone '/' does not start a comment; LexLine then rejects it as a character outside the
// language.
size_t CommentStart(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ';') return i;
        if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') return i;
    }
    return line.size();
}

// A decimal number: digits, an optional fraction, an optional exponent and
// an optional 'f' suffix.
size_t NumberLength(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    // The exponent is taken only when a digit follows: for "1e+" the length stays 1, and LexLine
    // then folds the 'e' into a Name "1e" because it is a name character.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    if (i < s.size() && (s[i] == 'f' || s[i] == 'F')) ++i;
    return i;
}

}  // namespace

std::string_view StripComment(std::string_view line) {
    line = line.substr(0, CommentStart(line));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    return line;
}

// out is cleared first; on failure it keeps the tokens read before the offending character, which
// is stored in bad.
bool LexLine(std::string_view line, std::vector<LexToken>& out, char& bad) {
    out.clear();
    line = line.substr(0, CommentStart(line));
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (IsNameStart(c)) {
            size_t j = i + 1;
            while (j < line.size() && IsNameChar(line[j])) ++j;
            out.push_back({LexKind::Name, line.substr(i, j - i)});
            i = j;
        } else if (IsDigit(c) || (c == '.' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
            const size_t length = NumberLength(line.substr(i));
            // "1.5x" or "2r0" run into a name: one malformed word.
            size_t j = i + length;
            while (j < line.size() && IsNameChar(line[j])) ++j;
            out.push_back({j == i + length ? LexKind::Number : LexKind::Name, line.substr(i, j - i)});
            i = j;
        } else if (c == ',' || c == '[' || c == ']' || c == '+' || c == '-' || c == '(' || c == ')' ||
                   c == '!' || c == '.') {
            out.push_back({LexKind::Punct, line.substr(i, 1)});
            ++i;
        } else {
            bad = c;
            return false;
        }
    }
    return true;
}

// Only text is lowered, so lower must already be all lower case: "ADD" matches "add" but never
// "Add".
bool EqualsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    }
    return true;
}

}  // namespace ossiant::d3dx9
