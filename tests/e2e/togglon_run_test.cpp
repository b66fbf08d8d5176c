// The state profiler module run by the shell with no one at the keyboard:
// the baseline, each switch alone and all switches, at each geometry level
// and number of changes the page offers, draw for a short while and report
// a frame rate in the results document.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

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
    struct Entry {
        const char* name;
        const char* kind;
        const char* type;
        int intValue;
        float floatValue;
    };
    const Entry entries[] = {
        {"Geometry Level", "PARAMETER", "INT", p.geometry, 0},
        {"Number of Changes", "PARAMETER", "INT", p.changes, 0},
        {"Change States", "PARAMETER", "INT", p.states, 0},
        {"Change Textures", "PARAMETER", "INT", p.textures, 0},
        {"Change Vertex Buffers", "PARAMETER", "INT", p.buffers, 0},
        {"Change Vertex Shaders", "PARAMETER", "INT", p.vertexShaders, 0},
        {"Change Pixel Shaders", "PARAMETER", "INT", p.pixelShaders, 0},
        {"Shader Profile", "PARAMETER", "INT", 0, 0},
        {"Compiler Profile", "PARAMETER", "FLOAT", 0, 1.0f},
        {"Adapter", "PARAMETER", "INT", 0, 0},
        {"Device", "PARAMETER", "INT", 0, 0},
        {"Window Mode", "PARAMETER", "INT", 0, 0},
        {"Display Width", "PARAMETER", "INT", 640, 0},
        {"Display Height", "PARAMETER", "INT", 480, 0},
        {"Refresh Rate", "PARAMETER", "INT", 60, 0},
        {"Vertex Processing", "PARAMETER", "INT", 0, 0},
        {"FPS", "RESULT", "FLOAT", 0, 0},
        {"Screenshot", "PARAMETER", "INT", 0, 0},
        {"Screenshot Format", "PARAMETER", "INT", 0, 0},
        {"Screenshot Source", "PARAMETER", "INT", 1, 0},
        {"Screenshot File", "RESULT", "URL", 0, 0},
        {"Testing Time (sec.)", "PARAMETER", "FLOAT", 0, testingTime},
        {"Logging (sec.)", "PARAMETER", "FLOAT", 0, 0.1f},
    };
    std::ostringstream out;
    out << "Subset {\n Name \"" << p.name << "\"\n TestAbout {\n"
        << " \"D3D Ossiant\" \"3D Benchmarking Tools\" \"DX9 Experimental Tests\" \"Set of DX9 experimental tests\""
        << " \"State Profiler\" \"SP\" \"{82492D9C-615E-43f2-8DE9-90A5C0EA8904}\" \"104\" \"104\"\n }\n"
        << " TestParametersList 23 {\n";
    for (const Entry& e : entries)
        out << "  Parameter { \"" << e.name << "\" " << e.kind << " " << e.type << " " << e.intValue << " "
            << std::fixed << e.floatValue << " \"\" }\n";
    out << " }\n}\n";
    return out.str();
}

std::string BatchWith(const std::string& subsets, size_t count) {
    std::ostringstream out;
    out << "OssiantBatch {\n Version 104\n BatchCategoriesList 1 {\n BatchCategory {\n \"D3D Ossiant\" \"\"\n"
        << " BatchSubCategoriesList 1 {\n BatchSubCategory {\n \"DX9 Experimental Tests\" \"\"\n"
        << " BatchTestsList 1 {\n BatchTest {\n \"State Profiler\" \"\"\n SubsetsList " << count << " {\n"
        << subsets << " }\n }\n }\n }\n }\n }\n }\n}\n";
    return out.str();
}

