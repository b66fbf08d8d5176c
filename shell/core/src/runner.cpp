#include "core/runner.h"

#include <algorithm>

namespace ossiant {
namespace {

// Entries handed to the module: never more than the subset really holds,
// whatever its count says, so a module cannot read or write past them.
int32_t UsableCount(const Subset& subset) {
    const auto held = static_cast<int64_t>(subset.entries.size());
    return static_cast<int32_t>(std::clamp<int64_t>(subset.entryCount, 0, held));
}

// Every cursor back at its oldest node and every subset idle, so a batch
// always starts from the beginning, even after one that was abandoned.
void RewindBatch(Batch& batch) {
    batch.categories.ResetCursor();
    for (BatchCategory* category : batch.categories.OldestFirst()) {
        category->subcategories.ResetCursor();
        for (BatchSubCategory* subcategory : category->subcategories.OldestFirst()) {
            subcategory->tests.ResetCursor();
            for (BatchTest* test : subcategory->tests.OldestFirst()) {
                test->subsets.ResetCursor();
                for (Subset* subset : test->subsets.OldestFirst()) {
                    subset->stepState = kSubsetIdle;
                    subset->status = 0;
                }
            }
        }
    }
}

}  // namespace

void BatchRunner::StartSingle(ITest* test) {
    if (test == nullptr) return;
    AbandonOpenRun();
    startedByRunBatch_ = false;
    runTest_ = test;
    runState_ = kRunSingleToStart;
}

void BatchRunner::StartBatch(Batch& batch) {
    if (batch.categories.empty()) return;
    AbandonOpenRun();
    startedByRunBatch_ = false;
    RewindBatch(batch);
    runState_ = kRunBatchGoing;
}

bool BatchRunner::IdleStep(Batch& batch, const CommandLine& commandLine) {
    if (runBatchPending_ && HasArgument(commandLine, kRunBatchArgument)) {
        runBatchPending_ = false;
        StartBatch(batch);
        startedByRunBatch_ = runState_ == kRunBatchGoing;
    }
    switch (runState_) {
    case kRunSingleToStart:
    case kRunSingleGoing:
    case kRunSingleFinished:
        return runTest_ != nullptr && SingleStep();
    case kRunBatchGoing:
        return BatchStep(batch);
    default:
        return false;
    }
}

bool BatchRunner::SingleStep() {
    switch (runState_) {
    case kRunSingleGoing: {
        HRESULT result = runTest_->Step();
        if (FAILED(result)) {
            singleStatus_ = result;
            runState_ = kRunSingleFinished;
        }
        return false;
    }
    case kRunSingleToStart:
        OpenRun(runTest_);
        if (FAILED(runTest_->Create())) {
            singleStatus_ = E_FAIL;
            runState_ = kRunSingleFinished;
        } else {
            runState_ = kRunSingleGoing;
        }
        return false;
    case kRunSingleFinished:
        DestroyRun(runTest_);
        browserMode_ = kBrowserSingle;
        runState_ = kRunIdle;
        return true;
    default:
        return false;
    }
}

// One step of the subset under its test's cursor: 0 while it goes on, else
// its status (always negative).
HRESULT BatchRunner::SubsetStep(Subset& subset) {
    ITest* test = subset.test;
    // A run that had to be ended meanwhile (the batch was edited under it
    // and another subset took the module) is set up again.
    if (subset.stepState == kSubsetRunning && (test == nullptr || openTest_ != test)) {
        subset.stepState = kSubsetIdle;
    }
    switch (subset.stepState) {
    case kSubsetIdle:
        if (test == nullptr) {
            subset.status = E_FAIL;
            subset.stepState = kSubsetFinished;
            return 0;
        }
        OpenRun(test);
        test->SetParameters(subset.entries.data(), UsableCount(subset));
        if (FAILED(test->Create())) {
            subset.status = E_FAIL;
            subset.stepState = kSubsetFinished;
        } else {
            subset.stepState = kSubsetRunning;
        }
        return 0;
    case kSubsetRunning: {
        HRESULT result = test->Step();
        if (FAILED(result)) {
            // The entries now hold the module's parameters and this run's
            // results.
            int32_t count = UsableCount(subset);
            test->GetParameters(subset.entries.data(), &count);
            subset.status = result;
            subset.stepState = kSubsetFinished;
        }
        return 0;
    }
    default:
        if (test != nullptr && openTest_ == test) DestroyRun(test);
        // A subset only finishes with a negative status; keep it negative so
        // the caller always sees the end.
        return FAILED(subset.status) ? subset.status : E_FAIL;
    }
}

// One step of the subcategory under its category's cursor: 0 while it goes
// on, else TEST_PASSED when its last test is done, TEST_INTERRUPTED when a
// subset was interrupted, E_FAIL when it holds no test.
HRESULT BatchRunner::SubcategoryStep(BatchSubCategory& subcategory) {
    BatchTest* test = subcategory.tests.cursor();
    if (test == nullptr) return E_FAIL;

    if (Subset* subset = test->subsets.cursor()) {
        HRESULT status = SubsetStep(*subset);
        if (status == 0) return 0;
        subset->stepState = kSubsetIdle;
        if (status == TEST_INTERRUPTED) {
            test->subsets.ResetCursor();
            subcategory.tests.ResetCursor();
            return TEST_INTERRUPTED;
        }
        // Passed, failed, or any other end: the batch goes on.
        if (test->subsets.AdvanceCursor()) {
            test->subsets.cursor()->stepState = kSubsetIdle;
            return 0;
        }
        test->subsets.ResetCursor();
        test->subsets.cursor()->stepState = kSubsetIdle;
    }

    if (subcategory.tests.AdvanceCursor()) return 0;
    subcategory.tests.ResetCursor();
    return TEST_PASSED;
}

bool BatchRunner::BatchStep(Batch& batch) {
    BatchCategory* category = batch.categories.cursor();
    if (category == nullptr) return FinishBatch();

    if (BatchSubCategory* subcategory = category->subcategories.cursor()) {
        HRESULT status = SubcategoryStep(*subcategory);
        if (status == 0) return false;
        if (status == TEST_INTERRUPTED) {
            category->subcategories.ResetCursor();
            batch.categories.ResetCursor();
            return FinishBatch();
        }
        if (category->subcategories.AdvanceCursor()) return false;
        category->subcategories.ResetCursor();
    }

    if (batch.categories.AdvanceCursor()) return false;
    batch.categories.ResetCursor();
    return FinishBatch();
}

bool BatchRunner::FinishBatch() {
    AbandonOpenRun();
    browserMode_ = kBrowserBatch;
    runState_ = kRunIdle;
    return true;
}

void BatchRunner::OpenRun(ITest* test) {
    // A run still open here lost its subset to an edit of the batch: end it
    // before any module is asked for another one.
    AbandonOpenRun();
    openTest_ = test;
}

void BatchRunner::DestroyRun(ITest* test) {
    test->Destroy();
    if (openTest_ == test) openTest_ = nullptr;
}

void BatchRunner::AbandonOpenRun() {
    if (openTest_ == nullptr) return;
    ITest* test = openTest_;
    openTest_ = nullptr;
    test->Destroy();
}

}  // namespace ossiant
