// Helpers shared by the effect tests: creating effects from text, reading
// error buffers, parsing without a device, and drawing simple geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx9/effect.h"
#include "effect/effect_description.h"
#include "offscreen_device.h"

namespace effect_test {

// Text of an error buffer ("" for null).
std::string BufferText(ID3DXBuffer* buffer);

// D3DXCreateEffect on `text`; `errors` receives the error buffer text.
HRESULT CreateEffect(IDirect3DDevice9* device, const std::string& text, ID3DXEffect** effect,
                     std::string* errors = nullptr, DWORD flags = 0, const D3DXMACRO* defines = nullptr);

// Preprocesses and parses without a device.
HRESULT Parse(const std::string& text, ossiant::d3dx9::EffectDescription& description, std::string* errors = nullptr);

struct ColorVertex {
    float x, y, z;
    DWORD color;
    float u, v;
};
inline constexpr DWORD kColorVertexFvf = 0x002u | 0x040u | 0x100u;  // XYZ | DIFFUSE | TEX1

// Clears target and depth, then draws `vertices` as a triangle list.
HRESULT DrawTriangles(IDirect3DDevice9* device, const std::vector<ColorVertex>& vertices, D3DCOLOR clear = 0xFF000000u);

// A full-viewport quad in clip space (z 0.5) of one colour, as two triangles.
std::vector<ColorVertex> ScreenQuad(DWORD color);

// A 2 x 2 A8R8G8B8 managed texture of one colour.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, D3DCOLOR color);

// How many pixels are near `color`.
size_t CountNear(const std::vector<uint32_t>& pixels, uint32_t color, int tolerance = 8);

}  // namespace effect_test
