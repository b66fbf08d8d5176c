// What the end-to-end tests of the benchmark modules share: a copy of the
// shell with modules beside it, batch files written the way the tests need
// them, the rows of a results document and the log's progress lines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace e2e {

// One entry of a subset's parameter list, in batch-file words.
struct BatchEntry {
    const char* name;
    const char* kind;  // "PARAMETER" or "RESULT"
    const char* type;  // "INT", "FLOAT", "URL"
    int intValue;
    float floatValue;
};

// The fourteen framework entries every Direct3D test appends to its own.
std::vector<BatchEntry> FrameworkEntries(float testingTime, float logInterval, int screenshot = 0,
                                         int screenshotFormat = 0);

// A subset block: `about` is the nine quoted TestAbout fields on one line.
std::string SubsetText(const std::string& name, const std::string& about, const std::vector<BatchEntry>& entries);

// A batch of `count` subsets of one test.
std::string BatchText(const std::string& category, const std::string& subcategory, const std::string& test,
                      const std::string& subsets, size_t count);

// The cells of every subset row of a results document, keyed by the
// subset's name (its first cell); numbers lose their Data wrapping.
std::map<std::string, std::vector<std::string>> SubsetRows(const std::string& document);

// How many "starting..." and "finishing..." lines the log holds for a test.
struct ProgressLines {
    size_t starting = 0;
    size_t finishing = 0;
};
ProgressLines CountProgressLines(const std::string& log, const std::string& testName);

// A temporary folder "exe" holding a copy of the shell, the platform
// libraries (linked), the given modules and the built media, and an options
// file without the shell's splash.
class ShellCopy {
public:
    explicit ShellCopy(const std::vector<std::string>& modulePaths);
    // Runs the shell with `arguments` from the temporary folder; its exit status.
    int Run(const std::string& arguments) const;
    std::string Output() const;
    std::string At(const std::string& relative) const { return temp_.At(relative); }

private:
    fixture::TempFolder temp_;
};

}  // namespace e2e
