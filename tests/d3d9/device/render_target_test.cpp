// Render targets the device reports it can make: each is made, drawn into
// and read back; a multisampled back buffer reads back resolved.
#include "device_fixture.h"

namespace device_test {
namespace {

// One format to draw into: the colour the whole target is cleared to, and the colour its untouched
// bottom-right texel must read back as.
struct TargetCase {
    D3DFORMAT format;
    D3DCOLOR clear;
    D3DCOLOR expected;  // read as 0xAARRGGBB from the 32-bit formats
};

TEST_F(DeviceTest, ReportedRenderTargetFormatsCanBeDrawnInto) {
    // Both formats are cleared with alpha 0x80. A8R8G8B8 must keep it, while X8R8G8B8 is expected
    // to read back opaque.
    const TargetCase cases[] = {
        {D3DFMT_A8R8G8B8, 0x80402010u, 0x80402010u},
        {D3DFMT_X8R8G8B8, 0x80402010u, 0xFF402010u},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        // The adapter must report each listed format as a render target for an X8R8G8B8 display
        // mode. An ASSERT here ends the whole test, not just this format.
        ASSERT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                          c.format),
                  D3D_OK);
        IDirect3DSurface9* target = nullptr;
        ASSERT_EQ(device_->CreateRenderTarget(16, 8, c.format, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
                  D3D_OK);
        IDirect3DSurface9* back = nullptr;
        // GetRenderTarget adds a reference to the back buffer; it is dropped after the back buffer
        // is bound again at the end of the iteration.
        ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
        D3DVIEWPORT9 viewport{};
        ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
        EXPECT_EQ(viewport.Width, 16u) << "the viewport follows the new target";
        EXPECT_EQ(viewport.Height, 8u);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, c.clear, 1.0f, 0), D3D_OK);
        // Depth testing is turned off so that whatever the device's depth buffer holds cannot hide
        // the green 4 x 4 drawn into the top-left corner.
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
        DrawScreenRect(0, 0, 4, 4, 0xFF00FF00u);

        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData copies only into a system-memory surface of the target's size and
        // format, so the copy matches both before it is locked for reading.
        ASSERT_EQ(device_->CreateOffscreenPlainSurface(16, 8, c.format, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
        ASSERT_EQ(device_->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* row0 = static_cast<const uint32_t*>(locked.pBits);
        // Row 7 starts 7 * Pitch bytes in, because a row may be padded past 16 * 4 bytes. row7[15]
        // is the bottom-right texel, outside the green square, so it holds only the clear colour.
        const auto* row7 = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + 7 * locked.Pitch);
        // The top byte of an X8R8G8B8 texel holds no alpha, so for that format both reads force it
        // to 0xFF. A8R8G8B8 texels are compared with the alpha they stored.
        const uint32_t alphaFix = c.format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
        EXPECT_EQ(row0[1] | alphaFix, 0xFF00FF00u);
        EXPECT_EQ(row7[15] | alphaFix, c.expected);
        copy->UnlockRect();
        copy->Release();

        // Back to the back buffer, which the draw did not touch.
        ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
        back->Release();
        // The back buffer is bound again first so the device no longer holds the target. Release
        // returning 0 then shows that no reference to it remains.
        EXPECT_EQ(target->Release(), 0u);
    }
}

TEST_F(DeviceTest, StretchRectCopiesBetweenTargets) {
    // The back buffer is cleared green, so every pixel the copy takes from its top-left 8 x 8 is
    // green.
    ClearTo(0xFF00FF00u);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target,
                                          nullptr),
              D3D_OK);
    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference, which is released once the back buffer is bound again.
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const RECT from{0, 0, 8, 8};
    // A null destination rectangle stretches the 8 x 8 source over the whole kWidth x kHeight
    // target, so even the target's bottom-right pixel comes from the green source.
    ASSERT_EQ(device_->StretchRect(back, &from, target, nullptr, D3DTEXF_POINT), D3D_OK);
    ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(Pixel(pixels, kWidth - 1, kHeight - 1), 0xFF00FF00u);
    ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    back->Release();
    EXPECT_EQ(target->Release(), 0u);
}

