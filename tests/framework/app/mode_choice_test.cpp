// The full-screen mode a run asks for: the asked rate, else the next faster
// one, else the first rate of that size.
#include <gtest/gtest.h>

#include "app/mode_choice.h"
#include "app_test_support.h"

namespace apptest {
namespace {

using ossiant::framework::ChooseFullscreenMode;

// Builds a mode in X8R8G8B8 unless another format is given, so one list can mix formats.
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refresh, D3DFORMAT format = D3DFMT_X8R8G8B8) {
    return D3DDISPLAYMODE{width, height, refresh, format};
}

TEST(FullscreenModeChoice, AskedRateElseFasterElseFirstOfTheSize) {
    const std::vector<D3DDISPLAYMODE> sixtyAndSeventyFive = {Mode(800, 600, 60), Mode(1024, 768, 60),
                                                             Mode(1024, 768, 75), Mode(1024, 768, 85)};
    const std::vector<D3DDISPLAYMODE> onlySixty = {Mode(1024, 768, 60)};
    const std::vector<D3DDISPLAYMODE> otherFormat = {Mode(1024, 768, 75, D3DFMT_R5G6B5), Mode(1024, 768, 60)};
    struct Case {
        const char* what;
        const std::vector<D3DDISPLAYMODE>* modes;
        UINT width, height, refresh;
        int expectedRefresh;  // 0: no mode
    };
    // Trace of the first case: 61 Hz at 1024x768 passes over 60, which is slower, and takes 75,
    // the next listed rate above it. For 100 Hz nothing is faster, so the first 1024x768 entry,
    // 60, is chosen. In otherFormat the 75 Hz mode is R5G6B5, so only the 60 Hz X8R8G8B8 mode
    // qualifies.
    const Case cases[] = {
        {"61 Hz between 60 and 75", &sixtyAndSeventyFive, 1024, 768, 61, 75},
        {"exact rate", &sixtyAndSeventyFive, 1024, 768, 85, 85},
        {"nothing faster than 60 listed", &onlySixty, 1024, 768, 61, 60},
        {"faster than every rate", &sixtyAndSeventyFive, 1024, 768, 100, 60},
        {"size not listed", &sixtyAndSeventyFive, 1280, 1024, 60, 0},
        {"other formats are not candidates", &otherFormat, 1024, 768, 70, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const D3DDISPLAYMODE* mode = ChooseFullscreenMode(*c.modes, D3DFMT_X8R8G8B8, c.width, c.height, c.refresh);
        if (c.expectedRefresh == 0) {
            EXPECT_EQ(mode, nullptr);
            continue;
        }
        // ASSERT ends this case before a null result would be dereferenced below.
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->Width, c.width);
        EXPECT_EQ(mode->Format, D3DFMT_X8R8G8B8);
        EXPECT_EQ(mode->RefreshRate, static_cast<UINT>(c.expectedRefresh));
    }
}

using FullscreenRunTest = ProbeFixture;

TEST_F(FullscreenRunTest, AFullScreenRunUsesTheDisplayModeForItsBackBuffer) {
    // The desktop's current mode is read first so the asked size is one this adapter surely lists.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    d3d->Release();

    probe_->settings.fullscreen = true;
    probe_->settings.displayWidth = static_cast<int32_t>(desktop.Width);
    probe_->settings.displayHeight = static_cast<int32_t>(desktop.Height);
    // One above the desktop rate, e.g. 61 for 60, avoids an exact match and exercises the
    // faster-else-first rule.
    probe_->settings.refreshRate = static_cast<int32_t>(desktop.RefreshRate) + 1;
    probe_->settings.testingTime = 0.05f;
    ASSERT_EQ(probe_->Create(), 0);
    EXPECT_FALSE(probe_->windowed());
    EXPECT_EQ(probe_->backBufferDesc().Width, desktop.Width);
    EXPECT_EQ(probe_->backBufferDesc().Height, desktop.Height);
    // No faster rate at that size: the first rate listed for it.
    EXPECT_EQ(probe_->presentParameters().FullScreen_RefreshRateInHz, desktop.RefreshRate);
    EXPECT_FALSE(probe_->presentParameters().Windowed);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
    EXPECT_GT(probe_->results.fps, 0.0f);
    // The recorder in the fixture captures any framework message box, so an empty list means the
    // full-screen run raised none.
    EXPECT_TRUE(messages_.texts.empty());
}

}  // namespace
}  // namespace apptest
