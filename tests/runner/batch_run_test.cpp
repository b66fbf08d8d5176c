// A batch run driven pass by pass against real fixture modules: the order
// of subsets, the calls made for each, the statuses, and the cursors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runner_support.h"

namespace {

using namespace runnertest;
using ossiant::Batch;
using ossiant::BatchRunner;
using ossiant::Subset;
using ossiant::TestModule;

using Lines = std::vector<std::string>;

// Each module's list: Count, then the steered result.
const char* const kAlpha = "stepsUntilEnd=1\nparameter=INT|Count|0\nresult=FLOAT|FPS|60";
const char* const kBeta = "stepsUntilEnd=1\nparameter=INT|Count|0\nresult=FLOAT|FPS|75";

// Two tests, two subsets each, added interleaved.
class TwoTestsTwoSubsets : public ::testing::Test {
protected:
    void SetUp() override {
        a_ = &modules_.Load("a", Steering("Cat", "Sub", "Alpha", kAlpha));
        b_ = &modules_.Load("b", Steering("Cat", "Sub", "Beta", kBeta));
        AddToBatch(batch_, SubsetOf(*a_, "A0", 10));
        AddToBatch(batch_, SubsetOf(*b_, "B0", 20));
        AddToBatch(batch_, SubsetOf(*a_, "A1", 11));
        AddToBatch(batch_, SubsetOf(*b_, "B1", 21));
    }

    FixtureModules modules_;
    const TestModule* a_ = nullptr;
    const TestModule* b_ = nullptr;
    Batch batch_;
    BatchRunner runner_;
};

// Each test keeps the order of its own subsets, and the tests run in the
// order they were first added.
TEST_F(TwoTestsTwoSubsets, RunsSubsetsInAddedOrderWithinEachTestAndTestsInFirstAddedOrder) {
    RunDriver driver(runner_, batch_);
    driver.Watch("a", *a_);
    driver.Watch("b", *b_);
    runner_.StartBatch(batch_);
    ASSERT_EQ(runner_.runState(), ossiant::kRunBatchGoing);
    driver.RunToBrowser();

    EXPECT_EQ(driver.started, (Lines{"A0", "A1", "B0", "B1"}));
    const Lines oneSubset = {"SetParameters list 2", "Create", "Step", "Step", "GetParameters list 2", "Destroy"};
    Lines twoSubsets = oneSubset;
    twoSubsets.insert(twoSubsets.end(), oneSubset.begin(), oneSubset.end());
    EXPECT_EQ(CallLines(*a_), twoSubsets);
    EXPECT_EQ(CallLines(*b_), twoSubsets);
    // All of Alpha's calls come before any of Beta's.
    Lines calls = AllCalls(driver.passes);
    ASSERT_EQ(calls.size(), 2 * twoSubsets.size());
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].substr(0, 2), i < twoSubsets.size() ? "a:" : "b:");

    // Each subset's own Count reached the module (it comes back from the
    // module unchanged) and the run's result landed in that subset.
    const std::map<std::string, std::pair<int, float>> expected = {
        {"A0", {10, 60.0f}}, {"A1", {11, 60.0f}}, {"B0", {20, 75.0f}}, {"B1", {21, 75.0f}}};
    for (Subset* subset : AllSubsets(batch_)) {
        SCOPED_TRACE(subset->name);
        EXPECT_EQ(subset->status, TEST_PASSED);
        EXPECT_EQ(EntryNamed(*subset, "Count").intValue, expected.at(subset->name).first);
        EXPECT_EQ(EntryNamed(*subset, "FPS").floatValue, expected.at(subset->name).second);
    }
    EXPECT_EQ(runner_.browserMode(), ossiant::kBrowserBatch);
    EXPECT_EQ(runner_.runState(), ossiant::kRunIdle);
    ExpectRewound(batch_);
}

