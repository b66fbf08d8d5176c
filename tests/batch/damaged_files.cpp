#include "damaged_files.h"

#include <algorithm>
#include <cctype>

#include "batch_files.h"
#include "core/batch_model.h"

namespace batchtest {
namespace {

bool IsSpace(char c) {
    return static_cast<signed char>(c) < '!';
}

std::string ModuleCalls() {
    std::string calls;
    for (ossiant::TestModule& module : SharedModules().modules()) calls += CallLog(module);
    return calls;
}

void ClearModuleCalls() {
    for (ossiant::TestModule& module : SharedModules().modules()) ClearCallLog(module);
}

// Whether `before` appears in `after` in the same order.
bool KeptInOrder(const std::vector<ossiant::Subset*>& before, const std::vector<ossiant::Subset*>& after) {
    auto at = after.begin();
    for (ossiant::Subset* subset : before) {
        at = std::find(at, after.end(), subset);
        if (at == after.end()) return false;
    }
    return true;
}

}  // namespace

std::vector<TokenSpan> WrittenTokens(const std::string& text) {
    std::vector<TokenSpan> spans;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        size_t end;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            end = close == std::string::npos ? text.size() : close + 1;
        } else {
            end = i;
            while (end < text.size() && !IsSpace(text[end])) ++end;
        }
        spans.push_back({i, end});
        i = end;
    }
    return spans;
}

bool IsKeyword(const std::string& token) {
    static const char* const keywords[] = {
        "OssiantBatch", "{", "}", "Version", "BatchCategoriesList", "BatchCategory", "BatchSubCategoriesList",
        "BatchSubCategory", "BatchTestsList", "BatchTest", "SubsetsList", "Subset", "Name", "TestAbout",
        "TestParametersList", "Parameter"};
    return std::find(std::begin(keywords), std::end(keywords), token) != std::end(keywords);
}

std::string CheckRead(const std::string& text, ossiant::BatchReadMode mode, bool& ok) {
    ossiant::Batch batch;
    RecordingTreeView view;
    FillStandardBatch(batch, &view);
    const std::string dumpBefore = BatchDump(batch);
    const std::string viewBefore = view.Render();
    const std::vector<ossiant::Subset*> before = ossiant::SubsetsInRunOrder(batch);
    ClearModuleCalls();

    const ossiant::BatchReadResult result =
        ossiant::ReadBatchText(text, "damaged.ovb", mode, batch, SharedModules().modules(), &view);
    ok = result.ok;
    std::string why;
    if (view.misuses() != 0) why += "the tree was misused\n";
    if (!ok) {
        if (result.diagnostic.empty()) why += "no diagnostic\n";
        if (ModuleCalls().find("SetParameters") != std::string::npos) why += "a module was given values\n";
        if (mode == ossiant::BatchReadMode::Replace) {
            if (!batch.categories.empty()) why += "the batch is not empty\n";
            if (view.size() != 0) why += "the tree is not empty\n";
        } else {
            if (BatchDump(batch) != dumpBefore) why += "the batch changed\n";
            if (view.Render() != viewBefore) why += "the tree changed\n";
            if (ossiant::SubsetsInRunOrder(batch) != before) why += "the subsets are other objects\n";
        }
        return why;
    }
    why += TreeMismatch(view, batch);
    why += StructureFault(batch);
    if (mode == ossiant::BatchReadMode::Merge && !KeptInOrder(before, ossiant::SubsetsInRunOrder(batch))) {
        why += "the merge lost or reordered subsets\n";
    }
    return why;
}

}  // namespace batchtest
