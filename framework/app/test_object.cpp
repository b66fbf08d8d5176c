/*
 * Implements the shared test object that a host drives through ITest. Create and Destroy build and
 * tear down the run through the application frame. Step advances one frame and reports when the
 * run is over, and Get/SetParameters move the flat parameter list between the test's own entries
 * and the shared settings and results. The run-ended flag and its reason live in module-wide
 * variables, so the static EndRun, the user's end and the run clock all feed the one flag that
 * Step reads and clears. The settings window pointer is also module-wide, so showing a new window
 * first closes any earlier one.
 */
#include "app/test_object.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstring>
#include <new>

#include "app/d3d_window.h"
#include "app/framework_message.h"
#include "app/parameter_entries.h"
#include "host/options_store.h"
#include "overlay/media_search.h"
#include "overlay/splash_screen.h"
#include "screenshot/screenshot.h"
#include "settings/settings_window.h"

namespace ossiant::framework {
namespace {

// Module-wide state: one test object per module, and the run's end.
D3DTestObject* currentTest = nullptr;
// Set by the run clock, EndRun or the user's end; only Step clears it, together with the reason.
bool runEndedFlag = false;
int32_t endReasonValue = 0;
// HideSettings destroys the window and nulls this pointer, so a later UpdateSettings or
// HideSettings does not reach a destroyed window.
CTestSettingsDialog* settingsDialog = nullptr;

}  // namespace

D3DTestObject* CurrentTest() { return currentTest; }

bool D3DTestObject::runEnded() { return runEndedFlag; }
int32_t D3DTestObject::endReason() { return endReasonValue; }
void D3DTestObject::EndRun(int32_t reason) {
    endReasonValue = reason;
    runEndedFlag = true;
}

D3DTestObject::D3DTestObject(TestIdentity identity)
    : identity_(std::move(identity)), log_(identity_.testName), moduleFolder_(ModuleFolder()) {
    // The newest object replaces any earlier one as the current test.
    currentTest = this;
    caption_ = "D3D Ossiant : " + identity_.testName;
    creationWidth_ = 640;
    creationHeight_ = 480;
    font_ = std::make_unique<OverlayFont>("Arial", 10, OVERLAY_FONT_BOLD);
    settings = TestSettings{};
    results = TestResults{};
}

D3DTestObject::~D3DTestObject() {
    HideSettings();
    DestroyRun();
    // Cleared only if no later object has taken the slot since.
    if (currentTest == this) currentTest = nullptr;
}

HRESULT D3DTestObject::About(TestAbout* about) {
    if (about == nullptr) return E_INVALIDARG;
    // Zeroed first so any field DescribeTest leaves alone reads as zero.
    std::memset(about, 0, sizeof *about);
    DescribeTest(*about);
    return 0;
}

HRESULT D3DTestObject::Create() {
    // Every failure code from CreateRun is folded into E_FAIL.
    return SUCCEEDED(CreateRun()) ? 0 : E_FAIL;
}

HRESULT D3DTestObject::Destroy() {
    DestroyRun();
    return 0;
}

HRESULT D3DTestObject::ShowSettings(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Any window already shown, by this object or another, is closed before the new one is made.
    HideSettings();
    // The settings window becomes part of the caller's active window.
    // (The toolkit's "active window" is the focused control: take its
    // top-level window.)
    wxWindow* parent = wxGetActiveWindow();
    if (parent != nullptr) parent = wxGetTopLevelParent(parent);
    if (parent == nullptr && wxTheApp != nullptr) parent = wxTheApp->GetTopWindow();

    SettingsBinding binding;
    binding.settings = &settings;
    binding.enumeration = &settingsEnumeration();
    binding.sheetCaption = wxString::FromUTF8(identity_.sheetCaption);
    std::string bannerPath;
    if (!identity_.bannerPicture.empty() && FindMediaFile(moduleFolder_, identity_.bannerPicture, &bannerPath)) {
        binding.banner = wxBitmap(wxString::FromUTF8(bannerPath), wxBITMAP_TYPE_ANY);
    }
    binding.createTestPage = [this] { return CreateTestPage(); };

    if (parent != nullptr)
        settingsDialog = CTestSettingsDialog::Show(parent, wxRect(left, top, right - left, bottom - top), binding);
    if (settingsDialog == nullptr) {
        if (identity_.messageWhenSettingsFail) ShowFrameworkMessage("", "");
        return E_FAIL;
    }
    return 0;
}

HRESULT D3DTestObject::HideSettings() {
    if (settingsDialog != nullptr) {
        settingsDialog->Destroy();
        settingsDialog = nullptr;
    }
    return 0;
}

HRESULT D3DTestObject::UpdateSettings() {
    if (settingsDialog != nullptr) settingsDialog->UpdateSettings();
    return 0;
}

HRESULT D3DTestObject::GetParameters(TestParameter* list, int32_t* count) {
    if (count == nullptr) return E_INVALIDARG;
    // A null list is the size query: the caller learns the length, allocates, then calls again
    // with that count.
    if (list == nullptr) {
        *count = ListLength();
        return 0;
    }
    // The count must match exactly; with three own entries the list is 17 long, entries 0 to 2 the
    // test's and 3 to 16 the framework's.
    if (*count != ListLength()) return E_INVALIDARG;
    WriteOwnEntries(list);
    WriteFrameworkEntries(list + OwnEntryCount(), settings, results, settingsEnumeration());
    return 0;
}

HRESULT D3DTestObject::SetParameters(const TestParameter* list, int32_t count) {
    // A null list is refused rather than read.
    if (list == nullptr || count != ListLength()) return E_INVALIDARG;
    ReadOwnEntries(list);
    ReadFrameworkEntries(list + OwnEntryCount(), settings);
    // Pushes the new values into an open settings window, if any.
    UpdateSettings();
    return 0;
}

HRESULT D3DTestObject::Step() {
    if (device() != nullptr) FrameStep();
    if (!runEndedFlag) return 0;
    // The run is over: the clock and shared state are cleared so the next Step starts a fresh run,
    // then reason 1 (the user) maps to TEST_INTERRUPTED and any other reason to TEST_PASSED.
    runClock_.Clear();
    const int32_t reason = endReasonValue;
    endReasonValue = 0;
    runEndedFlag = false;
    return reason == 1 ? TEST_INTERRUPTED : TEST_PASSED;
}

void D3DTestObject::Release() {
    // While the object is whole: from the destructor the frame would reach
    // only the base's share of the scene operations.
    HideSettings();
    DestroyRun();
    delete this;
}

void D3DTestObject::EndRunByUser() {
    // An end already reached by the clock keeps its reason, so a late user end does not turn a
    // finished run into an interrupted one.
    if (!runEndedFlag) endReasonValue = 1;
    runEndedFlag = true;
}

HRESULT D3DTestObject::CreateSceneObjects() {
    if (!identity_.splashPicture.empty()) {
        // The splash's outcome never stops the test.
        host::OptionsStore options;
        ShowSplashScreen(device(), moduleFolder_, identity_.splashPicture.c_str(), options);
    }
    return font_->InitDeviceObjects(device());
}

HRESULT D3DTestObject::RestoreSceneObjects() { return font_->RestoreDeviceObjects(); }

HRESULT D3DTestObject::InvalidateSceneObjects() { return font_->InvalidateDeviceObjects(); }

HRESULT D3DTestObject::DeleteSceneObjects() { return font_->DeleteDeviceObjects(); }

HRESULT D3DTestObject::AdvanceRunClock() {
    const bool logging = settings.logInterval > 0;
    const RunClockTick tick = runClock_.Advance(settings.testingTime, settings.logInterval);
    if (tick.started && logging) log_.Write("starting...");
    // On the tick that ends the run the fps is stored before the screenshot is taken, so results
    // hold both.
    if (tick.ended) {
        runEndedFlag = true;
        results.fps = tick.fps;
        if (logging) log_.Write("finishing...");
        if (settings.screenshotEnabled == 1) TakeEndOfRunScreenshot();
    }
    if (tick.logRunning && logging) log_.Write("running...");
    return S_OK;
}

void D3DTestObject::TakeEndOfRunScreenshot() {
    ScreenshotJob job;
    job.device = device();
    job.source = settings.screenshotSource;
    job.format = settings.screenshotFormat;
    job.windowed = windowed();
    job.filePrefix = identity_.filePrefix;
    job.folder = screenshotFolder_;
    if (window() != nullptr) {
        wxRect rect = window()->GetScreenRect();
        // The toolkit rectangle's width and height are turned into right and bottom edges.
        job.windowRect = RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    job.caption = "D3D Ossiant: " + identity_.testName;
    // The screenshot job draws its own frame through this callback; the log callback is left empty
    // when logging is off.
    job.drawFrame = [this] { return DrawFrame(); };
    if (settings.logInterval > 0) job.log = [this](const char* line) { log_.Write("%s", line); };
    job.message = [](const std::string& text, const std::string& caption) { ShowFrameworkMessage(text, caption); };
    TakeScreenshot(job, results);
}

}  // namespace ossiant::framework
