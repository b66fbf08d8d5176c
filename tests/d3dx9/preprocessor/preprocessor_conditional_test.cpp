// #if, #ifdef, #ifndef, #elif, #else and #endif, and the values of #if
// expressions.
#include <gtest/gtest.h>

#include "preprocess_helpers.h"

namespace {

using pp_test::KeptLines;
using pp_test::RunSource;

// One row names a source and the non-empty output lines it must produce; the test also requires no
// messages at all.
struct ConditionalCase {
    const char* name;
    const char* source;
    const char* kept;  // the non-empty output lines, '|' between them
};

// Several cases put code that would fail if it were run where it must be skipped. The 1/0 after a
// taken branch would be a division error. The #error, the unknown directive, the missing include
// and the bad #line in SkippedBlockIgnoresDirectives would each fail the run. The final "A" stays
// as written because the #define before it was skipped.
const ConditionalCase kConditionalCases[] = {
    {"IfTrue", "#if 1\na\n#endif\nb", "a|b"},
    {"IfFalse", "#if 0\na\n#endif\nb", "b"},
    {"ElifChainTakesFirstTrue", "#if 0\na\n#elif 0\nb\n#elif 1\nc\n#elif 1\nd\n#else\ne\n#endif", "c"},
    {"ElseWhenNothingTaken", "#if 0\na\n#elif 0\nb\n#else\nc\n#endif", "c"},
    {"ElifAfterTakenIsNotEvaluated", "#if 1\na\n#elif 1/0\nb\n#endif", "a"},
    {"Ifdef", "#define A\n#ifdef A\na\n#endif\n#ifdef B\nb\n#endif", "a"},
    {"Ifndef", "#define A\n#ifndef A\na\n#else\nna\n#endif\n#ifndef B\nb\n#endif", "na|b"},
    {"SkippedBlockIgnoresDirectives",
     "#if 0\n#error no\n#foo bar\n#include \"missing.h\"\n#define A 1\n#if 1/0\n#elif 1/0\n#endif\n#line x\n#else\nA\n#endif",
     "A"},
    {"NestedInSkippedElseStaysSkipped", "#if 0\n#if 1\na\n#else\nb\n#endif\n#else\nc\n#endif", "c"},
    {"NestedTaken", "#if 1\n#if 0\na\n#elif 1\nb\n#endif\nc\n#endif", "b|c"},
    {"ElifInsideSkippedOuterNotTaken", "#if 0\n#ifdef X\n#elif 1\nin\n#endif\n#endif\nout", "out"},
    {"UnterminatedQuoteInSkippedBlock", "#if 0\n; can't\n#endif\nok", "ok"},
    {"DefinedForms", "#define A\n#if defined A && defined(A) && !defined B && !defined(B)\nyes\n#endif", "yes"},
    {"MacroExpandsInCondition", "#define SQ(x) ((x)*(x))\n#define N 3\n#if SQ(N) == 9\nyes\n#endif", "yes"},
    {"DefinedThroughMacro", "#define IS(x) defined(x)\n#define A\n#define HAS_A defined(A)\n#if HAS_A && !IS(B)\nyes\n#endif",
     "yes"},
    {"UnknownIdentifierIsZero", "#if UNKNOWN\na\n#elif !UNKNOWN && UNKNOWN == 0\nb\n#endif", "b"},
    {"EmptyMacroInCondition", "#define E\n#if E 1\nyes\n#endif", "yes"},
};

class Conditionals : public testing::TestWithParam<ConditionalCase> {};

TEST_P(Conditionals, KeepTheRightLines) {
    const ConditionalCase& c = GetParam();
    const pp_test::Result r = RunSource(c.source);
    // The status is asserted first, so a failed run prints its messages instead of comparing empty
    // text.
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(KeptLines(r.text), c.kept);
    EXPECT_EQ(r.messages, "");
}

// Each instance is named after its case, so case names must be distinct and made of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Preprocessor, Conditionals, testing::ValuesIn(kConditionalCases),
                         [](const testing::TestParamInfo<ConditionalCase>& info) {
                             return std::string(info.param.name);
                         });

