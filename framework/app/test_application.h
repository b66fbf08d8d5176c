// The Direct3D application frame every test object derives from: it owns the
// test window, the Direct3D object and the device of one run, chooses the
// run's settings from the renderer settings, creates and resets the device,
// and advances and draws one frame per step. The test supplies its scene
// through the virtual scene operations. The frame never runs a message loop
// of its own: the caller's loop dispatches the window's events.
#pragma once

#include <string>

#include "app/window_events.h"
#include "common/test_settings.h"
#include "d3d9/d3d9.h"
#include "enumeration/enumeration.h"
#include "timing/frame_clock.h"

namespace ossiant::framework {

class CD3DWindow;

class TestApplication : public IWindowEvents {
public:
    // `thresholds` limit the settings enumeration built here (Capscope lists
    // more modes than the benchmarks accept).
    explicit TestApplication(const EnumerationThresholds& thresholds = EnumerationThresholds{});
    virtual ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    // --- scene operations, in the order the frame calls them -------------
    virtual HRESULT ApplyWindowStyle();
    virtual HRESULT UpdateFrameRate();
    virtual bool AcceptDevice(const D3DCAPS9& caps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                              D3DFORMAT backBufferFormat);
    virtual HRESULT InitScene() { return S_OK; }
    virtual HRESULT CreateSceneObjects() { return S_OK; }
    virtual HRESULT RestoreSceneObjects() { return S_OK; }
    virtual HRESULT Advance() { return S_OK; }
    virtual HRESULT DrawFrame() { return S_OK; }
    virtual HRESULT InvalidateSceneObjects() { return S_OK; }
    virtual HRESULT DeleteSceneObjects() { return S_OK; }

    // --- the run ----------------------------------------------------------
    // Builds the window and the device from the current settings.
    virtual HRESULT CreateRun();
    // One frame: lost-device handling, Advance, DrawFrame, Present.
    HRESULT FrameStep();
    // Releases the device, the Direct3D object and the window.
    void DestroyRun();
    // Adds (true) or removes (false) one pause; the frame is active at 0.
    virtual void Pause(bool pause);

    // --- what the scene and the tests read --------------------------------
    IDirect3DDevice9* device() const { return device_; }
    bool windowed() const { return windowed_; }
    bool active() const { return active_; }
    bool deviceLost() const { return deviceLost_; }
    CD3DWindow* window() const { return window_; }
    const D3DSURFACE_DESC& backBufferDesc() const { return backBufferDesc_; }
    const D3DCAPS9& deviceCaps() const { return caps_; }
    DWORD behaviorFlags() const { return behaviorFlags_; }
    const D3DPRESENT_PARAMETERS& presentParameters() const { return presentParameters_; }
    const D3DEnumeration& settingsEnumeration() const { return settingsEnumeration_; }
    const D3DEnumeration& runEnumeration() const { return runEnumeration_; }
    const ChosenSettings& chosenSettings() const { return chosen_; }
    float appTime() const { return appTime_; }
    float elapsedTime() const { return elapsedTime_; }
    float frameRate() const { return frameRate_; }
    const std::string& caption() const { return caption_; }
    FrameClock& frameClock() { return frameClock_; }

    // The module-wide pause count (the frame is active at 0).
    static int PauseCount();

    // The shared renderer, timing and screenshot settings.
    TestSettings settings;

protected:
    std::string caption_ = "D3D9 Application";
    int creationWidth_ = 400;
    int creationHeight_ = 300;
    bool clipCursorWhenFullscreen_ = true;
    bool showCursorWhenFullscreen_ = false;

    // Sets the run-ended flag with the reason "user" unless the run has
    // already ended; the test object owns the flags.
    virtual void EndRunByUser() = 0;

    // Chooses the run's windowed and full-screen settings from `settings`
    // and the run enumeration; false when neither search finds a mode.
    bool ChooseRunSettings();

    // --- IWindowEvents ----------------------------------------------------
    void OnWindowSize(WindowSizeKind kind) override;
    void OnWindowPaint() override;
    void OnWindowClose() override;
    void OnWindowEscape() override;
    void OnWindowMouseMove(int screenX, int screenY) override;
    void OnWindowEnterSizeMove() override { Pause(true); }
    void OnWindowExitSizeMove() override;

private:
    HRESULT BuildEnumeration(IDirect3D9* direct3d, D3DEnumeration& enumeration);
    bool FindFullscreenMode();
    bool FindWindowedMode();
    HRESULT CreateDeviceForRun();
    void BuildPresentParameters();
    HRESULT ResetDevice();
    void Cleanup();
    void HandleSizeChange();
    void FatalMessage(const char* text);
    void ForgetRun();
    void UpdateCursorClip();

    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    CD3DWindow* window_ = nullptr;
    D3DEnumeration settingsEnumeration_;
    D3DEnumeration runEnumeration_;
    ChosenSettings chosen_;
    D3DPRESENT_PARAMETERS presentParameters_{};
    D3DSURFACE_DESC backBufferDesc_{};
    D3DCAPS9 caps_{};
    DWORD behaviorFlags_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    FrameClock frameClock_;

    bool windowed_ = true;
    bool active_ = false;
    bool deviceLost_ = false;
    bool minimized_ = false;
    bool maximized_ = false;
    bool ignoreSizeChange_ = false;
    bool closing_ = false;
    bool objectsCreated_ = false;
    bool objectsRestored_ = false;
    bool frameMoving_ = true;
    bool singleStep_ = false;

    float appTime_ = 0;
    float elapsedTime_ = 0;
    float frameRate_ = 0;
    double lastRateTime_ = 0;
    DWORD framesSinceRate_ = 0;
};

}  // namespace ossiant::framework
