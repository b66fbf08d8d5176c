// The sprite as the splash screen uses it: a picture drawn at the origin
// under a scaling, untinted, between Begin and End, on a real device.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "d3dx9/d3dx9.h"
#include "offscreen_device.h"

namespace {

using d3dx_test::ColorNear;
using d3dx_test::OffscreenDevice;

// One opaque colour per quadrant, so a quadrant that lands in the wrong place shows up in any
// probe.
constexpr D3DCOLOR kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF,
                   kBottomRight = 0xFFFFFFFF;

// A managed size x size texture in four flat quadrants.
IDirect3DTexture9* MakeQuadrantTexture(IDirect3DDevice9* device, UINT size) {
    // Returns nullptr if creation or the lock fails; the caller owns the returned reference.
    IDirect3DTexture9* texture = nullptr;
    // The texture is in the managed pool, so it can be locked here and it outlives the device
    // Reset in the last test.
    if (device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr) != D3D_OK)
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
        texture->Release();
        return nullptr;
    }
    for (UINT y = 0; y < size; ++y) {
        // Rows are Pitch bytes apart, which may be more than size * 4, so each row is addressed
        // from Pitch.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < size; ++x) {
            // For size 512 the split is at 256: texels 0 to 255 take the left colour and 256 to
            // 511 the right.
            const bool right = x >= size / 2, bottom = y >= size / 2;
            row[x] = bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
        }
    }
    texture->UnlockRect(0);
    return texture;
}

class SpriteTest : public ::testing::Test {
protected:
    // Creates the device at the size asked, then the sprite on it.
    void Open(UINT width, UINT height) {
        device_ = std::make_unique<OffscreenDevice>(width, height);
        ASSERT_TRUE(device_->ok()) << "no device on this machine";
        ASSERT_EQ(D3DXCreateSprite(device_->get(), &sprite_), D3D_OK);
    }
    // The sprite is released first, so the device's count that follows shows whether the sprite
    // still held a device reference.
    void TearDown() override {
        if (sprite_ != nullptr) {
            EXPECT_EQ(sprite_->Release(), 0u);
        }
        if (device_) {
            EXPECT_EQ(device_->Release(), 0u) << "the sprite kept a device reference";
        }
    }

    // Clears, then draws `texture` at the origin under `transform`.
    void DrawSplash(IDirect3DTexture9* texture, const D3DXMATRIX& transform, D3DCOLOR color = 0xFFFFFFFF) {
        // Clears to opaque black; the tests treat that colour as an uncovered pixel.
        ASSERT_EQ((*device_)->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        ASSERT_EQ((*device_)->BeginScene(), D3D_OK);
        ASSERT_EQ(sprite_->Begin(0), D3D_OK);
        ASSERT_EQ(sprite_->SetTransform(&transform), D3D_OK);
        // Null rectangle, centre and position draw the whole texture at the origin, and white
        // colour leaves the texels untinted.
        ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, color), D3D_OK);
        ASSERT_EQ(sprite_->End(), D3D_OK);
        ASSERT_EQ((*device_)->EndScene(), D3D_OK);
    }

    std::unique_ptr<OffscreenDevice> device_;
    ID3DXSprite* sprite_ = nullptr;
};

TEST_F(SpriteTest, ScaledPictureFillsTheWholeTarget) {
    Open(1024, 768);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 512);
    ASSERT_NE(texture, nullptr);
    D3DXMATRIX scale;
    // Scales by 2 across and 1.5 down, so the 512 by 512 picture maps exactly onto the 1024 by 768
    // target.
    D3DXMatrixScaling(&scale, 1024.0f / 512.0f, 768.0f / 512.0f, 1.0f);
    DrawSplash(texture, scale);
    const std::vector<uint32_t> pixels = device_->ReadTarget();
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    auto at = [&](UINT x, UINT y) { return pixels[y * 1024 + x]; };

    // No cleared pixel is left anywhere, edges and corners included.
    size_t uncovered = 0;
    for (uint32_t p : pixels) uncovered += p == 0xFF000000u;
    EXPECT_EQ(uncovered, 0u);
    struct Probe {
        UINT x, y;
        D3DCOLOR want;
    };
    // Each quadrant lands on its quarter of the target; the boundary between
    // them sits at 512 across and 384 down.
    const Probe probes[] = {{0, 0, kTopLeft},          {1023, 0, kTopRight},     {0, 767, kBottomLeft},
                            {1023, 767, kBottomRight}, {505, 200, kTopLeft},     {518, 200, kTopRight},
                            {200, 378, kTopLeft},      {200, 390, kBottomLeft},  {700, 600, kBottomRight}};
    // The probes pair up around each boundary, 505 and 518 across and 378 and 390 down, and a
    // tolerance of 2 per byte allows for filtering.
    for (const Probe& p : probes)
        EXPECT_TRUE(ColorNear(at(p.x, p.y), p.want, 2)) << p.x << "," << p.y << " is " << std::hex << at(p.x, p.y);
    texture->Release();
}

