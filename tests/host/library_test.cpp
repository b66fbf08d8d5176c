#include "host/library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture_api.h"
#include "ossiant/ITest.h"
#include "temp_folder.h"

namespace {

struct ExportCase {
    const char* path;
    bool hasVersion;
    bool hasCreate;
};

TEST(Library, FindsExactlyTheExportsABuildHas) {
    const ExportCase cases[] = {
        {FIXTURE_MODULE_PATH, true, true},
        {FIXTURE_NO_VERSION_PATH, false, true},
        {FIXTURE_NO_CREATE_PATH, true, false},
    };
    for (const ExportCase& c : cases) {
        host::LibraryHandle library = host::LoadLibraryFile(c.path);
        ASSERT_NE(library, nullptr) << c.path << ": " << host::LastLibraryError();
        EXPECT_EQ(host::LibrarySymbol(library, OSSIANT_EXPORT_SDK_VERSION) != nullptr, c.hasVersion) << c.path;
        EXPECT_EQ(host::LibrarySymbol(library, OSSIANT_EXPORT_CREATE_TEST) != nullptr, c.hasCreate) << c.path;
        EXPECT_NE(host::LibrarySymbol(library, FIXTURE_EXPORT_CALL_LOG), nullptr) << c.path;
        EXPECT_EQ(host::LibrarySymbol(library, "NoSuchExport"), nullptr) << c.path;
        // Built with hidden visibility: internal functions are not exports.
        EXPECT_EQ(host::LibrarySymbol(library, "_ZN7fixture14ReloadSteeringEv"), nullptr) << c.path;
    }
}

TEST(Library, RefusesWhatIsNotALibrary) {
    fixture::TempFolder temp;
    ASSERT_TRUE(fixture::WriteTextFile(temp.At("text.so"), "not a shared library\n"));
    const std::string paths[] = {temp.At("missing.so"), temp.At("text.so"), temp.path()};
    for (const std::string& path : paths) {
        EXPECT_EQ(host::LoadLibraryFile(path), nullptr) << path;
        EXPECT_FALSE(host::LastLibraryError().empty()) << path;
    }
}

TEST(Library, SymbolLookupToleratesNullArguments) {
    host::LibraryHandle library = host::LoadLibraryFile(FIXTURE_MODULE_PATH);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(host::LibrarySymbol(nullptr, OSSIANT_EXPORT_CREATE_TEST), nullptr);
    EXPECT_EQ(host::LibrarySymbol(library, nullptr), nullptr);
}

TEST(Library, CopiesOfOneModuleKeepSeparateState) {
    // Two modules with the same export names must not bind to each other's
    // symbols, as separate libraries on Windows do not.
    fixture::TempFolder temp;
    std::filesystem::copy_file(FIXTURE_MODULE_PATH, temp.At("first.so"));
    std::filesystem::copy_file(FIXTURE_MODULE_PATH, temp.At("second.so"));
    host::LibraryHandle first = host::LoadLibraryFile(temp.At("first.so"));
    host::LibraryHandle second = host::LoadLibraryFile(temp.At("second.so"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    auto clearFirst = reinterpret_cast<FixtureClearCallLogFn>(host::LibrarySymbol(first, FIXTURE_EXPORT_CLEAR_CALL_LOG));
    auto logOfFirst = reinterpret_cast<FixtureCallLogFn>(host::LibrarySymbol(first, FIXTURE_EXPORT_CALL_LOG));
    auto logOfSecond = reinterpret_cast<FixtureCallLogFn>(host::LibrarySymbol(second, FIXTURE_EXPORT_CALL_LOG));
    auto versionOfSecond = reinterpret_cast<OvGetSDKVersionFn>(host::LibrarySymbol(second, OSSIANT_EXPORT_SDK_VERSION));
    ASSERT_TRUE(clearFirst && logOfFirst && logOfSecond && versionOfSecond);

    clearFirst();
    EXPECT_EQ(versionOfSecond(), OSSIANT_SDK_VERSION);
    EXPECT_STREQ(logOfFirst(), "");
    EXPECT_STREQ(logOfSecond(), "OvGetSDKVersion\n");
}

}  // namespace
