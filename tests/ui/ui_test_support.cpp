#include "ui_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <fstream>

#include "fixture_calls.h"

namespace uitest {

void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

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
    window->Raise();
    Pump(20);
    std::filesystem::create_directories(OSSIANT_SCREENSHOT_DIR);
    std::string full = std::string(OSSIANT_SCREENSHOT_DIR) + "/screen.png";
    std::string command = "import -window root '" + full + "'";
    if (std::system(command.c_str()) != 0) return -1;
    wxImage screen(full, wxBITMAP_TYPE_PNG);
    std::filesystem::remove(full);
    if (!screen.IsOk()) return -1;
    wxRect rect = window->GetScreenRect().Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
    if (rect.IsEmpty()) return -1;
    wxImage picture = screen.GetSubImage(rect);
    if (!picture.SaveFile(std::string(OSSIANT_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG)) return -1;
    std::set<uint32_t> colours;
    const unsigned char* data = picture.GetData();
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i, data += 3) {
        colours.insert((uint32_t(data[0]) << 16) | (uint32_t(data[1]) << 8) | data[2]);
    }
    return static_cast<int>(colours.size());
}

const ossiant::TestModule* FindModule(const ossiant::ShellSession& session, const std::string& testName) {
    for (const ossiant::TestModule& module : session.modules) {
        if (std::strncmp(module.about->testName, testName.c_str(), sizeof(module.about->testName)) == 0) return &module;
    }
    return nullptr;
}

}  // namespace uitest