TEST_F(SpriteTest, UnscaledPictureLaysTexelsOnPixels) {
    Open(64, 64);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 32);
    ASSERT_NE(texture, nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    DrawSplash(texture, identity);
    const std::vector<uint32_t> pixels = device_->ReadTarget();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // Exact colours right up to the quadrant boundary (15 | 16) and the
    // picture's edge (31 | 32): no half-texel smear.
    EXPECT_EQ(pixels[0], kTopLeft);
    // The 32-texel texture splits at 16, so pixel 15 is still top-left and 16 is top-right.
    EXPECT_EQ(pixels[15], kTopLeft);
    EXPECT_EQ(pixels[16], kTopRight);
    EXPECT_EQ(pixels[31], kTopRight);
    // The picture covers pixels 0 to 31, so pixel 32 keeps the clear colour.
    EXPECT_EQ(pixels[32], 0xFF000000u);
    EXPECT_EQ(pixels[31 * 64 + 31], kBottomRight);
    EXPECT_EQ(pixels[32 * 64], 0xFF000000u);
    texture->Release();
}

TEST_F(SpriteTest, ColourModulatesAndPositionAndCentreMoveThePicture) {
    Open(64, 64);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 16);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ((*device_)->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ((*device_)->BeginScene(), D3D_OK);
    ASSERT_EQ(sprite_->Begin(0), D3D_OK);
    // The centre is subtracted from the position, so the 16-texel picture's corner lands at 32,32
    // and it covers pixels 32 to 47.
    const D3DXVECTOR3 centre(8, 8, 0), position(40, 40, 0);
    ASSERT_EQ(sprite_->Draw(texture, nullptr, &centre, &position, 0xFF808080), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    ASSERT_EQ((*device_)->EndScene(), D3D_OK);
    const std::vector<uint32_t> pixels = device_->ReadTarget();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // The picture spans 32..47 both ways; its white quadrant at half strength.
    EXPECT_EQ(pixels[31 * 64 + 31], 0xFF000000u);
    // Red 0xFF modulated by 0x80 gives 0x80; alpha 0xFF times 0xFF stays 0xFF, hence 0xFF800000.
    EXPECT_TRUE(ColorNear(pixels[33 * 64 + 33], 0xFF800000, 2));
    EXPECT_TRUE(ColorNear(pixels[46 * 64 + 46], 0xFF808080, 2));
    EXPECT_EQ(pixels[48 * 64 + 48], 0xFF000000u);
    texture->Release();
}

TEST_F(SpriteTest, EndPutsBackTheStatesTheSpriteChanged) {
    Open(32, 32);
    IDirect3DDevice9* device = device_->get();
    IDirect3DTexture9* texture = MakeQuadrantTexture(device, 8);
    ASSERT_NE(texture, nullptr);
    // These states are set to values the sprite is expected to change while drawing, so a missing
    // restore shows up below.
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ), D3D_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    DrawSplash(texture, identity);

    DWORD value = 0;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
    device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));
    device->GetFVF(&value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DFVF_XYZ));
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr) << "the sprite's texture stayed bound";
    if (bound != nullptr) bound->Release();
    texture->Release();
}

TEST_F(SpriteTest, QueuedTexturesAreHeldUntilDrawn) {
    Open(32, 32);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 8);
    ASSERT_NE(texture, nullptr);
    // With D3DXSPRITE_DONOTSAVESTATE, End does not restore device state.
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    // The caller's reference can go: the queue keeps the texture alive.
    EXPECT_EQ(texture->Release(), 1u);
    ASSERT_EQ((*device_)->BeginScene(), D3D_OK);
    // End flushes the queue, so it runs inside the scene.
    EXPECT_EQ(sprite_->End(), D3D_OK);
    ASSERT_EQ((*device_)->EndScene(), D3D_OK);
    // Unbind what the flush left bound (DONOTSAVESTATE) so the texture goes.
    (*device_)->SetTexture(0, nullptr);
}

TEST_F(SpriteTest, CallsOutOfOrderAreRefused) {
    Open(32, 32);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 8);
    ASSERT_NE(texture, nullptr);
    // Before Begin, Draw, End and Flush are all refused.
    EXPECT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Flush(), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite_->Begin(0), D3D_OK);
    // The second Begin is refused, but the first stays open, so the End below succeeds.
    EXPECT_EQ(sprite_->Begin(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(D3DXCreateSprite(nullptr, nullptr), D3DERR_INVALIDCALL);
    texture->Release();
}

TEST_F(SpriteTest, DrawsAgainAfterTheDeviceIsReset) {
    Open(32, 32);
    IDirect3DTexture9* texture = MakeQuadrantTexture(device_->get(), 32);
    ASSERT_NE(texture, nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    DrawSplash(texture, identity);  // makes the saved state block

    // OnLostDevice comes before Reset; per the message below, Reset fails while the sprite still
    // holds a state block.
    ASSERT_EQ(sprite_->OnLostDevice(), D3D_OK);
    // The new back buffer keeps the size the fixture opened with.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 32;
    p.BackBufferHeight = 32;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ((*device_)->Reset(&p), D3D_OK) << "the sprite kept a state block across the reset";
    ASSERT_EQ(sprite_->OnResetDevice(), D3D_OK);
    DrawSplash(texture, identity);
    const std::vector<uint32_t> pixels = device_->ReadTarget();
    ASSERT_FALSE(pixels.empty());
    // The picture is checked at its two opposite corners after the reset.
    EXPECT_EQ(pixels[0], kTopLeft);
    EXPECT_EQ(pixels[31 * 32 + 31], kBottomRight);
    texture->Release();
}

}  // namespace
