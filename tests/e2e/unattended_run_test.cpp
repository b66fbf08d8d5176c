// The shell run with no one at the keyboard: "-batchfile", "-runbatch" and
// "-results" against a copy of the program beside real fixture modules.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace {

// One subset of the fixture test `test` in batch-file form.
std::string SubsetBlock(const std::string& test, const std::string& name) {
    std::ostringstream out;
    out << "Subset {\n Name \"" << name << "\"\n TestAbout {\n"
        << " \"D3D Ossiant\" \"3D Benchmarking Tools\" \"DX9 Synthetic Tests\" \"Set\" \"" << test
        << "\" \"desc\" \"{0}\" \"104\" \"104\"\n }\n"
        << " TestParametersList 1 {\n  Parameter { \"Level\" PARAMETER INT 2 0.000000 \"2\" }\n }\n}\n";
    return out.str();
}

std::string BatchWith(const std::string& subsets, int count) {
    std::ostringstream out;
    out << "OssiantBatch {\n Version 104\n BatchCategoriesList 1 {\n BatchCategory {\n \"D3D Ossiant\" \"\"\n"
        << " BatchSubCategoriesList 1 {\n BatchSubCategory {\n \"DX9 Synthetic Tests\" \"\"\n"
        << " BatchTestsList 1 {\n BatchTest {\n \"x\" \"\"\n SubsetsList " << count << " {\n"
        << subsets << " }\n }\n }\n }\n }\n }\n }\n}\n";
    return out.str();
}

class UnattendedRunTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp_.At("exe/Modules"));
        std::filesystem::copy_file(OSSIANT_SHELL_PATH, temp_.At("exe/D3DOssiant"));
        std::filesystem::permissions(temp_.At("exe/D3DOssiant"), std::filesystem::perms::owner_all);
        // No splash: the run should not wait for pictures.
        ASSERT_TRUE(fixture::WriteTextFile(
            temp_.At("config/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options"), "ShowSplashScreen=0\n"));
    }

    void AddModule(const std::string& file, const std::string& steer) {
        std::filesystem::copy_file(FIXTURE_MODULE_PATH, temp_.At("exe/Modules/" + file));
        ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Modules/" + file + ".steer"), steer));
    }

    // Runs the shell with `arguments`; returns its exit status.
    int Run(const std::string& arguments) {
        std::string command = "cd '" + temp_.path() + "' && XDG_CONFIG_HOME='" + temp_.At("config") +
                              "' timeout 120 ./exe/D3DOssiant " + arguments + " > '" + temp_.At("out.txt") + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() { return fixture::ReadTextFile(temp_.At("out.txt")); }

    fixture::TempFolder temp_;
};

TEST_F(UnattendedRunTest, PassingBatchWritesTheDocumentAndExitsZero) {
    AddModule("a.so", "testName=Pixel Shading\nstepsUntilEnd=2\nresult=FLOAT|FPS|75.5\n");
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Batches/run.ovb"),
                                       BatchWith(SubsetBlock("Pixel Shading", "first") + SubsetBlock("Pixel Shading", "second"), 2)));
    for (const char* name : {"out.xls", "out.html"}) {
        std::string results = temp_.At(name);
        EXPECT_EQ(Run("-batchfile Batches/run.ovb -runbatch -results '" + results + "'"), 0) << Output();
        std::string document = fixture::ReadTextFile(results);
        ASSERT_FALSE(document.empty()) << name << "\n" << Output();
        EXPECT_NE(document.find("Passed"), std::string::npos) << name;
        EXPECT_EQ(document.find("Skipped"), std::string::npos) << name;
        EXPECT_NE(document.find("first"), std::string::npos) << name;
        EXPECT_NE(document.find("second"), std::string::npos) << name;
        EXPECT_EQ(document.rfind(std::string(name).find("xls") != std::string::npos ? "<?xml" : "<html", 0), 0u) << name;
    }
}

TEST_F(UnattendedRunTest, InterruptedSubsetMakesTheExitStatusOne) {
    AddModule("a.so", "testName=Pixel Shading\nstepsUntilEnd=1\nendResult=TEST_INTERRUPTED\n");
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Batches/Default.ovb"),
                                       BatchWith(SubsetBlock("Pixel Shading", "only"), 1)));
    std::string results = temp_.At("out.html");
    EXPECT_EQ(Run("-runbatch -results '" + results + "'"), 1) << Output();
    EXPECT_NE(fixture::ReadTextFile(results).find("Interrupted"), std::string::npos) << Output();
}

TEST_F(UnattendedRunTest, NothingToRunEndsWithStatusOneAndNoDocument) {
    AddModule("a.so", "testName=Pixel Shading\n");
    std::string results = temp_.At("out.html");
    EXPECT_EQ(Run("-runbatch -results '" + results + "'"), 1) << Output();
    EXPECT_FALSE(std::filesystem::exists(results));
}

}  // namespace
