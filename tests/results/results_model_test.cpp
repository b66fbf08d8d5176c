#include <gtest/gtest.h>

#include <cstring>

#include "core/batch_model.h"
#include "core/results.h"
#include "results_scenarios.h"

using namespace ossiant;
using namespace resultstest;

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ResultsFromSingleRun, FetchesDescriptionAndEntriesAfreshFromTheTest) {
    FixtureModules modules;
    ResultsDocument results = PassedSingleRun(modules);
    EXPECT_EQ(results.mode, ResultsMode::SingleRun);
    EXPECT_EQ(results.status, TEST_PASSED);
    EXPECT_EQ(results.categoryName, "Bench");
    EXPECT_EQ(results.subcategoryName, "Synthetic");
    EXPECT_EQ(results.testName, "Alpha");
    EXPECT_TRUE(results.categories.empty());

    ASSERT_EQ(results.entries.size(), 7u);
    const struct {
        ParameterKind kind;
        ParameterType type;
        const char* name;
        const char* text;
    } expected[] = {
        {ParameterKind::PARAMETER, ParameterType::INT, "Count", "3"},
        {ParameterKind::PARAMETER, ParameterType::FLOAT, "Scale", "1.50"},
        {ParameterKind::RESULT, ParameterType::FLOAT, "FPS", "61.26"},
        {ParameterKind::PARAMETER, ParameterType::STRING, "Mode", "Fast"},
        {ParameterKind::RESULT, ParameterType::INT, "Drift", "-12"},
        {ParameterKind::RESULT, ParameterType::STRING, "Note", "Stable"},
        {ParameterKind::RESULT, ParameterType::URL, "Screenshot", "file:///tmp/x.bmp"},
    };
    for (size_t i = 0; i < results.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results.entries[i].kind, expected[i].kind);
        EXPECT_EQ(results.entries[i].type, expected[i].type);
        EXPECT_EQ(results.entries[i].name, expected[i].name);
        EXPECT_EQ(results.entries[i].text, expected[i].text);
    }
    EXPECT_EQ(results.entries[0].intValue, 3);
    EXPECT_FLOAT_EQ(results.entries[2].floatValue, 61.256f);
    EXPECT_EQ(results.entries[4].intValue, -12);
}

TEST(ResultsFromSingleRun, AsksAboutThenTheCountThenTheList) {
    FixtureModules modules;
    ITest* test = modules.Load("Alpha", kAlphaSteering);
    ResultsFromSingleRun(test, TEST_INTERRUPTED);
    EXPECT_TRUE(EndsWith(modules.CallLog(test), "About\nGetParameters null 0\nGetParameters list 7\n"))
        << modules.CallLog(test);
}

