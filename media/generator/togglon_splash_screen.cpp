// Togglon_SplashScreen.jpg: 512 x 512, shown while the state profiler test
// starts. Two panels of the same triangle field, the left one in warm solid
// colours and the right one as light outlines on cool ground (the two state
// sets), split by a zigzag, and under them a title band of letter-sized
// bars for "State Profiler" (shapes stand in for the words: the generator
// has no font). Fixed seed; JPEG quality 90.
#include "flat_shapes.h"
#include "image/jpeg_codec.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

using namespace ossiant::d3dx9;

constexpr uint32_t kSize = 512;
constexpr uint32_t kSeed = 2002;
constexpr int kTriangles = 40;

}  // namespace

std::vector<uint8_t> MakeTogglonSplashScreen() {
    RgbaVolume image;
    image.width = image.height = kSize;
    image.texels.resize(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const float t = static_cast<float>(y) / kSize;
            image.At(x, y) = x < kSize / 2 ? Rgba{0.22f + 0.1f * t, 0.06f, 0.05f, 1}
                                           : Rgba{0.03f, 0.08f + 0.06f * t, 0.22f + 0.1f * t, 1};
        }

    FixedRandom random(kSeed);
    for (int i = 0; i < kTriangles; ++i) {
        const Point centre{40 + random.Next() * 176, 40 + random.Next() * 300};
        const float radius = 20 + random.Next() * 40;
        const float angle = random.Next() * 6.2831853f;
        const float hue = 0.95f + random.Next() * 0.2f;
        // Set 0: solid; set 1: the same triangle mirrored into the right
        // panel, an outline made of a light triangle with a dark one inside.
        FillTurnedTriangle(image, centre, radius, angle, FromHsv(hue, 0.85f, 0.95f));
        const Point mirrored{static_cast<float>(kSize) - centre.x, centre.y};
        FillTurnedTriangle(image, mirrored, radius, -angle, Rgba{0.75f, 0.85f, 1.0f, 1});
        FillTurnedTriangle(image, mirrored, radius - 4, -angle, Rgba{0.04f, 0.1f, 0.26f, 1});
    }
    // The zigzag between the two sets.
    for (int i = 0; i < 12; ++i) {
        const float y = 20.0f + 30.0f * static_cast<float>(i);
        FillTriangle(image, {250, y}, {262, y + 15}, {250, y + 30}, Rgba{0.95f, 0.95f, 0.9f, 1});
    }

    // The title band: "State", "Profiler" as rows of bars.
    FillRectangle(image, 24, 388, 488, 392, Rgba{0.9f, 0.9f, 0.95f, 1});
    const int letters[] = {5, 8};
    float x = 80;
    for (const int count : letters) {
        for (int i = 0; i < count; ++i) {
            const float height = (i == 0) ? 46.0f : 30.0f + 8.0f * static_cast<float>((i * 7) % 3);
            FillRectangle(image, x, 460 - height, x + 14, 460, Rgba{0.95f, 0.95f, 1.0f, 1});
            x += 19;
        }
        x += 30;
    }
    FillRectangle(image, 24, 474, 488, 478, Rgba{0.9f, 0.9f, 0.95f, 1});

    std::vector<uint8_t> bytes;
    if (EncodeJpeg(image, 90, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
