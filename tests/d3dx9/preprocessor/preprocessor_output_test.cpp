// What comes out of the preprocessor for good sources: text and, where
// line structure matters, the origin of every output line.
#include <gtest/gtest.h>

#include "preprocess_helpers.h"

namespace {

using pp_test::RunSource;

// One table row. origins lists the file(line) expected for each output line, separated by spaces,
// with the main source named t.vsh.
struct OutputCase {
    const char* name;
    const char* source;
    const char* text;     // exact output text
    const char* origins;  // nullptr: not checked
};

// Each directive line leaves an empty output line, so the expected text keeps one "\n" per
// directive. In ObjectMacro, for example, "#define A 1\nA + A" gives "\n1 + 1" with origins
// "t.vsh(1) t.vsh(2)". Splices, block comments and multi-line invocations still produce one output
// line per source line, as the origin strings show.
const OutputCase kOutputCases[] = {
    {"ObjectMacro", "#define A 1\nA + A", "\n1 + 1", "t.vsh(1) t.vsh(2)"},
    {"FunctionMacro", "#define ADD(a, b) ((a) + (b))\nADD(1, 2)", "\n((1) + (2))", nullptr},
    {"ArgumentsAreExpandedFirst", "#define F(x) G(x)+1\n#define G(y) y*2\nF(F(3))", "\n\n3*2+1*2+1", nullptr},
    {"SelfReferenceStops", "#define foo foo a\nfoo", "\nfoo a", nullptr},
    {"MutualReferenceStops", "#define x y\n#define y x\nx y", "\n\nx y", nullptr},
    {"SelfReferringFunction", "#define f(a) a*f(a)\nf(f(2))", "\n2*f(2)*f(2*f(2))", nullptr},
    {"EmptyArguments", "#define F(a, b) [a|b]\nF(,) F( , x)", "\n[|] [|x]", nullptr},
    {"NoParametersEmptyCall", "#define P() int\nP() P", "\nint P", nullptr},
    {"NameWithoutParensIsLeftAlone", "#define F(x) <x>\nF + F(1)", "\nF + <1>", nullptr},
    {"NestedParensInArguments", "#define F(x) [x]\nF((a, b)) F(())", "\n[(a, b)] [()]", nullptr},
    {"Stringize", "#define S(x) #x\nS(a  +   \"q\\n\") S( ) S('\"')", "\n\"a + \\\"q\\\\n\\\"\" \"\" \"'\\\"'\"", nullptr},
    {"PasteMakesIdentifierThatExpands", "#define AB done\n#define CAT(a, b) a##b\nCAT(A, B)", "\n\ndone", nullptr},
    {"PasteNumbers", "#define CAT(a, b) a ## b\nCAT(1, 2) CAT(c, 0)", "\n12 c0", nullptr},
    {"PasteOperatorsInObjectMacro", "#define INC + ## +\nINC", "\n++", nullptr},
    {"PastedArgumentIsNotExpanded", "#define A x\n#define CAT(a, b) a ## b\nCAT(A, ) CAT(A, A)", "\n\nx AA", nullptr},
    {"Variadic", "#define V(f, ...) f(__VA_ARGS__)\nV(g, 1, (2, 3)) V(h)", "\ng(1, (2, 3)) h()", nullptr},
    {"VariadicOnly", "#define V(...) [__VA_ARGS__]\nV() V(a,b)", "\n[] [a,b]", nullptr},
    {"NotExpandedInsideStrings", "#define A 1\n\"A\" 'A' A", "\n\"A\" 'A' 1", nullptr},
    {"SpaceKeepsReplacementsApart", "#define NEG -1\n#define E\n-NEG -E- a.E.b x+E+y", "\n\n- -1 - - a..b x+ +y", nullptr},
    {"AdjacentSourceTokensStayAdjacent", "mov r0.xyz,-c0.x+1.5e-3;a..b'c'\"s\"", "mov r0.xyz,-c0.x+1.5e-3;a..b'c'\"s\"", nullptr},
    {"RescanFindsFunctionAfterReplacement", "#define f(x) [x]\n#define g f\ng(1)", "\n\n[1]", nullptr},
    {"RedefineSameIsQuiet", "#define A 1\n#define A 1\nA", "\n\n1", nullptr},
    {"Undef", "#define A 1\n#undef A\nA", "\n\nA", nullptr},
    {"PragmaAndNullDirectiveVanish", "#pragma once\n#\na", "\n\na", "t.vsh(1) t.vsh(2) t.vsh(3)"},
    {"LineAndFile", "__LINE__\n\n__FILE__ __LINE__", "1\n\n\"t.vsh\" 3", nullptr},
    // Line structure.
    {"SpliceKeepsLaterLines", "a \\\nb\nc", "a b\n\nc", "t.vsh(1) t.vsh(2) t.vsh(3)"},
    {"SpliceInDirective", "#define A 1 \\\n + 2\nA", "\n\n1 + 2", "t.vsh(1) t.vsh(2) t.vsh(3)"},
    {"SpliceWithCrLf", "a \\\r\nb\r\nc\r\n", "a b\n\nc", "t.vsh(1) t.vsh(2) t.vsh(3)"},
    {"BlockCommentAcrossLines", "a /* x\ny */ b\nc", "a\nb\nc", "t.vsh(1) t.vsh(2) t.vsh(3)"},
    {"CommentIsWhitespace", "a/**/b // c\nd", "a b\nd", nullptr},
    {"DirectiveAfterComment", "/*\n\n*/ #define A 2\nA", "\n\n\n2", "t.vsh(1) t.vsh(2) t.vsh(3) t.vsh(4)"},
    {"CommentInsideDirective", "#define A 1 /* more\nlines */\nA", "\n\n1", nullptr},
    {"InvocationAcrossLines", "#define F(a, b) a+b\nF(1,\n2) x\ny", "\n1+2\nx\ny",
     "t.vsh(1) t.vsh(2) t.vsh(3) t.vsh(4)"},
    {"ParenOnNextLine", "#define F(x) <x>\nF\n(2) F\n;", "\n<2>\nF\n;", "t.vsh(1) t.vsh(2) t.vsh(3) t.vsh(4)"},
    {"LineDirective", "a\n#line 10 \"other.vsh\"\nb\n__LINE__ __FILE__", "a\n\nb\n11 \"other.vsh\"",
     "t.vsh(1) t.vsh(2) other.vsh(10) other.vsh(11)"},
    {"LineDirectiveWithoutName", "#line 100\nx", "\nx", "t.vsh(1) t.vsh(100)"},
    {"LineDirectiveFromMacro", "#define L 7\n#line L\nx", "\n\nx", "t.vsh(1) t.vsh(2) t.vsh(7)"},
    {"TrailingNewlineMakesNoLine", "a\n", "a", "t.vsh(1)"},
    {"EmptySource", "", "", ""},
    // Assembly comments with stray quotes: the rest of the line is plain text.
    {"ApostropheInAsmComment", "mov r0, c0 ; don't /* stop\nadd r0, r0, r1", "mov r0, c0 ; don't /* stop\nadd r0, r0, r1",
     "t.vsh(1) t.vsh(2)"},
    {"UnbalancedQuoteInAsmComment", "#define R r1\nmul R, R ; \"quoted R\nR", "\nmul r1, r1 ; \"quoted R\nr1", nullptr},
    {"ApostropheInMacroBody", "#define NOTE ; it's\nNOTE x", "\n; it's x", nullptr},
};

// Parameterised fixture; each kOutputCases row becomes one test.
class Outputs : public testing::TestWithParam<OutputCase> {};

TEST_P(Outputs, MatchTheExpectedTextAndOrigins) {
    const OutputCase& c = GetParam();
    // Runs with RunSource's default arguments, passing only the source.
    const pp_test::Result r = RunSource(c.source);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(r.text, c.text);
    if (c.origins != nullptr) {
        EXPECT_EQ(r.origins, c.origins);
    }
    // Good sources must not draw warnings either.
    EXPECT_EQ(r.messages, "");
}

// Each row's name becomes the test's name, so the names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Preprocessor, Outputs, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// The examples of macro replacement that come with the C language's own
// description, compared without whitespace.
TEST(StandardExamples, ReplacementRescanningAndPasting) {
    // Directive lines are dropped from the comparison. The expected lines are joined with '|', in
    // the form KeptLines gives.
    const char* source =
        "#define x 3\n"
        "#define f(a) f(x * (a))\n"
        "#undef x\n"
        "#define x 2\n"
        "#define g f\n"
        "#define z z[0]\n"
        "#define h g(~\n"
        "#define m(a) a(w)\n"
        "#define w 0,1\n"
        "#define t(a) a\n"
        "#define p() int\n"
        "#define q(x) x\n"
        "#define r(x,y) x ## y\n"
        "#define str(x) # x\n"
        "f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);\n"
        "g(x+(3,4)-w) | h 5) & m\n"
        "(f)^m(m);\n"
        "p() i[q()] = { q(1), r(2,3), r(4,), r(,5), r(,) };\n"
        "char c[2][6] = { str(hello), str() };\n";
    const pp_test::Result r = RunSource(source);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(pp_test::WithoutSpaces(pp_test::KeptLines(r.text)),
              pp_test::WithoutSpaces("f(2 * (y+1)) + f(2 * (f(2 * (z[0])))) % f(2 * (0)) + t(1);|"
                                     "f(2 * (2+(3,4)-0,1)) | f(2 * (~ 5)) & f(2 * (0,1))|"
                                     "^m(0,1);|"
                                     "int i[] = { 1, 23, 4, 5, };|"
                                     "char c[2][6] = { \"hello\", \"\" };"));
}

TEST(StandardExamples, StringizingAndPasting) {
    const char* source =
        "#define str(s) # s\n"
        "#define xstr(s) str(s)\n"
        "#define debug(s, t) printf(\"x\" # s \"= %d, x\" # t \"= %s\", \\\n"
        " x ## s, x ## t)\n"
        "#define INCFILE(n) vers ## n\n"
        "#define glue(a, b) a ## b\n"
        "#define xglue(a, b) glue(a, b)\n"
        "#define HIGHLOW \"hello\"\n"
        "#define LOW LOW \", world\"\n"
        "debug(1, 2);\n"
        "fputs(str(strncmp(\"abc\\0d\", \"abc\", '\\4') // this goes away\n"
        " == 0) str(: @\\n), s);\n"
        "xstr(INCFILE(2).h)\n"
        "glue(HIGH, LOW);\n"
        "xglue(HIGH, LOW)\n"
        "#define hash_hash # ## #\n"
        "#define mkstr(a) # a\n"
        "#define in_between(a) mkstr(a)\n"
        "#define join(c, d) in_between(c hash_hash d)\n"
        "join(x, y);\n"
        "#define t(x,y,z) x ## y ## z\n"
        "{ t(1,2,3), t(,4,5), t(6,,7), t(8,9,), t(10,,), t(,11,), t(,,12), t(,,) };\n";
    const pp_test::Result r = RunSource(source);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    // Traced: debug(1, 2) stringizes s and t into "1" and "2" and pastes x ## s into x1. The //
    // comment inside str's argument turns into one space. hash_hash makes a ## token that is not
    // pasted again, so join gives "x ## y". Empty operands of t paste to nothing, so t(,,) leaves
    // only ", }".
    EXPECT_EQ(pp_test::KeptLines(r.text),
              "printf(\"x\" \"1\" \"= %d, x\" \"2\" \"= %s\", x1, x2);|"
              "fputs(\"strncmp(\\\"abc\\\\0d\\\", \\\"abc\\\", '\\\\4') == 0\"|\": @\\n\", s);|"
              "\"vers2.h\"|"
              "\"hello\";|"
              "\"hello\" \", world\"|"
              "\"x ## y\";|"
              "{ 123, 45, 67, 89, 10, 11, 12, };");
}

TEST(StandardExamples, VariableArguments) {
    const char* source =
        "#define debug(...) fprintf(stderr, __VA_ARGS__)\n"
        "#define showlist(...) puts(#__VA_ARGS__)\n"
        "#define report(test, ...) ((test)?puts(#test):\\\n"
        " printf(__VA_ARGS__))\n"
        "debug(\"Flag\");\n"
        "debug(\"X = %d\\n\", x);\n"
        "showlist(The first, second, and third items.);\n"
        "report(x>y, \"x is %d but y is %d\", x, y);\n";
    const pp_test::Result r = RunSource(source);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    // #__VA_ARGS__ stringizes the whole variable list, commas included. report's second branch
    // keeps its arguments as they stand.
    EXPECT_EQ(pp_test::WithoutSpaces(pp_test::KeptLines(r.text)),
              pp_test::WithoutSpaces("fprintf(stderr, \"Flag\");|"
                                     "fprintf(stderr, \"X = %d\\n\", x);|"
                                     "puts(\"The first, second, and third items.\");|"
                                     "((x>y)?puts(\"x>y\"): printf(\"x is %d but y is %d\", x, y));"));
}

// The caller's macro list: names may carry parameters, a null definition
// is an empty one, and the source may redefine them (with a warning).
TEST(MacroList, DefinesBeforeTheSource) {
    // A parameter list in the name makes TWICE function-like; EMPTY's null definition makes it an
    // empty macro.
    const D3DXMACRO defines[] = {
        {"COUNT", "3"}, {"EMPTY", nullptr}, {"TWICE(x)", "(x)*2"}, {"NAME", "\"n\""}, {nullptr, nullptr}};
    const pp_test::Result r = RunSource("a EMPTY b\nTWICE(COUNT) NAME\n#if COUNT == 3\nthree\n#endif", defines);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    // EMPTY leaves no token between a and b; only one space remains. The caller's COUNT also takes
    // part in the #if.
    EXPECT_EQ(pp_test::KeptLines(r.text), "a b|(3)*2 \"n\"|three");
    EXPECT_EQ(r.messages, "");
}

TEST(MacroList, SourceRedefinitionWarnsAndWins) {
    const D3DXMACRO defines[] = {{"A", "1"}, {nullptr, nullptr}};
    const pp_test::Result r = RunSource("\n#define A 2\nA", defines);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.text, "\n\n2");
    EXPECT_EQ(r.messages, "t.vsh(2): warning: macro 'A' redefined\n");
}

