#include "core/catalogue.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/library.h"
#include "host/paths.h"

namespace ossiant {
namespace {

constexpr const char kModuleSuffix[] = ".so";
constexpr uint32_t kMinimumSdkVersion = 104;

bool HasModuleSuffix(const std::string& name) {
    const size_t suffixLength = sizeof(kModuleSuffix) - 1;
    return name.size() >= suffixLength && name.compare(name.size() - suffixLength, suffixLength, kModuleSuffix) == 0;
}

struct FolderEntries {
    std::vector<std::string> modules;  // names of "*.so" files
    std::vector<std::string> folders;  // names of sub-folders to search
};

// Reads one folder by path (the process's current directory is never
// changed). Both lists are sorted bytewise so the load order does not depend
// on the file system's own order.
bool ReadFolder(const std::string& folder, FolderEntries& entries) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return false;
    while (const dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = host::JoinPath(folder, name);
        struct stat info{};
        // Folders are judged without following links, so a link loop cannot
        // make the search endless; module files may be links.
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (name[0] != '.') entries.folders.push_back(name);
            continue;
        }
        if (HasModuleSuffix(name) && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            entries.modules.push_back(name);
        }
    }
    closedir(directory);
    std::sort(entries.modules.begin(), entries.modules.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    return true;
}

}  // namespace

std::string FieldText(const char (&field)[OSSIANT_TEXT_SIZE]) {
    const void* end = std::memchr(field, '\0', OSSIANT_TEXT_SIZE);
    size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : OSSIANT_TEXT_SIZE;
    return std::string(field, length);
}

bool IsSystemSubcategory(const std::string& name) {
    return name == "System";
}

bool IsSystemTest(const TestModule& module) {
    return module.about && IsSystemSubcategory(FieldText(module.about->subcategoryName));
}

bool LoadTestModule(const std::string& path, ModuleList& modules, const AboutFailedHandler& aboutFailed) {
    // Never unloaded, not even when a later check refuses it: the module's
    // initialisers have run and may have left callbacks that unloading
    // would strand.
    host::LibraryHandle library = host::LoadLibraryFile(path);
    if (library == nullptr) return false;

    auto getVersion = reinterpret_cast<OvGetSDKVersionFn>(host::LibrarySymbol(library, OSSIANT_EXPORT_SDK_VERSION));
    if (getVersion == nullptr) return false;
    if (static_cast<uint32_t>(getVersion()) < kMinimumSdkVersion) return false;

    auto createTest = reinterpret_cast<OvCreateTestFn>(host::LibrarySymbol(library, OSSIANT_EXPORT_CREATE_TEST));
    if (createTest == nullptr) return false;
    ITest* test = nullptr;
    if (FAILED(createTest(&test)) || test == nullptr) return false;

    // Zero-filled: a module that fails About may leave the record untouched,
    // and its texts must still read as empty rather than as garbage.
    auto about = std::make_unique<TestAbout>();
    TestModule& module = modules.emplace_front();
    module.library = library;
    module.test = test;
    module.path = path;
    module.about = std::move(about);
    if (FAILED(test->About(module.about.get())) && aboutFailed) aboutFailed(module);
    return true;
}

void DiscoverModules(const std::string& folder, ModuleList& modules, const AboutFailedHandler& aboutFailed) {
    // Depth first, a folder's modules before any of its sub-folders; kept as
    // an explicit stack so a very deep tree cannot exhaust the call stack.
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        std::string current = std::move(pending.back());
        pending.pop_back();
        FolderEntries entries;
        if (!ReadFolder(current, entries)) continue;
        for (const std::string& name : entries.modules) {
            LoadTestModule(host::JoinPath(current, name), modules, aboutFailed);
        }
        for (auto it = entries.folders.rbegin(); it != entries.folders.rend(); ++it) {
            pending.push_back(host::JoinPath(current, *it));
        }
    }
}

void GroupTests(ModuleList& modules, CategoryList& categories) {
    categories.clear();
    for (TestModule& module : modules) {
        if (!module.about) continue;
        const TestAbout& about = *module.about;
        const std::string categoryName = FieldText(about.categoryName);
        const std::string subcategoryName = FieldText(about.subcategoryName);

        auto newSubcategory = [&]() {
            CatalogueSubcategory subcategory;
            subcategory.name = subcategoryName;
            subcategory.description = FieldText(about.subcategoryDescription);
            subcategory.tests.push_front(CatalogueTest{&module});
            return subcategory;
        };

        auto category = std::find_if(categories.begin(), categories.end(),
                                     [&](const CatalogueCategory& c) { return c.name == categoryName; });
        if (category == categories.end()) {
            CatalogueCategory created;
            created.name = categoryName;
            created.description = FieldText(about.categoryDescription);
            created.subcategories.push_front(newSubcategory());
            categories.push_front(std::move(created));
            continue;
        }
        bool matched = false;
        for (CatalogueSubcategory& subcategory : category->subcategories) {
            if (subcategory.name != subcategoryName) continue;
            subcategory.tests.push_front(CatalogueTest{&module});
            matched = true;
        }
        if (!matched) category->subcategories.push_front(newSubcategory());
    }
}

}  // namespace ossiant
