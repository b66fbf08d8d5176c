#include "host/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* expected;
};

TEST(JoinPath, PutsExactlyOneSlashBetweenPieces) {
    const JoinCase cases[] = {
        {"a", "b", "a/b"},       {"a/", "b", "a/b"},  {"a", "/b", "a/b"},         {"a/", "/b", "a/b"},
        {"", "b", "b"},          {"a", "", "a"},      {"/", "Modules", "/Modules"}, {"/opt/x", "y/z.so", "/opt/x/y/z.so"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(host::JoinPath(c.folder, c.name), c.expected) << '"' << c.folder << "\" + \"" << c.name << '"';
    }
}

TEST(ExecutableDirectory, IsTheFolderOfTheRunningBinary) {
    std::string folder = host::ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(TEST_BINARY_DIR));
}

TEST(FileReadable, TellsExistingFilesFromMissingOnes) {
    fixture::TempFolder temp;
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("batch.ovb"), "x"));
    EXPECT_TRUE(host::FileReadable(temp.At("batch.ovb")));
    EXPECT_FALSE(host::FileReadable(temp.At("missing.ovb")));
    EXPECT_FALSE(host::FileReadable(""));
    // A folder named like a batch file must not stop the search for the file.
    std::filesystem::create_directories(temp.At("folder.ovb"));
    EXPECT_FALSE(host::FileReadable(temp.At("folder.ovb")));
}

}  // namespace
