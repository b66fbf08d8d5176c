// Copies of the real fixture module in a temporary Modules folder, each
// steered by its own sidecar file, loaded the way the shell loads modules.
#pragma once

#include <string>

#include "core/catalogue.h"
#include "temp_folder.h"

namespace batchtest {

// Steering of the three tests most batch tests use.
extern const char* const kFirstTestSteering;   // "Fixture Test" in "Fixture Category"/"Fixture Subcategory"
extern const char* const kSecondTestSteering;  // "Second Test" in "Fixture Category"/"Other Subcategory"
extern const char* const kThirdTestSteering;   // "Third Test" in "Other Category"/"Third Subcategory"

class FixtureModules {
public:
    // Copies the fixture module to `relative` below the Modules folder with
    // the steering text beside it. Call Load afterwards.
    void Install(const std::string& relative, const std::string& steering);
    // Discovers every installed module.
    ossiant::ModuleList& Load();

    ossiant::ModuleList& modules() { return modules_; }
    // The loaded module whose test has this name; null if none.
    ossiant::TestModule* Find(const std::string& testName);
    std::string At(const std::string& relative) const { return temp_.At(relative); }

private:
    fixture::TempFolder temp_;
    ossiant::ModuleList modules_;
};

// The three standard tests, installed and loaded.
void InstallStandardTests(FixtureModules& modules);

// The module's call log, and clearing it.
std::string CallLog(const ossiant::TestModule& module);
void ClearCallLog(const ossiant::TestModule& module);

}  // namespace batchtest
