// Runs replaced or disturbed half-way: a new "Run" or "Run Batch" while a
// run is going, the batch edited under a running batch, and subsets that do
// not hold what they claim. Every Create must still get its Destroy, and a
// batch must still start from its beginning and come to an end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/batch_model.h"
#include "runner_support.h"

namespace {

using namespace runnertest;
using ossiant::Batch;
using ossiant::BatchRunner;
using ossiant::Subset;
using ossiant::TestModule;

using Lines = std::vector<std::string>;

class ThreeSubsets : public ::testing::Test {
protected:
    void SetUp() override {
        a_ = &modules_.Load("a", Steering("C", "S", "A", "stepsUntilEnd=2"));
        b_ = &modules_.Load("b", Steering("C", "S", "B", "stepsUntilEnd=2"));
        AddToBatch(batch_, SubsetOf(*a_, "A0", 1));
        AddToBatch(batch_, SubsetOf(*b_, "B0", 2));
        AddToBatch(batch_, SubsetOf(*a_, "A1", 3));
    }

    // Passes until `name` has been set up and has run one frame.
    void RunInto(RunDriver& driver, const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            driver.Pass();
            if (!driver.started.empty() && driver.started.back() == name) {
                driver.Pass();
                ASSERT_EQ(SubsetUnderCursors(batch_)->stepState, ossiant::kSubsetRunning);
                return;
            }
        }
        FAIL() << name << " never started";
    }

    void ExpectAllPassed() {
        for (Subset* subset : AllSubsets(batch_)) EXPECT_EQ(subset->status, TEST_PASSED) << subset->name;
    }

    FixtureModules modules_;
    const TestModule* a_ = nullptr;
    const TestModule* b_ = nullptr;
    Batch batch_;
    BatchRunner runner_;
};

TEST_F(ThreeSubsets, RunDuringABatchEndsTheOpenSubsetFirst) {
    RunDriver driver(runner_, batch_);
    driver.WatchAll(modules_);
    runner_.StartBatch(batch_);
    RunInto(driver, "A1");
    runner_.StartSingle(b_->test);
    EXPECT_EQ(CallLines(*a_).back(), "Destroy");

    driver.RunToBrowser();
    EXPECT_EQ(runner_.browserMode(), ossiant::kBrowserSingle);
    EXPECT_EQ(runner_.singleStatus(), TEST_PASSED);

    // The batch abandoned half-way starts from its beginning next time.
    RunDriver again(runner_, batch_);
    again.WatchAll(modules_);
    runner_.StartBatch(batch_);
    again.RunToBrowser();
    EXPECT_EQ(again.started, (Lines{"A0", "A1", "B0"}));
    ExpectAllPassed();
    ExpectRewound(batch_);
    ExpectBalancedRuns(*a_, "a");
    ExpectBalancedRuns(*b_, "b");
}

TEST_F(ThreeSubsets, RunBatchDuringABatchStartsOver) {
    RunDriver driver(runner_, batch_);
    driver.WatchAll(modules_);
    runner_.StartBatch(batch_);
    RunInto(driver, "B0");
    runner_.StartBatch(batch_);
    EXPECT_EQ(CallLines(*b_).back(), "Destroy");
    for (Subset* subset : AllSubsets(batch_)) EXPECT_EQ(subset->status, 0) << subset->name;

    RunDriver again(runner_, batch_);
    again.WatchAll(modules_);
    again.RunToBrowser();
    EXPECT_EQ(again.started, (Lines{"A0", "A1", "B0"}));
    ExpectAllPassed();
    ExpectRewound(batch_);
    ExpectBalancedRuns(*a_, "a");
    ExpectBalancedRuns(*b_, "b");
}

TEST_F(ThreeSubsets, RunBatchArgumentDuringASingleRunEndsItFirst) {
    RunDriver driver(runner_, batch_);
    driver.WatchAll(modules_);
    runner_.StartSingle(a_->test);
    driver.Pass();
    driver.Pass();
    ASSERT_EQ(runner_.runState(), ossiant::kRunSingleGoing);
    ossiant::SplitCommandLine("-runbatch", driver.commandLine);
    driver.RunToBrowser();
    EXPECT_EQ(runner_.browserMode(), ossiant::kBrowserBatch);
    EXPECT_EQ(driver.started, (Lines{"<single>", "A0", "A1", "B0"}));
    ExpectAllPassed();
    ExpectBalancedRuns(*a_, "a");
}