// Skipped lines and the directive lines themselves both become empty lines. The output therefore
// keeps one line per source line, and the seven origins map back one to one.
TEST(Conditionals, SkippedLinesStayAsEmptyLines) {
    const pp_test::Result r = RunSource("#if 0\na\nb\n#else\nc\n#endif\nd");
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.text, "\n\n\n\nc\n\nd");
    EXPECT_EQ(r.origins, "t.vsh(1) t.vsh(2) t.vsh(3) t.vsh(4) t.vsh(5) t.vsh(6) t.vsh(7)");
}

// Expressions: each must come out true.
const char* const kTrueExpressions[] = {
    "1 + 2 * 3 == 7",
    "(1 + 2) * 3 == 9",
    "10 - 4 - 3 == 3",
    "100 / 10 / 5 == 2",
    "7 / 2 == 3 && -7 / 2 == -3 && -7 % 2 == -1 && 7 % -2 == 1",
    "-1 < 0",
    "!(-1 < 0u)",
    "0x10 == 16 && 0XfF == 255 && 010 == 8 && 0 == 0",
    "10u == 10 && 10UL == 10 && 10ll == 10 && 10ULL == 10",
    "18446744073709551615 > 0",
    "0xffffffffffffffff == -1",
    "9223372036854775807 > 0",
    "-9223372036854775807 - 1 < 0",
    "(-9223372036854775807 - 1) / -1 < 0",
    "1 << 4 == 16 && 256 >> 4 == 16 && -16 >> 2 == -4 && 1 << 64 == 0",
    "(6 & 3 | 8) == 10 && (6 ^ 3) == 5 && 6 & 3 | 8 == 10",
    "~0 == -1 && -~0 == 1 && !0 == 1 && !5 == 0 && +3 == 3",
    "1 ? 2 : 3 == 2",
    "(0 ? 1 : 2) == 2 && (1 ? 0 ? 5 : 6 : 7) == 6",
    "(1 ? -1 : 0u) > 0",
    "3 > 2 && !(3 > 2 > 1) && 2 >= 2 && 2 <= 2 && 1 != 2",
    "0 && 1 / 0 || 1",
    "1 || 1 / 0",
    "!(0 && 1 % 0)",
    "(0 ? 1 / 0 : 5) == 5",
    "'A' == 65 && '\\n' == 10 && '\\0' == 0 && '\\x41' == 65 && '\\101' == 65 && '\\\\' == 92",
    "'\\'' == 39 && 'ab' == 24930",
    "((((((((((1))))))))))",
};

// Each expression sits in an #if with an #else, so the kept line shows which branch was taken.
// Some entries depend on unsigned arithmetic. -1 < 0u is false because -1 converts to the largest
// unsigned value, and 0xffffffffffffffff equals -1 under that same conversion. A multi-character
// constant packs its bytes: 'ab' is 97 * 256 + 98 = 24930. The entry 1 << 64 == 0 fixes the result
// of an oversized shift at 0.
TEST(IfExpressions, EvaluateTrue) {
    for (const char* expression : kTrueExpressions) {
        const pp_test::Result r = RunSource(std::string("#if ") + expression + "\nyes\n#else\nno\n#endif");
        ASSERT_EQ(r.hr, S_OK) << expression << "\n" << r.messages;
        EXPECT_EQ(KeptLines(r.text), "yes") << expression;
    }
}

TEST(IfExpressions, FalseValuesChooseElse) {
    // Each value here must be false; UNKNOWN is an undefined identifier and counts as 0.
    for (const char* expression : {"0", "1 - 1", "2 < 1", "0 || 0", "!1", "1 && 0", "UNKNOWN", "0x0", "(0)"}) {
        const pp_test::Result r = RunSource(std::string("#if ") + expression + "\nyes\n#else\nno\n#endif");
        ASSERT_EQ(r.hr, S_OK) << expression << "\n" << r.messages;
        EXPECT_EQ(KeptLines(r.text), "no") << expression;
    }
}

}  // namespace