// The cells of every subset row of a batch document, keyed by the subset
// name (the row's first cell); numbers lose their Data wrapping.
std::map<std::string, std::vector<std::string>> SubsetRows(const std::string& document) {
    std::map<std::string, std::vector<std::string>> rows;
    const std::regex row(R"(<tr>([\s\S]*?)</tr>)");
    const std::regex cell(R"(<td class = xl2[5-7]2687[12]>(?:<Data ss:Type="Number">)?([^<]*))");
    for (auto r = std::sregex_iterator(document.begin(), document.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string body = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back((*c)[1]);
        if (cells.size() > 1) rows[cells[0]] = cells;
    }
    return rows;
}

const char* OnOff(int flag) { return flag != 0 ? "ON" : "OFF"; }

// A copy of the shell with the module and its media beside it, and the
// platform libraries where both look for them.
class TogglonRunTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path run = OSSIANT_RUN_FOLDER;
        fs::create_directories(temp_.At("exe/Modules"));
        fs::copy_file(OSSIANT_SHELL_PATH, temp_.At("exe/D3DOssiant"));
        fs::permissions(temp_.At("exe/D3DOssiant"), fs::perms::owner_all);
        fs::create_directory_symlink(run / "lib", temp_.At("exe/lib"));
        fs::copy_file(TOGGLON_MODULE_PATH, temp_.At("exe/Modules/Togglon.so"));
        fs::copy(run / "Modules/media", temp_.At("exe/Modules/media"), fs::copy_options::recursive);
        for (const char* file : {"Togglon.jpg", "Togglon_SplashScreen.jpg", "VertexShader1_PS11_ASM.vsh",
                                 "VertexShader2_PS11_ASM.vsh", "PixelShader1_PS11_ASM.psh", "PixelShader2_PS11_ASM.psh"})
            ASSERT_TRUE(fs::exists(temp_.At(std::string("exe/Modules/media/") + file))) << file;
        // No shell splash; the test's own splash stays on, so its picture loads too.
        ASSERT_TRUE(fixture::WriteTextFile(temp_.At("config/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options"),
                                           "ShowSplashScreen=0\n"));
    }

    int Run(const std::string& arguments) {
        const std::string command = "cd '" + temp_.path() + "' && XDG_CONFIG_HOME='" + temp_.At("config") +
                                    "' timeout 240 ./exe/D3DOssiant " + arguments + " > '" + temp_.At("out.txt") +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() const { return fixture::ReadTextFile(temp_.At("out.txt")); }

    fixture::TempFolder temp_;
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
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Batches/states.ovb"), BatchWith(subsets, std::size(profiles))));

    const std::string results = temp_.At("out.html");
    ASSERT_EQ(Run("-batchfile Batches/states.ovb -runbatch -results '" + results + "'"), 0) << Output();
    const std::string document = fixture::ReadTextFile(results);
    EXPECT_NE(document.find("State Profiler"), std::string::npos);
    EXPECT_EQ(document.find("Failed"), std::string::npos) << document;

    const auto rows = SubsetRows(document);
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
    const std::string log = fixture::ReadTextFile(temp_.At("exe/D3DOssiant.log"));
    size_t starting = 0;
    size_t finishing = 0;
    for (size_t at = log.find("Log: State Profiler: "); at != std::string::npos;
         at = log.find("Log: State Profiler: ", at + 1)) {
        const std::string line = log.substr(at, log.find("\r\n", at) - at);
        starting += line.ends_with(" : starting...");
        finishing += line.ends_with(" : finishing...");
    }
    EXPECT_EQ(starting, std::size(profiles)) << log;
    EXPECT_EQ(finishing, std::size(profiles)) << log;
}

TEST_F(TogglonRunTest, AMissingShaderFailsTheRunWithoutResults) {
    fs::remove(temp_.At("exe/Modules/media/PixelShader2_PS11_ASM.psh"));
    const Profile profiles[] = {{"Without the second pixel shader", 0, 100, 0, 1, 1, 1, 1}};
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Batches/states.ovb"),
                                       BatchWith(TogglonSubset(profiles[0], 0.3f), 1)));
    const std::string results = temp_.At("out.html");
    Run("-batchfile Batches/states.ovb -runbatch -results '" + results + "'");
    const auto rows = SubsetRows(fixture::ReadTextFile(results));
    const auto row = rows.find(profiles[0].name);
    ASSERT_NE(row, rows.end()) << Output();
    // Name, the 21 parameters and the status: a failed run has no results.
    ASSERT_EQ(row->second.size(), 23u);
    EXPECT_EQ(row->second[22], "Failed");
}

}  // namespace
