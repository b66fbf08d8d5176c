// D3DXSaveSurfaceToFileA / D3DXSaveTextureToFileA: a drawn render target
// saved whole or in part, as BMP and DDS, read back with the right pixels.
#include <cstdlib>
#include <cstring>

#include "image/image_file.h"
#include "image/level_convert.h"
#include "texture_fixture.h"

namespace texture_test {
namespace {

using namespace ossiant::d3dx9;

class SurfaceSave : public TextureTest {
protected:
    // The base SetUp runs first so that the device exists. A failed ASSERT inside it only leaves
    // that function, so HasFatalFailure is checked before drawing.
    void SetUp() override {
        TextureTest::SetUp();
        if (HasFatalFailure()) return;
        // Blue everywhere, a red bar at (8, 8)-(24, 16), a green one at (40, 40)-(56, 60).
        IDirect3DDevice9* d = device();
        // The full clear must come before the two rectangle clears, because each clear overwrites
        // what lies under it. D3DRECT bounds are x1, y1, x2, y2 with the right and bottom edges
        // excluded, so the red bar covers x 8..23 and y 8..15.
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
        const D3DRECT red{8, 8, 24, 16}, green{40, 40, 56, 60};
        ASSERT_EQ(d->Clear(1, &red, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(d->Clear(1, &green, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
        // GetRenderTarget adds a reference to the surface; target_ holds it and Released drops it
        // when the test ends.
        ASSERT_EQ(d->GetRenderTarget(0, &target_), D3D_OK);
    }
    // The colour drawn at (x, y) of the target.
    static uint32_t Drawn(int x, int y) {
        // These half-open ranges match the D3DRECT bounds used in SetUp. For example, (23, 15) is
        // red and (24, 15) is blue.
        if (x >= 8 && x < 24 && y >= 8 && y < 16) return 0xFFFF0000u;
        if (x >= 40 && x < 56 && y >= 40 && y < 60) return 0xFF00FF00u;
        return 0xFF0000FFu;
    }
    // The file's pixels as 0xAARRGGBB (X formats read alpha 0xFF).
    static std::vector<uint32_t> Pixels(const std::string& path, D3DXIMAGE_INFO& info) {
        // The file is decoded whole, subresource 0 is converted to Rgba, and each texel is packed
        // back to ARGB. A decode failure at either step returns an empty vector, which the
        // callers' size assertions then report.
        const std::vector<uint8_t> bytes = ReadFile(path);
        Image image;
        if (DecodeImageFile(bytes.data(), bytes.size(), image, info) != D3D_OK) return {};
        RgbaVolume texels;
        if (!DecodeLevel(image.format, image.subresources[0], texels)) return {};
        std::vector<uint32_t> out;
        for (const Rgba& t : texels.texels) out.push_back(ToArgb(t));
        return out;
    }
    // This holds the device's render target for the whole test; the tests pass it where a surface
    // is expected.
    Released<IDirect3DSurface9> target_;
};

TEST_F(SurfaceSave, WholeRenderTarget) {
    // The same drawing is saved and checked in both formats, one file each.
    for (const D3DXIMAGE_FILEFORMAT kind : {D3DXIFF_BMP, D3DXIFF_DDS}) {
        const std::string path = File(kind == D3DXIFF_BMP ? "whole.bmp" : "whole.dds");
        ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), kind, target_, nullptr, nullptr), D3D_OK);
        D3DXIMAGE_INFO info{};
        const std::vector<uint32_t> pixels = Pixels(path, info);
        // 64 x 64 is the size of the fixture's offscreen device, so the saved file must cover the
        // whole target.
        ASSERT_EQ(pixels.size(), 64u * 64u) << path;
        EXPECT_EQ(info.ImageFileFormat, kind);
        EXPECT_EQ(info.Format, kind == D3DXIFF_BMP ? D3DFMT_R8G8B8 : D3DFMT_X8R8G8B8) << "24-bit BMP: no alpha";
        size_t wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) wrong += pixels[y * 64 + x] != Drawn(x, y);
        EXPECT_EQ(wrong, 0u) << path;
    }
}

TEST_F(SurfaceSave, SourceRectangle) {
    // The rectangle {4, 6, 28, 18} gives a 24 x 12 file in which file pixel (x, y) is target pixel
    // (x + 4, y + 6). For example, file (4, 2) maps to target (8, 8), which is red.
    const RECT rect{4, 6, 28, 18};  // around the red bar
    for (const D3DXIMAGE_FILEFORMAT kind : {D3DXIFF_BMP, D3DXIFF_DDS}) {
        const std::string path = File(kind == D3DXIFF_BMP ? "part.bmp" : "part.dds");
        ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), kind, target_, nullptr, &rect), D3D_OK);
        D3DXIMAGE_INFO info{};
        const std::vector<uint32_t> pixels = Pixels(path, info);
        ASSERT_EQ(info.Width, 24u);
        ASSERT_EQ(info.Height, 12u);
        ASSERT_EQ(pixels.size(), 24u * 12u);
        size_t wrong = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 24; ++x) wrong += pixels[y * 24 + x] != Drawn(x + 4, y + 6);
        EXPECT_EQ(wrong, 0u) << path;
    }
    // In outside, right 70 passes the 64-pixel edge; in inverted, right 10 is less than left 20;
    // in negative, left is -1. Each of these must be refused with D3DERR_INVALIDCALL.
    const RECT outside{50, 50, 70, 60}, inverted{20, 20, 10, 30}, negative{-1, 0, 4, 4};
    for (const RECT& bad : {outside, inverted, negative})
        EXPECT_EQ(D3DXSaveSurfaceToFileA(File("bad.bmp").c_str(), D3DXIFF_BMP, target_, nullptr, &bad),
                  D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(File("bad.png").c_str(), D3DXIFF_PNG, target_, nullptr, nullptr),
              D3DERR_INVALIDCALL)
        << "PNG is not written";
    // The folder in this path is never created, so the file cannot be opened. That failure is
    // expected as E_FAIL, apart from the D3DERR_INVALIDCALL used for bad arguments.
    EXPECT_EQ(D3DXSaveSurfaceToFileA((File("no-such-folder") + "/x.bmp").c_str(), D3DXIFF_BMP, target_, nullptr,
                                     nullptr),
              E_FAIL);
}

