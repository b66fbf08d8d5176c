#include "ui_test_support.h"

#include "window_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstring>
#include <fstream>

#include "fixture_calls.h"

namespace uitest {

void Pump(int passes) { fixture::PumpWindowEvents(passes); }

ShellFolder::ShellFolder(const std::vector<FixtureSpec>& modules) {
    char pattern[] = "/tmp/ossiant-ui-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "Modules");
    std::filesystem::create_directories(root_ / "config");
    for (const FixtureSpec& item : modules) {
        std::filesystem::path target = root_ / "Modules" / item.file;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(FIXTURE_MODULE_PATH, target);
        std::ofstream(target.string() + ".steer") << item.steer;
    }
}

ShellFolder::~ShellFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ShellFolder::Load(ossiant::ShellSession& session) const {
    session.executableDirectory = root_.string();
    session.optionsPath = optionsPath();
    ossiant::DiscoverModules((root_ / "Modules").string(), session.modules, [](const ossiant::TestModule&) {});
    ossiant::GroupTests(session.modules, session.categories);
}

std::string CallLog(const ossiant::TestModule& module) {
    return fixture::CallLog(module);
}

void ClearCallLog(const ossiant::TestModule& module) {
    fixture::ClearCallLog(module);
}

int CaptureWindow(wxWindow* window, const std::string& name) {
    return fixture::CaptureWindowPicture(window, OSSIANT_SCREENSHOT_DIR, name);
}

const ossiant::TestModule* FindModule(const ossiant::ShellSession& session, const std::string& testName) {
    for (const ossiant::TestModule& module : session.modules) {
        if (std::strncmp(module.about->testName, testName.c_str(), sizeof(module.about->testName)) == 0) return &module;
    }
    return nullptr;
}

}  // namespace uitest
