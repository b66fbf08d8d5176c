// Runs of steered fixture modules that the result document tests share:
// a single run, and a batch of two tests whose run was interrupted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/catalogue.h"
#include "core/results.h"
#include "temp_folder.h"

namespace resultstest {

// "Alpha": three parameters and four results (one of each type) in a mixed
// order. A passed run yields FPS 61.256, Drift -12, Note "Stable" and
// Screenshot "file:///tmp/x.bmp".
extern const char kAlphaSteering[];
// "Beta": two parameters, one FLOAT result.
extern const char kBetaSteering[];

// Loaded copies of the fixture module, each with its own steering file, in
// a temporary Modules folder. Modules stay loaded for the process's life,
// as the shell keeps them.
class FixtureModules {
public:
    ITest* Load(const std::string& name, const std::string& steering);
    // The calls made on the module behind `test` since it was loaded.
    std::string CallLog(const ITest* test) const;
    const std::string& folder() const { return temp_.path(); }

private:
    fixture::TempFolder temp_;
    ossiant::ModuleList modules_;
};

// Create, Step until the run ends, Destroy: the run's status.
HRESULT RunToEnd(ITest* test);

// Sets the test's first parameter (an INT) as its settings window would.
void SetFirstParameter(ITest* test, int32_t value);

// Adds a subset of the test's current values to the batch, as "Add to
// Batch" does.
ossiant::Subset* AddSubset(ossiant::Batch& batch, ITest* test);

// Runs a subset as the batch runner does (SetParameters, Create, Step until
// the end, GetParameters into the subset, Destroy) and returns its status.
HRESULT RunSubset(ossiant::Subset& subset);

// The single runs of Alpha, passed and interrupted.
ossiant::ResultsDocument PassedSingleRun(FixtureModules& modules);
ossiant::ResultsDocument InterruptedSingleRun(FixtureModules& modules);

// The batch: Alpha "Subset #0" (Count 3) passed, "Subset #1" (Count 4)
// interrupted, "Subset #2" (Count 5) skipped; Beta "Subset #0" skipped.
// Added in the order Alpha #0, Beta #0, Alpha #1, Alpha #2; Alpha lies in
// subcategory "Synthetic", Beta in "Experimental", both in "Bench".
void BuildInterruptedBatch(FixtureModules& modules, ossiant::Batch& batch);

// Hand-made models for what a module cannot be steered to give.
ossiant::ResultEntry Parameter(const std::string& name, const std::string& text);
ossiant::ResultEntry Result(ParameterType type, const std::string& name, const std::string& text,
                            float floatValue = 0.0f, int32_t intValue = 0);
ossiant::ResultsSubset MakeSubset(const std::string& name, HRESULT status, std::vector<ossiant::ResultEntry> entries);
ossiant::ResultsDocument SingleRun(const std::string& testName, HRESULT status,
                                   std::vector<ossiant::ResultEntry> entries);
// A batch of one category and subcategory with the given tests.
ossiant::ResultsDocument BatchOf(std::vector<ossiant::ResultsTest> tests);
ossiant::ResultsTest TestOf(const std::string& name, std::vector<ossiant::ResultsSubset> subsets);

}  // namespace resultstest
