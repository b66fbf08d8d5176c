/*
 * Drives one Direct3D test run. The constructor enumerates adapters once for the settings;
 * CreateRun enumerates again, opens the window, chooses windowed or full-screen settings and
 * creates the device, and the caller's loop then calls FrameStep repeatedly. The scene's virtual
 * operations come in pairs around the device's life: Create/Delete around the device and
 * Restore/Invalidate around each reset, tracked by objectsCreated_ and objectsRestored_. A
 * module-wide pause count decides whether the frame is active and stops or starts the frame clock
 * as it crosses between zero and one. Window events arrive through IWindowEvents and can pause the
 * run, reset the device on resize, or end the run.
 */
#include "app/test_application.h"

#include "app/d3d_window.h"
#include "app/framework_message.h"
#include "app/mode_choice.h"

#include <wx/settings.h>

namespace ossiant::framework {
namespace {

// Module-wide, as the window procedure and the pause logic see them.
int pauseCount = 0;
// Set once per process: after the first fatal message, later ones are dropped, even those from
// other objects.
bool fatalShown = false;

// The window has no menu, yet its client area leaves room for one, so a
// windowed run's back buffer is taller than 480 by a menu bar's height.
int MenuBarHeight() {
    // Falls back to 20 pixels when the toolkit reports a non-positive menu height.
    const int metric = wxSystemSettings::GetMetric(wxSYS_MENU_Y);
    return metric > 0 ? metric : 20;
}

// null for any index outside the list, negative ones included.
template <typename T>
const T* At(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// For example, multisample index 5 on a list of two returns the first entry; an empty list returns
// the fallback.
template <typename T>
T AtOrFirst(const std::vector<T>& list, int32_t index, T fallback) {
    if (const T* item = At(list, index)) return *item;
    return list.empty() ? fallback : list.front();
}

}  // namespace

// Starts with one pause, so a new object stays inactive until CreateRun removes it. When
// Direct3DCreate9 fails, the settings enumeration stays empty and its entries read as not
// available.
TestApplication::TestApplication(const EnumerationThresholds& thresholds) {
    Pause(true);
    settingsEnumeration_.thresholds = thresholds;
    runEnumeration_.thresholds = thresholds;
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d != nullptr) {
        BuildEnumeration(direct3d, settingsEnumeration_);
        direct3d->Release();
    }
}

TestApplication::~TestApplication() {
    DestroyRun();
    // Undo the construction's pause, so that an object made after this one
    // starts from the same count.
    Pause(false);
}

int TestApplication::PauseCount() { return pauseCount; }

// Clearing first drops earlier results; the callback captures this, so the enumeration asks the
// derived class's AcceptDevice.
HRESULT TestApplication::BuildEnumeration(IDirect3D9* direct3d, D3DEnumeration& enumeration) {
    enumeration.Clear();
    enumeration.acceptDevice = [this](const D3DCAPS9& caps, DWORD flags, D3DFORMAT adapterFormat,
                                      D3DFORMAT backBufferFormat) {
        return AcceptDevice(caps, flags, adapterFormat, backBufferFormat);
    };
    return enumeration.Enumerate(direct3d);
}

bool TestApplication::AcceptDevice(const D3DCAPS9&, DWORD, D3DFORMAT, D3DFORMAT) { return true; }

HRESULT TestApplication::ApplyWindowStyle() {
    if (window_ != nullptr) window_->ApplyFullscreen(!windowed_);
    return S_OK;
}

// Counts frames and divides once more than a second has passed: 90 frames over 1.5 s gives 60 fps,
// then counting restarts from now.
HRESULT TestApplication::UpdateFrameRate() {
    const double now = frameClock_.AbsoluteTime();
    ++framesSinceRate_;
    if (now - lastRateTime_ > 1.0) {
        frameRate_ = static_cast<float>(framesSinceRate_ / (now - lastRateTime_));
        lastRateTime_ = now;
        framesSinceRate_ = 0;
    }
    return S_OK;
}

// Each failure path releases the Direct3D object and leaves the pause in place, so a failed run
// stays inactive. An already open window is reused.
HRESULT TestApplication::CreateRun() {
    runEnumeration_.Clear();
    chosen_ = ChosenSettings{};

    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d_ == nullptr) return E_FAIL;
    if (FAILED(BuildEnumeration(direct3d_, runEnumeration_))) {
        direct3d_->Release();
        direct3d_ = nullptr;
        return E_FAIL;
    }

