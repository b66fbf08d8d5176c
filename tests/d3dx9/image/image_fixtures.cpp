/*
 * Builds the inputs the image codec tests share. Pattern fills a float RGBA volume whose channels
 * are whole multiples of 1/255, so 8-bit formats store them without loss, and NoiseImage sizes
 * each face and level with MakeLevel before overwriting its bytes from a seeded mt19937, so the
 * same arguments give the same image. TexelArgb reads one 32-bit texel back. SampleFiles runs
 * NoiseImage and Pattern results through the DDS, BMP and JPEG encoders and adds one bitmap
 * assembled by hand.
 */
#include "image_fixtures.h"

#include <cstring>
#include <random>

#include "image/bmp_codec.h"
#include "image/dds_codec.h"
#include "image/jpeg_codec.h"
#include "image/level_convert.h"

namespace image_test {

using namespace ossiant::d3dx9;

RgbaVolume Pattern(uint32_t width, uint32_t height, bool withAlpha, uint32_t depth) {
    RgbaVolume v;
    v.width = width;
    v.height = height;
    v.depth = depth;
    v.texels.resize(static_cast<size_t>(width) * height * depth);
    for (uint32_t z = 0; z < depth; ++z)
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                // Different multipliers per channel make neighbouring texels differ; e.g. texel
                // (1, 0, 0) gets r 37, g 7, b 117, and z moves only red.
                const uint32_t r = (x * 37 + z * 11) % 256, g = (y * 53 + 7) % 256, b = (x * 17 + y * 29 + 100) % 256;
                // Opaque when alpha is not wanted, so formats without alpha still store the
                // pattern exactly.
                const uint32_t a = withAlpha ? (x * 71 + y * 13 + 50) % 256 : 255;
                v.At(x, y, z) = Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
            }
    return v;
}

Image NoiseImage(D3DFORMAT format, D3DRESOURCETYPE type, uint32_t width, uint32_t height, uint32_t depth,
                 uint32_t levels, uint32_t seed) {
    std::mt19937 random(seed);
    Image image;
    image.format = format;
    image.type = type;
    image.faces = type == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    image.levels = levels;
    // One subresource per face and level; At(face, level) indexes into this vector, so it has to
    // be sized before the loop.
    image.subresources.resize(image.faces * levels);
    for (uint32_t face = 0; face < image.faces; ++face)
        for (uint32_t level = 0; level < levels; ++level) {
            ImageLevel& l = image.At(face, level);
            MakeLevel(format, LevelSize(width, level), LevelSize(height, level), LevelSize(depth, level), l);
            // Only the low byte of each 32-bit draw is kept; faces are filled one after another,
            // level by level, and the bytes a given level gets depend on that order.
            for (uint8_t& b : l.bytes) b = static_cast<uint8_t>(random());
        }
    return image;
}

uint32_t TexelArgb(const ImageLevel& level, uint32_t x, uint32_t y, uint32_t z) {
    uint32_t v;
    // memcpy avoids an unaligned 32-bit load; the value comes out in host byte order, and stepping
    // 4 bytes per texel from Row(z, y) assumes a 4-byte format.
    std::memcpy(&v, level.Row(z, y) + 4 * x, 4);
    return v;
}

std::vector<NamedFile> SampleFiles() {
    std::vector<NamedFile> files;
    auto dds = [&](const char* name, const Image& image) {
        NamedFile f{name, {}};
        EncodeDds(image, f.bytes);
        files.push_back(std::move(f));
    };
    dds("mips_a8r8g8b8.dds", NoiseImage(D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, 8, 4, 1, 4, 1));
    dds("dxt5.dds", NoiseImage(D3DFMT_DXT5, D3DRTYPE_TEXTURE, 8, 8, 1, 2, 2));
    dds("dxt1.dds", NoiseImage(D3DFMT_DXT1, D3DRTYPE_TEXTURE, 4, 4, 1, 1, 3));
    dds("cube_r5g6b5.dds", NoiseImage(D3DFMT_R5G6B5, D3DRTYPE_CUBETEXTURE, 4, 4, 1, 3, 4));
    dds("volume_l8.dds", NoiseImage(D3DFMT_L8, D3DRTYPE_VOLUMETEXTURE, 4, 4, 4, 3, 5));
    dds("q8w8v8u8.dds", NoiseImage(D3DFMT_Q8W8V8U8, D3DRTYPE_TEXTURE, 4, 2, 1, 1, 6));
    dds("float16.dds", NoiseImage(D3DFMT_A16B16G16R16F, D3DRTYPE_TEXTURE, 2, 2, 1, 1, 7));

    NamedFile bmp24{"rgb24.bmp", {}};
    EncodeBmp(Pattern(7, 5, false), false, bmp24.bytes);
    files.push_back(std::move(bmp24));
    NamedFile bmp32{"argb32.bmp", {}};
    EncodeBmp(Pattern(6, 4, true), true, bmp32.bytes);
    files.push_back(std::move(bmp32));
    // An 8-bit paletted bitmap, 5 x 2, four palette entries.
    {
        NamedFile f{"palette8.bmp", {}};
        // Offset 70 = 14-byte file header + 40-byte info header + 16 bytes of palette; the info
        // header gives 5 x 2 pixels, one plane, 8 bits, no compression, 16 bytes of pixels and 4
        // colours used.
        const uint8_t header[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0,  // offset 54 + 16
                                  40, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
        f.bytes.assign(header, header + sizeof header);
        // Four 4-byte palette entries.
        const uint8_t palette[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 10, 20, 30, 0};
        f.bytes.insert(f.bytes.end(), palette, palette + sizeof palette);
        // Each 5-byte row of indices is padded to 8 bytes, the 4-byte row alignment of BMP, giving
        // 16 bytes for the two rows.
        const uint8_t rows[] = {0, 1, 2, 3, 0, 0, 0, 0, 3, 2, 1, 0, 3, 0, 0, 0};
        f.bytes.insert(f.bytes.end(), rows, rows + sizeof rows);
        files.push_back(std::move(f));
    }
    NamedFile jpeg{"colour.jpg", {}};
    EncodeJpeg(Pattern(16, 8, false), 85, jpeg.bytes);
    files.push_back(std::move(jpeg));
    return files;
}

}  // namespace image_test
