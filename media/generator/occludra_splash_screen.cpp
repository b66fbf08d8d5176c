// Occludra_SplashScreen.jpg: 512 x 512, shown while the hidden surface
// removal test starts. A cloud of overlapping triangles, each hiding part of
// the ones before it, over a dark gradient, and under it a title band of
// three blocks of letter-sized bars for "Hidden Surface Removal" (shapes
// stand in for the words: the generator has no font). Fixed seed; JPEG
// quality 90.
#include "flat_shapes.h"
#include "image/jpeg_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 512;
constexpr uint32_t kSeed = 2002;
constexpr int kTriangles = 70;

}  // namespace

std::vector<uint8_t> MakeOccludraSplashScreen() {
    RgbaVolume image;
    image.width = image.height = kSize;
    image.texels.resize(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const float t = static_cast<float>(y) / kSize;
            image.At(x, y) = Rgba{0.02f + 0.06f * t, 0.03f + 0.08f * t, 0.16f + 0.2f * t, 1};
        }

    // Drawn far to near: later triangles are brighter and cover earlier ones.
    FixedRandom random(kSeed);
    for (int i = 0; i < kTriangles; ++i) {
        const float nearness = static_cast<float>(i) / (kTriangles - 1);
        const Point centre{56 + random.Next() * 400, 40 + random.Next() * 300};
        const float radius = 30 + random.Next() * 60;
        const float angle = random.Next() * 6.2831853f;
        const float hue = random.Next();
        FillTurnedTriangle(image, centre, radius, angle, FromHsv(hue, 0.8f, 0.35f + 0.65f * nearness));
    }

    // The title band: "Hidden", "Surface", "Removal" as rows of bars.
    FillRectangle(image, 24, 388, 488, 392, Rgba{0.9f, 0.9f, 0.95f, 1});
    const int letters[] = {6, 7, 7};
    float x = 40;
    for (const int count : letters) {
        for (int i = 0; i < count; ++i) {
            const float height = (i == 0) ? 46.0f : 30.0f + 8.0f * static_cast<float>((i * 5) % 3);
            FillRectangle(image, x, 460 - height, x + 14, 460, Rgba{0.95f, 0.95f, 1.0f, 1});
            x += 19;
        }
        x += 22;
    }
    FillRectangle(image, 24, 474, 488, 478, Rgba{0.9f, 0.9f, 0.95f, 1});

    std::vector<uint8_t> bytes;
    if (EncodeJpeg(image, 90, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