TEST(ResultsFromSingleRun, FailingCallsLeaveNamesOrEntriesEmpty) {
    const struct {
        const char* steering;
        bool namesKept;
        size_t entries;
        const char* logEnd;
    } cases[] = {
        {"aboutResult=E_FAIL\n", false, 7, "GetParameters list 7\n"},
        {"getParametersResult=E_FAIL\n", true, 0, "GetParameters list 7\n"},
        {"listLength=0\n", true, 0, "GetParameters null 0\n"},
        // More entries than any module has is not believed; no list is made.
        {"listLength=5000\n", true, 0, "GetParameters null 0\n"},
        {"listLength=4096\n", true, 4096, "GetParameters list 4096\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steering);
        FixtureModules modules;
        ITest* test = modules.Load("Alpha", std::string(kAlphaSteering) + c.steering);
        ResultsDocument results = ResultsFromSingleRun(test, E_FAIL);
        EXPECT_EQ(results.mode, ResultsMode::SingleRun);
        EXPECT_EQ(results.status, E_FAIL);
        EXPECT_EQ(results.testName, c.namesKept ? "Alpha" : "");
        EXPECT_EQ(results.categoryName, c.namesKept ? "Bench" : "");
        EXPECT_EQ(results.entries.size(), c.entries);
        EXPECT_TRUE(EndsWith(modules.CallLog(test), c.logEnd)) << modules.CallLog(test);
    }
}

TEST(ResultsFromSingleRun, WithoutATestHoldsOnlyTheStatus) {
    ResultsDocument results = ResultsFromSingleRun(nullptr, TEST_INTERRUPTED);
    EXPECT_EQ(results.mode, ResultsMode::SingleRun);
    EXPECT_EQ(results.status, TEST_INTERRUPTED);
    EXPECT_EQ(results.testName, "");
    EXPECT_TRUE(results.entries.empty());
}

// A module that reports what the fixture cannot be steered to: a negative
// count, and texts filling their whole buffers without a terminating zero.
class OddModule : public ITest {
public:
    explicit OddModule(int32_t count) : count_(count) {}
    HRESULT About(TestAbout* about) override {
        std::memset(about, 'a', sizeof(*about));
        return S_OK;
    }
    HRESULT Create() override { return S_OK; }
    HRESULT Destroy() override { return S_OK; }
    HRESULT ShowSettings(int32_t, int32_t, int32_t, int32_t) override { return S_OK; }
    HRESULT HideSettings() override { return S_OK; }
    HRESULT GetParameters(TestParameter* list, int32_t* count) override {
        if (list == nullptr) {
            *count = count_;
            return S_OK;
        }
        ++listCalls;
        for (int32_t i = 0; i < *count; ++i) {
            kindAndTypeZeroed = kindAndTypeZeroed && static_cast<int32_t>(list[i].kind) == 0 &&
                                static_cast<int32_t>(list[i].type) == 0;
            list[i].kind = ParameterKind::PARAMETER;
            list[i].type = ParameterType::STRING;
            std::memset(list[i].name, 'n', sizeof(list[i].name));
            std::memset(list[i].text, 't', sizeof(list[i].text));
        }
        return S_OK;
    }
    HRESULT SetParameters(const TestParameter*, int32_t) override { return S_OK; }
    HRESULT UpdateSettings() override { return S_OK; }
    HRESULT Step() override { return S_OK; }
    void Release() override {}

    int listCalls = 0;
    bool kindAndTypeZeroed = true;

private:
    int32_t count_;
};

TEST(ResultsFromSingleRun, NegativeCountGivesNoEntriesAndNoListCall) {
    OddModule module(-1);
    ResultsDocument results = ResultsFromSingleRun(&module, TEST_PASSED);
    EXPECT_TRUE(results.entries.empty());
    EXPECT_EQ(module.listCalls, 0);
}

TEST(ResultsFromSingleRun, ListHasKindAndTypeZeroedAndTextsAreReadWithinTheirBuffers) {
    OddModule module(2);
    ResultsDocument results = ResultsFromSingleRun(&module, TEST_PASSED);
    EXPECT_TRUE(module.kindAndTypeZeroed);
    EXPECT_EQ(results.testName, std::string(OSSIANT_TEXT_SIZE, 'a'));
    ASSERT_EQ(results.entries.size(), 2u);
    EXPECT_EQ(results.entries[1].name, std::string(OSSIANT_TEXT_SIZE, 'n'));
    EXPECT_EQ(results.entries[1].text, std::string(OSSIANT_TEXT_SIZE, 't'));
}

TEST(ResultsFromBatch, TakesEveryLevelOldestFirstWithStoredEntriesAndStatus) {
    FixtureModules modules;
    Batch batch;
    BuildInterruptedBatch(modules, batch);
    ResultsDocument results = ResultsFromBatch(batch);
    EXPECT_EQ(results.mode, ResultsMode::Batch);

    ASSERT_EQ(results.categories.size(), 1u);
    const ResultsCategory& bench = results.categories[0];
    EXPECT_EQ(bench.name, "Bench");
    EXPECT_EQ(bench.source, batch.categories.oldest());
    ASSERT_EQ(bench.subcategories.size(), 2u);
    EXPECT_EQ(bench.subcategories[0].name, "Synthetic");
    EXPECT_EQ(bench.subcategories[1].name, "Experimental");
    ASSERT_EQ(bench.subcategories[0].tests.size(), 1u);
    ASSERT_EQ(bench.subcategories[1].tests.size(), 1u);

    const ResultsTest& alpha = bench.subcategories[0].tests[0];
    EXPECT_EQ(alpha.name, "Alpha");
    ASSERT_EQ(alpha.subsets.size(), 3u);
    const struct {
        const char* name;
        HRESULT status;
        const char* count;
        const char* fps;
    } expected[] = {
        {"Subset #0", TEST_PASSED, "3", "61.26"},
        // Its results are still stored; the documents leave them out.
        {"Subset #1", TEST_INTERRUPTED, "4", "61.26"},
        {"Subset #2", 0, "5", "0.00"},
    };
    std::vector<Subset*> stored = alpha.source->subsets.OldestFirst();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ResultsSubset& subset = alpha.subsets[i];
        EXPECT_EQ(subset.name, expected[i].name);
        EXPECT_EQ(subset.status, expected[i].status);
        EXPECT_EQ(subset.source, stored[i]);
        ASSERT_EQ(subset.entries.size(), 7u);
        EXPECT_EQ(subset.entries[0].text, expected[i].count);
        EXPECT_EQ(subset.entries[2].text, expected[i].fps);
    }

    const ResultsTest& beta = bench.subcategories[1].tests[0];
    EXPECT_EQ(beta.name, "Beta");
    ASSERT_EQ(beta.subsets.size(), 1u);
    EXPECT_EQ(beta.subsets[0].status, 0);
    ASSERT_EQ(beta.subsets[0].entries.size(), 3u);
    EXPECT_EQ(beta.subsets[0].entries[1].text, "Front to back");
}

