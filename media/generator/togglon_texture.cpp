// Togglon.jpg: 256 x 256, the state profiler test's texture (loaded twice,
// one object per state set). Four quadrants of saturated hues with a fine
// 16 x 16 grid of lighter lines, so that the two pixel shaders (plain and
// inverted texture) and the mirrored coordinates of the second vertex
// shader give plainly different pictures. JPEG quality 90.
#include "flat_shapes.h"
#include "image/jpeg_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 256;
constexpr float kQuadrantHues[4] = {0.0f, 0.17f, 0.36f, 0.62f};

}  // namespace

std::vector<uint8_t> MakeTogglonTexture() {
    RgbaVolume texels;
    texels.width = texels.height = kSize;
    texels.texels.resize(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const uint32_t quadrant = (x < kSize / 2 ? 0 : 1) + (y < kSize / 2 ? 0 : 2);
            // A gentle ramp inside each quadrant keeps filtering visible.
            const float ramp = static_cast<float>((x + y) % (kSize / 2)) / (kSize / 2);
            const bool line = (x % 16) == 0 || (y % 16) == 0;
            texels.At(x, y) = FromHsv(kQuadrantHues[quadrant] + 0.06f * ramp, line ? 0.35f : 0.9f, line ? 1.0f : 0.85f);
        }
    std::vector<uint8_t> bytes;
    if (EncodeJpeg(texels, 90, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