TEST_F(SurfaceSave, ImageMagickSeesTheSamePixels) {
    // The check asks the shell whether convert is on the PATH and skips the test when it is not.
    if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is missing";
    const RECT rect{0, 0, 30, 20};
    const std::string bmp = File("magick.bmp"), raw = File("magick.rgba");
    ASSERT_EQ(D3DXSaveSurfaceToFileA(bmp.c_str(), D3DXIFF_BMP, target_, nullptr, &rect), D3D_OK);
    // This writes bare 8-bit RGBA, four bytes per pixel with no header, so the size check that
    // follows is exact. Error output is discarded.
    ASSERT_EQ(std::system(("convert " + bmp + " -depth 8 rgba:" + raw + " 2> /dev/null").c_str()), 0);
    const std::vector<uint8_t> rgba = ReadFile(raw);
    ASSERT_EQ(rgba.size(), 30u * 20u * 4u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const uint8_t* p = &rgba[(y * 30 + x) * 4];
            // Only R, G and B are read back, and alpha is forced to 0xFF to match Drawn's opaque
            // colours; the file's alpha byte p[3] is ignored.
            const uint32_t got = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            EXPECT_EQ(got, Drawn(x, y)) << x << "," << y;
        }
}

TEST_F(SurfaceSave, TextureLevelsAndMemoryBuffers) {
    // A managed texture: BMP of level 0 with alpha (32-bit), the same
    // through a D3DX buffer.
    Released<IDirect3DTexture9> texture;
    // The texture is 4 x 2 with one level in the managed pool, which allows the lock that follows.
    ASSERT_EQ(D3DXCreateTexture(device(), 4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // The alphas differ from texel to texel, so the exact compare after saving shows that the BMP
    // kept alpha.
    const uint32_t texels[8] = {0x80FF0000u, 0x4000FF00u, 0xFF0000FFu, 0x00FFFFFFu,
                                0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Each 16-byte row of four texels is copied at its own Pitch offset, because a row's pitch may
    // be larger than 16 bytes.
    for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[4 * y], 16);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    const std::string path = File("level.bmp");
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_BMP, texture, nullptr), D3D_OK);
    D3DXIMAGE_INFO info{};
    const std::vector<uint32_t> pixels = Pixels(path, info);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(pixels, std::vector<uint32_t>(texels, texels + 8));

    ID3DXBuffer* buffer = nullptr;
    // The buffer form must give the same bytes as the file just written, so it is compared byte
    // for byte.
    ASSERT_EQ(D3DXSaveTextureToFileInMemory(&buffer, D3DXIFF_BMP, texture, nullptr), D3D_OK);
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(buffer->GetBufferSize(), file.size());
    EXPECT_EQ(std::memcmp(buffer->GetBufferPointer(), file.data(), file.size()), 0);
    buffer->Release();

    // The same buffer pointer is reused after Release. Only the DDS header is parsed here, and its
    // width must be the 64 of the target.
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_DDS, target_, nullptr, nullptr), D3D_OK);
    D3DXIMAGE_INFO ddsInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(buffer->GetBufferPointer(), buffer->GetBufferSize(), &ddsInfo), D3D_OK);
    EXPECT_EQ(ddsInfo.Width, 64u);
    buffer->Release();
}

}  // namespace
}  // namespace texture_test
