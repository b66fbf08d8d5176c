// Clearing, presenting and the copies a screenshot takes.
#include "device_fixture.h"

namespace device_test {
namespace {

struct ClearCase {
    D3DFORMAT format;
    D3DCOLOR color;
    D3DCOLOR expected;  // as read back (X8: alpha reads 0xFF)
    int tolerance;
};

TEST(ClearFormats, EachBackBufferFormatHoldsTheClearColour) {
    const ClearCase cases[] = {
        {D3DFMT_X8R8G8B8, 0x00000000u, 0xFF000000u, 0}, {D3DFMT_X8R8G8B8, 0x80123456u, 0xFF123456u, 0},
        {D3DFMT_A8R8G8B8, 0x80123456u, 0x80123456u, 0}, {D3DFMT_A8R8G8B8, 0xFFFF0000u, 0xFFFF0000u, 0},
    };
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " colour " << std::hex << c.color);
        D3DPRESENT_PARAMETERS p = WindowlessParameters(8, 8, c.format);
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, c.color, 1.0f, 0), D3D_OK);
        IDirect3DSurface9* target = nullptr;
        IDirect3DSurface9* copy = nullptr;
        ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
        ASSERT_EQ(device->CreateOffscreenPlainSurface(8, 8, c.format, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
        ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        uint32_t value = *static_cast<const uint32_t*>(locked.pBits);
        if (c.format == D3DFMT_X8R8G8B8) value |= 0xFF000000u;
        EXPECT_TRUE(ColorNear(value, c.expected, c.tolerance));
        copy->UnlockRect();
        copy->Release();
        target->Release();
        EXPECT_EQ(device->Release(), 0u);
    }
    // A windowed back buffer must match the desktop's format family.
    D3DPRESENT_PARAMETERS p = WindowlessParameters(8, 8, D3DFMT_R5G6B5);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST_F(DeviceTest, ClearRectanglesAreCutByTheViewport) {
    ClearTo(0xFF000000u);
    D3DVIEWPORT9 viewport{4, 4, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    const D3DRECT rects[] = {{0, 0, 8, 8}, {18, 18, 30, 30}};
    ASSERT_EQ(device_->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    for (UINT y = 0; y < height_; ++y)
        for (UINT x = 0; x < width_; ++x) {
            const bool first = x >= 4 && x < 8 && y >= 4 && y < 8;
            const bool second = x >= 18 && x < 20 && y >= 18 && y < 20;
            EXPECT_EQ(Pixel(pixels, x, y), first || second ? 0xFFFF0000u : 0xFF000000u)
                << x << "," << y << "\n" << Coverage(pixels, 0xFFFF0000u);
        }
}

TEST_F(DeviceTest, ClearRefusesWhatTheTargetLacks) {
    EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    device_->Release();
    D3DPRESENT_PARAMETERS p = WindowlessParameters();
    p.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
              D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
}

TEST_F(DeviceTest, FrontBufferShowsThePresentedFrame) {
    ClearTo(0xFF0000FFu);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Drawing after Present changes the back buffer, not the front.
    ClearTo(0xFFFFFF00u);
    IDirect3DSurface9* screen = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &screen,
                                                  nullptr),
              D3D_OK);
    ASSERT_EQ(device_->GetFrontBufferData(0, screen), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* first = static_cast<const uint32_t*>(locked.pBits);
    const auto* last = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                         locked.Pitch * (kHeight - 1)) +
                       (kWidth - 1);
    EXPECT_EQ(*first, 0xFF0000FFu);
    EXPECT_EQ(*last, 0xFF0000FFu);
    screen->UnlockRect();
    screen->Release();

    IDirect3DSurface9* small = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr), D3D_OK);
    EXPECT_EQ(device_->GetFrontBufferData(0, small), D3DERR_INVALIDCALL);
    small->Release();
}

TEST_F(DeviceTest, RenderTargetCopyNeedsAMatchingSurface) {
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, kWidth);
    EXPECT_EQ(desc.Height, kHeight);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_TRUE(desc.Usage & D3DUSAGE_RENDERTARGET);
    IDirect3DSurface9* wrongSize = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(kWidth / 2, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &wrongSize, nullptr),
              D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(target, wrongSize), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderTargetData(target, nullptr), D3DERR_INVALIDCALL);
    wrongSize->Release();
    target->Release();
}

}  // namespace
}  // namespace device_test
