// The tokenizer of batch files: white space, comments, quoted texts,
// keywords without case and leading numbers, over a whole file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ossiant {

class BatchTokenizer {
public:
    // Longest token kept; longer tokens are consumed whole and cut to this.
    static constexpr size_t kMaxTokenLength = 2047;

    // The text ends at its first zero byte, as a file read into a
    // zero-terminated buffer does. The text must outlive the tokenizer.
    explicit BatchTokenizer(std::string_view text);
    explicit BatchTokenizer(const char* text) : BatchTokenizer(std::string_view(text)) {}
    explicit BatchTokenizer(std::string&&) = delete;  // would leave the view dangling

    // Reads the next token; empty at the end of the text.
    const std::string& Next();

    // Reads a token and compares it with `keyword` without regard to case;
    // an empty token never matches.
    bool ExpectKeyword(std::string_view keyword);

    // Reads a token and converts it.
    std::string ReadText();     // unchanged
    int32_t ReadInteger();      // its leading decimal number, 0 if none
    uint32_t ReadCount();       // the same, taken as unsigned
    float ReadFloat();          // its leading floating-point number, 0 if none

    // The token read last.
    const std::string& token() const { return token_; }
    // Line feeds consumed so far.
    int32_t line() const { return line_; }
    bool AtEnd() const { return position_ >= text_.size(); }

    // The conversions, on their own.
    static int32_t LeadingInteger(const std::string& token);
    static float LeadingFloat(const std::string& token);
    static bool SameKeyword(std::string_view token, std::string_view keyword);

private:
    void SkipSpaceAndComments();
    void ReadQuoted();
    void ReadPlain();
    void Append(char c);
    char At(size_t index) const { return index < text_.size() ? text_[index] : '\0'; }

    std::string_view text_;
    size_t position_ = 0;
    int32_t line_ = 0;
    std::string token_;
};

}  // namespace ossiant
