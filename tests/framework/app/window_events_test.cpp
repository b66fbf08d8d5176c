// What the test window does to a run: a new size resets the device to the
// new client area, a leaked device reference ends the run with the fatal
// message (once per module), and the frame buffer screenshot is the
// window's area of the screen.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>

#include "window_pictures.h"
#include "app/d3d_window.h"
#include "app_test_support.h"
#include "d3dx9/d3dx9.h"

namespace apptest {
namespace {

using ossiant::framework::TestApplication;

using WindowEventsTest = ProbeFixture;

TEST_F(WindowEventsTest, ANewClientSizeResetsTheDeviceToIt) {
    probe_->settings.testingTime = 100.0f;
    ASSERT_EQ(probe_->Create(), 0);
    ASSERT_EQ(probe_->Step(), 0);
    const int restores = probe_->restores;
    probe_->window()->SetClientSize(800, 560);
    // Until the window has its new size and the device has followed it.
    fixture::PumpWindowEventsUntil([&] {
        return probe_->window()->GetClientSize() == wxSize(800, 560) && probe_->backBufferDesc().Width == 800u;
    });
    EXPECT_EQ(probe_->backBufferDesc().Width, 800u);
    EXPECT_EQ(probe_->backBufferDesc().Height, 560u);
    EXPECT_EQ(probe_->restores, restores + 1);
    EXPECT_EQ(TestApplication::PauseCount(), 0);
    // The run goes on drawing at the new size.
    EXPECT_EQ(probe_->Step(), 0);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(WindowEventsTest, ALeakedDeviceReferenceShowsTheFatalMessageOncePerModule) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        probe_->leakDeviceReference = true;
        ASSERT_EQ(probe_->Create(), 0);
        IDirect3DDevice9* device = probe_->device();
        ASSERT_EQ(probe_->Step(), 0);
        EXPECT_EQ(probe_->Destroy(), 0);
        // The first message closed the window, which ends the run as the
        // user's; the second leak passes silently.
        EXPECT_EQ(probe_->Step(), run == 0 ? TEST_INTERRUPTED : 0);
        EXPECT_EQ(device->Release(), 0u);
        Pump();
    }
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0],
              "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up)."
              "\n\nThis sample will now exit.");
    EXPECT_EQ(messages_.captions[0], "D3D Ossiant : Framework Probe");
}

TEST_F(WindowEventsTest, FrameBufferScreenshotIsTheWindowsAreaOfTheScreen) {
    probe_->settings.testingTime = 0.05f;
    probe_->settings.screenshotEnabled = 1;
    probe_->settings.screenshotSource = 0;
    ASSERT_EQ(probe_->Create(), 0);
    const wxRect window = probe_->window()->GetScreenRect();
    ASSERT_EQ(RunToEnd(), TEST_PASSED);
    ASSERT_EQ(probe_->Destroy(), 0);
    const std::string path = probe_->results.screenshotPath;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(path.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.Width, static_cast<UINT>(window.width));
    EXPECT_EQ(info.Height, static_cast<UINT>(window.height));
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    EXPECT_TRUE(messages_.texts.empty());
}

}  // namespace
}  // namespace apptest
