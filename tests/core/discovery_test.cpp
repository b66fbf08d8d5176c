#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/catalogue.h"
#include "modules_folder.h"

namespace {

using coretest::CallLogOf;
using coretest::CallLogOfFile;
using coretest::ModulesFolder;
using coretest::Names;
using ossiant::ModuleList;
using ossiant::TestModule;

struct AboutFailures {
    std::vector<std::string> paths;
    ossiant::AboutFailedHandler handler() {
        return [this](const TestModule& module) { paths.push_back(module.path); };
    }
};

std::vector<std::string> LoadOrder(const ModuleList& modules, const std::string& root) {
    // The list is newest first; reversed it is the order of loading.
    std::vector<std::string> order;
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        order.push_back(std::filesystem::relative(it->path, root).string());
    }
    return order;
}

struct AcceptCase {
    const char* label;
    const char* steering;
    const char* build;
    bool listed;
    const char* callsMade;  // on the module, by loading it
};

TEST(LoadTestModule, AcceptsOnlyModulesThatPassEveryCheck) {
    const AcceptCase cases[] = {
        {"version 104", "sdkVersion=104", FIXTURE_MODULE_PATH, true, "OvGetSDKVersion\nOvCreateTest\nAbout\n"},
        {"version 105", "sdkVersion=105", FIXTURE_MODULE_PATH, true, "OvGetSDKVersion\nOvCreateTest\nAbout\n"},
        {"version 103", "sdkVersion=103", FIXTURE_MODULE_PATH, false, "OvGetSDKVersion\n"},
        {"version 0", "sdkVersion=0", FIXTURE_MODULE_PATH, false, "OvGetSDKVersion\n"},
        // The version is compared unsigned, so a negative one counts as huge.
        {"version -1", "sdkVersion=-1", FIXTURE_MODULE_PATH, true, "OvGetSDKVersion\nOvCreateTest\nAbout\n"},
        {"no OvGetSDKVersion", "", FIXTURE_NO_VERSION_PATH, false, ""},
        {"no OvCreateTest", "", FIXTURE_NO_CREATE_PATH, false, "OvGetSDKVersion\n"},
        {"creation fails", "createResult=E_FAIL", FIXTURE_MODULE_PATH, false, "OvGetSDKVersion\nOvCreateTest\n"},
        {"creation gives no object", "createNull=1", FIXTURE_MODULE_PATH, false, "OvGetSDKVersion\nOvCreateTest\n"},
        {"creation reports success as 1", "createResult=1", FIXTURE_MODULE_PATH, true,
         "OvGetSDKVersion\nOvCreateTest\nAbout\n"},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.label);
        ModulesFolder folder;
        std::string path = folder.Install("module.so", c.steering, c.build);
        ModuleList modules;
        AboutFailures failures;
        EXPECT_EQ(ossiant::LoadTestModule(path, modules, failures.handler()), c.listed);
        EXPECT_EQ(modules.size(), c.listed ? 1u : 0u);
        EXPECT_TRUE(failures.paths.empty());
        // Refused libraries stay loaded, so their log can still be read.
        EXPECT_EQ(CallLogOfFile(path), c.callsMade);
    }
}

TEST(LoadTestModule, SkipsFilesThatAreNoLibraries) {
    ModulesFolder folder;
    std::filesystem::create_directories(folder.root());
    ASSERT_TRUE(fixture::WriteTextFile(folder.root() + "/text.so", "not a library"));
    ModuleList modules;
    AboutFailures failures;
    EXPECT_FALSE(ossiant::LoadTestModule(folder.root() + "/text.so", modules, failures.handler()));
    EXPECT_FALSE(ossiant::LoadTestModule(folder.root() + "/missing.so", modules, failures.handler()));
    EXPECT_TRUE(modules.empty());
    EXPECT_TRUE(failures.paths.empty());
}

TEST(LoadTestModule, KeepsLibraryObjectAndDescription) {
    ModulesFolder folder;
    std::string path = folder.Install("pixel.so", Names("D3D Ossiant", "DX9 Synthetic Tests", "Pixel Shading") +
                                                      "testGuid={D30F14DC-AAF4-4d31-9E68-FA55FB1AFD44}\n");
    ModuleList modules;
    ASSERT_TRUE(ossiant::LoadTestModule(path, modules, nullptr));
    const TestModule& module = modules.front();
    EXPECT_EQ(module.path, path);
    ASSERT_NE(module.library, nullptr);
    ASSERT_NE(module.test, nullptr);
    ASSERT_NE(module.about, nullptr);
    EXPECT_EQ(ossiant::FieldText(module.about->categoryName), "D3D Ossiant");
    EXPECT_EQ(ossiant::FieldText(module.about->subcategoryName), "DX9 Synthetic Tests");
    EXPECT_EQ(ossiant::FieldText(module.about->testName), "Pixel Shading");
    EXPECT_EQ(ossiant::FieldText(module.about->testGuid), "{D30F14DC-AAF4-4d31-9E68-FA55FB1AFD44}");
    EXPECT_EQ(module.about->version1, 104);

    // The object is the module's own: calls on it reach the module.
    int32_t length = 0;
    EXPECT_EQ(module.test->GetParameters(nullptr, &length), S_OK);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(CallLogOf(module), "OvGetSDKVersion\nOvCreateTest\nAbout\nGetParameters null 0\n");
}

