// A module built on the test module framework, run by the shell with no one
// at the keyboard: its window opens, frames are drawn for the testing time,
// and the document, screenshot and log land where a user finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "shell_run_support.h"

namespace {

// One subset of the probe with its fifteen entries.
std::string ProbeSubset(const std::string& name, int32_t format, float testingTime) {
    std::vector<e2e::BatchEntry> entries = {{"Triangles", "PARAMETER", "INT", 3, 0}};
    for (const e2e::BatchEntry& e : e2e::FrameworkEntries(testingTime, 0.1f, 1, format)) entries.push_back(e);
    return e2e::SubsetText(name,
                           "\"Framework\" \"Framework checks\" \"Probes\" \"Probes of the frame\" \"Framework Probe\""
                           " \"Clears and draws triangles.\" \"{6F1B2C3D-0000-4000-8000-00000000F00D}\" \"1\" \"0\"",
                           entries);
}

TEST(FrameworkProbeRun, TheShellRunsAFrameworkModuleBatchEndToEnd) {
    const e2e::ShellCopy temp({FRAMEWORK_PROBE_PATH});
    ASSERT_TRUE(fixture::WriteTextFile(
        temp.At("exe/Batches/probe.ovb"),
        e2e::BatchText("Framework", "Probes", "Framework Probe",
                       ProbeSubset("bitmap", 0, 0.4f) + ProbeSubset("surface", 1, 0.4f), 2)));

    const std::string results = temp.At("out.html");
    EXPECT_EQ(temp.Run("-batchfile Batches/probe.ovb -runbatch -results '" + results + "'"), 0) << temp.Output();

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
    const e2e::ProgressLines lines = e2e::CountProgressLines(log, "Framework Probe");
    EXPECT_EQ(lines.starting, 2u) << log;
    EXPECT_EQ(lines.finishing, 2u) << log;
}

}  // namespace
