// #include through a caller's handler and from files on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "offscreen_device.h"
#include "preprocess_helpers.h"
#include "preprocessor/file_include.h"

namespace {

using pp_test::RecordingInclude;
using pp_test::RunSource;

TEST(IncludeHandler, InsertsTheFileWithItsOwnOrigins) {
    RecordingInclude include;
    include.Add("inc.h", "x\n#define FROM_INC 5\ny __LINE__ __FILE__\n");
    const pp_test::Result r = RunSource("a\n#include \"inc.h\"\nb FROM_INC __LINE__", nullptr, &include);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(r.text, "a\n\nx\n\ny 3 \"inc.h\"\nb 5 3");
    EXPECT_EQ(r.origins, "t.vsh(1) t.vsh(2) inc.h(1) inc.h(2) inc.h(3) t.vsh(3)");
    ASSERT_EQ(include.opens().size(), 1u);
    EXPECT_EQ(include.opens()[0].type, D3DXINC_LOCAL);
    EXPECT_EQ(include.opens()[0].name, "inc.h");
    EXPECT_EQ(include.opens()[0].parentData, nullptr);
    EXPECT_TRUE(include.Balanced());
}

// An angle-bracket name opens as D3DXINC_SYSTEM. The nested open receives the pointer that was
// handed out for outer.h as its parentData.
TEST(IncludeHandler, NestedIncludesGetTheirParentsData) {
    RecordingInclude include;
    include.Add("outer.h", "o1\n#include <inner.h>\no3");
    include.Add("inner.h", "i1");
    const pp_test::Result r = RunSource("#include \"outer.h\"\nm2", nullptr, &include);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(r.text, "\no1\n\ni1\no3\nm2");
    EXPECT_EQ(r.origins, "t.vsh(1) outer.h(1) outer.h(2) inner.h(1) outer.h(3) t.vsh(2)");
    ASSERT_EQ(include.opens().size(), 2u);
    EXPECT_EQ(include.opens()[1].type, D3DXINC_SYSTEM);
    EXPECT_EQ(include.opens()[1].parentData, include.DataOf("outer.h"));
    EXPECT_TRUE(include.Balanced());
}

// HEADER expands to the quoted name before the directive is read. The second include opens the
// file again, which makes two opens, but the guard skips its body. GUARD itself expands to
// nothing.
TEST(IncludeHandler, NameFromAMacroAndIncludeGuards) {
    RecordingInclude include;
    include.Add("guarded.h", "#ifndef GUARD\n#define GUARD\nonce\n#endif\n");
    const pp_test::Result r =
        RunSource("#define HEADER \"guarded.h\"\n#include HEADER\n#include \"guarded.h\"\nGUARD end", nullptr, &include);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(pp_test::KeptLines(r.text), "once|end");
    EXPECT_EQ(include.opens().size(), 2u);
    EXPECT_TRUE(include.Balanced());
}

// #line inside the include renames and renumbers only that file's lines. After the include
// returns, the parent resumes as t.vsh(2).
TEST(IncludeHandler, LineInsideAnIncludeStaysInIt) {
    RecordingInclude include;
    include.Add("inc.h", "#line 50 \"renamed.h\"\nr");
    const pp_test::Result r = RunSource("#include \"inc.h\"\nm", nullptr, &include);
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(r.origins, "t.vsh(1) inc.h(1) renamed.h(50) t.vsh(2)");
}

TEST(IncludeHandler, TakesPrecedenceOverTheFolder) {
    RecordingInclude include;
    include.Add("a.h", "from handler");
    // The folder does not exist, so a successful run shows that the handler served the file.
    const pp_test::Result r = RunSource("#include \"a.h\"", nullptr, &include, "/nonexistent-folder");
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(pp_test::KeptLines(r.text), "from handler");
}

struct IncludeErrorCase {
    const char* name;
    const char* source;
    const char* message;
    // The number of opens that must have returned data before the error.
    size_t successfulOpens;
};

// Every file the handler opened is closed once, whatever stops the run.
const IncludeErrorCase kIncludeErrors[] = {
    {"Missing", "a\n#include \"missing.h\"", "t.vsh(2): error: cannot open include file 'missing.h'\n", 0},
    {"MissingInsideInclude", "#include \"needs_missing.h\"", "needs_missing.h(2): error: cannot open include file 'missing.h'\n", 1},
    {"ErrorInsideInclude", "#include \"error.h\"", "error.h(3): error: #error: deep\n", 1},
    {"ErrorTwoLevelsDown", "#include \"includes_error.h\"", "error.h(3): error: #error: deep\n", 2},
    {"UnterminatedIfInInclude", "#if 1\n#include \"open_if.h\"\n#endif", "open_if.h(1): error: unterminated #if\n", 1},
    {"EndifInIncludeDoesNotCloseParent", "#if 1\n#include \"endif.h\"\n#endif", "endif.h(1): error: unexpected #endif\n", 1},
    {"SelfInclusionHitsTheDepthCap", "#include \"self.h\"", "self.h(2): error: #include nested too deeply (more than 64 levels)\n", 63},
    {"UnterminatedArgumentsAtEndOfInclude", "#include \"open_call.h\"\n)", "open_call.h(2): error: unterminated argument list invoking macro 'F'\n", 1},
};

class IncludeErrors : public testing::TestWithParam<IncludeErrorCase> {};

TEST_P(IncludeErrors, ReportInTheRightFileAndCloseEverything) {
    const IncludeErrorCase& c = GetParam();
    RecordingInclude include;
    include.Add("needs_missing.h", "\n#include \"missing.h\"");
    include.Add("error.h", "\n\n#error deep");
    include.Add("includes_error.h", "#include \"error.h\"");
    include.Add("open_if.h", "#if 1\n");
    include.Add("endif.h", "#endif\n");
    include.Add("self.h", "s\n#include \"self.h\"\n");
    include.Add("open_call.h", "#define F(x) x\nF(1\n");
    const pp_test::Result r = RunSource(c.source, nullptr, &include);
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, c.message);
    size_t successful = 0;
    // Failed opens have null data, so only successful ones are counted.
    for (const auto& call : include.opens()) successful += call.data != nullptr ? 1 : 0;
    EXPECT_EQ(successful, c.successfulOpens);
    EXPECT_TRUE(include.Balanced());
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, IncludeErrors, testing::ValuesIn(kIncludeErrors),
                         [](const testing::TestParamInfo<IncludeErrorCase>& info) {
                             return std::string(info.param.name);
                         });

