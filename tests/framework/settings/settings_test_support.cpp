/*
 * Builds a fixed two-adapter enumeration, a host frame that embeds the settings window, and
 * helpers that drive its controls from tests. HostFixture owns the settings and enumeration;
 * ShowWindow passes pointers to both into the window, so the window must be destroyed before the
 * fixture, which its destructor does before destroying the frame. Choose and Click set a control's
 * state and then dispatch the matching command event through the control's handler, so page
 * handlers run immediately without a running event loop. PickTab instead moves the real mouse and
 * waits for the sheet to change its selection.
 */
#include "settings_test_support.h"

#include "window_pictures.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>

namespace settingstest {

void Pump(int passes) { fixture::PumpWindowEvents(passes); }

// Every mode uses the same X8R8G8B8 format, so the modes differ only in size and refresh rate.
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refresh) {
    return D3DDISPLAYMODE{width, height, refresh, D3DFMT_X8R8G8B8};
}

namespace {

AdapterInfo Adapter(UINT ordinal, const char* description) {
    AdapterInfo adapter;
    adapter.adapterOrdinal = ordinal;
    std::strncpy(adapter.identifier.Description, description, sizeof(adapter.identifier.Description) - 1);
    return adapter;
}

// Qualities run parallel to the multisample types, one per type, and both formats are X8R8G8B8.
DeviceCombo Combo(std::vector<VertexProcessingType> vertexProcessing, std::vector<D3DMULTISAMPLE_TYPE> multisample,
                  std::vector<DWORD> qualities) {
    DeviceCombo combo;
    combo.adapterFormat = D3DFMT_X8R8G8B8;
    combo.backBufferFormat = D3DFMT_X8R8G8B8;
    combo.vertexProcessingTypes = std::move(vertexProcessing);
    combo.multisampleTypes = std::move(multisample);
    combo.multisampleQualities = std::move(qualities);
    return combo;
}

DeviceInfo Device(D3DDEVTYPE type, std::vector<DeviceCombo> combos) {
    DeviceInfo device;
    device.deviceType = type;
    device.combos = std::move(combos);
    return device;
}

}  // namespace

// Only the first adapter's first HAL combination offers several options; the second adapter has
// one SW device and a single 1280x1024 mode, which lets tests tell which adapter a list was filled
// from.
D3DEnumeration TwoAdapters() {
    D3DEnumeration enumeration;
    AdapterInfo first = Adapter(0, "Primary Display Adapter");
    first.displayModes = {Mode(640, 480, 60), Mode(800, 600, 60), Mode(800, 600, 75), Mode(1024, 768, 60),
                          Mode(1024, 768, 85)};
    first.devices = {
        Device(D3DDEVTYPE_HAL,
               {Combo({PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP},
                      {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_NONMASKABLE, D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES},
                      {1, 4, 2, 1}),
                Combo({SOFTWARE_VP}, {D3DMULTISAMPLE_NONE}, {1})}),
        Device(D3DDEVTYPE_REF, {Combo({SOFTWARE_VP}, {D3DMULTISAMPLE_NONE}, {1})}),
    };
    AdapterInfo second = Adapter(1, "Secondary Display Adapter");
    second.displayModes = {Mode(1280, 1024, 60)};
    second.devices = {Device(D3DDEVTYPE_SW, {Combo({SOFTWARE_VP}, {D3DMULTISAMPLE_NONE}, {1})})};
    enumeration.adapters = {first, second};
    return enumeration;
}

HostFixture::HostFixture() : enumeration(TwoAdapters()) {
    frame = new wxFrame(nullptr, wxID_ANY, "Settings host", wxPoint(0, 0), wxSize(720, 470));
    // The shell's main window lays out in this font; dialog units of the
    // embedded window follow the host's font.
    frame->SetFont(SettingsDialogFont());
    // Like the shell's catalogue tree left of the settings area; it also
    // keeps the frame from stretching its only child over its client area.
    new wxTreeCtrl(frame, wxID_ANY, wxPoint(7, 7), wxSize(236, 430));
    // The frame is shown and its events are pumped before any settings window is embedded, so the
    // host has its size and font first.
    frame->Show();
    Pump();
}

