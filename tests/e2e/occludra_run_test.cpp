// The hidden surface removal module run by the shell with no one at the
// keyboard: every sorting, shading and shader profile draws for a short
// while and reports a frame rate, and the batch the build ships loads and
// runs as it is (only its testing times shortened), with the state
// profiler's subsets after the module's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_run_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kGeometry[] = {"Low", "Medium", "High"};
const char* const kSorting[] = {"Unsorted", "Back to Front", "Front To Back"};
const char* const kShading[] = {"Fixed Color", "Fixed Color + Texture"};
const char* const kShader[] = {"Fixed-Function Pipeline", "Vertex Shaders 1.1", "Vertex Shaders 2.0"};
constexpr const char* kCompiler = "Microsoft Shader Compiler (Shader Assembler)";

struct Profile {
    const char* name;
    int geometry, sorting, shading, shader;
};

// One subset of the module with its nineteen entries, in batch-file form.
std::string OccludraSubset(const Profile& p, float testingTime) {
    std::vector<e2e::BatchEntry> entries = {
        {"Geometry Level", "PARAMETER", "INT", p.geometry, 0},
        {"Sorting Profile", "PARAMETER", "INT", p.sorting, 0},
        {"Shading Profile", "PARAMETER", "INT", p.shading, 0},
        {"Shader Profile", "PARAMETER", "INT", p.shader, 0},
        {"Compiler Profile", "PARAMETER", "INT", 0, 0},
    };
    for (const e2e::BatchEntry& e : e2e::FrameworkEntries(testingTime, 0.1f)) entries.push_back(e);
    return e2e::SubsetText(p.name,
                           "\"D3D Ossiant\" \"3D Benchmarking Tools\" \"DX9 Synthetic Tests\" \"Set of DX9 synthetic tests\""
                           " \"Hidden Surface Removal\" \"HSR\" \"{435CC326-7CDA-4f7b-9A67-CBD812E8789F}\" \"104\" \"104\"",
                           entries);
}

std::string BatchWith(const std::string& subsets, size_t count) {
    return e2e::BatchText("D3D Ossiant", "DX9 Synthetic Tests", "Hidden Surface Removal", subsets, count);
}

// A copy of the shell with the module and its media beside it, and the
// platform libraries where both look for them.
class OccludraRunTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(shell_.At("exe/Modules/media/HSR.jpg"))); }

    int Run(const std::string& arguments) { return shell_.Run(arguments); }
    std::string Output() const { return shell_.Output(); }

    e2e::ShellCopy shell_{{OCCLUDRA_MODULE_PATH}};
};

TEST_F(OccludraRunTest, EveryProfileRunsAndReportsItsFrameRate) {
    // Each sorting profile, each shader profile, both shadings, each
    // geometry level, at least once.
    const Profile profiles[] = {
        {"Low, unsorted, fixed function, colour", 0, 0, 0, 0},
        {"Medium, back to front, vs 1.1, texture", 1, 1, 1, 1},
        {"High, front to back, vs 2.0, texture", 2, 2, 1, 2},
        {"Medium, front to back, fixed function, texture", 1, 2, 1, 0},
        {"Low, unsorted, vs 2.0, colour", 0, 0, 0, 2},
    };
    std::string subsets;
    for (const Profile& p : profiles) subsets += OccludraSubset(p, 0.5f);
    ASSERT_TRUE(fixture::WriteTextFile(shell_.At("exe/Batches/hsr.ovb"), BatchWith(subsets, std::size(profiles))));

    const std::string results = shell_.At("out.html");
    ASSERT_EQ(Run("-batchfile Batches/hsr.ovb -runbatch -results '" + results + "'"), 0) << Output();
    const std::string document = fixture::ReadTextFile(results);
    EXPECT_NE(document.find("Hidden Surface Removal"), std::string::npos);
    EXPECT_EQ(document.find("Failed"), std::string::npos) << document;

    const auto rows = e2e::SubsetRows(document);
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        const auto row = rows.find(p.name);
        ASSERT_NE(row, rows.end()) << document;
        const std::vector<std::string>& cells = row->second;
        // Name, the 17 parameters, status, FPS, screenshot link.
        ASSERT_EQ(cells.size(), 21u);
        EXPECT_EQ(cells[1], kGeometry[p.geometry]);
        EXPECT_EQ(cells[2], kSorting[p.sorting]);
        EXPECT_EQ(cells[3], kShading[p.shading]);
        EXPECT_EQ(cells[4], kShader[p.shader]);
        EXPECT_EQ(cells[5], kCompiler);
        EXPECT_EQ(cells[8], "Windowed");
        EXPECT_EQ(cells[16], "0.50");
        EXPECT_EQ(cells[18], "Passed");
        EXPECT_GT(std::stod(cells[19]), 0.0) << cells[19];
    }

    // The log beside the shell: every run started and finished.
    const std::string log = fixture::ReadTextFile(shell_.At("exe/D3DOssiant.log"));
    const e2e::ProgressLines lines = e2e::CountProgressLines(log, "Hidden Surface Removal");
    EXPECT_EQ(lines.starting, std::size(profiles)) << log;
    EXPECT_EQ(lines.finishing, std::size(profiles)) << log;
}

