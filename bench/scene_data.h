// The data both sides draw with, so that they do the same work: one tiny
// triangle (about one pixel of the 64 x 64 target), two constant sets and
// two 4 x 4 textures.
#pragma once

#include <cstdint>

namespace bench {

constexpr int kTargetSize = 64;
constexpr int kTextureSize = 4;

// x, y, z, w in clip space; a pixel is 2/64 = 0.03125 wide. Clockwise on
// the screen, so that the device's default culling (counter-clockwise)
// keeps it; plain GL culls nothing by default.
constexpr float kTriangle[3][4] = {
    {0.0f, 0.0f, 0.5f, 1.0f},
    {0.0f, 0.04f, 0.5f, 1.0f},
    {0.04f, 0.0f, 0.5f, 1.0f},
};
constexpr unsigned kVertexStride = sizeof(kTriangle[0]);

// Rows of a 4 x 4 matrix the vertex shader dots the position with
// (c0..c3): identity, and identity moved by less than a pixel.
constexpr float kConstants[2][16] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0.01f, 0, 1, 0, 0.01f, 0, 0, 1, 0, 0, 0, 0, 1},
};

// Texel colours of the two textures (A8R8G8B8 / RGBA8 bytes per side).
constexpr uint32_t kTexelColours[2] = {0xFF3366CCu, 0xFFCC6633u};

}  // namespace bench
