// Helpers shared by the UI tests: a temporary shell folder with steered
// fixture modules, and event pumping.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <wx/window.h>

#include "core/shell_session.h"

namespace uitest {

// Lets pending events (paint, size, deferred calls) run.
void Pump(int passes = 10);

struct FixtureSpec {
    std::string file;   // path below Modules, e.g. "a.so" or "sub/b.so"
    std::string steer;  // sidecar text
};

// A temporary executable folder with a Modules tree of fixture copies and
// its own options file; removed at destruction.
class ShellFolder {
public:
    explicit ShellFolder(const std::vector<FixtureSpec>& modules);
    ~ShellFolder();
    const std::filesystem::path& root() const { return root_; }
    std::string optionsPath() const { return (root_ / "config" / "Options").string(); }

    // A session with the modules discovered and grouped, as start-up leaves it.
    void Load(ossiant::ShellSession& session) const;

private:
    std::filesystem::path root_;
};

// The call log of the fixture module behind `module`.
std::string CallLog(const ossiant::TestModule& module);
void ClearCallLog(const ossiant::TestModule& module);

// Takes a picture of `window` as it is on the test display, saves it as
// "<screenshot folder>/<name>.png" and returns the number of distinct colours
// in it (a blank or unpainted window has one or two); -1 if no picture.
int CaptureWindow(wxWindow* window, const std::string& name);

// The module whose test is named `testName`, or null.
const ossiant::TestModule* FindModule(const ossiant::ShellSession& session, const std::string& testName);

}  // namespace uitest
