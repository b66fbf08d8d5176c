// NoiseLUT.dds: a 64 x 64 x 64 A8R8G8B8 volume of tiling value noise with
// its full mip chain (7 levels, each the box filter of the one above).
// Each channel is its own noise (its own seed): four octaves of lattice
// values at periods of 4, 8, 16 and 32 cells across the volume, amplitude
// halving per octave, blended with smoothstep between lattice points.
// Lattice values come from a hash of the lattice point and the seed
// (splitmix64), so every build writes the same bytes.
#include <cmath>

#include "d3dx9/texture.h"
#include "image/dds_codec.h"
#include "image/level_convert.h"
#include "image/resample.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 64;

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A value 0..1 for lattice point (x, y, z) of a period-`period` lattice.
float Lattice(uint32_t x, uint32_t y, uint32_t z, uint32_t period, uint64_t seed) {
    x %= period;
    y %= period;
    z %= period;
    const uint64_t key = seed * 0x100000001B3ull ^ (uint64_t{x} | uint64_t{y} << 16 | uint64_t{z} << 32 |
                                                    uint64_t{period} << 48);
    return static_cast<float>(SplitMix64(key) >> 40) / static_cast<float>(1u << 24);
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float px, float py, float pz, uint32_t period, uint64_t seed) {
    const float scale = static_cast<float>(period) / kSize;
    const float fx = px * scale, fy = py * scale, fz = pz * scale;
    const auto x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy), z0 = static_cast<uint32_t>(fz);
    const float tx = Smooth(fx - x0), ty = Smooth(fy - y0), tz = Smooth(fz - z0);
    float corner[2][2][2];
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t j = 0; j < 2; ++j)
            for (uint32_t i = 0; i < 2; ++i) corner[k][j][i] = Lattice(x0 + i, y0 + j, z0 + k, period, seed);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float plane[2];
    for (int k = 0; k < 2; ++k)
        plane[k] = lerp(lerp(corner[k][0][0], corner[k][0][1], tx), lerp(corner[k][1][0], corner[k][1][1], tx), ty);
    return lerp(plane[0], plane[1], tz);
}

float Fractal(float x, float y, float z, uint64_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (uint32_t period = 4; period <= 32; period *= 2) {
        sum += amplitude * ValueNoise(x, y, z, period, seed);
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

}  // namespace

std::vector<uint8_t> MakeNoiseLut() {
    Image image;
    image.format = D3DFMT_A8R8G8B8;
    image.type = D3DRTYPE_VOLUMETEXTURE;
    image.levels = FullChainLevels(kSize, kSize, kSize);
    image.subresources.resize(image.levels);
    RgbaVolume texels;
    texels.width = texels.height = texels.depth = kSize;
    texels.texels.resize(kSize * kSize * kSize);
    for (uint32_t z = 0; z < kSize; ++z)
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                const float px = x + 0.5f, py = y + 0.5f, pz = z + 0.5f;
                texels.At(x, y, z) = Rgba{Fractal(px, py, pz, 1), Fractal(px, py, pz, 2), Fractal(px, py, pz, 3),
                                          Fractal(px, py, pz, 4)};
            }
    if (!EncodeLevel(image.format, texels, image.subresources[0])) return {};
    for (uint32_t level = 1; level < image.levels; ++level) {
        RgbaVolume above, below;
        if (!DecodeLevel(image.format, image.subresources[level - 1], above)) return {};
        const uint32_t side = LevelSize(kSize, level);
        if (!Resample(above, side, side, side, D3DX_FILTER_BOX, below)) return {};
        if (!EncodeLevel(image.format, below, image.subresources[level])) return {};
    }
    std::vector<uint8_t> bytes;
    if (EncodeDds(image, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