// Includes that neither nest deeply nor fail still stop once there are
// too many of them (a source could otherwise include files exponentially
// often).
TEST(IncludeHandler, TooManyIncludesStop) {
    // empty.h adds no lines and nesting never goes past two levels, so only the cap on the total
    // number of #include directives can stop this run. Balanced confirms that every file opened
    // before the stop was closed.
    RecordingInclude include;
    std::string many;
    for (int i = 0; i < 200; ++i) many += "#include \"empty.h\"\n";
    include.Add("many.h", many);
    include.Add("empty.h", "");
    std::string source;
    for (int i = 0; i < 100; ++i) source += "#include \"many.h\"\n";
    const pp_test::Result r = RunSource(source, nullptr, &include);
    EXPECT_EQ(r.hr, E_FAIL);
    // 81 many.h with 200 each make 16281; the 82nd and 102 of its own
    // reach 16384, so its line 103 is refused.
    EXPECT_EQ(r.messages, "many.h(103): error: too many #include directives\n");
    EXPECT_TRUE(include.Balanced());
}

// A handler that says it succeeded but hands back no data for a nonempty
// file, and one that hands back an empty file.
class OddInclude final : public ID3DXInclude {
public:
    // Always reports success with null data. A 0-byte size stands for an empty file, and any other
    // size must be refused.
    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override {
        *data = nullptr;
        *bytes = std::string(name) == "empty.h" ? 0 : 10;
        ++opens;
        return S_OK;
    }
    HRESULT Close(LPCVOID) override {
        ++closes;
        return S_OK;
    }
    int opens = 0;
    int closes = 0;
};