    if (window_ == nullptr) {
        // The height adds a menu bar, for example 300 + 20 = 320 with the fallback metric.
        window_ = CD3DWindow::Open(caption_, creationWidth_, creationHeight_ + MenuBarHeight(), this);
        if (window_ == nullptr) {
            direct3d_->Release();
            direct3d_ = nullptr;
            return E_FAIL;
        }
    }
    // This client size becomes the windowed back-buffer size in FindWindowedMode.
    window_->surface()->GetClientSize(clientWidth_, clientHeight_);

    if (!ChooseRunSettings()) {
        direct3d_->Release();
        direct3d_ = nullptr;
        return E_FAIL;
    }

    frameClock_.Start();
    lastRateTime_ = frameClock_.AbsoluteTime();
    framesSinceRate_ = 0;

    HRESULT hr = InitScene();
    // If the scene objects fail inside CreateDeviceForRun, Cleanup has already released the
    // device, and a failed CreateDevice left it null, so only the Direct3D object remains to
    // release.
    if (SUCCEEDED(hr)) hr = CreateDeviceForRun();
    if (FAILED(hr)) {
        if (direct3d_ != nullptr) direct3d_->Release();
        direct3d_ = nullptr;
        return E_FAIL;
    }
    // Removes the pause held since construction or the last DestroyRun; at count 0 the frame turns
    // active and the clock starts.
    Pause(false);
    return S_OK;
}

bool TestApplication::ChooseRunSettings() {
    // FindFullscreenMode must run first: FindWindowedMode overwrites settings.refreshRate with the
    // desktop rate, and the full-screen search reads that value.
    const bool fullscreenFound = FindFullscreenMode();
    const bool windowedFound = FindWindowedMode();
    if (!fullscreenFound) ShowFrameworkMessage("Could not find any compatible mode", "D3D");
    if (!fullscreenFound && !windowedFound) return false;
    // Full screen only if a full-screen mode exists and either the settings ask for it or no
    // windowed mode exists; for example, both found with settings.fullscreen false gives windowed.
    chosen_.windowed = !(fullscreenFound && (settings.fullscreen || !windowedFound));
    return true;
}

namespace {

// Keeps pointers into the run enumeration, so the record is valid only while runEnumeration_ stays
// unchanged. The depth/stencil format and present interval are the combo's first, while
// multisample and vertex processing follow the settings' indices.
void FillFromCombo(ChosenModeSettings& record, const AdapterInfo& adapter, const DeviceInfo& device,
                   const DeviceCombo& combo, const TestSettings& settings) {
    record.adapter = &adapter;
    record.device = &device;
    record.combo = &combo;
    record.depthStencilFormat = combo.depthStencilFormats.empty() ? D3DFMT_UNKNOWN : combo.depthStencilFormats.front();
    record.multisampleType = AtOrFirst(combo.multisampleTypes, settings.multisampleTypeIndex, D3DMULTISAMPLE_NONE);
    record.multisampleQuality = 0;
    record.vertexProcessingType = AtOrFirst(combo.vertexProcessingTypes, settings.vertexProcessingIndex, SOFTWARE_VP);
    record.presentInterval =
        combo.presentIntervals.empty() ? D3DPRESENT_INTERVAL_DEFAULT : combo.presentIntervals.front();
}

}  // namespace

// Takes the first full-screen combo whose adapter format equals its back-buffer format or the
// desktop's format.
bool TestApplication::FindFullscreenMode() {
    const AdapterInfo* adapter = At(runEnumeration_.adapters, settings.adapterIndex);
    if (adapter == nullptr) return false;
    const DeviceInfo* device = At(adapter->devices, settings.deviceIndex);
    if (device == nullptr) return false;
    D3DDISPLAYMODE desktop{};
    direct3d_->GetAdapterDisplayMode(adapter->adapterOrdinal, &desktop);

    const DeviceCombo* combo = nullptr;
    for (const DeviceCombo& candidate : device->combos) {
        if (candidate.windowed) continue;
        if (candidate.adapterFormat == candidate.backBufferFormat || candidate.adapterFormat == desktop.Format) {
            combo = &candidate;
            break;
        }
    }
    if (combo == nullptr) {
        ShowFrameworkMessage("", "");
        return false;
    }

    // When no mode of that size exists, the display mode stays zeroed except for its format.
    const D3DDISPLAYMODE* chosenMode =
        ChooseFullscreenMode(adapter->displayModes, combo->adapterFormat, static_cast<UINT>(settings.displayWidth),
                             static_cast<UINT>(settings.displayHeight), static_cast<UINT>(settings.refreshRate));

    ChosenModeSettings& record = chosen_.fullscreenSettings;
    FillFromCombo(record, *adapter, *device, *combo, settings);
    record.displayMode = chosenMode ? *chosenMode : D3DDISPLAYMODE{};
    if (chosenMode == nullptr) record.displayMode.Format = combo->adapterFormat;
    return true;
}

