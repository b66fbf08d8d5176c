// A Modules folder for one test, filled with copies of the fixture module,
// each with its own steering file.
#pragma once

#include <string>

#include "core/catalogue.h"
#include "temp_folder.h"

namespace coretest {

class ModulesFolder {
public:
    // The folder itself is not created until something is installed.
    std::string root() const { return temp_.At("Modules"); }

    // Copies a fixture build to `relative` below the root and writes its
    // steering text beside it. Returns the copy's full path.
    std::string Install(const std::string& relative, const std::string& steering = "",
                        const char* build = FIXTURE_MODULE_PATH);

private:
    fixture::TempFolder temp_;
};

// Steering text naming a test and where it belongs.
std::string Names(const std::string& category, const std::string& subcategory, const std::string& test);

// The call log of a loaded module, or of a module file that is still
// loaded although the shell refused it; "<not loaded>" if it is not.
std::string CallLogOf(const ossiant::TestModule& module);
std::string CallLogOfFile(const std::string& path);

}  // namespace coretest
