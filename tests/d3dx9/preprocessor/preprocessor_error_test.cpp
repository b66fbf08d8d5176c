// Sources the preprocessor must refuse, and the message each one gets.
#include <gtest/gtest.h>

#include "preprocess_helpers.h"

namespace {

using pp_test::RunSource;

// message is compared with the whole of messages, so any extra warning or second error fails the
// case.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* message;  // the whole of messages
};

const ErrorCase kErrorCases[] = {
    // Conditionals.
    {"UnterminatedIf", "a\n#if 1\nb", "t.vsh(2): error: unterminated #if\n"},
    {"UnterminatedIfdefInner", "#if 1\n#ifdef A\n#endif", "t.vsh(1): error: unterminated #if\n"},
    {"UnterminatedInSkippedBlock", "#if 0\n#if 1\n#endif", "t.vsh(1): error: unterminated #if\n"},
    {"UnexpectedEndif", "a\n#endif", "t.vsh(2): error: unexpected #endif\n"},
    {"UnexpectedElse", "#else", "t.vsh(1): error: unexpected #else\n"},
    {"UnexpectedElif", "\n#elif 1", "t.vsh(2): error: unexpected #elif\n"},
    {"ElseAfterElse", "#if 1\n#else\n#else\n#endif", "t.vsh(3): error: #else after #else\n"},
    {"ElifAfterElse", "#if 1\n#else\n#elif 1\n#endif", "t.vsh(3): error: #elif after #else\n"},
    {"IfdefWithoutName", "#ifdef\n#endif", "t.vsh(1): error: #ifdef expects a macro name\n"},
    {"IfndefWithNumber", "#ifndef 3\n#endif", "t.vsh(1): error: #ifndef expects a macro name\n"},
    // Expressions.
    {"DivisionByZero", "#if 1 / 0\n#endif", "t.vsh(1): error: division by zero in #if\n"},
    {"RemainderByZero", "#define Z 0\n#if 5 % Z\n#endif", "t.vsh(2): error: division by zero in #if\n"},
    {"DivisionByZeroInElif", "#if 0\n#elif 2 / (1 - 1)\n#endif", "t.vsh(2): error: division by zero in #if\n"},
    {"MissingOperand", "#if 1 +\n#endif", "t.vsh(1): error: invalid #if expression: missing operand\n"},
    {"EmptyExpression", "#if\n#endif", "t.vsh(1): error: invalid #if expression: no expression\n"},
    {"EmptyAfterExpansion", "#define E\n#if E\n#endif", "t.vsh(2): error: invalid #if expression: no expression\n"},
    {"MissingCloseParen", "#if (1\n#endif", "t.vsh(1): error: invalid #if expression: missing ')'\n"},
    {"MissingColon", "#if 1 ? 2\n#endif", "t.vsh(1): error: invalid #if expression: missing ':'\n"},
    {"TrailingToken", "#if 1 2\n#endif", "t.vsh(1): error: invalid #if expression: unexpected '2'\n"},
    {"FloatingNumber", "#if 1.5\n#endif", "t.vsh(1): error: invalid #if expression: bad number '1.5'\n"},
    {"StringOperand", "#if \"s\"\n#endif", "t.vsh(1): error: invalid #if expression: unexpected '\"s\"'\n"},
    {"Assignment", "#if A = 1\n#endif", "t.vsh(1): error: invalid #if expression: unexpected '='\n"},
    {"TooLargeNumber", "#if 18446744073709551616\n#endif",
     "t.vsh(1): error: integer constant too large in #if: '18446744073709551616'\n"},
    {"DefinedWithoutName", "#if defined\n#endif",
     "t.vsh(1): error: invalid #if expression: 'defined' without a macro name\n"},
    {"DefinedMissingParen", "#if defined(A\n#endif",
     "t.vsh(1): error: invalid #if expression: missing ')' after 'defined'\n"},
    // Macros.
    {"TooFewArguments", "#define F(a, b) a\nF(1)", "t.vsh(2): error: macro 'F' expects 2 arguments, got 1\n"},
    {"TooManyArguments", "#define F(a) a\nx F(1, 2)", "t.vsh(2): error: macro 'F' expects 1 argument, got 2\n"},
    {"ArgumentsToNone", "#define F() a\nF(1)", "t.vsh(2): error: macro 'F' expects 0 arguments, got 1\n"},
    {"TooFewForVariadic", "#define F(a, b, ...) a\nF(1)", "t.vsh(2): error: macro 'F' expects 3 arguments, got 1\n"},
    {"UnterminatedArguments", "#define F(a) a\nF(1,\n(2)\n", "t.vsh(2): error: unterminated argument list invoking macro 'F'\n"},
    {"ArgumentsRunIntoDirective", "#define F(a) a\nF(1\n#define X\n)",
     "t.vsh(2): error: unterminated argument list invoking macro 'F'\n"},
    {"UnterminatedInCondition", "#define F(a) a\n#if F(1\n#endif",
     "t.vsh(2): error: unterminated argument list invoking macro 'F'\n"},
    {"ArgumentCountInCondition", "#define F(a, b) a\n#if F(1)\n#endif",
     "t.vsh(2): error: macro 'F' expects 2 arguments, got 1\n"},
    {"DefineWithoutName", "#define", "t.vsh(1): error: macro name missing in #define\n"},
    {"DefineNumber", "#define 3 x", "t.vsh(1): error: macro name must be an identifier\n"},
    {"DefineDefined", "#define defined 1", "t.vsh(1): error: 'defined' cannot be used as a macro name\n"},
    {"DuplicateParameter", "#define F(a, a) a", "t.vsh(1): error: duplicate parameter 'a' in macro 'F'\n"},
    {"BadParameterList", "#define F(a b) a", "t.vsh(1): error: invalid parameter list in macro 'F'\n"},
    {"UnclosedParameterList", "#define F(a", "t.vsh(1): error: invalid parameter list in macro 'F'\n"},
    {"EllipsisNotLast", "#define F(..., a) a", "t.vsh(1): error: invalid parameter list in macro 'F'\n"},
    {"StringizeNonParameter", "#define F(a) #b", "t.vsh(1): error: '#' is not followed by a macro parameter in macro 'F'\n"},
    {"PasteAtStart", "#define A ## b", "t.vsh(1): error: '##' cannot appear at either end of macro 'A'\n"},
    {"PasteAtEnd", "#define F(x) x ##", "t.vsh(1): error: '##' cannot appear at either end of macro 'F'\n"},
    {"UndefWithoutName", "#undef", "t.vsh(1): error: #undef expects a macro name\n"},
    // Other directives.
    {"Error", "a\n#error stop  here \"now\"", "t.vsh(2): error: #error: stop here \"now\"\n"},
    {"ErrorWithoutText", "#error", "t.vsh(1): error: #error\n"},
    {"ErrorAfterLine", "#line 10\n#error here", "t.vsh(10): error: #error: here\n"},
    {"ErrorAfterLineWithName", "#line 5 \"b.vsh\"\n\n#error x", "b.vsh(6): error: #error: x\n"},
    {"ErrorAfterSplice", "a \\\nb\n#error x", "t.vsh(3): error: #error: x\n"},
    {"ErrorAfterComment", "/*\n\n*/ #error x", "t.vsh(3): error: #error: x\n"},
    {"UnknownDirective", "#foo bar", "t.vsh(1): error: unknown directive '#foo'\n"},
    {"NumberDirective", "# 33 \"x\"", "t.vsh(1): error: invalid preprocessing directive '#33 \"x\"'\n"},
    {"IncludeWithoutHandler", "\n#include \"x.h\"", "t.vsh(2): error: cannot open include file 'x.h'\n"},
    {"IncludeWithoutName", "#include", "t.vsh(1): error: #include expects \"file\" or <file>\n"},
    {"IncludeBadName", "#include nothing", "t.vsh(1): error: #include expects \"file\" or <file>\n"},
    {"IncludeUnclosedAngle", "#include <a.h", "t.vsh(1): error: #include expects \"file\" or <file>\n"},
    {"LineNotNumber", "#line x", "t.vsh(1): error: invalid #line directive\n"},
    {"LineTooLarge", "#line 2147483648", "t.vsh(1): error: invalid #line directive\n"},
    {"LineExtraTokens", "#line 3 \"a\" b", "t.vsh(1): error: invalid #line directive\n"},
    {"LineHexNumber", "#line 0x10", "t.vsh(1): error: invalid #line directive\n"},
    // Text.
    {"UnterminatedComment", "a\nb /* open\n\n", "t.vsh(2): error: unterminated comment\n"},
};

