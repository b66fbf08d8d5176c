// Occludra_Banner.bmp: 390 x 80, the banner at the top of the hidden
// surface removal test's settings window. A blue-to-teal gradient with a
// stack of overlapping triangles at the left. The image library writes
// 24-bit bitmaps only, so the banner is 24-bit rather than palettised; the
// loader reads both alike.
#include "flat_shapes.h"
#include "image/bmp_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kWidth = 390;
constexpr uint32_t kHeight = 80;

}  // namespace

std::vector<uint8_t> MakeOccludraBanner() {
    RgbaVolume image;
    image.width = kWidth;
    image.height = kHeight;
    image.texels.resize(kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float t = static_cast<float>(x) / (kWidth - 1);
            const float s = static_cast<float>(y) / (kHeight - 1);
            image.At(x, y) = Rgba{0.05f, 0.15f + 0.45f * t, 0.55f - 0.15f * t - 0.15f * s, 1};
        }
    // Three triangles, each partly hidden by the next.
    FillTurnedTriangle(image, {44, 42}, 34, -1.5707963f, Rgba{0.9f, 0.2f, 0.15f, 1});
    FillTurnedTriangle(image, {72, 40}, 32, 1.5707963f, Rgba{0.2f, 0.85f, 0.25f, 1});
    FillTurnedTriangle(image, {100, 44}, 30, -1.2f, Rgba{0.95f, 0.85f, 0.2f, 1});
    // A rule under the (unwritten) caption area.
    for (uint32_t x = 150; x < 376; ++x)
        for (uint32_t y = 56; y < 59; ++y) image.At(x, y) = Rgba{0.92f, 0.95f, 1.0f, 1};

    std::vector<uint8_t> bytes;
    if (EncodeBmp(image, false, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