TEST(BatchOrder, WalksEveryLevelOldestFirst) {
    FixtureModules modules;
    const TestModule& t1 = modules.Load("t1", Steering("C1", "S1", "T1", "stepsUntilEnd=0"));
    const TestModule& t2 = modules.Load("t2", Steering("C2", "S1", "T2", "stepsUntilEnd=0"));
    const TestModule& t3 = modules.Load("t3", Steering("C1", "S2", "T3", "stepsUntilEnd=0"));
    const TestModule& t4 = modules.Load("t4", Steering("C1", "S1", "T4", "stepsUntilEnd=0"));
    Batch batch;
    AddToBatch(batch, SubsetOf(t1, "T1#0", 1));
    AddToBatch(batch, SubsetOf(t2, "T2#0", 1));
    AddToBatch(batch, SubsetOf(t3, "T3#0", 1));
    AddToBatch(batch, SubsetOf(t1, "T1#1", 1));
    AddToBatch(batch, SubsetOf(t4, "T4#0", 1));
    AddToBatch(batch, SubsetOf(t3, "T3#1", 1));

    BatchRunner runner;
    RunDriver driver(runner, batch);
    driver.WatchAll(modules);
    runner.StartBatch(batch);
    driver.RunToBrowser();
    // C1 (S1: T1, T4; S2: T3), then C2.
    EXPECT_EQ(driver.started, (Lines{"T1#0", "T1#1", "T4#0", "T3#0", "T3#1", "T2#0"}));
    ExpectRewound(batch);
}

TEST_F(TwoTestsTwoSubsets, RunningTwiceGivesTheSameOrderAndRewindsEveryCursor) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunDriver driver(runner_, batch_);
        driver.WatchAll(modules_);
        runner_.StartBatch(batch_);
        int passes = driver.RunToBrowser();
        EXPECT_EQ(driver.started, (Lines{"A0", "A1", "B0", "B1"}));
        // Four subsets of one step each: set-up, two frames, end.
        EXPECT_EQ(passes, 4 * 4);
        ExpectRewound(batch_);
    }
    ExpectBalancedRuns(*a_, "a");
    ExpectBalancedRuns(*b_, "b");
}

TEST_F(TwoTestsTwoSubsets, StartingResetsEveryStatusToNotRun) {
    for (Subset* subset : AllSubsets(batch_)) subset->status = TEST_INTERRUPTED;
    runner_.StartBatch(batch_);
    for (Subset* subset : AllSubsets(batch_)) EXPECT_EQ(subset->status, 0) << subset->name;
    EXPECT_EQ(runner_.runState(), ossiant::kRunBatchGoing);
}

TEST(BatchStart, EmptyBatchDoesNothing) {
    Batch batch;
    BatchRunner runner;
    runner.StartBatch(batch);
    EXPECT_EQ(runner.runState(), ossiant::kRunIdle);
    ossiant::CommandLine none;
    EXPECT_FALSE(runner.IdleStep(batch, none));
    EXPECT_EQ(runner.runState(), ossiant::kRunIdle);
    EXPECT_EQ(runner.browserMode(), ossiant::kBrowserNone);
}

// One pass sets a subset up, one pass per frame (stepsUntilEnd frames go on,
// the next one ends the run), one pass ends it.
TEST(BatchPasses, OneToSetUpOnePerFrameOneToEnd) {
    for (int steps : {0, 1, 4}) {
        SCOPED_TRACE(steps);
        FixtureModules modules;
        const TestModule& m = modules.Load("m", Steering("C", "S", "T", "stepsUntilEnd=" + std::to_string(steps)));
        Batch batch;
        AddToBatch(batch, SubsetOf(m, "first", 1));
        AddToBatch(batch, SubsetOf(m, "second", 2));
        BatchRunner runner;
        RunDriver driver(runner, batch);
        driver.Watch("m", m);
        runner.StartBatch(batch);
        int passes = driver.RunToBrowser();

        std::vector<Lines> onePerSubset = {{"m:SetParameters list 4", "m:Create"}};
        for (int i = 0; i < steps; ++i) onePerSubset.push_back({"m:Step"});
        onePerSubset.push_back({"m:Step", "m:GetParameters list 4"});
        onePerSubset.push_back({"m:Destroy"});
        std::vector<Lines> expected = onePerSubset;
        expected.insert(expected.end(), onePerSubset.begin(), onePerSubset.end());

        ASSERT_EQ(passes, static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(driver.passes[i].calls, expected[i]) << "pass " << i;
            EXPECT_EQ(driver.passes[i].browser, i + 1 == expected.size()) << "pass " << i;
        }
    }
}

