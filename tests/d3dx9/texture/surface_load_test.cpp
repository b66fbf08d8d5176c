// D3DXLoadSurfaceFromMemory / FromSurface and D3DXFilterTexture.
#include <cstring>

#include "texture_fixture.h"

namespace texture_test {
namespace {

using SurfaceLoad = TextureTest;

// Word16 locks the whole surface read-only, copies the 16-bit value at (x, y) using the lock's
// pitch, and unlocks again, so no lock stays held between calls. If the lock fails it returns a
// sentinel so the comparison fails.
uint16_t Word16(IDirect3DSurface9* surface, UINT x, UINT y) {
    D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEAD;
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + 2 * x, 2);
    surface->UnlockRect();
    return v;
}

// Word32 is the same read for 32-bit texels.
uint32_t Word32(IDirect3DSurface9* surface, UINT x, UINT y) {
    D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEADDEADu;
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, 4);
    surface->UnlockRect();
    return v;
}

TEST_F(SurfaceLoad, ConvertsFormats) {
    Released<IDirect3DSurface9> surface;
    // In R5G6B5, full red is 31 << 11 = 0xF800, full green is 63 << 5 = 0x07E0, and full blue is
    // 31 = 0x001F.
    ASSERT_EQ(device()->CreateOffscreenPlainSurface(2, 2, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &surface, nullptr), D3D_OK);
    // Source rows 12 bytes apart (a pitch wider than the 2 texels).
    uint32_t source[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0}, {0xFF0000FFu, 0xFF808080u, 0}};
    const RECT rect{0, 0, 2, 2};
    // A pitch of 12 bytes is three uint32 per row, so the zero in the third column is never read.
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, source, D3DFMT_A8R8G8B8, 12, nullptr, &rect,
                                        D3DX_FILTER_NONE, 0),
              D3D_OK);
    EXPECT_EQ(Word16(surface, 0, 0), 0xF800);
    EXPECT_EQ(Word16(surface, 1, 0), 0x07E0);
    EXPECT_EQ(Word16(surface, 0, 1), 0x001F);
    // 0x80 = 128: 128 * 31 / 255 = 15.56 -> 16; 128 * 63 / 255 = 31.6 -> 32.
    EXPECT_EQ(Word16(surface, 1, 1), (16 << 11) | (32 << 5) | 16);
}

// The surface is filled with a known colour first, so texels the load must leave alone can be told
// apart.
TEST_F(SurfaceLoad, ScalesIntoADestinationRectangleWithTheColourKey) {
    Released<IDirect3DSurface9> surface;
    ASSERT_EQ(device()->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr), D3D_OK);
    const uint32_t fill = 0xFF123456u;
    {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, &fill, 4);
        surface->UnlockRect();
    }
    const uint32_t source[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu};
    const RECT sourceRect{0, 0, 2, 2}, destRect{2, 4, 6, 8};
    // The 4 x 4 destination rectangle at (2, 4) takes the 2 x 2 source, so each source texel
    // covers a 2 x 2 block. Texel (5, 7) maps to source (1, 1), which is 0xFFFF00FF. That matches
    // the colour key and becomes 0.
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &destRect, source, D3DFMT_A8R8G8B8, 8, nullptr, &sourceRect,
                                        D3DX_FILTER_POINT, 0xFFFF00FFu),
              D3D_OK);
    EXPECT_EQ(Word32(surface, 1, 5), fill) << "outside the rectangle: untouched";
    EXPECT_EQ(Word32(surface, 2, 4), 0xFFFF0000u);
    EXPECT_EQ(Word32(surface, 3, 5), 0xFFFF0000u) << "doubled by point sampling";
    EXPECT_EQ(Word32(surface, 5, 4), 0xFF00FF00u);
    EXPECT_EQ(Word32(surface, 2, 7), 0xFF0000FFu);
    EXPECT_EQ(Word32(surface, 5, 7), 0x00000000u) << "the colour key";

    // The first rectangle runs past the 8 x 8 surface, and the second has zero width, from 3 to 3.
    // Both must be rejected.
    const RECT outside{6, 6, 10, 10}, empty{3, 3, 3, 5};
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &outside, source, D3DFMT_A8R8G8B8, 8, nullptr, &sourceRect,
                                        D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &empty, source, D3DFMT_A8R8G8B8, 8, nullptr, &sourceRect,
                                        D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, source, D3DFMT_A8R8G8B8, 8, nullptr, nullptr,
                                        D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL)
        << "the source rectangle is required";
    // There is no filter with the value 9, so the call must be rejected.
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, source, D3DFMT_A8R8G8B8, 8, nullptr, &sourceRect, 9,
                                        0),
              D3DERR_INVALIDCALL)
        << "no such filter";
}

