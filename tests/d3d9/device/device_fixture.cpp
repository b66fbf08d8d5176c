/*
 * Runs each DeviceTest against a real windowless device. SetUp creates the Direct3D object and a
 * HAL device from WindowlessParameters, and tests draw with ClearTo and DrawScreenRect. ReadTarget
 * copies the render target through a system-memory surface into 0xAARRGGBB words that Pixel,
 * Coverage and ColorNear inspect. TearDown releases the device before the Direct3D object and
 * expects both counts to reach 0, so each test must release every object it creates before it
 * ends. Coverage and Pixel index with width_ and height_, so a test that resizes the back buffer
 * must update them first.
 */
#include "device_fixture.h"

#include <cstdlib>
#include <cstring>


namespace device_test {

// The depth-stencil format is always D24S8, so depth testing is on from creation and ClearTo can
// clear depth and stencil.
D3DPRESENT_PARAMETERS WindowlessParameters(UINT width, UINT height, D3DFORMAT format) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

void DeviceTest::SetUp() {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs and copes
    // with either pointer left null.
    ASSERT_NE(d3d_, nullptr) << "no OpenGL 3.3 core context on this machine";
    D3DPRESENT_PARAMETERS p = WindowlessParameters();
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &p, &device_),
              D3D_OK);
    ASSERT_NE(device_, nullptr);
}

void DeviceTest::TearDown() {
    // The device holds a reference to the Direct3D object, so it is released first; the other
    // order would leave d3d_ at 1 and fail the expectation.
    if (device_ != nullptr) ReleaseDevice();
    if (d3d_ != nullptr) {
        EXPECT_EQ(d3d_->Release(), 0u);
    }
    d3d_ = nullptr;
}

void DeviceTest::ReleaseDevice() {
    EXPECT_EQ(device_->Release(), 0u) << "an object still holds the device";
    // Set to null so that TearDown does not release again a device the test already released.
    device_ = nullptr;
}

std::vector<uint32_t> DeviceTest::ReadTarget() {
    std::vector<uint32_t> pixels;
    IDirect3DSurface9* target = nullptr;
    if (device_->GetRenderTarget(0, &target) != D3D_OK) {
        ADD_FAILURE() << "GetRenderTarget failed";
        return pixels;
    }
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory destination with the target's size and format.
    HRESULT hr = device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                      &copy, nullptr);
    // hr keeps the first failure, and the copy runs only if the surface was created.
    if (hr == D3D_OK) hr = device_->GetRenderTargetData(target, copy);
    target->Release();
    if (hr != D3D_OK) {
        ADD_FAILURE() << "copying the render target failed: " << std::hex << hr;
        if (copy != nullptr) copy->Release();
        return pixels;
    }
    D3DLOCKED_RECT locked{};
    if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
        ADD_FAILURE() << "LockRect failed";
        copy->Release();
        return pixels;
    }
    pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
        // Rows step by Pitch, which may be larger than Width times the pixel size.
        const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
        for (UINT x = 0; x < desc.Width; ++x) {
            uint32_t value = 0;
            if (desc.Format == D3DFMT_R5G6B5) {
                uint16_t word = 0;
                std::memcpy(&word, row + 2 * x, 2);
                const uint32_t r = (word >> 11) & 31, g = (word >> 5) & 63, b = word & 31;
                // Each channel scales to 8 bits with truncation: red 31 gives 255, and green 32
                // gives 32 * 255 / 63 = 129.
                value = 0xFF000000u | ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
            } else {
                std::memcpy(&value, row + 4 * x, 4);
                // Other 4-byte formats pass through unchanged, except that the unused byte of
                // X8R8G8B8 reads as 0xFF.
                if (desc.Format == D3DFMT_X8R8G8B8) value |= 0xFF000000u;
            }
            pixels[static_cast<size_t>(y) * desc.Width + x] = value;
        }
    }
    copy->UnlockRect();
    copy->Release();
    return pixels;
}

void DeviceTest::ClearTo(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0),
              D3D_OK);
}

void DeviceTest::DrawScreenRect(float x0, float y0, float x1, float y1, D3DCOLOR color, float z) {
    const ScreenVertex v[6] = {{x0, y0, z, 1, color}, {x1, y0, z, 1, color}, {x0, y1, z, 1, color},
                               {x1, y0, z, 1, color}, {x1, y1, z, 1, color}, {x0, y1, z, 1, color}};
    ASSERT_EQ(device_->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ScreenVertex)), D3D_OK);
}

std::string DeviceTest::Coverage(const std::vector<uint32_t>& pixels, D3DCOLOR color) const {
    std::string picture;
    for (UINT y = 0; y < height_; ++y) {
        for (UINT x = 0; x < width_; ++x) picture += pixels[y * width_ + x] == color ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

::testing::AssertionResult ColorNear(uint32_t got, uint32_t want, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace device_test
