// The texture stage operations the benchmarks and the overlay use, with
// the arguments they combine: texture, diffuse, current and texture factor.
#include "device_fixture.h"

namespace device_test {
namespace {

struct StageCase {
    const char* what;
    DWORD op0, arg01, arg02;
    DWORD op1, arg11, arg12;  // stage 1 (DISABLE to end after stage 0)
    D3DCOLOR expected;
};

TEST_F(DeviceTest, StageOperationsCombineTheirArguments) {
    // Texel 0x40 grey, diffuse 0x80 grey, factor 0x20 grey.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = 0xFF404040u;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF202020u), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);

    const StageCase cases[] = {
        {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF404040u},
        {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF808080u},
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF202020u},
        {"modulate 2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF404040u},
        {"modulate 4x", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF808080u},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFFC0C0C0u},
        {"texture factor", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF202020u},
        {"two stages", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TFACTOR,
         0xFF606060u},
        {"stage 0 disabled shows diffuse", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0,
         0xFF808080u},
    };
    const ScreenTexVertex quad[4] = {{0, 0, 0.5f, 1, 0xFF808080u, 0, 0},
                                     {8, 0, 0.5f, 1, 0xFF808080u, 1, 0},
                                     {0, 8, 0.5f, 1, 0xFF808080u, 0, 1},
                                     {8, 8, 0.5f, 1, 0xFF808080u, 1, 1}};
    ASSERT_EQ(device_->SetFVF(kScreenTexFvf), D3D_OK);
    for (const StageCase& c : cases) {
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op0), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg01), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg02), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, c.op1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLORARG1, c.arg11), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLORARG2, c.arg12), D3D_OK);
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenTexVertex)), D3D_OK);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        EXPECT_TRUE(ColorNear(Pixel(pixels, 4, 4), c.expected, 2)) << c.what;
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(DeviceTest, UntexturedGeometryKeepsItsVertexColourUnderTheDefaults) {
    ClearTo(0xFF000000u);
    DrawScreenRect(0, 0, 8, 8, 0xFF3080C0u);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), 0xFF3080C0u);
}

}  // namespace
}  // namespace device_test
