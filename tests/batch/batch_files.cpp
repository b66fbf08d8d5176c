#include "batch_files.h"

#include <cstring>
#include <stdexcept>

#include "core/batch_file.h"
#include "core/batch_model.h"

namespace batchtest {
namespace {

template <size_t N>
void Copy(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

ossiant::Subset* AddFrom(ossiant::Batch& batch, RecordingTreeView* view, const char* testName) {
    ossiant::TestModule* module = SharedModules().Find(testName);
    if (module == nullptr) throw std::runtime_error(std::string("no module for ") + testName);
    auto subset = ossiant::SubsetFromTest(module->test, [](const char* message) {
        throw std::runtime_error(message);
    });
    return ossiant::InsertSubset(batch, std::move(subset), view);
}

}  // namespace

std::unique_ptr<ossiant::Subset> MadeSubset(const AboutSpec& about, const std::vector<EntrySpec>& entries) {
    auto subset = std::make_unique<ossiant::Subset>();
    subset->about = std::make_unique<TestAbout>();
    TestAbout& a = *subset->about;
    Copy(a.categoryName, about.category);
    Copy(a.categoryDescription, about.categoryDescription);
    Copy(a.subcategoryName, about.subcategory);
    Copy(a.subcategoryDescription, about.subcategoryDescription);
    Copy(a.testName, about.test);
    Copy(a.testDescription, about.testDescription);
    Copy(a.testGuid, about.guid);
    a.version1 = about.version1;
    a.version2 = about.version2;
    for (const EntrySpec& item : entries) {
        TestParameter entry{};
        entry.kind = static_cast<ParameterKind>(item.kind);
        entry.type = static_cast<ParameterType>(item.type);
        Copy(entry.name, item.name);
        Copy(entry.caption, item.name);
        Copy(entry.text, item.text);
        entry.intValue = item.intValue;
        entry.floatValue = item.floatValue;
        subset->entries.push_back(entry);
    }
    subset->entryCount = static_cast<int32_t>(subset->entries.size());
    return subset;
}

FixtureModules& SharedModules() {
    static FixtureModules modules;
    static const bool installed = [] {
        InstallStandardTests(modules);
        return true;
    }();
    (void)installed;
    return modules;
}

void FillStandardBatch(ossiant::Batch& batch, RecordingTreeView* view) {
    AddFrom(batch, view, "Fixture Test");
    AddFrom(batch, view, "Third Test");
    AddFrom(batch, view, "Fixture Test");
    AddFrom(batch, view, "Second Test");
    ossiant::Subset* renamed = AddFrom(batch, view, "Fixture Test");
    renamed->name = "Quick look";
    renamed->entries[0].intValue = 7;
    // As the rename dialog does once it closes.
    if (view) {
        view->BeginUpdate();
        view->SetItemText(renamed->treeItem, renamed->name);
        view->EndUpdate();
    }
}

std::string SavedText(const ossiant::Batch& batch, const std::string& path) {
    if (!ossiant::WriteBatchFile(path, batch)) throw std::runtime_error("cannot write " + path);
    return fixture::ReadTextFile(path);
}

}  // namespace batchtest