TEST(Multisampling, AMultisampledBackBufferReadsBackResolved) {
    // This test builds its own Direct3D object and device instead of using the fixture's, so the
    // back buffer can be requested with four samples.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    DWORD qualities = 0;
    if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_4_SAMPLES,
                                        &qualities) != D3D_OK) {
        // GTEST_SKIP returns from the test, so the Direct3D object is released before it.
        EXPECT_EQ(d3d->Release(), 0u);
        GTEST_SKIP() << "the driver has no exact 4-sample mode";
    }
    D3DPRESENT_PARAMETERS p = WindowlessParameters(16, 16);
    p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
    // A half-covered pixel on the diagonal comes out between the colours.
    const ScreenVertex v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu}, {16, 0, 0.5f, 1, 0xFFFFFFFFu},
                               {0, 16, 0.5f, 1, 0xFFFFFFFFu}};
    ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex)), D3D_OK);
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    // The back buffer is read through a system-memory copy. Each pixel of that copy must hold one
    // colour that mixes the four samples.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    int between = 0;
    // The edge x + y = 16 runs through the centres of pixels (16 - y, y).
    for (int y = 1; y < 16; ++y) {
        // For y = 1 the loop reads row 1 at x = 15, and for y = 15 it reads row 15 at x = 1. y = 0
        // is left out because x would be 16, one past the last column.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        // Green is bits 8 to 15 of an X8R8G8B8 texel. A fully covered pixel reads 0xFF and the
        // black clear reads 0, so a value strictly between 0x20 and 0xE0 counts as partial
        // coverage.
        const uint32_t green = (row[16 - y] >> 8) & 0xFF;
        if (green > 0x20 && green < 0xE0) ++between;
    }
    // More than 8 of the 15 sampled edge pixels must come out blended.
    EXPECT_GT(between, 8) << "edge pixels are blended";
    copy->UnlockRect();
    copy->Release();
    target->Release();
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
}  // namespace device_test

namespace device_test {
namespace {

TEST_F(DeviceTest, MultisampleRequestsFollowTheAdaptersAnswers) {
    // Each type the adapter calls available can be made; the others not.
    for (DWORD type = D3DMULTISAMPLE_2_SAMPLES; type <= D3DMULTISAMPLE_16_SAMPLES; ++type) {
        // The loop walks the sample counts 2 to 16 by their enum values, since D3DMULTISAMPLE_TYPE
        // gives each count its own number.
        DWORD qualities = 0;
        const HRESULT offered = d3d_->CheckDeviceMultiSampleType(
            0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, static_cast<D3DMULTISAMPLE_TYPE>(type), &qualities);
        IDirect3DSurface9* target = nullptr;
        const HRESULT made = device_->CreateRenderTarget(8, 8, D3DFMT_X8R8G8B8, static_cast<D3DMULTISAMPLE_TYPE>(type),
                                                         0, FALSE, &target, nullptr);
        EXPECT_EQ(SUCCEEDED(made), SUCCEEDED(offered)) << type << " samples";
        if (target != nullptr) {
            EXPECT_EQ(target->Release(), 0u);
        }
    }
    DWORD levels = 0;
    const HRESULT nonMaskable = d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                                 D3DMULTISAMPLE_NONMASKABLE, &levels);
    // Non-maskable multisampling counts as available exactly when the adapter reports at least one
    // quality level.
    EXPECT_EQ(nonMaskable, levels > 0 ? D3D_OK : D3DERR_NOTAVAILABLE);
    IDirect3DSurface9* target = nullptr;
    // With levels = 4, quality 4 is one past the last valid level, 3, so both the render target
    // and a Reset asking for it must fail. With levels = 0 the type itself is unavailable, so the
    // calls fail too.
    EXPECT_EQ(device_->CreateRenderTarget(8, 8, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONMASKABLE, levels, FALSE, &target,
                                          nullptr),
              D3DERR_INVALIDCALL)
        << "quality levels run from 0 to the count less one";
    D3DPRESENT_PARAMETERS p = WindowlessParameters();
    p.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    p.MultiSampleQuality = levels;
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace device_test
