// Which batch file start-up opens, and where it looks for it.
#include "core/startup_batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "temp_folder.h"

namespace {

using ossiant::CommandLine;
using ossiant::SplitCommandLine;
using ossiant::StartupBatchPath;

// Runs a check with the current directory set to `folder`, for the
// candidates that are tried relative to it.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class StartupBatchTest : public testing::Test {
protected:
    std::string Exe() const { return temp_.At("exe"); }
    std::string Pick(const std::string& commandLineText) {
        CommandLine commandLine;
        SplitCommandLine(commandLineText.c_str(), commandLine);
        return StartupBatchPath(commandLine, Exe());
    }
    fixture::TempFolder temp_;
};

TEST_F(StartupBatchTest, NamedFileIsLookedForInItsOrder) {
    std::string work = temp_.At("work");
    std::filesystem::create_directories(work);
    InFolder in(work);
    // Only the last candidates exist at first; each step adds an earlier one.
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("work/media/my.ovb"), "4"));
    EXPECT_EQ(Pick("-batchfile my.ovb"), "media/my.ovb");
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("work/my.ovb"), "3"));
    EXPECT_EQ(Pick("-batchfile my.ovb"), "my.ovb");
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/media/my.ovb"), "2"));
    EXPECT_EQ(Pick("-batchfile my.ovb"), Exe() + "/media/my.ovb");
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/my.ovb"), "1"));
    EXPECT_EQ(Pick("-batchfile my.ovb"), Exe() + "/my.ovb");
}

TEST_F(StartupBatchTest, MissingOrUnusableArgumentFallsBackToTheDefaultBatch) {
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/Batches/Default.ovb"), "x"));
    std::string fallback = Exe() + "/Batches/Default.ovb";
    struct Case {
        const char* commandLine;
    } cases[] = {{""}, {"-batchfile missing.ovb"}, {"-batchfile"}, {"-BatchFile other.ovb"}, {"-batchfile=other.ovb"}};
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("exe/other.ovb"), "x"));
    for (const Case& c : cases) EXPECT_EQ(Pick(c.commandLine), fallback) << c.commandLine;
}

TEST_F(StartupBatchTest, NoBatchAnywhereGivesNothing) {
    EXPECT_EQ(Pick(""), "");
    EXPECT_EQ(Pick("-batchfile missing.ovb"), "");
    // A folder named like the batch is not a batch.
    std::filesystem::create_directories(temp_.At("exe/Batches/Default.ovb"));
    EXPECT_EQ(Pick(""), "");
}

TEST_F(StartupBatchTest, AbsoluteNameIsFoundAsGiven) {
    ASSERT_TRUE(fixture::WriteTextFile(temp_.At("elsewhere/run.ovb"), "x"));
    EXPECT_EQ(Pick("-batchfile \"" + temp_.At("elsewhere/run.ovb") + "\""), temp_.At("elsewhere/run.ovb"));
}

}  // namespace
