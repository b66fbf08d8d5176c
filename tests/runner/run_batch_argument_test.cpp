// The "-runbatch" argument: looked for on every pass until found, then the
// loaded batch runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner_support.h"

namespace {

using namespace runnertest;
using ossiant::Batch;
using ossiant::BatchRunner;
using ossiant::CommandLine;
using ossiant::TestModule;

using Lines = std::vector<std::string>;

class RunBatchArgument : public ::testing::Test {
protected:
    void SetUp() override {
        m_ = &modules_.Load("m", Steering("C", "S", "T", "stepsUntilEnd=0"));
    }

    void FillBatch() { AddToBatch(batch_, SubsetOf(*m_, "only", 1)); }

    FixtureModules modules_;
    const TestModule* m_ = nullptr;
    Batch batch_;
    BatchRunner runner_;
};

TEST_F(RunBatchArgument, StartsTheBatchOnTheFirstPassAndRunsIt) {
    FillBatch();
    EXPECT_TRUE(runner_.runBatchPending());
    RunDriver driver(runner_, batch_);
    driver.Watch("m", *m_);
    ossiant::SplitCommandLine("-batchfile x.ovb -runbatch", driver.commandLine);

    // The same pass that finds the argument sets the first subset up.
    EXPECT_FALSE(driver.Pass());
    EXPECT_FALSE(runner_.runBatchPending());
    EXPECT_EQ(runner_.runState(), ossiant::kRunBatchGoing);
    EXPECT_TRUE(runner_.startedByRunBatch());
    EXPECT_EQ(driver.passes[0].calls, (Lines{"m:SetParameters list 4", "m:Create"}));

    EXPECT_EQ(driver.RunToBrowser(), 2);
    EXPECT_EQ(runner_.browserMode(), ossiant::kBrowserBatch);
    EXPECT_TRUE(runner_.startedByRunBatch());

    // Found once, never again: the argument is still there but nothing
    // starts, and a batch the user starts is not the unattended one.
    EXPECT_FALSE(driver.Pass());
    EXPECT_EQ(runner_.runState(), ossiant::kRunIdle);
    runner_.StartBatch(batch_);
    EXPECT_FALSE(runner_.startedByRunBatch());
}

TEST_F(RunBatchArgument, WithoutABatchDoesNothingAndIsNotLookedForAgain) {
    RunDriver driver(runner_, batch_);
    driver.Watch("m", *m_);
    ossiant::SplitCommandLine("-runbatch", driver.commandLine);
    EXPECT_FALSE(driver.Pass());
    EXPECT_FALSE(runner_.runBatchPending());
    EXPECT_EQ(runner_.runState(), ossiant::kRunIdle);
    EXPECT_FALSE(runner_.startedByRunBatch());

    // A batch that turns up later is not run by the argument.
    FillBatch();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(driver.Pass());
    EXPECT_EQ(runner_.runState(), ossiant::kRunIdle);
    EXPECT_TRUE(AllCalls(driver.passes).empty());
}

TEST_F(RunBatchArgument, IsLookedForOnEveryPassUntilFound) {
    FillBatch();
    RunDriver driver(runner_, batch_);
    driver.Watch("m", *m_);
    ossiant::SplitCommandLine("-batchfile x.ovb", driver.commandLine);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(driver.Pass());
        EXPECT_TRUE(runner_.runBatchPending());
        EXPECT_EQ(runner_.runState(), ossiant::kRunIdle);
    }
    EXPECT_TRUE(AllCalls(driver.passes).empty());

    ossiant::SplitCommandLine("-batchfile x.ovb -runbatch", driver.commandLine);
    EXPECT_FALSE(driver.Pass());
    EXPECT_FALSE(runner_.runBatchPending());
    EXPECT_EQ(runner_.runState(), ossiant::kRunBatchGoing);
    EXPECT_EQ(driver.passes.back().calls, (Lines{"m:SetParameters list 4", "m:Create"}));
}

TEST_F(RunBatchArgument, OnlyTheExactWholeArgumentCounts) {
    FillBatch();
    const char* const lookalikes[] = {"-RunBatch", "-RUNBATCH", "runbatch", "--runbatch", "-runbatch2", "-run batch",
                                      "\"-runbatch \""};
    for (const char* text : lookalikes) {
        SCOPED_TRACE(text);
        BatchRunner runner;
        RunDriver driver(runner, batch_);
        ossiant::SplitCommandLine(text, driver.commandLine);
        driver.Pass();
        EXPECT_TRUE(runner.runBatchPending());
        EXPECT_EQ(runner.runState(), ossiant::kRunIdle);
    }
    EXPECT_TRUE(CallLines(*m_).empty());
}

}  // namespace
