#include "host/options_store.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "temp_folder.h"

namespace {

constexpr int32_t kFallback = 7;

struct ReadCase {
    const char* label;
    std::string content;
    int32_t expected;
};

TEST(OptionsStore, ReadsWellFormedValuesAndFallsBackOnAnythingElse) {
    const ReadCase cases[] = {
        {"plain", "ResultsFormat=1\n", 1},
        {"spaces and CRLF", "  ResultsFormat = 2 \r\n", 2},
        {"no final line end", "ResultsFormat=3", 3},
        {"among garbage", "garbage\n\x01\x02\n=5\nResultsFormat=4\n", 4},
        {"not a number", "ResultsFormat=abc\n", kFallback},
        {"trailing letters", "ResultsFormat=12abc\n", kFallback},
        {"empty value", "ResultsFormat=\n", kFallback},
        {"no equals sign", "ResultsFormat 3\n", kFallback},
        {"other name", "ReportsFormat=1\n", kFallback},
        {"name case differs", "resultsformat=1\n", kFallback},
        {"largest int32", "ResultsFormat=2147483647\n", INT32_MAX},
        {"smallest int32", "ResultsFormat=-2147483648\n", INT32_MIN},
        {"above int32", "ResultsFormat=2147483648\n", kFallback},
        {"below int32", "ResultsFormat=-2147483649\n", kFallback},
        {"beyond 64 bits", "ResultsFormat=99999999999999999999999\n", kFallback},
        {"last good line wins", "ResultsFormat=1\nResultsFormat=2\n", 2},
        {"damaged line skipped", "ResultsFormat=1\nResultsFormat=oops\n", 1},
        {"implausibly large file", "ResultsFormat=1\n" + std::string(70000, '#'), kFallback},
    };
    for (const ReadCase& c : cases) {
        fixture::TempFolder temp;
        ASSERT_TRUE(fixture::WriteTextFile(temp.At("Options"), c.content));
        host::OptionsStore store(temp.At("Options"));
        EXPECT_EQ(store.ReadInt("ResultsFormat", kFallback), c.expected) << c.label;
    }
}

TEST(OptionsStore, MissingFileReadsAsNoValues) {
    fixture::TempFolder temp;
    host::OptionsStore store(temp.At("no/such/Options"));
    EXPECT_EQ(store.ReadInt("ResultsFormat", kFallback), kFallback);
    EXPECT_EQ(store.ReadInt("ShowSplashScreen", 1), 1);
}

TEST(OptionsStore, FolderAtThePathReadsAsNoValuesAndCannotBeWritten) {
    fixture::TempFolder temp;
    std::filesystem::create_directory(temp.At("Options"));
    host::OptionsStore store(temp.At("Options"));
    EXPECT_EQ(store.ReadInt("ResultsFormat", kFallback), kFallback);
    EXPECT_FALSE(store.WriteInt("ResultsFormat", 1));
    EXPECT_TRUE(std::filesystem::is_directory(temp.At("Options")));
}

TEST(OptionsStore, WriteReplacesOneValueAndKeepsTheRest) {
    fixture::TempFolder temp;
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("Options"), "Alpha=1\n# note\nBeta=2\n"));
    host::OptionsStore store(temp.At("Options"));
    ASSERT_TRUE(store.WriteInt("Beta", 5));
    ASSERT_TRUE(store.WriteInt("Gamma", -6));
    EXPECT_EQ(store.ReadInt("Alpha", kFallback), 1);
    EXPECT_EQ(store.ReadInt("Beta", kFallback), 5);
    EXPECT_EQ(store.ReadInt("Gamma", kFallback), -6);
    EXPECT_EQ(fixture::ReadTextFile(temp.At("Options")), "Alpha=1\n# note\nBeta=5\nGamma=-6\n");
}

TEST(OptionsStore, WriteCreatesTheFolders) {
    fixture::TempFolder temp;
    host::OptionsStore store(temp.At("a/b/c/Options"));
    ASSERT_TRUE(store.WriteInt("ShowSplashScreen", 0));
    EXPECT_EQ(host::OptionsStore(temp.At("a/b/c/Options")).ReadInt("ShowSplashScreen", 1), 0);
}

TEST(OptionsStore, FailedWriteLeavesTheOldFile) {
    fixture::TempFolder temp;
    const std::string old = "ResultsFormat=1\nOther=2\n";
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("Options"), old));
    // The replacement is made beside the file first; a folder in its place
    // makes that step fail whatever the user's rights.
    std::filesystem::create_directory(temp.At("Options.tmp." + std::to_string(getpid())));
    host::OptionsStore store(temp.At("Options"));
    EXPECT_FALSE(store.WriteInt("ResultsFormat", 0));
    EXPECT_EQ(fixture::ReadTextFile(temp.At("Options")), old);
    EXPECT_EQ(store.ReadInt("ResultsFormat", kFallback), 1);
}

TEST(OptionsStore, RefusesNamesThatCannotBeStored) {
    fixture::TempFolder temp;
    host::OptionsStore store(temp.At("Options"));
    for (const char* name : {"", "A=B", "Line\nBreak"}) {
        EXPECT_FALSE(store.WriteInt(name, 1)) << name;
        EXPECT_EQ(store.ReadInt(name, kFallback), kFallback) << name;
    }
    EXPECT_FALSE(store.WriteInt(nullptr, 1));
    EXPECT_EQ(store.ReadInt(nullptr, kFallback), kFallback);
    EXPECT_FALSE(std::filesystem::exists(temp.At("Options")));
}

// Sets or clears environment variables for one test and restores them.
class Environment {
public:
    void Set(const char* name, const char* value) {
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct PathCase {
    const char* xdgConfigHome;  // nullptr: unset
    const char* expectedBase;
};

TEST(OptionsStore, FilePathFollowsTheConfigurationFolder) {
    const PathCase cases[] = {
        {"/srv/config", "/srv/config"},
        {nullptr, "/home/tester/.config"},
        {"", "/home/tester/.config"},
        {"relative/config", "/home/tester/.config"},  // only absolute paths count
    };
    for (const PathCase& c : cases) {
        Environment environment;
        environment.Set("HOME", "/home/tester");
        environment.Set("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(host::OptionsFilePath(), std::string(c.expectedBase) + "/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options")
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}

}  // namespace
