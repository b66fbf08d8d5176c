// The splash picture: the switch, the search, the stretch to the back
// buffer, and what is presented (the offscreen device keeps the presented
// frame as its front buffer).
#include "overlay/splash_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "d3dx9/status.h"
#include "host/options_store.h"
#include "offscreen_device.h"
#include "overlay_test_support.h"

namespace {

using d3dx_test::ColorNear;
using d3dx_test::OffscreenDevice;
using d3dx_test::TempFolder;
using overlay_test::Quadrants;
namespace fw = ossiant::framework;

// AllOf compares with tolerance 0, so one pixel of any other colour shows the splash presented or
// drew.
constexpr D3DCOLOR kPresentedMark = 0xFFFF00FF;  // what was presented before the splash
constexpr D3DCOLOR kBackMark = 0xFF00FFFF;       // what the back buffer held before the splash
constexpr const char* kPicture = "Fragmora_SplashScreen.jpg";

class SplashScreenTest : public ::testing::Test {
protected:
    // The magenta frame is presented so it becomes the front buffer. The cyan clear is left
    // unpresented. ExpectNothingShown can then tell presenting from drawing.
    void Open(UINT width = 1024, UINT height = 768) {
        device_ = std::make_unique<OffscreenDevice>(width, height);
        ASSERT_TRUE(device_->ok()) << "no device on this machine";
        // A known frame on screen and another one waiting in the back buffer.
        IDirect3DDevice9* d = device_->get();
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kPresentedMark, 1.0f, 0), D3D_OK);
        ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackMark, 1.0f, 0), D3D_OK);
    }
    // Release returns the remaining reference count, so 0 proves the splash gave back every
    // reference it took.
    void TearDown() override {
        if (device_) {
            EXPECT_EQ(device_->Release(), 0u) << "the splash kept a device reference";
        }
    }
    // The front buffer is copied into an A8R8G8B8 system-memory surface. Any failure yields an
    // empty vector.
    std::vector<uint32_t> FrontBuffer() const {
        IDirect3DDevice9* d = device_->get();
        IDirect3DSurface9* copy = nullptr;
        std::vector<uint32_t> pixels;
        if (d->CreateOffscreenPlainSurface(device_->width(), device_->height(), D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                           &copy, nullptr) != D3D_OK)
            return pixels;
        if (d->GetFrontBufferData(0, copy) == D3D_OK) pixels = d3dx_test::ReadSurface(d, copy);
        copy->Release();
        return pixels;
    }
    static bool AllOf(const std::vector<uint32_t>& pixels, uint32_t color) {
        // An empty read-back fails rather than passing vacuously.
        if (pixels.empty()) return false;
        for (uint32_t p : pixels)
            if (!ColorNear(p, color, 0)) return false;
        return true;
    }
    void ExpectNothingShown() {
        EXPECT_TRUE(AllOf(FrontBuffer(), kPresentedMark)) << "something was presented";
        EXPECT_TRUE(AllOf(device_->ReadTarget(), kBackMark)) << "the back buffer was drawn on";
    }

    std::unique_ptr<OffscreenDevice> device_;
    TempFolder module_;
    TempFolder settings_;
};

struct SwitchCase {
    const char* name;
    const char* optionsText;  // null: no options file at all
    int pictureFormat;        // 0 BMP, 1 JPEG (under the .jpg name either way)
    const char* folder;       // below the module folder
};

