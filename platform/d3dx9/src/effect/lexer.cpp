/*
 * Splits effect text into tokens for the effect parser. TokenizeEffect walks the text once,
 * counting newlines so each token carries its line, skipping whitespace and both comment forms. It
 * emits identifiers, numbers, double-quoted strings and one-character punctuation, each with start
 * and end byte offsets, and hands numbers to ScanNumber. A successful run ends the vector with an
 * End token; a failure returns false with a message and its line.
 */
#include "effect/lexer.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace ossiant::d3dx9 {
namespace {

bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a number at text[pos]; returns its end.
size_t ScanNumber(std::string_view text, size_t pos, FxToken& token) {
    size_t end = pos;
    // Hex literal: the value is built in a double, so 0x1F gives 1*16+15 = 31, a bare "0x" gives
    // 0, and isFloat is not set in this branch.
    if (end + 1 < text.size() && text[end] == '0' && (text[end + 1] == 'x' || text[end + 1] == 'X')) {
        end += 2;
        double value = 0.0;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) {
            const char c = text[end];
            // Digit value: '7' gives 7, while 'c' or 'C' gives 12.
            const int digit = IsDigit(c) ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
            value = value * 16.0 + digit;
            ++end;
        }
        token.number = value;
    } else {
        bool isFloat = false;
        while (end < text.size() && IsDigit(text[end])) ++end;
        // A '.' makes the number a float even with no digits after it, so "3." reads as 3.0, and
        // ".5", which the caller lets in, reads as 0.5.
        if (end < text.size() && text[end] == '.') {
            isFloat = true;
            ++end;
            while (end < text.size() && IsDigit(text[end])) ++end;
        }
        if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
            size_t exponent = end + 1;
            if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
            // The exponent counts only when a digit follows the e and its optional sign; in "2e+"
            // end stays before the e, so the next tokens are the identifier "e" and '+'.
            if (exponent < text.size() && IsDigit(text[exponent])) {
                isFloat = true;
                end = exponent;
                while (end < text.size() && IsDigit(text[end])) ++end;
            }
        }
        // strtod gets only the scanned span, copied into its own string, so it cannot read on into
        // the text that follows.
        const std::string digits(text.substr(pos, end - pos));
        token.number = std::strtod(digits.c_str(), nullptr);
        token.isFloat = isFloat;
    }
    // Suffixes: f/h for floats, u/l for integers.
    while (end < text.size() && (text[end] == 'f' || text[end] == 'F' || text[end] == 'h' || text[end] == 'H' ||
                                 text[end] == 'u' || text[end] == 'U' || text[end] == 'l' || text[end] == 'L')) {
        // Suffix letters are taken in any number and order and stay in the token text; f or h
        // turns even an integer like 2f into a float, while u and l change nothing.
        if (text[end] == 'f' || text[end] == 'F' || text[end] == 'h' || text[end] == 'H') token.isFloat = true;
        ++end;
    }
    return end;
}

}  // namespace

bool TokenizeEffect(std::string_view text, std::vector<FxToken>& tokens, std::string& error, uint32_t& errorLine) {
    // Clearing comes first, so after a failure the vector holds only the tokens made before the
    // error.
    tokens.clear();
    // Offsets are stored as uint32_t, so text at or beyond that size is refused before any token
    // is made.
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        error = "effect text too large";
        errorLine = 1;
        return false;
    }
    uint32_t line = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n') {
            ++line;
            ++pos;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos;
            continue;
        }
        // Comments normally go in the preprocessor; skipping them here keeps
        // raw text handed straight to the parser safe as well.
        if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
            while (pos < text.size() && text[pos] != '\n') ++pos;
            continue;
        }
        // Newlines inside a block comment still advance line, and an unclosed comment runs to the
        // end of the text without an error.
        if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
            pos += 2;
            while (pos < text.size() && !(text[pos] == '*' && pos + 1 < text.size() && text[pos + 1] == '/')) {
                if (text[pos] == '\n') ++line;
                ++pos;
            }
            pos = pos < text.size() ? pos + 2 : pos;
            continue;
        }
        FxToken token;
        token.line = line;
        // This cast fits because of the size check at the start.
        token.offset = static_cast<uint32_t>(pos);
        size_t end = pos + 1;
        if (IsIdentifierStart(c)) {
            while (end < text.size() && IsIdentifierPart(text[end])) ++end;
            token.kind = FxTokenKind::Identifier;
            token.text = text.substr(pos, end - pos);
        } else if (IsDigit(c) || (c == '.' && pos + 1 < text.size() && IsDigit(text[pos + 1]))) {
            end = ScanNumber(text, pos, token);
            token.kind = FxTokenKind::Number;
            token.text = text.substr(pos, end - pos);
        } else if (c == '"') {
            // A string stops at its closing quote or at a newline; a backslash skips the next
            // character, so \" stays inside, unless that character is a newline.
            while (end < text.size() && text[end] != '"' && text[end] != '\n') {
                if (text[end] == '\\' && end + 1 < text.size() && text[end + 1] != '\n') ++end;
                ++end;
            }
            // Reaching a newline or the end of the text before a closing quote fails the whole
            // tokenization.
            if (end >= text.size() || text[end] != '"') {
                error = "unterminated string";
                errorLine = line;
                return false;
            }
            token.kind = FxTokenKind::String;
            // The token text leaves out both quotes, and escapes are kept as written, not decoded.
            token.text = text.substr(pos + 1, end - pos - 1);
            ++end;
        } else {
            // Every other byte becomes its own token, so "==" arrives as two '=' tokens.
            token.kind = FxTokenKind::Punct;
            token.text = text.substr(pos, 1);
        }
        token.endOffset = static_cast<uint32_t>(end);
        tokens.push_back(token);
        pos = end;
    }
    // The End token sits at text.size() with the final line, so after a successful run the parser
    // can read one token past the last real one.
    FxToken last;
    last.kind = FxTokenKind::End;
    last.line = line;
    last.offset = last.endOffset = static_cast<uint32_t>(text.size());
    tokens.push_back(last);
    return true;
}

}  // namespace ossiant::d3dx9
