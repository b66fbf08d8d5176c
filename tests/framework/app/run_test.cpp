// Runs of the probe through the real ITest operations: a window, a device,
// frames until the testing time is over, and the ways a run ends.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/d3d_window.h"
#include "app_test_support.h"

namespace apptest {
namespace {

using ossiant::framework::D3DTestObject;
using ossiant::framework::TestApplication;

using RunTest = ProbeFixture;

TEST_F(RunTest, TwoRunsInARowPassAndReportFramesOverAccumulatedTime) {
    probe_->settings.testingTime = 0.5f;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        probe_->framesDrawn = 0;
        ASSERT_EQ(probe_->Create(), 0);
        ASSERT_NE(probe_->device(), nullptr);
        EXPECT_EQ(TestApplication::PauseCount(), 0);
        EXPECT_EQ(RunToEnd(), TEST_PASSED);
        // Frames 10 ms apart: the first has delta 0, so N frames span
        // (N - 1) x 10 ms, and the run ends at the first frame past 0.5 s.
        const int frames = probe_->framesDrawn;
        EXPECT_GE(frames, 51);
        EXPECT_LE(frames, 53);
        EXPECT_NEAR(probe_->results.fps, frames / ((frames - 1) * 0.01f), 0.05f);
        // The reporting Step cleared the run clock.
        EXPECT_EQ(probe_->runClock().state().frameCount, 0.0f);
        EXPECT_EQ(probe_->Destroy(), 0);
        EXPECT_EQ(probe_->device(), nullptr);
        EXPECT_EQ(probe_->window(), nullptr);
        // Balanced from run to run: paused again between runs.
        EXPECT_EQ(TestApplication::PauseCount(), 1);
        Pump();
    }
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(RunTest, ZeroTestingTimeEndsAtTheSecondFrame) {
    probe_->settings.testingTime = 0.0f;
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_EQ(probe_->Step(), 0);
    EXPECT_EQ(probe_->Step(), TEST_PASSED);
    EXPECT_EQ(probe_->framesDrawn, 2);
    EXPECT_NEAR(probe_->results.fps, 200.0f, 0.01f);
}

TEST_F(RunTest, WindowedBackBufferIsTheClientAreaWithRoomForAMenuBar) {
    ASSERT_EQ(probe_->Create(), 0);
    const D3DSURFACE_DESC& desc = probe_->backBufferDesc();
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_GT(desc.Height, 480u);
    EXPECT_LT(desc.Height, 540u);
    EXPECT_TRUE(probe_->windowed());
    EXPECT_STREQ(probe_->window()->GetTitle().utf8_str(), "D3D Ossiant : Framework Probe");

    // Centred: each half truncated.
    wxRect screen = wxDisplay(0u).GetGeometry();
    wxRect window = probe_->window()->GetScreenRect();
    EXPECT_NEAR(window.x, screen.width / 2 - window.width / 2, 1);
    EXPECT_NEAR(window.y, screen.height / 2 - window.height / 2, 1);

    // The present parameters the frame chose.
    const D3DPRESENT_PARAMETERS& p = probe_->presentParameters();
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

TEST_F(RunTest, TheRunStoresTheDesktopRefreshRate) {
    // Asked before the run: while the window's GL context is current the
    // runtime cannot make the EGL context it reads the adapter with.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    d3d->Release();
    probe_->settings.refreshRate = 13;
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_EQ(probe_->settings.refreshRate, static_cast<int32_t>(desktop.RefreshRate));
}

TEST_F(RunTest, VertexProcessingIndexPicksTheBehaviourFlags) {
    const auto& combo = probe_->settingsEnumeration().adapters.at(0).devices.at(0).combos.at(0);
    for (size_t index = 0; index < combo.vertexProcessingTypes.size(); ++index) {
        SCOPED_TRACE(index);
        probe_->settings.vertexProcessingIndex = static_cast<int32_t>(index);
        ASSERT_EQ(probe_->Create(), 0);
        EXPECT_EQ(probe_->behaviorFlags(), ossiant::framework::BehaviorFlagsOf(combo.vertexProcessingTypes[index]));
        EXPECT_EQ(probe_->Destroy(), 0);
        Pump();
    }
}

TEST_F(RunTest, EscapeEndsTheRunAsInterruptedOnTheNextStep) {
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_EQ(probe_->Step(), 0);
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(probe_->window());
    probe_->window()->ProcessWindowEvent(key);
    EXPECT_TRUE(D3DTestObject::runEnded());
    EXPECT_EQ(probe_->Step(), TEST_INTERRUPTED);
    EXPECT_FALSE(D3DTestObject::runEnded());
    // The window stays until Destroy.
    EXPECT_NE(probe_->window(), nullptr);
    EXPECT_EQ(probe_->Destroy(), 0);
}

TEST_F(RunTest, TheCloseBoxDestroysTheWindowAndInterruptsTheRun) {
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_EQ(probe_->Step(), 0);
    probe_->window()->Close();
    EXPECT_EQ(probe_->window(), nullptr);
    EXPECT_EQ(probe_->device(), nullptr);
    Pump();
    EXPECT_EQ(probe_->Step(), TEST_INTERRUPTED);
    EXPECT_EQ(probe_->Step(), 0);
    EXPECT_EQ(probe_->Destroy(), 0);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(RunTest, StepWithoutADeviceStillReportsAnEndedRun) {
    EXPECT_EQ(probe_->Step(), 0);
    D3DTestObject::EndRun(1);
    EXPECT_EQ(probe_->Step(), TEST_INTERRUPTED);
    D3DTestObject::EndRun(0);
    EXPECT_EQ(probe_->Step(), TEST_PASSED);
    EXPECT_EQ(probe_->Step(), 0);
}

TEST_F(RunTest, AnAdapterThatDoesNotExistFailsCreateWithTheModeMessage) {
    probe_->settings.adapterIndex = 9;
    EXPECT_EQ(probe_->Create(), E_FAIL);
    ASSERT_FALSE(messages_.texts.empty());
    EXPECT_EQ(messages_.texts.back(), "Could not find any compatible mode");
    EXPECT_EQ(messages_.captions.back(), "D3D");
    EXPECT_EQ(probe_->device(), nullptr);
    // Destroy is still called after a failed Create, and succeeds.
    EXPECT_EQ(probe_->Destroy(), 0);
    EXPECT_EQ(TestApplication::PauseCount(), 1);
    // Then a run with a valid adapter works.
    probe_->settings.adapterIndex = 0;
    probe_->settings.testingTime = 0.0f;
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
}

TEST_F(RunTest, ARunDrawsWhatTheTestDrawsIntoTheWindow) {
    probe_->settings.testingTime = 100.0f;
    ASSERT_EQ(probe_->Create(), 0);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(probe_->Step(), 0);
    Pump();
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(probe_->window()->surface()->ReadScreen(rgba, width, height));
    // The middle of the client area is the probe's triangle colour.
    wxRect client = probe_->window()->GetClientRect();
    wxPoint origin = probe_->window()->ClientToScreen(client.GetPosition());
    const int x = origin.x + client.width / 2;
    const int y = origin.y + client.height * 6 / 10;
    ASSERT_LT(x, width);
    ASSERT_LT(y, height);
    const uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    EXPECT_NEAR(pixel[0], 0xE0, 2);
    EXPECT_NEAR(pixel[1], 0x20, 2);
    EXPECT_NEAR(pixel[2], 0x10, 2);
}

}  // namespace
}  // namespace apptest
