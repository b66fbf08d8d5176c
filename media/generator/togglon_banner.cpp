// Togglon_Banner.bmp: 390 x 80, the banner at the top of the state profiler
// test's settings window. A dark red to dark blue gradient with a row of
// triangles that flip between a solid and an outlined look, like the
// passes between the two state sets. The image library writes 24-bit
// bitmaps only, so the banner is 24-bit rather than palettised; the loader
// reads both alike.
#include "flat_shapes.h"
#include "image/bmp_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kWidth = 390;
constexpr uint32_t kHeight = 80;

}  // namespace

std::vector<uint8_t> MakeTogglonBanner() {
    RgbaVolume image;
    image.width = kWidth;
    image.height = kHeight;
    image.texels.resize(kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float t = static_cast<float>(x) / (kWidth - 1);
            const float s = static_cast<float>(y) / (kHeight - 1);
            image.At(x, y) = Rgba{0.45f - 0.4f * t, 0.08f, 0.1f + 0.45f * t - 0.1f * s, 1};
        }
    for (int i = 0; i < 5; ++i) {
        const Point centre{28.0f + 26.0f * static_cast<float>(i), 42};
        const float angle = (i % 2 == 0) ? -1.5707963f : 1.5707963f;
        FillTurnedTriangle(image, centre, 18, angle, Rgba{0.98f, 0.85f, 0.3f, 1});
        if (i % 2 != 0) FillTurnedTriangle(image, centre, 13, angle, Rgba{0.25f, 0.08f, 0.3f, 1});
    }
    // A rule under the (unwritten) caption area.
    for (uint32_t x = 160; x < 376; ++x)
        for (uint32_t y = 56; y < 59; ++y) image.At(x, y) = Rgba{1.0f, 0.93f, 0.9f, 1};

    std::vector<uint8_t> bytes;
    if (EncodeBmp(image, false, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
