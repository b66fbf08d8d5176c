// NormalizationCubeMap.dds: a 256 x 256 A8R8G8B8 cube map, no mips, whose
// texels hold the unit direction from the cube's centre through the
// texel's centre, packed as 0.5 d + 0.5 into red, green and blue (alpha
// 255). Faces +X, -X, +Y, -Y, +Z, -Z; on each, with s and t running -1..1
// across and down the face, the direction is Direct3D's:
//   +X ( 1, -t, -s)   -X (-1, -t,  s)   +Y ( s,  1,  t)
//   -Y ( s, -1, -t)   +Z ( s, -t,  1)   -Z (-s, -t, -1)
#include <cmath>

#include "image/dds_codec.h"
#include "image/level_convert.h"
#include "media_items.h"

namespace ossiant::media {
namespace {

constexpr uint32_t kSize = 256;

void FaceDirection(uint32_t face, float s, float t, float d[3]) {
    const float dirs[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    for (int i = 0; i < 3; ++i) d[i] = dirs[face][i];
}

}  // namespace

std::vector<uint8_t> MakeNormalizationCubeMap() {
    using namespace ossiant::d3dx9;
    Image image;
    image.format = D3DFMT_A8R8G8B8;
    image.type = D3DRTYPE_CUBETEXTURE;
    image.faces = 6;
    image.levels = 1;
    image.subresources.resize(6);
    for (uint32_t face = 0; face < 6; ++face) {
        RgbaVolume texels;
        texels.width = texels.height = kSize;
        texels.texels.resize(kSize * kSize);
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                const float s = 2.0f * (static_cast<float>(x) + 0.5f) / kSize - 1.0f;
                const float t = 2.0f * (static_cast<float>(y) + 0.5f) / kSize - 1.0f;
                float d[3];
                FaceDirection(face, s, t, d);
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                texels.At(x, y) = Rgba{0.5f * d[0] / length + 0.5f, 0.5f * d[1] / length + 0.5f,
                                       0.5f * d[2] / length + 0.5f, 1.0f};
            }
        if (!EncodeLevel(image.format, texels, image.subresources[face])) return {};
    }
    std::vector<uint8_t> bytes;
    if (EncodeDds(image, bytes) != D3D_OK) return {};
    return bytes;
}

}  // namespace ossiant::media