TEST(BatchPasses, FailedCreateTakesTwoPassesAndStillDestroys) {
    FixtureModules modules;
    const TestModule& bad = modules.Load("bad", Steering("C", "S", "Bad", "createRunResult=E_FAIL"));
    const TestModule& good = modules.Load("good", Steering("C", "S", "Good", "stepsUntilEnd=0"));
    Batch batch;
    AddToBatch(batch, SubsetOf(bad, "bad", 1));
    AddToBatch(batch, SubsetOf(good, "good", 1));
    BatchRunner runner;
    RunDriver driver(runner, batch);
    driver.Watch("bad", bad);
    driver.Watch("good", good);
    runner.StartBatch(batch);
    ASSERT_EQ(driver.RunToBrowser(), 2 + 3);
    EXPECT_EQ(driver.passes[0].calls, (Lines{"bad:SetParameters list 4", "bad:Create"}));
    EXPECT_EQ(driver.passes[1].calls, (Lines{"bad:Destroy"}));
    EXPECT_EQ(driver.passes[2].calls, (Lines{"good:SetParameters list 4", "good:Create"}));
    EXPECT_EQ(batch.categories.oldest()->subcategories.oldest()->tests.oldest()->subsets.oldest()->status, E_FAIL);
}

struct Member {
    const char* category;
    const char* subcategory;
    const char* test;  // one fixture module per test name
    const char* behaviour;
};

struct StatusCase {
    const char* label;
    std::vector<Member> subsets;     // in the order they are added
    std::vector<HRESULT> statuses;   // in run order
    std::vector<std::string> never;  // tests whose module is never asked to run
};

const char* const kPass = "stepsUntilEnd=1";
const char* const kInterrupt = "stepsUntilEnd=1\nendResult=TEST_INTERRUPTED";
const char* const kCreateFails = "createRunResult=E_FAIL";
// An end no module should report; the batch treats it as a failure and goes on.
const char* const kOddEnd = "stepsUntilEnd=0\nendResult=E_INVALIDARG";

