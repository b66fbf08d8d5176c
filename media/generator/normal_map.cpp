// NormalMap.jpg: 512 x 512, the normals of a smooth tiling height field
// (a sum of six sine waves of whole periods across the image), packed as
// 0.5 n + 0.5 into red, green and blue, written by libjpeg-turbo at
// quality 90. The normal of height h(x, y) is normalise(-k dh/dx,
// -k dh/dy, 1) with the derivatives taken exactly.
#include <cmath>

#include "image/jpeg_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 512;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kBumpiness = 40.0f;

struct Wave {
    float kx, ky;  // whole periods across the image
    float amplitude, phase;
};

constexpr Wave kWaves[] = {
    {1, 2, 0.30f, 0.1f}, {3, -1, 0.20f, 1.3f}, {-2, 5, 0.12f, 2.2f},
    {7, 3, 0.06f, 0.7f}, {-9, 8, 0.04f, 2.9f}, {13, -11, 0.02f, 4.1f},
};

}  // namespace

std::vector<uint8_t> MakeNormalMap() {
    RgbaVolume texels;
    texels.width = texels.height = kSize;
    texels.texels.resize(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            float dx = 0, dy = 0;  // dh/du, dh/dv
            for (const Wave& w : kWaves) {
                const float c = std::cos(kTwoPi * (w.kx * u + w.ky * v) + w.phase) * w.amplitude * kTwoPi;
                dx += c * w.kx;
                dy += c * w.ky;
            }
            const float nx = -dx * kBumpiness / kSize, ny = -dy * kBumpiness / kSize, nz = 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            texels.At(x, y) = Rgba{0.5f * nx / length + 0.5f, 0.5f * ny / length + 0.5f, 0.5f * nz / length + 0.5f, 1};
        }
    std::vector<uint8_t> bytes;
    if (EncodeJpeg(texels, 90, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
