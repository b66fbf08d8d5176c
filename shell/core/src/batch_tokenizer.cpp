#include "core/batch_tokenizer.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace ossiant {
namespace {

// Bytes are compared as signed 8-bit values, so every byte from 0x80 up is
// white space as well as the control characters and the space.
bool IsSpace(char c) {
    return static_cast<signed char>(c) < '!';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Numbers in batch files always use "." whatever locale the program runs in.
locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

BatchTokenizer::BatchTokenizer(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

const std::string& BatchTokenizer::Next() {
    token_.clear();
    SkipSpaceAndComments();
    if (AtEnd()) return token_;
    if (text_[position_] == '"') {
        ReadQuoted();
    } else {
        ReadPlain();
    }
    return token_;
}

void BatchTokenizer::SkipSpaceAndComments() {
    while (!AtEnd()) {
        const char c = text_[position_];
        if (IsSpace(c)) {
            if (c == '\n') ++line_;
            ++position_;
        } else if (c == '/' && At(position_ + 1) == '*') {
            position_ += 2;
            while (!AtEnd() && !(text_[position_] == '*' && At(position_ + 1) == '/')) {
                if (text_[position_] == '\n') ++line_;
                ++position_;
            }
            if (!AtEnd()) position_ += 2;
        } else if (c == '/' && At(position_ + 1) == '/') {
            position_ += 2;
            while (!AtEnd() && text_[position_] != '\n') ++position_;
            if (!AtEnd()) {
                ++line_;
                ++position_;
            }
        } else {
            return;
        }
    }
}

// Everything up to the closing quote is text, "//" and "/*" included: a
// "file://" link must come back whole.
void BatchTokenizer::ReadQuoted() {
    ++position_;
    while (!AtEnd() && text_[position_] != '"') {
        if (text_[position_] == '\n') ++line_;
        Append(text_[position_]);
        ++position_;
    }
    if (!AtEnd()) ++position_;
}

void BatchTokenizer::ReadPlain() {
    bool first = true;
    while (!AtEnd()) {
        const char c = text_[position_];
        if (IsSpace(c)) break;
        // A comment may follow a token without space. A lone "/" at the very
        // end is taken as a token so that reading always moves on.
        if (!first && c == '/' && (position_ + 1 >= text_.size() || At(position_ + 1) == '/' || At(position_ + 1) == '*')) {
            break;
        }
        Append(c);
        ++position_;
        first = false;
    }
}

void BatchTokenizer::Append(char c) {
    if (token_.size() < kMaxTokenLength) token_.push_back(c);
}

bool BatchTokenizer::ExpectKeyword(std::string_view keyword) {
    return SameKeyword(Next(), keyword);
}

std::string BatchTokenizer::ReadText() {
    return Next();
}

int32_t BatchTokenizer::ReadInteger() {
    return LeadingInteger(Next());
}

uint32_t BatchTokenizer::ReadCount() {
    return static_cast<uint32_t>(LeadingInteger(Next()));
}

float BatchTokenizer::ReadFloat() {
    return LeadingFloat(Next());
}

bool BatchTokenizer::SameKeyword(std::string_view token, std::string_view keyword) {
    if (token.empty() || token.size() != keyword.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
        if (LowerAscii(token[i]) != LowerAscii(keyword[i])) return false;
    }
    return true;
}

int32_t BatchTokenizer::LeadingInteger(const std::string& token) {
    // Out-of-range numbers saturate instead of wrapping.
    const long long value = strtoll(token.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float BatchTokenizer::LeadingFloat(const std::string& token) {
    const locale_t locale = ClassicLocale();
    return locale != static_cast<locale_t>(nullptr) ? strtof_l(token.c_str(), nullptr, locale)
                                                    : strtof(token.c_str(), nullptr);
}

}  // namespace ossiant