std::unique_ptr<Subset> SubsetNamed(const char* category, const char* test, std::vector<TestParameter> entries,
                                    int32_t entryCount) {
    auto subset = std::make_unique<Subset>();
    subset->about = std::make_unique<TestAbout>();
    std::strcpy(subset->about->categoryName, category);
    std::strcpy(subset->about->subcategoryName, "Sub");
    std::strcpy(subset->about->testName, test);
    subset->entries = std::move(entries);
    subset->entryCount = entryCount;
    return subset;
}

TEST(ResultsFromBatch, CategoriesAndTestsFollowTheOrderTheyWereAdded) {
    Batch batch;
    InsertSubset(batch, SubsetNamed("Later", "Z", {}, 0), nullptr);
    InsertSubset(batch, SubsetNamed("Earlier", "Y", {}, 0), nullptr);
    InsertSubset(batch, SubsetNamed("Later", "A", {}, 0), nullptr);
    InsertSubset(batch, SubsetNamed("Later", "Z", {}, 0), nullptr);
    ResultsDocument results = ResultsFromBatch(batch);
    ASSERT_EQ(results.categories.size(), 2u);
    EXPECT_EQ(results.categories[0].name, "Later");
    EXPECT_EQ(results.categories[1].name, "Earlier");
    const auto& tests = results.categories[0].subcategories.at(0).tests;
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].name, "Z");
    EXPECT_EQ(tests[1].name, "A");
    ASSERT_EQ(tests[0].subsets.size(), 2u);
    EXPECT_EQ(tests[0].subsets[0].name, "Subset #0");
    EXPECT_EQ(tests[0].subsets[1].name, "Subset #1");
}

TEST(ResultsFromBatch, ReadsOnlyEntriesBothTheCountAndTheListHold) {
    const struct {
        int32_t entryCount;
        size_t stored;
        size_t taken;
    } cases[] = {{2, 2, 2}, {5, 2, 2}, {1, 2, 1}, {-1, 2, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entryCount);
        Batch batch;
        InsertSubset(batch, SubsetNamed("C", "T", std::vector<TestParameter>(c.stored), c.entryCount), nullptr);
        ResultsDocument results = ResultsFromBatch(batch);
        EXPECT_EQ(results.categories.at(0).subcategories.at(0).tests.at(0).subsets.at(0).entries.size(), c.taken);
    }
}

TEST(ResultsFromBatch, EmptyBatchHasNoCategories) {
    ResultsDocument results = ResultsFromBatch(Batch{});
    EXPECT_EQ(results.mode, ResultsMode::Batch);
    EXPECT_TRUE(results.categories.empty());
}

}  // namespace