// The window goes first because it lives inside the frame; the two pump passes let the deferred
// destruction finish before the next test builds a new frame.
HostFixture::~HostFixture() {
    HideWindow();
    frame->Destroy();
    Pump(2);
}

CTestSettingsDialog* HostFixture::ShowWindow(bool withTestPage, wxBitmap banner) {
    SettingsBinding binding;
    binding.settings = &settings;
    binding.enumeration = &enumeration;
    binding.sheetCaption = "OccludraDlg";
    binding.banner = banner;
    // probe is cleared before each show, so a window built without a test page leaves it null;
    // with one, the lambda sets it when the window creates that page.
    probe = nullptr;
    if (withTestPage) {
        binding.createTestPage = [this]() -> CPropertyPageBase* {
            probe = new ProbePage();
            return probe;
        };
    }
    window = CTestSettingsDialog::Show(frame, Area(), binding);
    Pump();
    return window;
}

void HostFixture::HideWindow() {
    if (!window) return;
    window->Destroy();
    window = nullptr;
    probe = nullptr;
}

// Setting the selection in code fires no event, so the wxEVT_CHOICE event is built by hand with
// the index as its integer, as a user's choice would carry it.
void Choose(wxChoice* list, int index) {
    ASSERT_NE(list, nullptr);
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, list->GetId());
    event.SetInt(index);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

// As with Choose, SetValue fires no event, so a radio event with integer 1 is dispatched to the
// button's handler.
void Click(wxRadioButton* button) {
    ASSERT_NE(button, nullptr);
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetInt(1);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void PickTab(CMyPropertySheet* sheet, int index) {
    ASSERT_NE(sheet, nullptr);
    // A mouse click on the tab, found by hit-testing the tab strip.
    wxSize size = sheet->GetClientSize();
    wxPoint target(-1, -1);
    // Scans the top 60 pixels of the sheet in 3-pixel steps and stops at the first point inside
    // the wanted tab, then aims 6 right and 4 down of it, inside the tab.
    for (int y = 2; y < 60 && target.x < 0; y += 3) {
        for (int x = 2; x < size.x; x += 3) {
            if (sheet->HitTest(wxPoint(x, y)) == index) {
                target = wxPoint(x + 6, y + 4);
                break;
            }
        }
    }
    ASSERT_GE(target.x, 0) << "no tab " << index << " on the sheet";
    wxUIActionSimulator mouse;
    mouse.MouseMove(sheet->ClientToScreen(target));
    Pump(3);
    mouse.MouseClick();
    // The click is handled asynchronously, so this waits for up to 50 rounds of two passes for the
    // selection to change.
    for (int i = 0; i < 50 && sheet->GetSelection() != index; ++i) Pump(2);
}

std::vector<std::string> Entries(const wxChoice* list) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

// A 390x80 banner with fixed colours and text, so pictures of the window come out the same on each
// run.
wxBitmap TestBanner() {
    wxBitmap banner(390, 80, 24);
    wxMemoryDC dc(banner);
    dc.SetBackground(wxBrush(wxColour(16, 32, 96)));
    dc.Clear();
    dc.SetBrush(wxBrush(wxColour(240, 160, 32)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(10, 10, 120, 60);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText("Occludra", 150, 30);
    // Deselecting the bitmap from the memory DC finishes the drawing before the bitmap is
    // returned.
    dc.SelectObject(wxNullBitmap);
    return banner;
}

int CaptureWindow(wxWindow* window, const std::string& name) {
    return fixture::CaptureWindowPicture(window, OSSIANT_SCREENSHOT_DIR, name);
}

}  // namespace settingstest
