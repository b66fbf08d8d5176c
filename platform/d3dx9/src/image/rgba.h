// The wide form every conversion passes through: four floats per texel.
// Unsigned formats hold 0..1, bump formats -1..1 (U, V, W, Q in r, g, b,
// a); float formats their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ossiant::d3dx9 {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A block of width x height x depth texels, x fastest.
struct RgbaVolume {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    std::vector<Rgba> texels;

    Rgba& At(uint32_t x, uint32_t y, uint32_t z = 0) {
        return texels[(static_cast<size_t>(z) * height + y) * width + x];
    }
    const Rgba& At(uint32_t x, uint32_t y, uint32_t z = 0) const {
        return texels[(static_cast<size_t>(z) * height + y) * width + x];
    }
};

}  // namespace ossiant::d3dx9