class Errors : public testing::TestWithParam<ErrorCase> {};

// A failed run must leave both text and origins empty, with no partial output.
TEST_P(Errors, FailWithTheMessage) {
    const ErrorCase& c = GetParam();
    const pp_test::Result r = RunSource(c.source);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, c.message);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.origins, "");
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, Errors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Errors, BadNameInTheMacroList) {
    const D3DXMACRO defines[] = {{"OK", "1"}, {"3bad", "1"}, {nullptr, nullptr}};
    const pp_test::Result r = RunSource("a", defines);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(0): error: in the macro list: macro name must be an identifier\n");
}

// The redefinition with a different body adds a warning. The warning stays in messages even though
// the run then fails.
TEST(Errors, WarningsBeforeAnErrorAreKept) {
    const pp_test::Result r = RunSource("#define A 1\n#define A 2\n#error x");
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(2): warning: macro 'A' redefined\nt.vsh(3): error: #error: x\n");
}

// Sources built to make expansion explode or recurse stop with an error
// instead of exhausting memory or the stack.
TEST(Limits, ExponentialExpansionStops) {
    std::string source = "#define m0 x x\n";
    for (int i = 1; i <= 40; ++i) {
        source += "#define m" + std::to_string(i) + " m" + std::to_string(i - 1) + " m" + std::to_string(i - 1) + "\n";
    }
    source += "m40\n";
    const pp_test::Result r = RunSource(source);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(42): error: macro expansion is too large\n");
}

