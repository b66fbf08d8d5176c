// A module built on the test module framework, run by the shell with no one
// at the keyboard: its window opens, frames are drawn for the testing time,
// and the document, screenshot and log land where a user finds them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace {

struct Entry {
    const char* name;
    const char* kind;
    const char* type;
    int intValue;
    float floatValue;
};

// One subset of the probe with its fifteen entries.
std::string ProbeSubset(const std::string& name, int32_t format, float testingTime) {
    const Entry entries[] = {
        {"Triangles", "PARAMETER", "INT", 3, 0},        {"Adapter", "PARAMETER", "INT", 0, 0},
        {"Device", "PARAMETER", "INT", 0, 0},           {"Window Mode", "PARAMETER", "INT", 0, 0},
        {"Display Width", "PARAMETER", "INT", 640, 0},  {"Display Height", "PARAMETER", "INT", 480, 0},
        {"Refresh Rate", "PARAMETER", "INT", 60, 0},    {"Vertex Processing", "PARAMETER", "INT", 0, 0},
        {"FPS", "RESULT", "FLOAT", 0, 0},               {"Screenshot", "PARAMETER", "INT", 1, 0},
        {"Screenshot Format", "PARAMETER", "INT", format, 0},
        {"Screenshot Source", "PARAMETER", "INT", 1, 0},
        {"Screenshot File", "RESULT", "URL", 0, 0},     {"Testing Time (sec.)", "PARAMETER", "FLOAT", 0, testingTime},
        {"Logging (sec.)", "PARAMETER", "FLOAT", 0, 0.1f},
    };
    std::ostringstream out;
    out << "Subset {\n Name \"" << name << "\"\n TestAbout {\n"
        << " \"Framework\" \"Framework checks\" \"Probes\" \"Probes of the frame\" \"Framework Probe\""
        << " \"Clears and draws triangles.\" \"{6F1B2C3D-0000-4000-8000-00000000F00D}\" \"1\" \"0\"\n }\n"
        << " TestParametersList 15 {\n";
    for (const Entry& e : entries)
        out << "  Parameter { \"" << e.name << "\" " << e.kind << " " << e.type << " " << e.intValue << " "
            << std::fixed << e.floatValue << " \"\" }\n";
    out << " }\n}\n";
    return out.str();
}

std::string BatchWith(const std::string& subsets, int count) {
    std::ostringstream out;
    out << "OssiantBatch {\n Version 104\n BatchCategoriesList 1 {\n BatchCategory {\n \"Framework\" \"\"\n"
        << " BatchSubCategoriesList 1 {\n BatchSubCategory {\n \"Probes\" \"\"\n"
        << " BatchTestsList 1 {\n BatchTest {\n \"Framework Probe\" \"\"\n SubsetsList " << count << " {\n"
        << subsets << " }\n }\n }\n }\n }\n }\n }\n}\n";
    return out.str();
}

TEST(FrameworkProbeRun, TheShellRunsAFrameworkModuleBatchEndToEnd) {
    fixture::TempFolder temp;
    std::filesystem::create_directories(temp.At("exe/Modules"));
    std::filesystem::copy_file(OSSIANT_SHELL_PATH, temp.At("exe/D3DOssiant"));
    std::filesystem::permissions(temp.At("exe/D3DOssiant"), std::filesystem::perms::owner_all);
    std::filesystem::copy_file(FRAMEWORK_PROBE_PATH, temp.At("exe/Modules/FrameworkProbe.so"));
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("config/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options"),
                                       "ShowSplashScreen=0\n"));
    ASSERT_TRUE(fixture::WriteTextFile(
        temp.At("exe/Batches/probe.ovb"),
        BatchWith(ProbeSubset("bitmap", 0, 0.4f) + ProbeSubset("surface", 1, 0.4f), 2)));

    const std::string results = temp.At("out.html");
    const std::string command = "cd '" + temp.path() + "' && XDG_CONFIG_HOME='" + temp.At("config") +
                                "' timeout 120 ./exe/D3DOssiant -batchfile Batches/probe.ovb -runbatch -results '" +
                                results + "' > '" + temp.At("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << fixture::ReadTextFile(temp.At("out.txt"));

    const std::string document = fixture::ReadTextFile(results);
    EXPECT_NE(document.find("bitmap"), std::string::npos);
    EXPECT_NE(document.find("surface"), std::string::npos);
    EXPECT_EQ(document.find("Failed"), std::string::npos);
    // Two passed runs, each with a frame rate above zero.
    // The document shows results by value: the frame rate is the one number.
    const std::regex fps(R"(<Data ss:Type="Number">([0-9]+\.?[0-9]*)</Data>)");
    int rates = 0;
    for (auto it = std::sregex_iterator(document.begin(), document.end(), fps); it != std::sregex_iterator(); ++it) {
        EXPECT_GT(std::stod((*it)[1]), 0.0) << (*it)[0];
        ++rates;
    }
    EXPECT_EQ(rates, 2) << document;
    size_t passed = 0;
    for (size_t at = document.find("Passed"); at != std::string::npos; at = document.find("Passed", at + 1)) ++passed;
    EXPECT_GE(passed, 2u);

    // The screenshots: the whole folder path was made beside the shell.
    int bmp = 0;
    int dds = 0;
    for (const auto& file : std::filesystem::directory_iterator(temp.At("exe/Results/Screenshots"))) {
        const std::string name = file.path().filename().string();
        bmp += std::regex_match(name, std::regex(R"(Probe\d\dx\d\dx\d\d\.bmp)"));
        dds += std::regex_match(name, std::regex(R"(Probe\d{1,2}x\d{1,2}x\d{1,2}\.dds)"));
        EXPECT_NE(document.find("file://" + file.path().string()), std::string::npos) << name;
    }
    EXPECT_EQ(bmp, 1);
    EXPECT_EQ(dds, 1);

    // The log beside the shell: both runs started and finished.
    const std::string log = fixture::ReadTextFile(temp.At("exe/D3DOssiant.log"));
    size_t starting = 0;
    size_t finishing = 0;
    for (size_t at = log.find("Log: Framework Probe: "); at != std::string::npos;
         at = log.find("Log: Framework Probe: ", at + 1)) {
        const size_t end = log.find("\r\n", at);
        const std::string line = log.substr(at, end - at);
        starting += line.ends_with(" : starting...");
        finishing += line.ends_with(" : finishing...");
    }
    EXPECT_EQ(starting, 2u) << log;
    EXPECT_EQ(finishing, 2u) << log;
}

}  // namespace