TEST(Warnings, RedefinitionAndBadPasteAreNotErrors) {
    // CAT(+, /) pastes two tokens that do not form one. The tokens stay side by side as "+/" and
    // the run still succeeds.
    const pp_test::Result r = RunSource("#define A 1\n#define A  2\n#define CAT(a, b) a ## b\nCAT(+, /) A");
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.text, "\n\n\n+/ 2");
    EXPECT_EQ(r.messages,
              "t.vsh(2): warning: macro 'A' redefined\n"
              "t.vsh(4): warning: pasting '+' and '/' does not give a valid preprocessing token\n");
}

TEST(Warnings, WhitespaceDifferenceIsARedefinition) {
    // Adding or removing whitespace between tokens counts as a different definition, and so does
    // renaming a parameter.
    EXPECT_EQ(RunSource("#define A a+b\n#define A a + b").messages, "t.vsh(2): warning: macro 'A' redefined\n");
    EXPECT_EQ(RunSource("#define F(x) x\n#define F(y) y").messages, "t.vsh(2): warning: macro 'F' redefined\n");
    // More whitespace, or a comment where whitespace already was, is not a redefinition and gives
    // no warning.
    EXPECT_EQ(RunSource("#define A  a  +  b /* c */\n#define A a + b").messages, "");
}

TEST(Where, NamesFileAndLineOrZeroOutOfRange) {
    ossiant::d3dx9::PreprocessedSource source;
    EXPECT_EQ(source.Where(1), "(0)");
    source.origins = {{"a.vsh", 3}, {"b.h", 1}};
    EXPECT_EQ(source.Where(1), "a.vsh(3)");
    EXPECT_EQ(source.Where(2), "b.h(1)");
    EXPECT_EQ(source.Where(0), "a.vsh(0)");
    EXPECT_EQ(source.Where(3), "a.vsh(0)");
}

}  // namespace