TEST_F(OccludraRunTest, TheShippedDefaultBatchRunsAsItIs) {
    std::string batch = fixture::ReadTextFile(std::string(OSSIANT_RUN_FOLDER) + "/Batches/Default.ovb");
    ASSERT_FALSE(batch.empty());
    // Written the way the shell writes batches: "\r\n" after every line.
    EXPECT_NE(batch.find("OssiantBatch\r\n{\r\n\tVersion 104\r\n\r\n"), std::string::npos);
    // Shortened runs: every testing time of ten seconds becomes a third of one.
    const std::string ten = "10.000000", short_ = "0.300000";
    size_t shortened = 0;
    for (size_t at = batch.find(ten); at != std::string::npos; at = batch.find(ten, at + short_.size())) {
        batch.replace(at, ten.size(), short_);
        ++shortened;
    }
    const char* const names[] = {"Medium, unsorted", "Medium, back to front", "Medium, front to back",
                                 "High, front to back"};
    // The state profiler's subsets follow in their own subcategory: the
    // baseline, each switch alone and all of them, at 1000 changes.
    struct TogglonExpected {
        const char* name;
        const char* states;
        const char* textures;
        const char* buffers;
        const char* vertexShaders;
        const char* pixelShaders;
    };
    const TogglonExpected togglon[] = {
        {"Baseline, 1000 changes", "OFF", "OFF", "OFF", "OFF", "OFF"},
        {"Render states, 1000 changes", "ON", "OFF", "OFF", "OFF", "OFF"},
        {"Textures, 1000 changes", "OFF", "ON", "OFF", "OFF", "OFF"},
        {"Vertex buffers, 1000 changes", "OFF", "OFF", "ON", "OFF", "OFF"},
        {"Vertex shaders, 1000 changes", "OFF", "OFF", "OFF", "ON", "OFF"},
        {"Pixel shaders, 1000 changes", "OFF", "OFF", "OFF", "OFF", "ON"},
        {"All switches, 1000 changes", "ON", "ON", "ON", "ON", "ON"},
    };
    ASSERT_EQ(shortened, std::size(names) + std::size(togglon));
    ASSERT_TRUE(fixture::WriteTextFile(shell_.At("exe/Batches/Default.ovb"), batch));
    fs::copy_file(TOGGLON_MODULE_PATH, shell_.At("exe/Modules/Togglon.so"));

    // The start-up batch, run as "-runbatch" finds it.
    const std::string results = shell_.At("out.html");
    ASSERT_EQ(Run("-runbatch -results '" + results + "'"), 0) << Output();
    const std::string document = fixture::ReadTextFile(results);
    const auto rows = e2e::SubsetRows(document);
    EXPECT_EQ(rows.size(), std::size(names) + std::size(togglon)) << document;
    struct Expected {
        const char* geometry;
        const char* sorting;
    };
    const Expected expected[] = {{"Medium", "Unsorted"}, {"Medium", "Back to Front"}, {"Medium", "Front To Back"},
                                 {"High", "Front To Back"}};
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        const auto row = rows.find(names[i]);
        ASSERT_NE(row, rows.end()) << document;
        const std::vector<std::string>& cells = row->second;
        ASSERT_EQ(cells.size(), 21u);
        EXPECT_EQ(cells[1], expected[i].geometry);
        EXPECT_EQ(cells[2], expected[i].sorting);
        EXPECT_EQ(cells[3], "Fixed Color + Texture");
        EXPECT_EQ(cells[4], "Vertex Shaders 1.1");
        EXPECT_EQ(cells[18], "Passed");
        EXPECT_GT(std::stod(cells[19]), 0.0) << cells[19];
    }
    for (const TogglonExpected& t : togglon) {
        SCOPED_TRACE(t.name);
        const auto row = rows.find(t.name);
        ASSERT_NE(row, rows.end()) << document;
        const std::vector<std::string>& cells = row->second;
        // Name, the 21 parameters, status, FPS, screenshot link.
        ASSERT_EQ(cells.size(), 25u);
        EXPECT_EQ(cells[1], "Low");
        EXPECT_EQ(cells[2], "1000");
        EXPECT_EQ(cells[3], t.states);
        EXPECT_EQ(cells[4], t.textures);
        EXPECT_EQ(cells[5], t.buffers);
        EXPECT_EQ(cells[6], t.vertexShaders);
        EXPECT_EQ(cells[7], t.pixelShaders);
        EXPECT_EQ(cells[22], "Passed");
        EXPECT_GT(std::stod(cells[23]), 0.0) << cells[23];
    }
    // The subsets ran in the order the file lists them.
    std::vector<const char*> order(std::begin(names), std::end(names));
    for (const TogglonExpected& t : togglon) order.push_back(t.name);
    size_t previous = 0;
    for (const char* name : order) {
        const size_t at = document.find(std::string(">") + name + "<");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
}

}  // namespace