TEST(LoadTestModule, FailedAboutIsReportedOnceAndTheModuleKept) {
    ModulesFolder folder;
    std::string path = folder.Install("broken.so", Names("Cat", "Sub", "Broken") + "aboutResult=E_INVALIDARG\n");
    ModuleList modules;
    AboutFailures failures;
    ASSERT_TRUE(ossiant::LoadTestModule(path, modules, failures.handler()));
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(failures.paths, std::vector<std::string>{path});
    // About wrote nothing; the record reads as empty, not as leftovers.
    const TestAbout& about = *modules.front().about;
    EXPECT_EQ(ossiant::FieldText(about.categoryName), "");
    EXPECT_EQ(ossiant::FieldText(about.testName), "");
    EXPECT_EQ(about.version1, 0);
    EXPECT_NE(modules.front().test, nullptr);
}

TEST(LoadTestModule, PutsNewModulesAtTheFront) {
    ModulesFolder folder;
    std::string first = folder.Install("first.so");
    std::string second = folder.Install("second.so");
    ModuleList modules;
    ASSERT_TRUE(ossiant::LoadTestModule(first, modules, nullptr));
    ASSERT_TRUE(ossiant::LoadTestModule(second, modules, nullptr));
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules.front().path, second);
    EXPECT_EQ(modules.back().path, first);
}

TEST(FieldText, StopsAtTheBufferEndWithoutATerminator) {
    TestAbout about{};
    std::memset(about.testName, 'x', sizeof(about.testName));
    about.testDescription[0] = 'y';  // the next field must not leak in
    EXPECT_EQ(ossiant::FieldText(about.testName), std::string(OSSIANT_TEXT_SIZE, 'x'));
    std::memcpy(about.categoryName, "ab\0cd", 5);
    EXPECT_EQ(ossiant::FieldText(about.categoryName), "ab");
}

TEST(DiscoverModules, LoadsFilesOfAFolderBeforeItsSubfoldersAndSkipsDotFolders) {
    ModulesFolder folder;
    folder.Install("b.so");
    folder.Install("a.so");
    folder.Install("zsub/f.so");
    folder.Install("sub/deeper/deepest/e.so");
    folder.Install("sub/deeper/d.so");
    folder.Install("sub/c.so");
    folder.Install("asub/g.so");
    folder.Install(".hidden/h.so");
    folder.Install("sub/.cache/i.so");
    // Not modules: other suffixes, and a folder link that would make the
    // search visit "sub" twice (or forever, were it a link to an ancestor).
    folder.Install("library.so.1");
    ASSERT_TRUE(fixture::WriteTextFile(folder.root() + "/readme.txt", "x"));
    std::filesystem::create_directory_symlink(folder.root() + "/sub", folder.root() + "/link");

    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    ModuleList modules;
    AboutFailures failures;
    ossiant::DiscoverModules(folder.root(), modules, failures.handler());
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof(after)), nullptr);

    const std::vector<std::string> expected = {
        "a.so", "b.so", "asub/g.so", "sub/c.so", "sub/deeper/d.so", "sub/deeper/deepest/e.so", "zsub/f.so",
    };
    EXPECT_EQ(LoadOrder(modules, folder.root()), expected);
    EXPECT_TRUE(failures.paths.empty());
    EXPECT_STREQ(before, after);
}

TEST(DiscoverModules, SortsNamesBytewise) {
    ModulesFolder folder;
    for (const char* name : {"b.so", "B.so", "a.so", "_.so", "A.so"}) folder.Install(name);
    ModuleList modules;
    ossiant::DiscoverModules(folder.root(), modules, nullptr);
    EXPECT_EQ(LoadOrder(modules, folder.root()), (std::vector<std::string>{"A.so", "B.so", "_.so", "a.so", "b.so"}));
}

TEST(DiscoverModules, MissingFolderGivesNothing) {
    ModulesFolder folder;  // root never created
    ModuleList modules;
    ossiant::DiscoverModules(folder.root(), modules, nullptr);
    EXPECT_TRUE(modules.empty());

    // A file where the folder should be gives nothing either.
    ASSERT_TRUE(fixture::WriteTextFile(folder.root(), "not a folder"));
    ossiant::DiscoverModules(folder.root(), modules, nullptr);
    EXPECT_TRUE(modules.empty());
}

TEST(DiscoverModules, KeepsRefusedAndFailingModulesApart) {
    ModulesFolder folder;
    folder.Install("a_old.so", "sdkVersion=103");
    folder.Install("b_good.so", Names("Cat", "Sub", "Good"));
    folder.Install("c_noversion.so", "", FIXTURE_NO_VERSION_PATH);
    std::string broken = folder.Install("d_about.so", "aboutResult=E_FAIL");
    folder.Install("e_null.so", "createNull=1");
    ModuleList modules;
    AboutFailures failures;
    ossiant::DiscoverModules(folder.root(), modules, failures.handler());
    EXPECT_EQ(LoadOrder(modules, folder.root()), (std::vector<std::string>{"b_good.so", "d_about.so"}));
    EXPECT_EQ(failures.paths, std::vector<std::string>{broken});
}

}  // namespace