// The batch's buttons stay usable during a run; an edit resets the cursor
// of the list it touched, so the runner meets subsets again or anew, some
// of them left half-run.
TEST(BatchEdits, EditingTheBatchDuringARunNeitherHangsNorLeavesARunOpen) {
    struct Edit {
        const char* label;
        const char* runningAtEdit;
        const char* extraFrom;  // module of the subset the edit may add
        void (*apply)(Batch& batch, std::unique_ptr<Subset> extra);
        Lines names;  // the subsets left in the batch, in run order
    };
    const auto add = [](Batch& batch, std::unique_ptr<Subset> extra) { AddToBatch(batch, std::move(extra)); };
    const auto removeRunning = [](Batch& batch, std::unique_ptr<Subset>) {
        ossiant::TreeItemTag tag{ossiant::TagKind::BatchSubset, SubsetUnderCursors(batch)};
        ASSERT_TRUE(ossiant::DeleteBatchNode(batch, tag, nullptr));
    };
    const Edit edits[] = {
        {"a subset added to the running test", "A1", "a", add, {"A0", "A1", "X", "B0"}},
        {"a test added to the running subcategory", "B0", "n", add, {"A0", "A1", "B0", "X"}},
        {"the running subset removed", "A1", "a", removeRunning, {"A0", "B0"}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.label);
        FixtureModules modules;
        const TestModule& a = modules.Load("a", Steering("C", "S", "A", "stepsUntilEnd=2"));
        const TestModule& b = modules.Load("b", Steering("C", "S", "B", "stepsUntilEnd=2"));
        const TestModule& n = modules.Load("n", Steering("C", "S", "N", "stepsUntilEnd=2"));
        Batch batch;
        AddToBatch(batch, SubsetOf(a, "A0", 1));
        AddToBatch(batch, SubsetOf(b, "B0", 2));
        AddToBatch(batch, SubsetOf(a, "A1", 3));
        auto extra = SubsetOf(std::string(edit.extraFrom) == "a" ? a : n, "X", 4);

        BatchRunner runner;
        RunDriver driver(runner, batch);
        driver.WatchAll(modules);
        runner.StartBatch(batch);
        for (int i = 0; i < 100 && (driver.started.empty() || driver.started.back() != edit.runningAtEdit); ++i) {
            driver.Pass();
        }
        driver.Pass();
        ASSERT_EQ(SubsetUnderCursors(batch)->name, edit.runningAtEdit);
        ASSERT_EQ(SubsetUnderCursors(batch)->stepState, ossiant::kSubsetRunning);
        edit.apply(batch, std::move(extra));
        driver.RunToBrowser();

        Lines names;
        for (Subset* subset : AllSubsets(batch)) {
            names.push_back(subset->name);
            EXPECT_EQ(subset->status, TEST_PASSED) << subset->name;
        }
        EXPECT_EQ(names, edit.names);
        ExpectRewound(batch);
        ExpectBalancedRuns(a, "a");
        ExpectBalancedRuns(b, "b");
        ExpectBalancedRuns(n, "n");
    }
}

TEST(BatchRemoval, LosingTheLastSubsetOfTheBatchMidRunStillEndsItsRun) {
    FixtureModules modules;
    const TestModule& a = modules.Load("a", Steering("C", "S", "A", "stepsUntilEnd=5"));
    Batch batch;
    Subset* only = AddToBatch(batch, SubsetOf(a, "A0", 1));
    BatchRunner runner;
    RunDriver driver(runner, batch);
    runner.StartBatch(batch);
    driver.Pass();
    driver.Pass();
    // Its test, subcategory and category go with it: the batch is empty.
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch, {ossiant::TagKind::BatchSubset, only}, nullptr));
    ASSERT_TRUE(batch.categories.empty());
    EXPECT_TRUE(driver.Pass());
    EXPECT_EQ(runner.browserMode(), ossiant::kBrowserBatch);
    ExpectBalancedRuns(a, "a");
}

// A subset's count is only a claim: the module is never handed more
// entries than the subset holds.
TEST(BatchEntries, CountBeyondTheEntriesIsNotHandedToTheModule) {
    FixtureModules modules;
    const TestModule& m = modules.Load("m", Steering("C", "S", "T", "stepsUntilEnd=0"));
    Batch batch;
    Subset* subset = AddToBatch(batch, SubsetOf(m, "short", 9));
    subset->entries.resize(2);
    subset->entries.shrink_to_fit();
    ASSERT_EQ(subset->entryCount, 4);

    BatchRunner runner;
    RunDriver driver(runner, batch);
    driver.Watch("m", m);
    runner.StartBatch(batch);
    driver.RunToBrowser();
    EXPECT_EQ(AllCalls(driver.passes),
              (Lines{"m:SetParameters list 2", "m:Create", "m:Step", "m:GetParameters list 2", "m:Destroy"}));
    // The module refused the short list, so the entries are as they were.
    EXPECT_EQ(subset->entries[0].intValue, 9);
    EXPECT_EQ(subset->status, TEST_PASSED);
}

TEST(BatchEntries, SubsetWithoutATestFailsAndTheBatchGoesOn) {
    FixtureModules modules;
    const TestModule& m = modules.Load("m", Steering("C", "S", "T", "stepsUntilEnd=0"));
    Batch batch;
    Subset* orphan = AddToBatch(batch, SubsetOf(m, "orphan", 1));
    orphan->test = nullptr;
    Subset* next = AddToBatch(batch, SubsetOf(m, "next", 2));

    BatchRunner runner;
    RunDriver driver(runner, batch);
    driver.Watch("m", m);
    runner.StartBatch(batch);
    driver.RunToBrowser();
    EXPECT_EQ(orphan->status, E_FAIL);
    EXPECT_EQ(next->status, TEST_PASSED);
    EXPECT_EQ(driver.started, (Lines{"next"}));
    ExpectBalancedRuns(m, "m");
}

}  // namespace
