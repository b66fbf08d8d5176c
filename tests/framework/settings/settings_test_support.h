// Shared pieces of the settings window tests: a host frame laid out like the
// shell's main window, a hand-made enumeration, a small test page, and the
// user's actions as the toolkit reports them.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <string>

#include "settings/dialog_layout.h"
#include "settings/settings_window.h"

namespace settingstest {

using namespace ossiant::framework;

// Lets pending events (paint, size, deferred calls) run.
void Pump(int passes = 10);

// The test's own page: one check box, and a count of UpdateSettings calls.
class ProbePage : public CPropertyPageBase {
public:
    enum : int { IDC_PROBE = 4020 };
    ProbePage() : CPropertyPageBase("Probe", 4005) {}
    void UpdateControls() override { ++updates; }
    int updates = 0;

protected:
    void OnInitPage() override { new wxCheckBox(this, IDC_PROBE, "Probe option", Dlu(10, 10)); }
};

// Two adapters. The first: five modes, a hardware device (a pure device:
// pure hardware, hardware, software; multisample none, non-maskable, 2, 4)
// and a reference device; the second a different mode and a software device.
D3DEnumeration TwoAdapters();
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refresh);

// A host window with the shell's dialog font and a settings window in the
// shell's settings area.
class HostFixture {
public:
    HostFixture();
    ~HostFixture();

    static wxRect Area() { return wxRect(250, 20, 430, 422); }

    // Shows the settings window on `settings_` and `enumeration_`.
    CTestSettingsDialog* ShowWindow(bool withTestPage = true, wxBitmap banner = wxBitmap());
    void HideWindow();

    wxFrame* frame = nullptr;
    CTestSettingsDialog* window = nullptr;
    TestSettings settings;
    D3DEnumeration enumeration;
    ProbePage* probe = nullptr;
};

// A control of the page, by the page's resource id.
template <typename Control>
Control* Find(wxWindow* page, int id) {
    return dynamic_cast<Control*>(page->FindWindow(id));
}

// The user picks an entry of a list / clicks a radio button / picks a tab.
void Choose(wxChoice* list, int index);
void Click(wxRadioButton* button);
void PickTab(CMyPropertySheet* sheet, int index);

// Every entry of a list, in order.
std::vector<std::string> Entries(const wxChoice* list);

// A banner picture like a module's: 390 x 80, drawn with a few colours.
wxBitmap TestBanner();

// Takes a picture of `window` as it is on the test display, saves it as
// "<screenshot folder>/<name>.png" and returns the number of distinct
// colours in it; -1 if no picture.
int CaptureWindow(wxWindow* window, const std::string& name);

}  // namespace settingstest
