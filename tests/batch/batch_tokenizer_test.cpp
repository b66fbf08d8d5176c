// Tokens of batch files: white space, comments, quotes, numbers, lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/batch_tokenizer.h"

namespace batchtest {
namespace {

using ossiant::BatchTokenizer;

std::vector<std::string> AllTokens(std::string_view text) {
    BatchTokenizer tokens(text);
    std::vector<std::string> out;
    for (int guard = 0; guard < 1000; ++guard) {
        const std::string& token = tokens.Next();
        if (token.empty() && tokens.AtEnd()) return out;
        out.push_back(token);
    }
    ADD_FAILURE() << "the tokenizer does not move on";
    return out;
}

TEST(BatchTokenizer, SplitsAsFilesAreWritten) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"OssiantBatch\r\n{\r\n\tVersion 104\r\n", {"OssiantBatch", "{", "Version", "104"}},
        {"  \t\r\n", {}},
        {"", {}},
        // Every byte from 0x80 up and every control byte is white space.
        {"a\x80" "b\xff" "c\x01" "d\x7f" "e", {"a", "b", "c", "d\x7f" "e"}},
        {"\"caf\xe9 au lait\"", {"caf\xe9 au lait"}},
        // Comments anywhere, both forms, also right after a token.
        {"a/* x */b// rest of line\nc", {"a", "b", "c"}},
        {"/* a\nb */ x /**/ y //\n z", {"x", "y", "z"}},
        {"a/b /c", {"a/b", "/c"}},
        {"a/", {"a", "/"}},
        {"/* never closed", {}},
        {"// no line end", {}},
        // Quotes: everything up to the closing quote, comment markers included.
        {"\"file:///tmp//shot.bmp\" next", {"file:///tmp//shot.bmp", "next"}},
        {"\"a /* b */ c\"", {"a /* b */ c"}},
        {"\"two\r\nlines\"x", {"two\r\nlines", "x"}},
        {"\"\" \"\" x", {"", "", "x"}},
        {"\"open to the end", {"open to the end"}},
        {"ab\"cd ef\"", {"ab\"cd", "ef\""}},
        // The text ends at its first zero byte.
        {std::string("a b\0c d", 7), {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllTokens(c.text), c.tokens) << "text: " << c.text;
    }
}

TEST(BatchTokenizer, CountsLineFeedsEverywhere) {
    BatchTokenizer tokens("a\n/* \n\n */ // c\n\"x\ny\"\r\n\nb");
    EXPECT_EQ(tokens.Next(), "a");
    EXPECT_EQ(tokens.line(), 0);
    EXPECT_EQ(tokens.Next(), "x\ny");
    EXPECT_EQ(tokens.line(), 5);
    EXPECT_EQ(tokens.Next(), "b");
    EXPECT_EQ(tokens.line(), 7);
    EXPECT_EQ(tokens.Next(), "");
    EXPECT_TRUE(tokens.AtEnd());
}

TEST(BatchTokenizer, LongTokensAreCutButConsumedWhole) {
    const std::string longWord(3000, 'w');
    const std::string longText(2500, 't');
    const std::string text = longWord + " \"" + longText + "\" after";
    BatchTokenizer tokens(text);
    EXPECT_EQ(tokens.Next(), std::string(2047, 'w'));
    EXPECT_EQ(tokens.Next(), std::string(2047, 't'));
    EXPECT_EQ(tokens.Next(), "after");
    const std::string exactText(2047, 'e');
    BatchTokenizer exact(exactText);
    EXPECT_EQ(exact.Next().size(), 2047u);
}

TEST(BatchTokenizer, KeywordsIgnoreCaseOnly) {
    BatchTokenizer tokens("ossiantbatch OSSIANTBATCH OssiantBatchX Ossiant \"Version\"");
    EXPECT_TRUE(tokens.ExpectKeyword("OssiantBatch"));
    EXPECT_TRUE(tokens.ExpectKeyword("OssiantBatch"));
    EXPECT_FALSE(tokens.ExpectKeyword("OssiantBatch"));
    EXPECT_EQ(tokens.token(), "OssiantBatchX");
    EXPECT_FALSE(tokens.ExpectKeyword("OssiantBatch"));
    EXPECT_TRUE(tokens.ExpectKeyword("version"));  // a quoted word is a token like any other
    EXPECT_FALSE(tokens.ExpectKeyword("}"));       // the empty token at the end never matches
    EXPECT_FALSE(BatchTokenizer::SameKeyword("", ""));
}

TEST(BatchTokenizer, IntegersAndCountsTakeTheLeadingNumber) {
    struct Case {
        const char* token;
        int32_t integer;
        uint32_t count;
    };
    const Case cases[] = {
        {"104", 104, 104u},
        {"-7", -7, 4294967289u},
        {"+12", 12, 12u},
        {"42abc", 42, 42u},
        {"abc", 0, 0u},
        {"0x10", 0, 0u},
        {"3.9", 3, 3u},
        {" 5", 5, 5u},
        {"4294967295", INT32_MAX, 2147483647u},   // saturates, never wraps
        {"-99999999999999999999", INT32_MIN, 2147483648u},
        {"", 0, 0u},
    };
    for (const Case& c : cases) {
        const std::string quoted = std::string("\"") + c.token + "\"";
        BatchTokenizer integer(quoted);
        BatchTokenizer count(quoted);
        EXPECT_EQ(integer.ReadInteger(), c.integer) << c.token;
        EXPECT_EQ(count.ReadCount(), c.count) << c.token;
    }
}

TEST(BatchTokenizer, FloatsTakeTheLeadingNumberWhateverTheLocale) {
    struct Case {
        const char* token;
        float value;
    };
    const Case cases[] = {
        {"1.500000", 1.5f}, {"-0.250000", -0.25f}, {"2", 2.0f},     {"1e3x", 1000.0f},
        {"abc", 0.0f},      {".5", 0.5f},          {"1,5", 1.0f},   {"123456.789062", 123456.789062f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatchTokenizer::LeadingFloat(c.token), c.value) << c.token;
    }
    EXPECT_TRUE(std::isinf(BatchTokenizer::LeadingFloat("1e999")));
    EXPECT_TRUE(std::isnan(BatchTokenizer::LeadingFloat("nan")));
}

// The text is exactly as long as it claims: the tokenizer must find its end
// without a terminating zero (the address sanitizer watches the heap copy).
TEST(BatchTokenizer, NeverReadsPastTheText) {
    const std::string endings[] = {"abc", "\"abc", "/*", "/", "a/", "//", "x/*", "\"a//"};
    for (const std::string& ending : endings) {
        auto exact = std::make_unique<char[]>(ending.size());
        std::copy(ending.begin(), ending.end(), exact.get());
        BatchTokenizer tokens(std::string_view(exact.get(), ending.size()));
        for (int i = 0; i < 5; ++i) tokens.Next();
        EXPECT_TRUE(tokens.AtEnd()) << ending;
    }
}

}  // namespace
}  // namespace batchtest