// Reads the default adapter's desktop mode, not the chosen adapter's, and needs a windowed combo
// whose adapter and back-buffer formats both equal the desktop format.
bool TestApplication::FindWindowedMode() {
    D3DDISPLAYMODE desktop{};
    direct3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    // Overwrites the settings' refresh rate with the desktop's even when no windowed combo is
    // found.
    settings.refreshRate = static_cast<int32_t>(desktop.RefreshRate);

    const AdapterInfo* adapter = At(runEnumeration_.adapters, settings.adapterIndex);
    if (adapter == nullptr) return false;
    const DeviceInfo* device = At(adapter->devices, settings.deviceIndex);
    if (device == nullptr) return false;
    for (const DeviceCombo& combo : device->combos) {
        if (!combo.windowed || combo.adapterFormat != desktop.Format || combo.backBufferFormat != desktop.Format)
            continue;
        ChosenModeSettings& record = chosen_.windowedSettings;
        FillFromCombo(record, *adapter, *device, combo, settings);
        record.displayMode = desktop;
        chosen_.windowWidth = clientWidth_;
        chosen_.windowHeight = clientHeight_;
        return true;
    }
    return false;
}

// Reads the record that chosen_.windowed selects; the structure is zeroed first, so every field
// not set here is zero.
void TestApplication::BuildPresentParameters() {
    const ChosenModeSettings& record = chosen_.current();
    D3DPRESENT_PARAMETERS& p = presentParameters_;
    p = D3DPRESENT_PARAMETERS{};
    p.BackBufferCount = 1;
    p.MultiSampleType = record.multisampleType;
    p.MultiSampleQuality = record.multisampleQuality;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = record.depthStencilFormat;
    p.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    p.hDeviceWindow = window_ ? window_->handle() : nullptr;
    p.Windowed = windowed_ ? TRUE : FALSE;
    p.BackBufferFormat = record.combo ? record.combo->backBufferFormat : D3DFMT_UNKNOWN;
    if (windowed_) {
        p.BackBufferWidth = static_cast<UINT>(chosen_.windowWidth);
        p.BackBufferHeight = static_cast<UINT>(chosen_.windowHeight);
        // Windowed presentation takes refresh rate 0; full screen takes the chosen mode's rate.
        p.FullScreen_RefreshRateInHz = 0;
    } else {
        p.BackBufferWidth = record.displayMode.Width;
        p.BackBufferHeight = record.displayMode.Height;
        p.FullScreen_RefreshRateInHz = record.displayMode.RefreshRate;
    }
    p.PresentationInterval = record.presentInterval;
}

HRESULT TestApplication::CreateDeviceForRun() {
    // Set before the window style and the present parameters are built, since both read windowed_.
    windowed_ = chosen_.windowed;
    ApplyWindowStyle();
    BuildPresentParameters();

    const ChosenModeSettings& record = chosen_.current();
    const DWORD flags = BehaviorFlagsOf(record.vertexProcessingType);
    HRESULT hr = direct3d_->CreateDevice(record.device->adapterOrdinal, record.device->deviceType, window_->handle(),
                                         flags, &presentParameters_, &device_);
    if (FAILED(hr)) {
        device_ = nullptr;
        return hr;
    }
    device_->GetDeviceCaps(&caps_);
    behaviorFlags_ = flags;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        backBuffer->GetDesc(&backBufferDesc_);
        backBuffer->Release();
    }
    UpdateCursorClip();

    // On a create failure the objects are deleted here, and Cleanup skips them because
    // objectsCreated_ is still false. On a restore failure they are invalidated here, and Cleanup
    // deletes them because objectsCreated_ is true.
    hr = CreateSceneObjects();
    if (FAILED(hr)) {
        DeleteSceneObjects();
        Cleanup();
        return hr;
    }
    objectsCreated_ = true;
    hr = RestoreSceneObjects();
    if (FAILED(hr)) {
        InvalidateSceneObjects();
        Cleanup();
        return hr;
    }
    objectsRestored_ = true;
    return S_OK;
}

