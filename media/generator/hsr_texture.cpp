// HSR.jpg: 256 x 256, the hidden surface removal test's surface texture.
// A tiling field of hues (a sum of sine waves of whole periods, so the
// texture wraps without a seam) under a faint 8 x 8 checker, so that every
// triangle of the scene shows many colours and its orientation. JPEG
// quality 90.
#include <cmath>

#include "flat_shapes.h"
#include "image/jpeg_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 256;
constexpr float kTwoPi = 6.28318530717958647692f;

struct Wave {
    float kx, ky;  // whole periods across the image
    float amplitude, phase;
};

constexpr Wave kWaves[] = {{1, 1, 0.35f, 0.4f}, {2, -1, 0.25f, 1.9f}, {-1, 3, 0.2f, 3.1f}, {4, 2, 0.1f, 0.2f}};

}  // namespace

std::vector<uint8_t> MakeHsrTexture() {
    RgbaVolume texels;
    texels.width = texels.height = kSize;
    texels.texels.resize(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            float hue = 0;
            for (const Wave& w : kWaves) hue += w.amplitude * std::sin(kTwoPi * (w.kx * u + w.ky * v) + w.phase);
            const bool dark = ((x / 32) + (y / 32)) % 2 != 0;
            texels.At(x, y) = FromHsv(hue, 0.85f, dark ? 0.78f : 1.0f);
        }
    std::vector<uint8_t> bytes;
    if (EncodeJpeg(texels, 90, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
