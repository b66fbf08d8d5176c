// A real device with no window: the Direct3D object probes this machine's
// OpenGL, the device renders into its own back buffer, and pixels come back
// the way a program reads them, through GetRenderTargetData.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/d3d9.h"

namespace device_test {

inline constexpr UINT kWidth = 32;
inline constexpr UINT kHeight = 32;

// Pre-transformed vertex with a colour (D3DFVF_XYZRHW | D3DFVF_DIFFUSE).
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};
inline constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Pre-transformed vertex with a colour and one coordinate set.
struct ScreenTexVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
inline constexpr DWORD kScreenTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Untransformed vertex with a colour (D3DFVF_XYZ | D3DFVF_DIFFUSE).
struct WorldVertex {
    float x, y, z;
    D3DCOLOR color;
};
inline constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

D3DPRESENT_PARAMETERS WindowlessParameters(UINT width = kWidth, UINT height = kHeight,
                                           D3DFORMAT format = D3DFMT_X8R8G8B8);

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Releases the device and expects the count to reach 0 (every test
    // object released first).
    void ReleaseDevice();

    // The render target as 0xAARRGGBB words, top row first (X8 formats
    // read with alpha 0xFF).
    std::vector<uint32_t> ReadTarget();
    uint32_t Pixel(const std::vector<uint32_t>& pixels, UINT x, UINT y) const { return pixels[y * width_ + x]; }

    // Clears to `color` (and depth 1, stencil 0 when there is depth).
    void ClearTo(D3DCOLOR color);

    // A rectangle of two pre-transformed triangles from (x0, y0) to (x1, y1).
    void DrawScreenRect(float x0, float y0, float x1, float y1, D3DCOLOR color, float z = 0.5f);

    // Which pixels hold `color`, as a text picture ('#' yes, '.' no), for
    // readable failure messages.
    std::string Coverage(const std::vector<uint32_t>& pixels, D3DCOLOR color) const;

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    UINT width_ = kWidth;
    UINT height_ = kHeight;
};

// Expects each byte channel of two 0xAARRGGBB colours within `tolerance`.
::testing::AssertionResult ColorNear(uint32_t got, uint32_t want, int tolerance);

}  // namespace device_test
