// Damaged sources, made by mutating shader-like ones with a fixed seed:
// the preprocessor must come back (with output or an error) and keep its
// results consistent. Under AddressSanitizer this also catches reads past
// the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "preprocess_helpers.h"
#include "shader_samples.h"

namespace {

// Pieces that Mutate splices in. Many open a construct that they leave unfinished: directive
// heads, an unmatched quote, a comment opener without its closer, a lone line splice. The list
// also holds an embedded NUL byte and a CRLF pair.
const std::string kFragments[] = {
    "#", "#define ", "#undef ", "#if ", "#ifdef ", "#elif ", "#else", "#endif", "#include \"common.h\"",
    "#include <other.h>", "#line ", "#error ", "#pragma ", "defined(", "(", ")", ",", "##", "#x", "\\\n", "\n",
    "/*", "*/", "//", "\"", "'", "__VA_ARGS__", "...", "F(", "G(", "SELF", "1/0", "0x", "<<", "?", ":", "\\",
    "__LINE__", "__FILE__", " ", std::string(1, '\0'), "\r\n",
};

// Applies one to four random edits to the text it receives. Every choice is drawn from rng, so the
// same generator state and the same base always give the same damaged source.
std::string Mutate(std::string text, std::mt19937& rng) {
    const int count = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < count; ++i) {
        // at may equal size, so an insert can append at the end. On empty text at and span are
        // both 0, the guarded cases 1 to 3 do nothing, and only an insert can grow the text.
        const size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
        // span runs from 1 to min(size, 24). erase and substr stop at the end of the string, so
        // with size 10, at 8 and span 5 only 2 characters go.
        const size_t span = text.empty() ? 0 : 1 + rng() % std::min<size_t>(text.size(), 24);
        switch (rng() % 5) {
            case 0:
                text.insert(at, kFragments[rng() % std::size(kFragments)]);
                break;
            case 1:
                if (at < text.size()) text.erase(at, span);
                break;
            case 2:
                // Doubles up to span characters in place, so a directive or an argument list can
                // appear twice in a row.
                if (at < text.size()) text.insert(at, text.substr(at, span));
                break;
            case 3:
                // Overwrites one character with any of the 256 byte values, NUL and values above
                // 0x7F included.
                if (at < text.size()) text[at] = static_cast<char>(rng() % 256);
                break;
            default: {
                // from is below size, so substr never throws. The copied piece can come from
                // before or after at.
                const size_t from = text.empty() ? 0 : rng() % text.size();
                text.insert(at, text.substr(from, span));
                break;
            }
        }
    }
    return text;
}

// Every message line reads "file(line): error: ..." or "...: warning: ...".
bool MessagesWellFormed(const std::string& messages) {
    size_t start = 0;
    while (start < messages.size()) {
        const size_t end = messages.find('\n', start);
        // A last line with no newline fails the check. So "x(1): error: a" alone is rejected,
        // while an empty string passes.
        if (end == std::string::npos) return false;  // each line ends with a newline
        const std::string line = messages.substr(start, end - start);
        // Only looks for the marker somewhere in the line; the file and line part before it is not
        // parsed.
        if (line.find("): error: ") == std::string::npos && line.find("): warning: ") == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

TEST(Mutation, DamagedSourcesComeBackConsistent) {
    // With a fixed seed, every run draws the same 3000 sources, so a failing case comes back on
    // the next run.
    std::mt19937 rng(20261212);
    size_t succeeded = 0;
    size_t failed = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string base = pp_test::kShaderSamples[rng() % std::size(pp_test::kShaderSamples)];
        const std::string source = Mutate(base, rng);
        pp_test::RecordingInclude include;
        // This extra draw also shifts every later source. Half the time common.h is damaged as
        // well, so errors can also arise inside an included file.
        include.Add("common.h", rng() % 2 ? pp_test::kCommonHeader : Mutate(pp_test::kCommonHeader, rng));
        include.Add("other.h", pp_test::kOtherHeader);
        const D3DXMACRO defines[] = {{"FOG_MODE", "2"}, {"EMPTY", nullptr}, {nullptr, nullptr}};

        const pp_test::Result r = pp_test::RunSource(source, defines, &include);
        ASSERT_TRUE(r.hr == S_OK || r.hr == E_FAIL) << source;
        ASSERT_TRUE(include.Balanced()) << source;
        ASSERT_TRUE(MessagesWellFormed(r.messages)) << r.messages;
        if (r.hr == S_OK) {
            ++succeeded;
            ASSERT_EQ(r.messages.find(": error: "), std::string::npos) << r.messages;
            // One origin per output line.
            if (r.text.empty()) {
                ASSERT_LE(r.lineCount, 1u) << source;
            } else {
                // Example: text "a\nb" holds one newline, so lineCount must be 2.
                ASSERT_EQ(r.lineCount, static_cast<size_t>(std::count(r.text.begin(), r.text.end(), '\n')) + 1)
                    << source;
            }
        } else {
            ++failed;
            ASSERT_NE(r.messages.find(": error: "), std::string::npos) << source;
            ASSERT_EQ(r.text, "");
        }
        // Nothing depends on state left from before.
        if (iteration % 10 == 0) {
            // Reuses the same include handler, which has already served the first run, and expects
            // identical text and messages.
            const pp_test::Result second = pp_test::RunSource(source, defines, &include);
            ASSERT_EQ(second.text, r.text);
            ASSERT_EQ(second.messages, r.messages);
        }
    }
    // Both outcomes must come up often, or half of the checks above would
    // never run.
    EXPECT_GE(succeeded, 100u);
    EXPECT_GE(failed, 100u);
}

}  // namespace