// Null data with zero bytes is accepted as an empty file, while null data with ten bytes is
// reported as unopenable. Close is still called for both, as the counts of 2 show.
TEST(IncludeHandler, NullDataIsAnEmptyFileOrAnError) {
    OddInclude include;
    const pp_test::Result empty = RunSource("#include \"empty.h\"\na", nullptr, &include);
    ASSERT_EQ(empty.hr, S_OK) << empty.messages;
    EXPECT_EQ(empty.text, "\na");
    const pp_test::Result bad = RunSource("#include \"bad.h\"", nullptr, &include);
    EXPECT_EQ(bad.hr, E_FAIL);
    EXPECT_EQ(bad.messages, "t.vsh(1): error: cannot open include file 'bad.h'\n");
    EXPECT_EQ(include.opens, 2);
    EXPECT_EQ(include.closes, 2);
}

// Files on disk: the first level opens relative to the folder given,
// deeper ones relative to the file that includes them.
TEST(FileInclude, OpensRelativeToTheIncludingFile) {
    // sub/a.h resolves against the folder. deeper/b.h resolves against sub/, and ../c.h against
    // sub/deeper/, so it reaches sub/c.h. Origins show each name as written in its directive, and
    // a backslash works as a separator too.
    d3dx_test::TempFolder folder;
    std::filesystem::create_directories(folder.File("sub/deeper"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("sub/a.h"), "a1\n#include \"deeper/b.h\"\na3"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("sub/deeper/b.h"), "b1\n#include \"../c.h\""));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("sub/c.h"), "c1"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("top.h"), "top"));
    const pp_test::Result r =
        RunSource("#include \"sub/a.h\"\n#include <top.h>\n#include \"sub\\c.h\"", nullptr, nullptr, folder.path().c_str());
    ASSERT_EQ(r.hr, S_OK) << r.messages;
    EXPECT_EQ(pp_test::KeptLines(r.text), "a1|b1|c1|a3|top|c1");
    EXPECT_EQ(r.origins,
              "t.vsh(1) sub/a.h(1) sub/a.h(2) deeper/b.h(1) deeper/b.h(2) ../c.h(1) sub/a.h(3) "
              "t.vsh(2) top.h(1) t.vsh(3) sub\\c.h(1)");
}

TEST(FileInclude, MissingFileIsAnError) {
    d3dx_test::TempFolder folder;
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("a.h"), "\n#include \"nothere.h\""));
    const pp_test::Result r = RunSource("#include \"a.h\"", nullptr, nullptr, folder.path().c_str());
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.messages, "a.h(2): error: cannot open include file 'nothere.h'\n");
}

// Uses FileInclude directly. An empty file still gets a non-null buffer distinct from the other. A
// missing file returns D3DXERR_FILENOTFOUND and is not counted. A second Close of the same pointer
// returns E_INVALIDARG, and openCount falls to 0 once both buffers are back.
TEST(FileInclude, HandsOutAndTakesBackItsOwnBuffers) {
    d3dx_test::TempFolder folder;
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("x.h"), "xyz"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("empty.h"), ""));
    ossiant::d3dx9::FileInclude include(folder.path());
    LPCVOID data = nullptr;
    UINT bytes = 0;
    ASSERT_EQ(include.Open(D3DXINC_LOCAL, "x.h", nullptr, &data, &bytes), S_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(data), bytes), "xyz");
    LPCVOID emptyData = nullptr;
    ASSERT_EQ(include.Open(D3DXINC_LOCAL, "empty.h", nullptr, &emptyData, &bytes), S_OK);
    EXPECT_EQ(bytes, 0u);
    EXPECT_NE(emptyData, nullptr);
    EXPECT_NE(emptyData, data);
    LPCVOID missing = nullptr;
    EXPECT_EQ(include.Open(D3DXINC_LOCAL, "missing.h", nullptr, &missing, &bytes), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(include.openCount(), 2u);
    EXPECT_EQ(include.Close(emptyData), S_OK);
    EXPECT_EQ(include.Close(emptyData), E_INVALIDARG);
    EXPECT_EQ(include.Close(data), S_OK);
    EXPECT_EQ(include.openCount(), 0u);
}

}  // namespace