// Few tokens, but each of them long: the text is counted too.
TEST(Limits, ExpansionOfLongTokensStops) {
    // U uses T four times, T uses S four times, and S stringizes its argument eight times. That
    // makes 4 * 4 * 8 = 128 strings, each over a mebibyte of 'a', grown from only a few tokens.
    std::string source = "#define S(x) #x #x #x #x #x #x #x #x\n#define T(x) S(x) S(x) S(x) S(x)\n#define U(x) T(x) T(x) T(x) T(x)\n";
    source += "U(" + std::string(1 << 20, 'a') + ")\n";
    const pp_test::Result r = RunSource(source);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(4): error: macro expansion is too large\n");
}

// Five thousand nested calls to F. The run must end with the nesting error rather than recurse
// through every level.
TEST(Limits, DeeplyNestedArgumentsStop) {
    std::string source = "#define F(x) x\n";
    for (int i = 0; i < 5000; ++i) source += "F(";
    source += "1";
    for (int i = 0; i < 5000; ++i) source += ")";
    const pp_test::Result r = RunSource(source);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(2): error: macro arguments nested too deeply in 'F'\n");
}

TEST(Limits, DeeplyNestedExpressionStops) {
    // Both the parenthesised form and the unary ~ chain nest once per character. Each must hit the
    // nesting cap; the second run checks only its message.
    const pp_test::Result r = RunSource("#if " + std::string(100000, '(') + "1" + std::string(100000, ')') + "\n#endif");
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "t.vsh(1): error: #if expression nested too deeply\n");
    const pp_test::Result unary = RunSource("#if " + std::string(100000, '~') + "1\n#endif");
    EXPECT_EQ(unary.messages, "t.vsh(1): error: #if expression nested too deeply\n");
}

// 150 chained macros and 200 nested parentheses, both in text and in an #if, must still succeed,
// so every cap lies above these sizes. c150 unwinds to c0, which is never defined and so stays as
// written.
TEST(Limits, LongChainsWithinTheLimitsStillWork) {
    std::string source;
    for (int i = 1; i <= 150; ++i) source += "#define c" + std::to_string(i) + " c" + std::to_string(i - 1) + "\n";
    source += "c150 " + std::string(200, '(') + "1" + std::string(200, ')');
    const pp_test::Result r = RunSource(source + "\n#if " + std::string(200, '(') + "1" + std::string(200, ')') + "\nok\n#endif");
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(pp_test::KeptLines(r.text), "c0 " + std::string(200, '(') + "1" + std::string(200, ')') + "|ok");
}

}  // namespace
