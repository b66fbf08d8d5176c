// "Run": one test with its current values, pass by pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner_support.h"

namespace {

using namespace runnertest;
using ossiant::Batch;
using ossiant::BatchRunner;
using ossiant::TestModule;

using Lines = std::vector<std::string>;

struct SingleCase {
    const char* label;
    const char* behaviour;
    HRESULT status;
    std::vector<Lines> passes;  // calls of each pass; the last opens the browser
    std::vector<int32_t> states;  // run state after each pass
};

TEST(SingleRun, EndsWithTheModulesStatusThenDestroysAndOpensTheBrowser) {
    using namespace ossiant;
    const SingleCase cases[] = {
        {"passed", "stepsUntilEnd=2", TEST_PASSED,
         {{"m:Create"}, {"m:Step"}, {"m:Step"}, {"m:Step"}, {"m:Destroy"}},
         {kRunSingleGoing, kRunSingleGoing, kRunSingleGoing, kRunSingleFinished, kRunIdle}},
        {"interrupted", "stepsUntilEnd=1\nendResult=TEST_INTERRUPTED", TEST_INTERRUPTED,
         {{"m:Create"}, {"m:Step"}, {"m:Step"}, {"m:Destroy"}},
         {kRunSingleGoing, kRunSingleGoing, kRunSingleFinished, kRunIdle}},
        // Destroy still comes, on the next pass.
        {"Create fails", "createRunResult=E_FAIL", E_FAIL,
         {{"m:Create"}, {"m:Destroy"}},
         {kRunSingleFinished, kRunIdle}},
        // Any failure code from Create is reported as E_FAIL.
        {"Create fails with another code", "createRunResult=E_INVALIDARG", E_FAIL,
         {{"m:Create"}, {"m:Destroy"}},
         {kRunSingleFinished, kRunIdle}},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.label);
        FixtureModules modules;
        const TestModule& m = modules.Load("m", Steering("C", "S", "T", c.behaviour));
        Batch batch;
        BatchRunner runner;
        RunDriver driver(runner, batch);
        driver.Watch("m", m);
        runner.StartSingle(m.test);
        EXPECT_EQ(runner.runState(), kRunSingleToStart);
        EXPECT_EQ(runner.runTest(), m.test);

        for (size_t i = 0; i < c.passes.size(); ++i) {
            bool browser = driver.Pass();
            EXPECT_EQ(browser, i + 1 == c.passes.size()) << "pass " << i;
            EXPECT_EQ(driver.passes[i].calls, c.passes[i]) << "pass " << i;
            EXPECT_EQ(runner.runState(), c.states[i]) << "pass " << i;
        }
        EXPECT_EQ(runner.singleStatus(), c.status);
        EXPECT_EQ(runner.browserMode(), kBrowserSingle);
        // Nothing more happens once the run is over.
        EXPECT_FALSE(driver.Pass());
        EXPECT_TRUE(driver.passes.back().calls.empty());
    }
}

TEST(SingleRun, WithoutATestDoesNothing) {
    FixtureModules modules;
    const TestModule& m = modules.Load("m", Steering("C", "S", "T", "stepsUntilEnd=0"));
    Batch batch;
    BatchRunner runner;
    runner.StartSingle(nullptr);
    EXPECT_EQ(runner.runState(), ossiant::kRunIdle);
    EXPECT_EQ(runner.runTest(), nullptr);

    // Nor does it disturb a run that is going.
    runner.StartSingle(m.test);
    runner.StartSingle(nullptr);
    EXPECT_EQ(runner.runTest(), m.test);
    EXPECT_EQ(runner.runState(), ossiant::kRunSingleToStart);
    EXPECT_TRUE(CallLines(m).empty());
}

TEST(SingleRun, RunsAgainWithTheStatusOfTheLatestRun) {
    FixtureModules modules;
    const TestModule& pass = modules.Load("pass", Steering("C", "S", "Pass", "stepsUntilEnd=0"));
    const TestModule& fail = modules.Load("fail", Steering("C", "S", "Fail", "createRunResult=E_FAIL"));
    Batch batch;
    BatchRunner runner;
    RunDriver driver(runner, batch);
    runner.StartSingle(fail.test);
    driver.RunToBrowser();
    EXPECT_EQ(runner.singleStatus(), E_FAIL);
    runner.StartSingle(pass.test);
    EXPECT_EQ(driver.RunToBrowser(), 3);
    EXPECT_EQ(runner.singleStatus(), TEST_PASSED);
    EXPECT_EQ(runner.runTest(), pass.test);
    ExpectBalancedRuns(pass, "pass");
    ExpectBalancedRuns(fail, "fail");
}

}  // namespace
