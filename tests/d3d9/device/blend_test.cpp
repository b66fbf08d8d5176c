// Blending and alpha testing as the overlay text and the benchmarks use
// them, on an A8R8G8B8 back buffer so the alpha channel is visible.
#include "device_fixture.h"

namespace device_test {
namespace {

class BlendTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device_->Release();
        D3DPRESENT_PARAMETERS p = WindowlessParameters(kWidth, kHeight, D3DFMT_A8R8G8B8);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
                  D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    }
};

struct BlendCase {
    const char* what;
    DWORD src;
    DWORD dest;
    DWORD op;
    D3DCOLOR background;
    D3DCOLOR drawn;
    D3DCOLOR expected;
};

TEST_F(BlendTest, BlendFactorsCombineSourceAndDestination) {
    const BlendCase cases[] = {
        {"source alpha over", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0xFF0000FFu, 0x80FF0000u,
         0xBF80007Fu},
        {"additive", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFF404040u, 0x00202020u, 0xFF606060u},
        {"additive saturates", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFC0C0C0u, 0x00808080u, 0xFFFFFFFFu},
        {"modulate", D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, 0xFF808080u, 0xFF80FF40u, 0xFF408020u},
        {"replace", D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF808080u, 0x40123456u, 0x40123456u},
        {"reverse subtract", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 0xFF808080u, 0x00202020u,
         0xFF606060u},
        {"destination alpha", D3DBLEND_DESTALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0x80000000u, 0xFFFFFFFFu,
         0x80808080u},
    };
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    for (const BlendCase& c : cases) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, c.src), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, c.dest), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_BLENDOP, c.op), D3D_OK);
        ClearTo(c.background);
        DrawScreenRect(0, 0, 8, 8, c.drawn);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        EXPECT_TRUE(ColorNear(Pixel(pixels, 4, 4), c.expected, 2)) << c.what;
        EXPECT_EQ(Pixel(pixels, 12, 12), c.background) << c.what << ": outside the draw";
    }
}

TEST_F(BlendTest, BlendingOffWritesTheSource) {
    ClearTo(0xFF0000FFu);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO), D3D_OK);
    DrawScreenRect(0, 0, 8, 8, 0x80FF0000u);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), 0x80FF0000u);
}

struct AlphaTestCase {
    DWORD func;
    DWORD reference;
    BYTE alpha;
    bool drawn;
};

TEST_F(BlendTest, AlphaTestDropsPixelsByTheirAlpha) {
    // The overlay text keeps texels with alpha >= 8.
    const AlphaTestCase cases[] = {
        {D3DCMP_GREATEREQUAL, 0x08, 0x07, false}, {D3DCMP_GREATEREQUAL, 0x08, 0x08, true},
        {D3DCMP_GREATER, 0x08, 0x08, false},      {D3DCMP_LESS, 0x80, 0x7F, true},
        {D3DCMP_EQUAL, 0x40, 0x40, true},         {D3DCMP_NOTEQUAL, 0x40, 0x40, false},
        {D3DCMP_NEVER, 0x00, 0xFF, false},        {D3DCMP_ALWAYS, 0xFF, 0x00, true},
    };
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    for (const AlphaTestCase& c : cases) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAFUNC, c.func), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, c.reference), D3D_OK);
        ClearTo(0xFF000000u);
        const D3DCOLOR color = (static_cast<D3DCOLOR>(c.alpha) << 24) | 0x00FFFFFFu;
        DrawScreenRect(0, 0, 8, 8, color);
        const uint32_t got = Pixel(ReadTarget(), 4, 4);
        EXPECT_EQ(got == color, c.drawn) << "func " << c.func << " ref " << c.reference << " alpha "
                                         << static_cast<int>(c.alpha) << std::hex << " got 0x" << got;
    }
}

TEST_F(BlendTest, ColourWriteMaskKeepsMaskedChannels) {
    ClearTo(0x11223344u);
    ASSERT_EQ(device_->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_ALPHA),
              D3D_OK);
    DrawScreenRect(0, 0, 8, 8, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), 0xFFFF3344u);
}

TEST_F(BlendTest, ScissorRectangleLimitsDrawing) {
    ClearTo(0xFF000000u);
    const RECT scissor{4, 4, 8, 6};
    ASSERT_EQ(device_->SetScissorRect(&scissor), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
    DrawScreenRect(0, 0, 16, 16, 0xFFFF0000u);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x)
            EXPECT_EQ(Pixel(pixels, x, y), (x >= 4 && x < 8 && y >= 4 && y < 6) ? 0xFFFF0000u : 0xFF000000u)
                << x << "," << y << "\n" << Coverage(pixels, 0xFFFF0000u);
}

}  // namespace
}  // namespace device_test
