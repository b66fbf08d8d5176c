// The shared progress log: the exact line, appending from several tests to
// one file, and a folder that cannot take the file.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "host/paths.h"
#include "temp_folder.h"
#include "timing/log_file.h"

namespace {

using ossiant::framework::LogFile;

// Only the six date and time fields are set; every other LocalTime field stays zero from
// value-initialisation.
host::LocalTime At(int year, int month, int day, int hour, int minute, int second) {
    host::LocalTime t{};
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

struct LineCase {
    const char* testName;
    host::LocalTime time;
    const char* message;
    const char* expected;
};

// Makes gtest print each case by the line it expects.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.expected; }

class LogLine : public testing::TestWithParam<LineCase> {};

TEST_P(LogLine, IsWrittenExactly) {
    const LineCase& c = GetParam();
    // A new folder for each case, so the file holds only this case's line.
    fixture::TempFolder folder;
    LogFile log(c.testName, folder.path());
    // The fixed clock makes the stamp exact. The lambda holds `c` by reference, which stays valid
    // because the parameter outlives the test body.
    log.SetClockForTests([&c] { return c.time; });
    ASSERT_EQ(log.Write("%s", c.message), S_OK);
    // The file is always named D3DOssiant.log, whatever the test name.
    EXPECT_EQ(fixture::ReadTextFile(folder.At("D3DOssiant.log")), c.expected);
}

// Stamps are month/day/two-digit year and 24-hour time, zero-padded: 2009 gives "09" and 2100
// gives "00". Every line ends in \r\n.
INSTANTIATE_TEST_SUITE_P(
    Stamps, LogLine,
    testing::Values(
        LineCase{"Hidden Surface Removal", At(2026, 3, 4, 9, 5, 3), "starting...",
                 "Log: Hidden Surface Removal: 03/04/26 09:05:03 : starting...\r\n"},
        LineCase{"Pixel Shading", At(2009, 12, 31, 23, 59, 59), "running...",
                 "Log: Pixel Shading: 12/31/09 23:59:59 : running...\r\n"},
        LineCase{"State Profiler", At(2100, 1, 1, 0, 0, 0), "finishing...",
                 "Log: State Profiler: 01/01/00 00:00:00 : finishing...\r\n"}));

TEST(LogFileWrite, FormatsPrintfArgumentsAndLongMessages) {
    fixture::TempFolder folder;
    LogFile log("Pixel Shading", folder.path());
    log.SetClockForTests([] { return At(2026, 3, 4, 9, 5, 3); });
    ASSERT_EQ(log.Write("frame %d of %s at %.2f", 42, "ps_2_0", 1.5), S_OK);
    // A 5000-character message must come through whole, with the trailing "!" after it, not cut at
    // a fixed length.
    const std::string longText(5000, 'x');
    ASSERT_EQ(log.Write("%s!", longText.c_str()), S_OK);
    EXPECT_EQ(fixture::ReadTextFile(log.path()),
              "Log: Pixel Shading: 03/04/26 09:05:03 : frame 42 of ps_2_0 at 1.50\r\n"
              "Log: Pixel Shading: 03/04/26 09:05:03 : " +
                  longText + "!\r\n");
}

// Modules run one after the other share the file; each line names its own
// test and nothing written before is lost.
TEST(LogFileWrite, TestsAppendToOneFileInOrder) {
    fixture::TempFolder folder;
    // The earlier line must survive, so Write appends rather than truncating.
    ASSERT_TRUE(fixture::WriteTextFile(folder.At("D3DOssiant.log"), "earlier line\r\n"));
    LogFile shading("Pixel Shading", folder.path());
    LogFile removal("Hidden Surface Removal", folder.path());
    // Two LogFile objects with their own clocks show that each stamps its lines from its own
    // source while sharing the file.
    shading.SetClockForTests([] { return At(2026, 3, 4, 9, 5, 3); });
    removal.SetClockForTests([] { return At(2026, 3, 4, 9, 6, 10); });
    ASSERT_EQ(shading.Write("starting..."), S_OK);
    ASSERT_EQ(shading.Write("finishing..."), S_OK);
    ASSERT_EQ(removal.Write("starting..."), S_OK);
    EXPECT_EQ(fixture::ReadTextFile(folder.At("D3DOssiant.log")),
              "earlier line\r\n"
              "Log: Pixel Shading: 03/04/26 09:05:03 : starting...\r\n"
              "Log: Pixel Shading: 03/04/26 09:05:03 : finishing...\r\n"
              "Log: Hidden Surface Removal: 03/04/26 09:06:10 : starting...\r\n");
}

// A folder that is a file, or one that does not exist: the line is lost and
// the caller hears E_FAIL; nothing is created on the way.
TEST(LogFileWrite, UnwritableFolderFailsWithoutCreatingAnything) {
    fixture::TempFolder folder;
    ASSERT_TRUE(fixture::WriteTextFile(folder.At("plain-file"), "x"));
    // Three bad folders: a plain file, a path below a file, and a folder that does not exist.
    for (const std::string& bad : {folder.At("plain-file"), folder.At("plain-file/below"), folder.At("missing")}) {
        SCOPED_TRACE(bad);
        LogFile log("Hidden Surface Removal", bad);
        EXPECT_EQ(log.Write("starting..."), E_FAIL);
        // path() is still formed for a bad folder; nothing readable may exist there after the
        // failed write.
        EXPECT_FALSE(host::FileReadable(log.path()));
    }
    // The plain file used as a folder keeps its one-character content.
    EXPECT_EQ(fixture::ReadTextFile(folder.At("plain-file")), "x");
}

TEST(LogFilePath, BesideTheRunningProgramByDefault) {
    fixture::TempFolder folder;
    EXPECT_EQ(LogFile("Pixel Shading", folder.path()).path(), folder.At("D3DOssiant.log"));
    // With no folder given, the log goes beside the running program.
    EXPECT_EQ(LogFile("Pixel Shading").path(), host::JoinPath(host::ExecutableDirectory(), "D3DOssiant.log"));
}

}  // namespace