TEST(BatchStatuses, EachSubsetEndsAsItsModuleSaysAndAnInterruptionStopsTheBatch) {
    const StatusCase cases[] = {
        {"interrupting the second of three",
         {{"C", "S", "T1", kPass}, {"C", "S", "T2", kInterrupt}, {"C", "S", "T3", kPass}},
         {TEST_PASSED, TEST_INTERRUPTED, 0},
         {"T3"}},
        {"interruption in a later category skips the rest of the batch",
         {{"C1", "S", "T1", kPass}, {"C2", "S1", "T2", kInterrupt}, {"C2", "S2", "T3", kPass}, {"C3", "S", "T4", kPass}},
         {TEST_PASSED, TEST_INTERRUPTED, 0, 0},
         {"T3", "T4"}},
        {"interrupting the first subset of a test skips its second",
         {{"C", "S", "T1", kInterrupt}, {"C", "S", "T1", kInterrupt}, {"C", "S", "T2", kPass}},
         {TEST_INTERRUPTED, 0, 0},
         {"T2"}},
        {"a failed Create does not stop the batch",
         {{"C", "S", "T1", kCreateFails}, {"C", "S", "T2", kPass}, {"C", "S", "T1", kCreateFails}},
         {E_FAIL, E_FAIL, TEST_PASSED},
         {}},
        {"a failure as the last subset still ends the batch",
         {{"C", "S1", "T1", kPass}, {"C", "S2", "T2", kCreateFails}},
         {TEST_PASSED, E_FAIL},
         {}},
        {"an unexpected end status is kept and the batch goes on",
         {{"C", "S", "T1", kOddEnd}, {"C", "S", "T2", kPass}},
         {E_INVALIDARG, TEST_PASSED},
         {}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        FixtureModules modules;
        std::map<std::string, const TestModule*> byTest;
        Batch batch;
        for (size_t i = 0; i < c.subsets.size(); ++i) {
            const Member& m = c.subsets[i];
            if (!byTest.count(m.test)) {
                byTest[m.test] = &modules.Load(m.test, Steering(m.category, m.subcategory, m.test, m.behaviour));
            }
            AddToBatch(batch, SubsetOf(*byTest[m.test], "#" + std::to_string(i), 1));
        }
        BatchRunner runner;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            RunDriver driver(runner, batch);
            runner.StartBatch(batch);
            driver.RunToBrowser();
            EXPECT_EQ(runner.browserMode(), ossiant::kBrowserBatch);
            EXPECT_EQ(runner.runState(), ossiant::kRunIdle);
            std::vector<HRESULT> statuses;
            for (Subset* subset : AllSubsets(batch)) statuses.push_back(subset->status);
            EXPECT_EQ(statuses, c.statuses);
            ExpectRewound(batch);
        }
        for (const auto& [test, module] : byTest) {
            ExpectBalancedRuns(*module, test);
            bool ran = !Only(CallLines(*module), {"Create"}).empty();
            bool skipped = std::find(c.never.begin(), c.never.end(), test) != c.never.end();
            EXPECT_EQ(ran, !skipped) << test;
        }
    }
}

// GetParameters after the end writes the module's values over the
// subset's entries: its parameters as the module holds them and the
// results of this run, whether it passed or was interrupted.
TEST(BatchResults, EntriesTakeTheModulesValuesAfterTheRun) {
    struct Case {
        const char* label;
        const char* behaviour;
        HRESULT status;
        float fps;
        const char* fpsText;
    };
    const Case cases[] = {
        {"passed", "stepsUntilEnd=2", TEST_PASSED, 60.0f, "60.00"},
        // The fixture yields results only for a run that passed.
        {"interrupted", "stepsUntilEnd=2\nendResult=TEST_INTERRUPTED", TEST_INTERRUPTED, 0.0f, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FixtureModules modules;
        const TestModule& m = modules.Load("m", Steering("C", "S", "T", c.behaviour));
        Batch batch;
        Subset* subset = AddToBatch(batch, SubsetOf(m, "only", 11));
        // Stale texts and values the module's answer must replace.
        TestParameter& mode = subset->entries.at(2);
        TestParameter& fps = subset->entries.at(3);
        std::snprintf(mode.text, sizeof(mode.text), "%s", "Stale");
        fps.floatValue = -1.0f;
        std::snprintf(fps.text, sizeof(fps.text), "%s", "stale");

        BatchRunner runner;
        RunDriver driver(runner, batch);
        runner.StartBatch(batch);
        driver.RunToBrowser();
        EXPECT_EQ(subset->status, c.status);
        EXPECT_EQ(EntryNamed(*subset, "Count").intValue, 11);
        EXPECT_STREQ(EntryNamed(*subset, "Mode").text, "Fast");
        EXPECT_EQ(EntryNamed(*subset, "FPS").floatValue, c.fps);
        EXPECT_STREQ(EntryNamed(*subset, "FPS").text, c.fpsText);
        EXPECT_EQ(subset->entryCount, 4);
    }
}

}  // namespace