// The window system owns the pointer on this platform: there is no cursor
// clip to set, and the device cursor is never shown by the tests.
void TestApplication::UpdateCursorClip() {}

// While the device is lost, each step polls TestCooperativeLevel. DEVICELOST skips the frame;
// DEVICENOTRESET resets, first taking the desktop's current format in windowed mode; success
// clears the lost flag.
HRESULT TestApplication::FrameStep() {
    if (device_ == nullptr) return S_OK;
    if (deviceLost_) {
        HRESULT hr = device_->TestCooperativeLevel();
        if (hr == D3DERR_DEVICELOST) return S_OK;
        if (hr == D3DERR_DEVICENOTRESET) {
            if (windowed_ && direct3d_ != nullptr) {
                D3DDISPLAYMODE desktop{};
                direct3d_->GetAdapterDisplayMode(chosen_.windowedSettings.device->adapterOrdinal, &desktop);
                chosen_.windowedSettings.displayMode = desktop;
                presentParameters_.BackBufferFormat = desktop.Format;
            }
            return ResetDevice();
        }
        if (FAILED(hr)) return hr;
        deviceLost_ = false;
    }

    const double appTime = frameClock_.AppTime();
    const double elapsed = frameClock_.ElapsedTime();
    // With the clock running, no elapsed time means the step draws nothing.
    if (elapsed == 0.0 && frameMoving_) return S_OK;

    // A stopped clock still advances once when singleStep_ is set, as it is after a reset.
    if (frameMoving_ || singleStep_) {
        appTime_ = static_cast<float>(appTime);
        elapsedTime_ = static_cast<float>(elapsed);
        HRESULT hr = Advance();
        if (FAILED(hr)) return hr;
        singleStep_ = false;
    }
    // Advance may have ended the run and the window with it.
    if (device_ == nullptr) return S_OK;
    HRESULT hr = DrawFrame();
    if (FAILED(hr)) return hr;
    UpdateFrameRate();
    // Only DEVICELOST from Present is recorded; the next step handles it.
    if (device_->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) deviceLost_ = true;
    return S_OK;
}

// Default-pool resources have to be released before Direct3D 9 can reset a device, so the objects
// are invalidated first.
HRESULT TestApplication::ResetDevice() {
    if (objectsRestored_) {
        objectsRestored_ = false;
        InvalidateSceneObjects();
    }
    HRESULT hr = device_->Reset(&presentParameters_);
    if (FAILED(hr)) return hr;
    deviceLost_ = false;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        backBuffer->GetDesc(&backBufferDesc_);
        backBuffer->Release();
    }
    UpdateCursorClip();
    hr = RestoreSceneObjects();
    if (FAILED(hr)) {
        InvalidateSceneObjects();
        return hr;
    }
    objectsRestored_ = true;
    // When frame moving is off, one step is forced so the restored scene is drawn once.
    if (!frameMoving_) {
        singleStep_ = true;
        frameClock_.Start();
        frameClock_.Stop();
    }
    return S_OK;
}

// Tears down in reverse order: invalidate, delete, then release the device. A non-zero count left
// by that last Release raises a fatal message.
void TestApplication::Cleanup() {
    if (device_ == nullptr) return;
    if (objectsRestored_) {
        objectsRestored_ = false;
        InvalidateSceneObjects();
    }
    if (objectsCreated_) {
        objectsCreated_ = false;
        DeleteSceneObjects();
    }
    IDirect3DDevice9* device = device_;
    device_ = nullptr;
    const ULONG left = device->Release();
    // The window's OpenGL context is let go only after the device is released, as the window
    // requires.
    if (window_ != nullptr) window_->ReleaseContext();
    if (left != 0) {
        FatalMessage("A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).");
    }
}

// Shown at most once per process; closing the window is skipped while OnWindowClose is already
// running.
void TestApplication::FatalMessage(const char* text) {
    if (fatalShown) return;
    fatalShown = true;
    ShowFrameworkMessage(std::string(text) + "\n\nThis sample will now exit.", caption_, MessageIcon::Error);
    if (window_ != nullptr && !closing_) window_->Close(true);
}

