// The runner: a single test run ("Run") or every subset of the batch in
// order ("Run Batch", "-runbatch"), advanced one step per idle pass of the
// UI's message loop so the test window is served between steps. It keeps
// no pointer into the batch between passes: the batch lists' cursors mark
// the category, subcategory, test and subset being run.
#pragma once

#include <cstdint>

#include "core/batch.h"
#include "core/command_line.h"
#include "ossiant/ITest.h"

namespace ossiant {

enum RunState : int32_t {
    kRunIdle = 0,
    kRunSingleToStart = 1,
    kRunSingleFinished = 2,
    kRunSingleGoing = 3,
    kRunBatchGoing = 4,
};

enum BrowserMode : int32_t {
    kBrowserNone = 0,
    kBrowserSingle = 1,
    kBrowserBatch = 2,
};

// The argument that runs the loaded batch unattended.
constexpr const char* kRunBatchArgument = "-runbatch";

class BatchRunner {
public:
    // "Run": runs `test` with its current values. Null does nothing. A run
    // still going (single or batch) is replaced; its Destroy is called now.
    void StartSingle(ITest* test);

    // "Run Batch": every subset of the batch, oldest first at every level,
    // each status reset to 0 ("Skipped" until it runs). Every cursor goes
    // back to its oldest node and every subset to idle, so a batch left
    // half-way still starts from its beginning; a run still going is
    // replaced as by StartSingle. An empty batch does nothing.
    void StartBatch(Batch& batch);

    // One idle pass: first, while the "-runbatch" search is pending, looks
    // for that argument (and starts the batch once found); then one step of
    // the run. True when the run has just ended and the result browser must
    // be opened now (browserMode() says for what); the run is already idle.
    bool IdleStep(Batch& batch, const CommandLine& commandLine);

    int32_t runState() const { return runState_; }
    int32_t browserMode() const { return browserMode_; }
    HRESULT singleStatus() const { return singleStatus_; }
    ITest* runTest() const { return runTest_; }
    bool runBatchPending() const { return runBatchPending_; }

    // True while the batch that "-runbatch" started is going, and still
    // when IdleStep reports its end; a later "Run" or "Run Batch" clears it.
    bool startedByRunBatch() const { return startedByRunBatch_; }

private:
    bool SingleStep();
    bool BatchStep(Batch& batch);
    bool FinishBatch();
    HRESULT SubcategoryStep(BatchSubCategory& subcategory);
    HRESULT SubsetStep(Subset& subset);

    // Marks `test` as having a run whose Destroy is due (before its Create).
    void OpenRun(ITest* test);
    void DestroyRun(ITest* test);
    void AbandonOpenRun();

    ITest* runTest_ = nullptr;
    int32_t runState_ = kRunIdle;
    int32_t browserMode_ = kBrowserNone;
    HRESULT singleStatus_ = 0;
    bool runBatchPending_ = true;
    bool startedByRunBatch_ = false;

    // The test whose Create has been called and whose Destroy is still due,
    // so a run replaced half-way is still destroyed. Modules are never
    // unloaded, so the pointer stays valid.
    ITest* openTest_ = nullptr;
};

}  // namespace ossiant
