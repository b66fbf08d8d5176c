// libFuzzer target: any bytes read as a batch file, in both modes, over a
// batch that already holds a subset. Aborts on a crash, on a batch left in
// the wrong state after a failure, or on an unsound batch after a success.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/batch_file.h"
#include "core/batch_model.h"
#include "recording_tree_view.h"

namespace {

// An in-process test with a fixed list of four entries.
class FuzzTest : public ITest {
public:
    HRESULT About(TestAbout* about) override {
        *about = TestAbout{};
        std::strcpy(about->categoryName, "Fixture Category");
        std::strcpy(about->subcategoryName, "Fixture Subcategory");
        std::strcpy(about->testName, "Fixture Test");
        return S_OK;
    }
    HRESULT Create() override { return S_OK; }
    HRESULT Destroy() override { return S_OK; }
    HRESULT ShowSettings(int32_t, int32_t, int32_t, int32_t) override { return S_OK; }
    HRESULT HideSettings() override { return S_OK; }
    HRESULT GetParameters(TestParameter* list, int32_t* count) override {
        if (count == nullptr) return E_INVALIDARG;
        if (list == nullptr) {
            *count = kLength;
            return S_OK;
        }
        if (*count != kLength) return E_INVALIDARG;
        for (int32_t i = 0; i < kLength; ++i) {
            list[i].kind = ParameterKind::PARAMETER;
            list[i].type = ParameterType::INT;
            list[i].intValue = values[i];
        }
        return S_OK;
    }
    HRESULT SetParameters(const TestParameter* list, int32_t count) override {
        ++setCalls;
        if (count != kLength) return E_INVALIDARG;
        for (int32_t i = 0; i < kLength; ++i) values[i] = list[i].intValue;
        return S_OK;
    }
    HRESULT UpdateSettings() override { return S_OK; }
    HRESULT Step() override { return S_OK; }
    void Release() override {}

    static constexpr int32_t kLength = 4;
    int32_t values[kLength] = {1, 2, 3, 4};
    int setCalls = 0;
};

FuzzTest& Test() {
    static FuzzTest test;
    return test;
}

ossiant::ModuleList& Modules() {
    static ossiant::ModuleList modules = [] {
        ossiant::ModuleList list;
        ossiant::TestModule module;
        module.test = &Test();
        module.about = std::make_unique<TestAbout>();
        Test().About(module.about.get());
        list.push_back(std::move(module));
        return list;
    }();
    return modules;
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "batch fuzzer: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void ReadIn(const std::string& text, ossiant::BatchReadMode mode) {
    ossiant::Batch batch;
    batchtest::RecordingTreeView view;
    ossiant::InsertSubset(batch, ossiant::SubsetFromTest(&Test(), nullptr), &view);
    const std::string before = batchtest::BatchDump(batch);
    const std::string viewBefore = view.Render();
    const int setCalls = Test().setCalls;

    const ossiant::BatchReadResult result =
        ossiant::ReadBatchText(text, "fuzz.ovb", mode, batch, Modules(), &view);
    if (view.misuses() != 0) Fail("tree misused", view.Render());
    if (!result.ok) {
        if (Test().setCalls != setCalls) Fail("values given after a failure", result.diagnostic);
        if (mode == ossiant::BatchReadMode::Replace && (!batch.categories.empty() || view.size() != 0)) {
            Fail("replace left a batch behind", result.diagnostic);
        }
        if (mode == ossiant::BatchReadMode::Merge && (batchtest::BatchDump(batch) != before || view.Render() != viewBefore)) {
            Fail("merge changed the batch", result.diagnostic);
        }
        return;
    }
    const std::string why = batchtest::TreeMismatch(view, batch) + batchtest::StructureFault(batch);
    if (!why.empty()) Fail("unsound batch after a read", why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadIn(text, ossiant::BatchReadMode::Replace);
    ReadIn(text, ossiant::BatchReadMode::Merge);
    return 0;
}
