#include "core/options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/options_store.h"
#include "temp_folder.h"

namespace {

using ossiant::ShellOptions;

void ExpectOptions(const ShellOptions& actual, int32_t results, int32_t reports, int32_t splash, int32_t testSplash,
                   const char* label) {
    EXPECT_EQ(actual.ResultsFormat, results) << label;
    EXPECT_EQ(actual.ReportsFormat, reports) << label;
    EXPECT_EQ(actual.ShowSplashScreen, splash) << label;
    EXPECT_EQ(actual.ShowTestSplashScreen, testSplash) << label;
}

TEST(ShellOptions, ReadFallsBackValueByValue) {
    struct Case {
        const char* label;
        const char* content;  // nullptr: no file
        int32_t expected[4];
    } cases[] = {
        {"no file", nullptr, {0, 0, 1, 1}},
        {"garbage", "\x7f" "ELF\x01\x02\nnot=an option\n=\n", {0, 0, 1, 1}},
        {"some values", "ShowSplashScreen=0\nResultsFormat=2\n", {2, 0, 0, 1}},
        {"damaged value", "ShowTestSplashScreen=off\nReportsFormat=3\n", {0, 3, 1, 1}},
        {"all values", "ResultsFormat=1\nReportsFormat=0\nShowSplashScreen=0\nShowTestSplashScreen=0\n", {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        fixture::TempFolder temp;
        if (c.content) {
            ASSERT_TRUE(fixture::WriteTextFile(temp.At("Options"), c.content));
        }
        ShellOptions read = ossiant::ReadOptions(host::OptionsStore(temp.At("Options")));
        ExpectOptions(read, c.expected[0], c.expected[1], c.expected[2], c.expected[3], c.label);
    }
}

TEST(ShellOptions, WriteStoresAllFourInOrderAndReadsBack) {
    fixture::TempFolder temp;
    host::OptionsStore store(temp.At("config/Options"));
    ShellOptions written;
    written.ResultsFormat = 1;
    written.ReportsFormat = 0;
    written.ShowSplashScreen = 0;
    written.ShowTestSplashScreen = 0;
    ASSERT_TRUE(ossiant::WriteOptions(store, written));
    EXPECT_EQ(fixture::ReadTextFile(temp.At("config/Options")),
              "ResultsFormat=1\nReportsFormat=0\nShowSplashScreen=0\nShowTestSplashScreen=0\n");
    ExpectOptions(ossiant::ReadOptions(store), 1, 0, 0, 0, "read back");

    written.ShowTestSplashScreen = 1;
    written.ResultsFormat = 0;
    ASSERT_TRUE(ossiant::WriteOptions(store, written));
    ExpectOptions(ossiant::ReadOptions(store), 0, 0, 0, 1, "second write");
}

TEST(ShellOptions, WriteKeepsOtherValuesOfTheFile) {
    fixture::TempFolder temp;
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("Options"), "Unrelated=9\nShowSplashScreen=1\n"));
    host::OptionsStore store(temp.At("Options"));
    ASSERT_TRUE(ossiant::WriteOptions(store, ShellOptions{}));
    EXPECT_EQ(store.ReadInt("Unrelated", 0), 9);
}

TEST(ShellOptions, FailedWriteIsReported) {
    fixture::TempFolder temp;
    std::filesystem::create_directory(temp.At("Options"));
    host::OptionsStore store(temp.At("Options"));
    ShellOptions changed;
    changed.ResultsFormat = 1;
    EXPECT_FALSE(ossiant::WriteOptions(store, changed));
    ExpectOptions(ossiant::ReadOptions(store), 0, 0, 1, 1, "after the failure");
}

}  // namespace
