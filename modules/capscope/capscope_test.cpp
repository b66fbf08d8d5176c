/*
 * Implements the information module's test object. It reports its identity, exposes one
 * placeholder parameter and opens or closes the capability window, while the run itself is left to
 * TestApplication. ShowSettings always closes any earlier window first and keeps the new one in a
 * weak reference, which HideSettings and the destructor use to destroy it.
 */
#include "capscope_test.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstring>

#include "app/framework_message.h"
#include "app/parameter_entries.h"
#include "overlay/media_search.h"

namespace capscope {
namespace {

constexpr const char* kNullParameter = "NULL Parameter";

void CopyText(char (&field)[OSSIANT_TEXT_SIZE], const char* text) {
    ossiant::framework::SetEntryText(field, text);
}

}  // namespace

// Zero minimum width and height let fullscreen modes of any size through; the colour channel
// minimum is five bits.
ossiant::framework::EnumerationThresholds CapscopeThresholds() {
    ossiant::framework::EnumerationThresholds thresholds;
    thresholds.minFullscreenWidth = 0;
    thresholds.minFullscreenHeight = 0;
    thresholds.minColorChannelBits = 5;
    return thresholds;
}

CCapscopeTest::CCapscopeTest()
    : TestApplication(CapscopeThresholds()), moduleFolder_(ossiant::framework::ModuleFolder()) {
    caption_ = "D3D Ossiant : Direct3D Information";
    creationWidth_ = 640;
    creationHeight_ = 480;
}

// Closes any window still open so it does not outlive the object.
CCapscopeTest::~CCapscopeTest() { HideSettings(); }

HRESULT CCapscopeTest::About(TestAbout* about) {
    if (about == nullptr) return E_INVALIDARG;
    // Zeroing first leaves every field not set below at zero.
    std::memset(about, 0, sizeof *about);
    CopyText(about->categoryName, "D3D Ossiant");
    CopyText(about->categoryDescription, "3D Benchmarking Tools");
    CopyText(about->subcategoryName, "System");
    CopyText(about->subcategoryDescription, "System");
    CopyText(about->testName, "Direct3D 9.0 Information");
    CopyText(about->testDescription, "Direct3D 9.0 Information Module");
    CopyText(about->testGuid, "{7AFFBF2D-D1C1-44a9-A69D-2F59450130E9}");
    about->version1 = OSSIANT_SDK_VERSION;
    about->version2 = OSSIANT_SDK_VERSION;
    return 0;
}

// Any success code from CreateRun, including positive ones, is reported as plain 0.
HRESULT CCapscopeTest::Create() { return SUCCEEDED(CreateRun()) ? 0 : E_FAIL; }

HRESULT CCapscopeTest::Destroy() {
    DestroyRun();
    return 0;
}

HRESULT CCapscopeTest::ShowSettings(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    HideSettings();
    // The window becomes part of the caller's active window (the toolkit's
    // active window is the focused control: take its top-level window).
    wxWindow* parent = wxGetActiveWindow();
    if (parent != nullptr) parent = wxGetTopLevelParent(parent);
    // Falls back to the application's top window when no window is active, for example when none
    // of this process's windows has focus.
    if (parent == nullptr && wxTheApp != nullptr) parent = wxTheApp->GetTopWindow();

    CCapsDialog* dialog = nullptr;
    if (parent != nullptr) {
        // The rectangle arrives as edges: (10, 20, 410, 320) becomes a 400 x 300 window at (10,
        // 20).
        dialog = CCapsDialog::Show(parent, wxRect(left, top, right - left, bottom - top), settingsEnumeration(),
                                   moduleFolder_);
    }
    if (dialog == nullptr) {
        ossiant::framework::ShowFrameworkMessage("", "");
        return E_FAIL;
    }
    dialog_ = dialog;
    return 0;
}

HRESULT CCapscopeTest::HideSettings() {
    if (CCapsDialog* dialog = dialog_.get()) {
        // The reference is cleared before Destroy, so dialog() reports null from here on; with no
        // window open the call does nothing and returns 0.
        dialog_.Release();
        dialog->Destroy();
    }
    return 0;
}

HRESULT CCapscopeTest::GetParameters(TestParameter* list, int32_t* count) {
    if (count == nullptr) return E_INVALIDARG;
    // Two-call protocol: a null list asks for the count, and a filled call then needs a list
    // exactly kEntryCount long.
    if (list == nullptr) {
        *count = kEntryCount;
        return 0;
    }
    if (*count != kEntryCount) return E_INVALIDARG;
    ossiant::framework::SetEntry(list[0], ParameterKind::PARAMETER, ParameterType::STRING, kNullParameter,
                                 kNullParameter, kNullParameter);
    return 0;
}

HRESULT CCapscopeTest::SetParameters(const TestParameter* list, int32_t count) {
    // The entry holds nothing to take, and the caller's list is read only:
    // it is checked, never written.
    if (list == nullptr || count != kEntryCount) return E_INVALIDARG;
    return 0;
}

// Deletes the object; the caller must not use the pointer afterwards.
void CCapscopeTest::Release() { delete this; }

}  // namespace capscope
