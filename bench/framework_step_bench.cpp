// What the test module framework adds to a frame: an empty frame step
// through the framework (ITest::Step with a cleared frame and Present)
// against a bare loop of Clear and Present through the runtime, in the same
// kind of window at the same size. Prints a table; needs a display.
//
// The two loops run in alternating rounds so that both see the same machine
// state; the table reports the median per-frame time of the rounds.
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/d3d_window.h"
#include "app/test_object.h"
#include "app/window_events.h"

namespace {

using Clock = std::chrono::steady_clock;

// A test whose frame is only a clear.
class CEmptyFrameTest : public ossiant::framework::D3DTestObject {
public:
    CEmptyFrameTest() : D3DTestObject(Identity()) {}
    void DescribeTest(TestAbout&) override {}
    HRESULT CreateSceneObjects() override { return S_OK; }  // no splash, no font
    HRESULT RestoreSceneObjects() override { return S_OK; }
    HRESULT InvalidateSceneObjects() override { return S_OK; }
    HRESULT DeleteSceneObjects() override { return S_OK; }
    HRESULT DrawFrame() override {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        return S_OK;
    }

private:
    static ossiant::framework::TestIdentity Identity() {
        ossiant::framework::TestIdentity identity;
        identity.testName = "Empty Frame";
        return identity;
    }
};

class NoEvents : public ossiant::framework::IWindowEvents {
public:
    void OnWindowSize(ossiant::framework::WindowSizeKind) override {}
    void OnWindowPaint() override {}
    void OnWindowClose() override {}
    void OnWindowEscape() override {}
    void OnWindowMouseMove(int, int) override {}
    void OnWindowEnterSizeMove() override {}
    void OnWindowExitSizeMove() override {}
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class CBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CBenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    constexpr int kRounds = 15;
    constexpr int kFramesPerRound = 400;

    // Made before any window context is current: the runtime reads the
    // adapter through an EGL context of its own.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    auto* test = new CEmptyFrameTest();
    test->settings.testingTime = 1e9f;  // the run never ends by itself
    if (test->Create() != 0) {
        std::fprintf(stderr, "the framework could not create its run\n");
        return 1;
    }
    const D3DPRESENT_PARAMETERS framework = test->presentParameters();

    // The bare side: the same window class, size and present parameters.
    NoEvents events;
    const int width = static_cast<int>(framework.BackBufferWidth);
    const int height = static_cast<int>(framework.BackBufferHeight);
    auto* window = ossiant::framework::CD3DWindow::Open("Bare loop", width, height, &events);
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS bare = framework;
    bare.hDeviceWindow = window ? window->handle() : nullptr;
    const HRESULT created = window && d3d ? d3d->CreateDevice(0, D3DDEVTYPE_HAL, window->handle(),
                                                             test->behaviorFlags(), &bare, &device)
                                          : E_FAIL;
    if (FAILED(created)) {
        std::fprintf(stderr, "the bare device could not be created: %08x\n", static_cast<unsigned>(created));
        return 1;
    }

    // Side by side, both wholly visible: a covered window presents fewer
    // pixels and would look faster than it is.
    test->window()->Move(0, 0);
    window->Move(test->window()->GetSize().x, 0);
    wxTheApp->Yield(true);

    std::vector<double> stepTimes;
    std::vector<double> bareTimes;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) test->Step();
        stepTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFramesPerRound);

        start = Clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        bareTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFramesPerRound);
    }
    const double step = Median(stepTimes);
    const double bareTime = Median(bareTimes);
    std::printf("Empty frame, %d x %d back buffer, median of %d rounds of %d frames\n", width, height, kRounds,
                kFramesPerRound);
    std::printf("%-34s %12s\n", "loop", "us / frame");
    std::printf("%-34s %12.1f\n", "framework Step (clear + present)", step);
    std::printf("%-34s %12.1f\n", "bare Clear + Present", bareTime);
    std::printf("%-34s %+11.2f%%  (goal: under +2%%)\n", "framework overhead", (step / bareTime - 1.0) * 100.0);

    device->Release();
    d3d->Release();
    window->Detach();
    window->Destroy();
    test->Destroy();
    test->Release();
    wxEntryCleanup();
    return 0;
}