// Only clears pointers and flags and releases nothing, so callers release first.
void TestApplication::ForgetRun() {
    window_ = nullptr;
    device_ = nullptr;
    direct3d_ = nullptr;
    active_ = false;
    deviceLost_ = false;
    minimized_ = false;
    maximized_ = false;
    ignoreSizeChange_ = false;
    objectsCreated_ = false;
    objectsRestored_ = false;
    behaviorFlags_ = 0;
}

void TestApplication::DestroyRun() {
    Cleanup();
    if (direct3d_ != nullptr) direct3d_->Release();
    direct3d_ = nullptr;
    if (window_ != nullptr) {
        window_->Detach();
        window_->Destroy();
    }
    ForgetRun();
    // Create un-pauses once; pause again here so that the count stays
    // balanced from run to run instead of drifting below zero.
    if (pauseCount == 0) Pause(true);
}

// Stops the clock on the 0-to-1 step and starts it on the 1-to-0 step, but only while frame
// moving; for example, two pauses then one unpause leaves count 1, inactive, clock still stopped.
void TestApplication::Pause(bool pause) {
    pauseCount += pause ? 1 : -1;
    active_ = pauseCount == 0;
    if (pause && pauseCount == 1 && frameMoving_) frameClock_.Stop();
    if (!pause && pauseCount == 0 && frameMoving_) frameClock_.Start();
}

// Resets only for a windowed run that has a device, and only when the client size changed; a
// change to 800 x 600 pauses, sets an 800 x 600 back buffer, resets and unpauses.
void TestApplication::HandleSizeChange() {
    if (ignoreSizeChange_ || window_ == nullptr) return;
    int width = 0;
    int height = 0;
    window_->surface()->GetClientSize(width, height);
    if (width == clientWidth_ && height == clientHeight_) return;
    clientWidth_ = width;
    clientHeight_ = height;
    if (!windowed_ || device_ == nullptr) return;
    Pause(true);
    chosen_.windowWidth = width;
    chosen_.windowHeight = height;
    presentParameters_.BackBufferWidth = static_cast<UINT>(width);
    presentParameters_.BackBufferHeight = static_cast<UINT>(height);
    if (FAILED(ResetDevice())) FatalMessage("Could not reset the Direct3D device.");
    Pause(false);
}

// Minimizing adds one pause only on entry, and restoring or maximizing from minimized removes it,
// so repeated minimize events keep the count balanced.
void TestApplication::OnWindowSize(WindowSizeKind kind) {
    switch (kind) {
        case WindowSizeKind::Minimized:
            if (!minimized_) Pause(true);
            minimized_ = true;
            break;
        case WindowSizeKind::Maximized:
            if (minimized_) Pause(false);
            minimized_ = false;
            maximized_ = true;
            HandleSizeChange();
            break;
        case WindowSizeKind::Restored:
            if (maximized_) {
                maximized_ = false;
            } else if (minimized_) {
                Pause(false);
                minimized_ = false;
            }
            // Resizing by the border reaches us as plain size events (there is
            // no size/move loop here), so every restored size is checked.
            HandleSizeChange();
            break;
    }
}

void TestApplication::OnWindowPaint() {
    // Repaints only while inactive and with the scene objects both created and restored.
    if (device_ != nullptr && !active_ && windowed_ && objectsCreated_ && objectsRestored_) {
        DrawFrame();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

void TestApplication::OnWindowClose() {
    // The window is already closing: a fatal message during the clean-up
    // must not close it a second time.
    closing_ = true;
    Cleanup();
    closing_ = false;
    // Released here; ForgetRun then clears the pointer.
    if (direct3d_ != nullptr) direct3d_->Release();
    ForgetRun();
    EndRunByUser();
}

void TestApplication::OnWindowEscape() { EndRunByUser(); }

void TestApplication::OnWindowMouseMove(int screenX, int screenY) {
    // Moves the device cursor only while the run is active.
    if (!active_ || device_ == nullptr) return;
    device_->SetCursorPosition(screenX, screenY, 0);
}

void TestApplication::OnWindowExitSizeMove() {
    // Balances the pause taken by OnWindowEnterSizeMove.
    Pause(false);
    HandleSizeChange();
}

}  // namespace ossiant::framework