// The left half of the target, x 0 to 31, is red and the right half is blue. Each 8 x 8 block the
// box filter averages falls wholly on one side, so texel (1, 1) is pure red and texel (6, 6) is
// pure blue.
TEST_F(SurfaceLoad, FromARenderTargetIntoATextureLevel) {
    IDirect3DDevice9* d = device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    const D3DRECT red{0, 0, 32, 64};
    ASSERT_EQ(d->Clear(1, &red, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    Released<IDirect3DSurface9> target;
    ASSERT_EQ(d->GetRenderTarget(0, &target), D3D_OK);
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTexture(d, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    Released<IDirect3DSurface9> level;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    // The whole 64 x 64 target shrunk to 8 x 8 with a box filter.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, nullptr, D3DX_FILTER_BOX, 0), D3D_OK);
    EXPECT_EQ(Texel32(texture, 0, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Texel32(texture, 0, 6, 6), 0xFF0000FFu);
}

TEST_F(SurfaceLoad, IntoARenderTarget) {
    // Render targets cannot be locked: the pixels go through a plain
    // default-pool surface and StretchRect.
    IDirect3DDevice9* d = device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    Released<IDirect3DSurface9> target;
    ASSERT_EQ(d->GetRenderTarget(0, &target), D3D_OK);
    const uint32_t source[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    // The 20 x 20 rectangle at (10, 20) gets each source texel as a 10 x 10 block, so pixel (15,
    // 25) is red, (25, 25) green, (15, 35) blue and (25, 35) yellow. Row 19 and column 30 fall
    // just outside it.
    const RECT sourceRect{0, 0, 2, 2}, destRect{10, 20, 30, 40};
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(target, nullptr, &destRect, source, D3DFMT_A8R8G8B8, 8, nullptr, &sourceRect,
                                        D3DX_FILTER_POINT, 0),
              D3D_OK);
    const std::vector<uint32_t> pixels = device_.ReadTarget();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    EXPECT_EQ(pixels[25 * 64 + 15], 0xFFFF0000u);
    EXPECT_EQ(pixels[25 * 64 + 25], 0xFF00FF00u);
    EXPECT_EQ(pixels[35 * 64 + 15], 0xFF0000FFu);
    EXPECT_EQ(pixels[35 * 64 + 25], 0xFFFFFF00u);
    EXPECT_EQ(pixels[19 * 64 + 15], 0xFF000000u) << "above the rectangle";
    EXPECT_EQ(pixels[25 * 64 + 30], 0xFF000000u) << "right of it";
}

TEST_F(SurfaceLoad, FilterTextureRemakesTheLevelsBelow) {
    Released<IDirect3DTexture9> texture;
    // Zero levels on 4 x 4 give a full chain of 4, 2, 1.
    ASSERT_EQ(D3DXCreateTexture(device(), 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            // Red is x * 40 + y * 8, green is y * 60 and blue is always 10. Every 2 x 2 mean is
            // therefore known, and none of the values goes past 255.
            const uint32_t v = 0xFF000000u | (x * 40 + y * 8) << 16 | (y * 60) << 8 | 10;
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, &v, 4);
        }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_FILTER_BOX), D3D_OK);
    // Level 1 (1, 0) is the mean of texels x 2..3, y 0..1: red (80 + 120 + 88 + 128) / 4 = 104,
    // green (0 + 0 + 60 + 60) / 4 = 30.
    EXPECT_EQ(Texel32(texture, 1, 1, 0), 0xFF681E0Au);
    // Level 2 is the mean of level 1.
    const uint32_t a = Texel32(texture, 1, 0, 0), b = Texel32(texture, 1, 1, 0), c = Texel32(texture, 1, 0, 1),
                   e = Texel32(texture, 1, 1, 1);
    // Adding 2 before dividing by 4 rounds the mean to the nearest value instead of down.
    const uint32_t red = (((a >> 16) & 0xFF) + ((b >> 16) & 0xFF) + ((c >> 16) & 0xFF) + ((e >> 16) & 0xFF) + 2) / 4;
    EXPECT_EQ((Texel32(texture, 2, 0, 0) >> 16) & 0xFF, red);
    // The texture has only levels 0 to 2, so asking the filter to start from level 3 must fail.
    EXPECT_EQ(D3DXFilterTexture(texture, nullptr, 3, D3DX_DEFAULT), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace texture_test
