// The state profiler module run by the shell with no one at the keyboard:
// the baseline, each switch alone and all switches, at each geometry level
// and number of changes the page offers, draw for a short while and report
// a frame rate in the results document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_run_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kGeometry[] = {"Low", "Medium", "Hight"};

struct Profile {
    const char* name;
    int geometry, changes;
    int states, textures, buffers, vertexShaders, pixelShaders;
};

// One subset of the module with its twenty-three entries, in batch-file form.
std::string TogglonSubset(const Profile& p, float testingTime) {
    std::vector<e2e::BatchEntry> entries = {
        {"Geometry Level", "PARAMETER", "INT", p.geometry, 0},
        {"Number of Changes", "PARAMETER", "INT", p.changes, 0},
        {"Change States", "PARAMETER", "INT", p.states, 0},
        {"Change Textures", "PARAMETER", "INT", p.textures, 0},
        {"Change Vertex Buffers", "PARAMETER", "INT", p.buffers, 0},
        {"Change Vertex Shaders", "PARAMETER", "INT", p.vertexShaders, 0},
        {"Change Pixel Shaders", "PARAMETER", "INT", p.pixelShaders, 0},
        {"Shader Profile", "PARAMETER", "INT", 0, 0},
        {"Compiler Profile", "PARAMETER", "FLOAT", 0, 1.0f},
    };
    for (const e2e::BatchEntry& e : e2e::FrameworkEntries(testingTime, 0.1f)) entries.push_back(e);
    return e2e::SubsetText(p.name,
                           "\"D3D Ossiant\" \"3D Benchmarking Tools\" \"DX9 Experimental Tests\" \"Set of DX9 experimental tests\""
                           " \"State Profiler\" \"SP\" \"{82492D9C-615E-43f2-8DE9-90A5C0EA8904}\" \"104\" \"104\"",
                           entries);
}

std::string BatchWith(const std::string& subsets, size_t count) {
    return e2e::BatchText("D3D Ossiant", "DX9 Experimental Tests", "State Profiler", subsets, count);
}

const char* OnOff(int flag) { return flag != 0 ? "ON" : "OFF"; }

// A copy of the shell with the module and its media beside it, and the
// platform libraries where both look for them.
class TogglonRunTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"Togglon.jpg", "Togglon_SplashScreen.jpg", "VertexShader1_PS11_ASM.vsh",
                                 "VertexShader2_PS11_ASM.vsh", "PixelShader1_PS11_ASM.psh", "PixelShader2_PS11_ASM.psh"})
            ASSERT_TRUE(fs::exists(shell_.At(std::string("exe/Modules/media/") + file))) << file;
    }

    int Run(const std::string& arguments) { return shell_.Run(arguments); }
    std::string Output() const { return shell_.Output(); }

    e2e::ShellCopy shell_{{TOGGLON_MODULE_PATH}};
};

TEST_F(TogglonRunTest, EverySwitchAndLevelRunsAndReportsItsFrameRate) {
    const Profile profiles[] = {
        {"Baseline, 1000 changes", 0, 1000, 0, 0, 0, 0, 0},
        {"Render states", 0, 1000, 1, 0, 0, 0, 0},
        {"Textures", 0, 1000, 0, 1, 0, 0, 0},
        {"Vertex buffers", 0, 1000, 0, 0, 1, 0, 0},
        {"Vertex shaders", 0, 1000, 0, 0, 0, 1, 0},
        {"Pixel shaders", 0, 1000, 0, 0, 0, 0, 1},
        {"All switches, 1000 changes", 0, 1000, 1, 1, 1, 1, 1},
        {"All switches, medium, 100 changes", 1, 100, 1, 1, 1, 1, 1},
        {"Defaults, high, 10000 changes", 2, 10000, 0, 1, 1, 1, 1},
    };
    std::string subsets;
    for (const Profile& p : profiles) subsets += TogglonSubset(p, 0.3f);
    ASSERT_TRUE(fixture::WriteTextFile(shell_.At("exe/Batches/states.ovb"), BatchWith(subsets, std::size(profiles))));

    const std::string results = shell_.At("out.html");
    ASSERT_EQ(Run("-batchfile Batches/states.ovb -runbatch -results '" + results + "'"), 0) << Output();
    const std::string document = fixture::ReadTextFile(results);
    EXPECT_NE(document.find("State Profiler"), std::string::npos);
    EXPECT_EQ(document.find("Failed"), std::string::npos) << document;

    const auto rows = e2e::SubsetRows(document);
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        const auto row = rows.find(p.name);
        ASSERT_NE(row, rows.end()) << document;
        const std::vector<std::string>& cells = row->second;
        // Name, the 21 parameters, status, FPS, screenshot link.
        ASSERT_EQ(cells.size(), 25u);
        EXPECT_EQ(cells[1], kGeometry[p.geometry]);
        EXPECT_EQ(cells[2], std::to_string(p.changes));
        EXPECT_EQ(cells[3], OnOff(p.states));
        EXPECT_EQ(cells[4], OnOff(p.textures));
        EXPECT_EQ(cells[5], OnOff(p.buffers));
        EXPECT_EQ(cells[6], OnOff(p.vertexShaders));
        EXPECT_EQ(cells[7], OnOff(p.pixelShaders));
        EXPECT_EQ(cells[8], "Vertex Shaders 1.1, Pixel Shaders 1.1");
        EXPECT_EQ(cells[9], "Microsoft Shader Compiler (Shader Assembler)");
        EXPECT_EQ(cells[12], "Windowed");
        EXPECT_EQ(cells[20], "0.30");
        EXPECT_EQ(cells[22], "Passed");
        EXPECT_GT(std::stod(cells[23]), 0.0) << cells[23];
    }

    // The log beside the shell: every run started and finished.
    const std::string log = fixture::ReadTextFile(shell_.At("exe/D3DOssiant.log"));
    const e2e::ProgressLines lines = e2e::CountProgressLines(log, "State Profiler");
    EXPECT_EQ(lines.starting, std::size(profiles)) << log;
    EXPECT_EQ(lines.finishing, std::size(profiles)) << log;
}

TEST_F(TogglonRunTest, AMissingShaderFailsTheRunWithoutResults) {
    fs::remove(shell_.At("exe/Modules/media/PixelShader2_PS11_ASM.psh"));
    const Profile profiles[] = {{"Without the second pixel shader", 0, 100, 0, 1, 1, 1, 1}};
    ASSERT_TRUE(fixture::WriteTextFile(shell_.At("exe/Batches/states.ovb"),
                                       BatchWith(TogglonSubset(profiles[0], 0.3f), 1)));
    const std::string results = shell_.At("out.html");
    Run("-batchfile Batches/states.ovb -runbatch -results '" + results + "'");
    const auto rows = e2e::SubsetRows(fixture::ReadTextFile(results));
    const auto row = rows.find(profiles[0].name);
    ASSERT_NE(row, rows.end()) << Output();
    // Name, the 21 parameters and the status: a failed run has no results.
    ASSERT_EQ(row->second.size(), 23u);
    EXPECT_EQ(row->second[22], "Failed");
}

}  // namespace
