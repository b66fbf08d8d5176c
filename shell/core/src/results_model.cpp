#include <algorithm>
#include <memory>

#include "core/catalogue.h"
#include "core/results.h"

namespace ossiant {
namespace {

std::vector<ResultEntry> EntriesOf(const Subset& subset) {
    // The stored count and the array can disagree (a file with fewer
    // entries, a module that changed its count): read only what both hold.
    size_t count = subset.entryCount > 0 ? static_cast<size_t>(subset.entryCount) : 0;
    count = std::min(count, subset.entries.size());
    std::vector<ResultEntry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) entries.push_back(ResultEntryFrom(subset.entries[i]));
    return entries;
}

std::vector<ResultEntry> FetchEntries(ITest* test) {
    int32_t count = 0;
    if (FAILED(test->GetParameters(nullptr, &count)) || count <= 0 || count > kMaxResultEntries) return {};
    // Value-initialised: kind and type (and everything else) are zero.
    std::vector<TestParameter> list(static_cast<size_t>(count));
    int32_t filled = count;
    if (FAILED(test->GetParameters(list.data(), &filled))) return {};
    std::vector<ResultEntry> entries;
    entries.reserve(list.size());
    for (const TestParameter& parameter : list) entries.push_back(ResultEntryFrom(parameter));
    return entries;
}

}  // namespace

ResultEntry ResultEntryFrom(const TestParameter& parameter) {
    ResultEntry entry;
    entry.kind = parameter.kind;
    entry.type = parameter.type;
    entry.name = FieldText(parameter.name);
    entry.text = FieldText(parameter.text);
    entry.floatValue = parameter.floatValue;
    entry.intValue = parameter.intValue;
    return entry;
}

const char* StatusWord(HRESULT status, bool batchSubset) {
    if (status == E_FAIL) return "Failed";
    if (status == TEST_PASSED) return "Passed";
    if (status == TEST_INTERRUPTED) return "Interrupted";
    if (status == 0 && batchSubset) return "Skipped";
    return nullptr;
}

ResultsDocument ResultsFromSingleRun(ITest* test, HRESULT status) {
    ResultsDocument results;
    results.mode = ResultsMode::SingleRun;
    results.status = status;
    if (test == nullptr) return results;

    // Zeroed first, so a failing About leaves empty names.
    auto about = std::make_unique<TestAbout>();
    test->About(about.get());
    results.categoryName = FieldText(about->categoryName);
    results.subcategoryName = FieldText(about->subcategoryName);
    results.testName = FieldText(about->testName);
    results.entries = FetchEntries(test);
    return results;
}

ResultsDocument ResultsFromBatch(const Batch& batch) {
    ResultsDocument results;
    results.mode = ResultsMode::Batch;
    for (const BatchCategory* category : batch.categories.OldestFirst()) {
        ResultsCategory& outCategory = results.categories.emplace_back();
        outCategory.name = category->name;
        outCategory.source = category;
        for (const BatchSubCategory* subcategory : category->subcategories.OldestFirst()) {
            ResultsSubcategory& outSubcategory = outCategory.subcategories.emplace_back();
            outSubcategory.name = subcategory->name;
            outSubcategory.source = subcategory;
            for (const BatchTest* test : subcategory->tests.OldestFirst()) {
                ResultsTest& outTest = outSubcategory.tests.emplace_back();
                outTest.name = test->name;
                outTest.source = test;
                for (const Subset* subset : test->subsets.OldestFirst()) {
                    ResultsSubset& outSubset = outTest.subsets.emplace_back();
                    outSubset.name = subset->name;
                    outSubset.entries = EntriesOf(*subset);
                    outSubset.status = subset->status;
                    outSubset.source = subset;
                }
            }
        }
    }
    return results;
}

}  // namespace ossiant