// All four cases (no file, key absent, 1, 7) expect the splash shown.
TEST_F(SplashScreenTest, ShowsThePictureStretchedToTheBackBufferUnlessSwitchedOff) {
    const SwitchCase cases[] = {
        {"no options file", nullptr, 1, ""},
        {"value absent", "ShowFirstRunHelp=0\n", 1, ""},
        {"value 1", "ShowTestSplashScreen=1\n", 0, ""},
        {"picture in the media folder", "ShowTestSplashScreen=7\n", 0, "media/"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh device and its own module folder.
        Open();
        const TempFolder module;
        const std::string optionsPath = settings_.File(std::string(c.name) + ".options");
        if (c.optionsText != nullptr) {
            ASSERT_TRUE(d3dx_test::WriteFile(optionsPath, c.optionsText));
        }
        const host::OptionsStore options(optionsPath);
        const Quadrants colors;
        const std::string picture = module.File(std::string(c.folder) + kPicture);
        // The empty file is overwritten by the picture on the next line.
        ASSERT_TRUE(fixture::WriteTextFile(picture, ""));  // makes the folder
        // In the BMP cases the .jpg name holds BMP data, so success means the loader goes by the
        // content.
        ASSERT_EQ(overlay_test::WriteQuadrantPicture(device_->get(), picture, 512, 512, c.pictureFormat), D3D_OK);

        // In the media case only the module folder and bare name are passed, so the splash must
        // search media/ itself.
        ASSERT_EQ(fw::ShowSplashScreen(device_->get(), module.path(), kPicture, options), S_OK);
        const std::vector<uint32_t> shown = FrontBuffer();
        ASSERT_EQ(shown.size(), 1024u * 768u);
        auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]; };
        // BMP keeps colours nearly exact; 2 allows for stretch filtering.
        const int tolerance = c.pictureFormat == 1 ? 24 : 2;  // JPEG blurs flat colours a little
        // 512 x 512 stretched by 2.0 x 1.5: quadrant edges at x = 512, y = 384.
        const struct {
            int x, y;
            uint32_t want;
        } probes[] = {
            {0, 0, colors.topLeft},         {256, 192, colors.topLeft},      {508, 380, colors.topLeft},
            {516, 4, colors.topRight},      {1023, 0, colors.topRight},      {768, 380, colors.topRight},
            {4, 388, colors.bottomLeft},    {508, 767, colors.bottomLeft},   {256, 576, colors.bottomLeft},
            {516, 388, colors.bottomRight}, {1023, 767, colors.bottomRight}, {768, 576, colors.bottomRight},
        };
        for (const auto& probe : probes)
            EXPECT_TRUE(ColorNear(at(probe.x, probe.y), probe.want, tolerance))
                << "(" << probe.x << ", " << probe.y << ") " << std::hex << at(probe.x, probe.y);
        // The edges themselves, found along a row and a column.
        int edgeX = -1, edgeY = -1;
        // The first pixel near topRight along row 100 marks the vertical edge. The looser 64
        // tolerance catches the blended boundary column.
        for (int x = 0; x < 1024 && edgeX < 0; ++x)
            if (ColorNear(at(x, 100), colors.topRight, 64)) edgeX = x;
        for (int y = 0; y < 768 && edgeY < 0; ++y)
            if (ColorNear(at(100, y), colors.bottomLeft, 64)) edgeY = y;
        EXPECT_NEAR(edgeX, 512, 2);
        EXPECT_NEAR(edgeY, 384, 2);
        // Released and reset here so the next Open starts clean and TearDown does not release
        // twice.
        EXPECT_EQ(device_->Release(), 0u);
        device_.reset();
    }
}

// Switched off, the call returns S_OK without drawing or presenting, even when given no device.
TEST_F(SplashScreenTest, SwitchedOffDoesNothingEvenWithoutADevice) {
    Open();
    host::OptionsStore options(settings_.File("Options"));
    ASSERT_TRUE(options.WriteInt(fw::kShowTestSplashOption, 0));
    ASSERT_EQ(overlay_test::WriteQuadrantPicture(device_->get(), module_.File(kPicture), 512, 512, 1), D3D_OK);
    EXPECT_EQ(fw::ShowSplashScreen(device_->get(), module_.path(), kPicture, options), S_OK);
    ExpectNothingShown();
    EXPECT_EQ(fw::ShowSplashScreen(nullptr, module_.path(), kPicture, options), S_OK);
}

// The options file "none" is never written, so the switch stays at its default and loading is
// attempted.
TEST_F(SplashScreenTest, FailsAndDrawsNothingWithoutAPictureOrDevice) {
    Open();
    const host::OptionsStore options(settings_.File("none"));
    // Not there at all.
    EXPECT_EQ(fw::ShowSplashScreen(device_->get(), module_.path(), kPicture, options), E_FAIL);
    ExpectNothingShown();
    EXPECT_EQ(fw::ShowSplashScreen(device_->get(), module_.path(), nullptr, options), E_FAIL);
    ExpectNothingShown();
    // There, but not a picture: the loader's own failure.
    ASSERT_TRUE(d3dx_test::WriteFile(module_.File(kPicture), "not a picture at all"));
    // The loader's own error is passed through rather than replaced by E_FAIL.
    EXPECT_EQ(fw::ShowSplashScreen(device_->get(), module_.path(), kPicture, options), D3DXERR_INVALIDDATA);
    ExpectNothingShown();
    // The file is present but the device is null. E_FAIL here, not D3DXERR_INVALIDDATA, shows the
    // device is refused before the file is loaded.
    EXPECT_EQ(fw::ShowSplashScreen(nullptr, module_.path(), kPicture, options), E_FAIL);
}

}  // namespace
