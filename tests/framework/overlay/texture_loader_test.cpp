// The texture loading helper: where it looks, what it makes, and its
// failures.
#include "overlay/texture_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "d3dx9/status.h"
#include "offscreen_device.h"
#include "overlay_test_support.h"

namespace {

using d3dx_test::OffscreenDevice;
using d3dx_test::TempFolder;
using overlay_test::Quadrants;
namespace fw = ossiant::framework;

// A 16 x 16 device suffices, since only textures are made.
class TextureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = std::make_unique<OffscreenDevice>(16, 16);
        ASSERT_TRUE(device_->ok()) << "no device on this machine";
        // 64 x 32 with alpha, so the file's own format is A8R8G8B8.
        ASSERT_EQ(overlay_test::WriteQuadrantPicture(device_->get(), folder_.File("pic.bmp"), 64, 32, 0,
                                                     D3DFMT_A8R8G8B8, colors_),
                  D3D_OK);
    }
    void TearDown() override {
        if (device_) {
            // A count of 0 shows each texture LoadTextureFile returned was released by the test.
            EXPECT_EQ(device_->Release(), 0u) << "a texture was not released";
        }
    }
    // Checks the loaded texture is the whole picture, managed, with a full chain.
    void ExpectWholePicture(IDirect3DTexture9* texture, D3DFORMAT format) {
        ASSERT_NE(texture, nullptr);
        // Width halves 64, 32, 16, 8, 4, 2, 1 over 7 levels; height reaches 1 sooner and stays
        // there.
        EXPECT_EQ(texture->GetLevelCount(), 7u) << "64 x 32 down to 1 x 1";
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 64u);
        EXPECT_EQ(desc.Height, 32u);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Format, format);
        // Pixels are compared only for A8R8G8B8, because the other formats pack pixels
        // differently.
        if (format != D3DFMT_A8R8G8B8) return;
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        int wrong = 0;
        for (UINT y = 0; y < 32; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < 64; ++x)
                if (!d3dx_test::ColorNear(row[x], colors_.At(x, y, 64, 32), 1)) ++wrong;
        }
        texture->UnlockRect(0);
        EXPECT_EQ(wrong, 0);
    }

    std::unique_ptr<OffscreenDevice> device_;
    TempFolder folder_;
    // Two alphas below 0xFF let the pixel check see whether alpha survives loading.
    const Quadrants colors_{0xFFFF0000, 0x8000FF00, 0x400000FF, 0xFFFFFFFF};
};

struct FormatCase {
    D3DFORMAT asked;
    D3DFORMAT made;
};

TEST_F(TextureLoaderTest, LoadsTheWholePictureByItsFullPath) {
    // D3DFMT_UNKNOWN takes the file's own format; the others are converted.
    for (const FormatCase& c : {FormatCase{D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8}, FormatCase{D3DFMT_R5G6B5, D3DFMT_R5G6B5},
                                FormatCase{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(fw::LoadTextureFile(device_->get(), folder_.File("pic.bmp"), &texture, c.asked), D3D_OK);
        ExpectWholePicture(texture, c.made);
        texture->Release();
    }
}

TEST_F(TextureLoaderTest, FallsBackToTheBareNameInTheCurrentDirectory) {
    // The working directory holds pic.bmp, so only the fallback can find the first two paths.
    const overlay_test::ScopedCurrentDirectory inside(folder_.path());
    ASSERT_TRUE(inside.ok());
    // An absent absolute folder and a backslash-separated relative path both reduce to the bare
    // name pic.bmp.
    for (const char* path : {"/no/such/folder/pic.bmp", "media\\textures\\pic.bmp", "pic.bmp"}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(fw::LoadTextureFile(device_->get(), path, &texture), D3D_OK) << path;
        ExpectWholePicture(texture, D3DFMT_A8R8G8B8);
        texture->Release();
    }
}

TEST_F(TextureLoaderTest, ReportsMissingAndDamagedFiles) {
    const TempFolder empty;
    const overlay_test::ScopedCurrentDirectory inside(empty.path());
    ASSERT_TRUE(inside.ok());
    // The non-null sentinel shows that a failure sets the out pointer to nullptr.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
    EXPECT_EQ(fw::LoadTextureFile(device_->get(), folder_.File("missing.bmp"), &texture), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(fw::LoadTextureFile(device_->get(), "", &texture), D3DXERR_FILENOTFOUND);
    ASSERT_TRUE(d3dx_test::WriteFile(empty.File("bad.jpg"), "no picture here"));
    // bad.jpg is found through the bare-name fallback in the working directory, so the error comes
    // from parsing, not from a missing file.
    EXPECT_EQ(fw::LoadTextureFile(device_->get(), "/elsewhere/bad.jpg", &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // A null device or null out pointer gives E_INVALIDARG even though pic.bmp exists.
    EXPECT_EQ(fw::LoadTextureFile(nullptr, folder_.File("pic.bmp"), &texture), E_INVALIDARG);
    EXPECT_EQ(fw::LoadTextureFile(device_->get(), folder_.File("pic.bmp"), nullptr), E_INVALIDARG);
}

}  // namespace
