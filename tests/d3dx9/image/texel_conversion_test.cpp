// Texels between Direct3D formats and the wide form: channel layouts,
// the signed mapping, half floats and DXTn blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "image/dxt_codec.h"
#include "image/half_float.h"
#include "image/level_convert.h"
#include "image/pixel_format.h"
#include "image/texel_codec.h"

namespace {

using namespace ossiant::d3dx9;

// Decodes one texel from the front of `bytes` into the wide form. The format must be one that
// FindPixelFormat knows, because its result is dereferenced directly.
Rgba DecodeOne(D3DFORMAT format, std::vector<uint8_t> bytes) {
    Rgba out;
    DecodeTexelRow(*FindPixelFormat(format), bytes.data(), 1, &out);
    return out;
}

// Sizes the output to the format's blockBytes, which is one texel for these per-texel formats. The
// vector's length is therefore part of what the round trip compares: R8G8B8 must give three bytes
// and A16B16G16R16 eight.
std::vector<uint8_t> EncodeOne(D3DFORMAT format, Rgba texel) {
    const PixelFormat& info = *FindPixelFormat(format);
    std::vector<uint8_t> bytes(info.blockBytes);
    EncodeTexelRow(info, &texel, 1, bytes.data());
    return bytes;
}

// Checks the four channels one at a time and tags each failure with `what` plus the channel name,
// so a failure names both the format number and the channel.
void ExpectRgba(const Rgba& got, const Rgba& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what << " red";
    EXPECT_NEAR(got.g, want.g, tolerance) << what << " green";
    EXPECT_NEAR(got.b, want.b, tolerance) << what << " blue";
    EXPECT_NEAR(got.a, want.a, tolerance) << what << " alpha";
}

TEST(TexelLayout, ChannelsWhereTheFormatsNamesPutThem) {
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> bytes;  // little-endian, as in memory; X bits written as ones
        Rgba want;
    };
    // The wide value of an 8-bit 0x80, shared by every 8-bit case below.
    const float h = 128.0f / 255.0f;
    // For byte order, A8R8G8B8 {00, 80, FF, 40} read little-endian is 0x40FF8000, giving alpha
    // 0x40, red 0xFF, green 0x80 and blue 0x00, so {1, h, 0, 64/255}. R5G6B5 {00, F8} is 0xF800,
    // with all five red bits set. Signed bytes scale by 127, so 0x81 (-127) reads as exactly -1.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0x00, 0x80, 0xFF, 0x40}, {1, h, 0, 64.0f / 255}},
        {D3DFMT_X8R8G8B8, {0x00, 0x80, 0xFF, 0xFF}, {1, h, 0, 1}},
        {D3DFMT_A8B8G8R8, {0xFF, 0x80, 0x00, 0xFF}, {1, h, 0, 1}},
        {D3DFMT_R8G8B8, {0x00, 0x80, 0xFF}, {1, h, 0, 1}},
        {D3DFMT_R5G6B5, {0x00, 0xF8}, {1, 0, 0, 1}},
        {D3DFMT_R5G6B5, {0xE0, 0x07}, {0, 1, 0, 1}},
        {D3DFMT_X1R5G5B5, {0x1F, 0x80}, {0, 0, 1, 1}},
        {D3DFMT_A1R5G5B5, {0x00, 0x7C}, {1, 0, 0, 0}},
        {D3DFMT_A4R4G4B4, {0x0F, 0xF0}, {0, 0, 1, 1}},
        {D3DFMT_X4R4G4B4, {0x00, 0xFF}, {1, 0, 0, 1}},
        {D3DFMT_A2R10G10B10, {0x00, 0x00, 0xF0, 0xFF}, {1, 0, 0, 1}},
        {D3DFMT_A2B10G10R10, {0xFF, 0x03, 0x00, 0x00}, {1, 0, 0, 0}},
        {D3DFMT_A16B16G16R16, {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}, {1, 0, 0, 1}},
        {D3DFMT_L8, {0x80}, {h, h, h, 1}},
        {D3DFMT_A8L8, {0xFF, 0x00}, {1, 1, 1, 0}},
        {D3DFMT_A8, {0x80}, {0, 0, 0, h}},
        // Bump formats: U in the low byte; missing W and Q read 1.
        {D3DFMT_V8U8, {0x7F, 0x81}, {1, -1, 1, 1}},
        {D3DFMT_Q8W8V8U8, {0x7F, 0x00, 0x81, 0x81}, {1, 0, -1, -1}},
        {D3DFMT_R16F, {0x00, 0x3C}, {1, 1, 1, 1}},
        {D3DFMT_A16B16G16R16F, {0x00, 0x38, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3C}, {0.5f, -2, 0, 1}},
    };
    // Each wanted value is exactly representable, so decoding must match to within 1e-6 and
    // encoding that value must give back the very same bytes.
    for (const Case& c : cases) {
        ExpectRgba(DecodeOne(c.format, c.bytes), c.want, 1e-6f, "format " + std::to_string(c.format));
        // And back to the same bytes.
        EXPECT_EQ(EncodeOne(c.format, c.want), c.bytes) << "format " << c.format;
    }
}

TEST(TexelLayout, LuminanceUsesRec709Weights) {
    // L8 keeps only a weighted luminance, so a pure primary encodes to its own weight times 255.
    const std::vector<uint8_t> red = EncodeOne(D3DFMT_L8, Rgba{1, 0, 0, 1});
    const std::vector<uint8_t> green = EncodeOne(D3DFMT_L8, Rgba{0, 1, 0, 1});
    EXPECT_EQ(red[0], 54);    // 0.2125 * 255
    EXPECT_EQ(green[0], 182);  // 0.7154 * 255
}

TEST(TexelLayout, FloatFormatsKeepRangeAndHalvesRound) {
    // A 32-bit float format stores values unclamped, so -3.5 and 1e6 come back bit for bit. In
    // memory order, values[0] is red and values[3] is alpha.
    const std::vector<uint8_t> bytes = EncodeOne(D3DFMT_A32B32G32R32F, Rgba{-3.5f, 1e6f, 0.25f, 2});
    float values[4];
    std::memcpy(values, bytes.data(), 16);
    EXPECT_EQ(values[0], -3.5f);
    EXPECT_EQ(values[1], 1e6f);
    EXPECT_EQ(values[3], 2.0f);
    EXPECT_EQ(FloatToHalf(1.0f), 0x3C00);
    EXPECT_EQ(FloatToHalf(-2.0f), 0xC000);
    // 65504 is the largest finite half, and the next check shows that anything beyond it becomes
    // infinity instead of being clamped to this value.
    EXPECT_EQ(FloatToHalf(65504.0f), 0x7BFF);
    EXPECT_EQ(FloatToHalf(1e6f), 0x7C00) << "too large: infinity";
    EXPECT_EQ(FloatToHalf(1.0f + 1.0f / 4096), 0x3C00) << "ties go to even";
    // 0x0001 is the lowest subnormal bit, worth 2^-24.
    EXPECT_FLOAT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24)) << "smallest subnormal";
    // Walks the finite non-negative halves in steps of 37, through subnormals and normals,
    // stopping below 0x7C00 (infinity). Each one must survive half to float to half unchanged.
    for (uint32_t h = 0; h < 0x7C00; h += 37) EXPECT_EQ(FloatToHalf(HalfToFloat(static_cast<uint16_t>(h))), h);
}

TEST(SignedMapping, UnsignedBytesSpreadOverTheSignedRange) {
    // A8R8G8B8 texels (a, r, g, b) to Q8W8V8U8: U from red, V from green,
    // W from blue, Q from alpha; 0 -> -127, 255 -> +127, 128 -> 0.
    ImageLevel source;
    // Three A8R8G8B8 texels in one row.
    ASSERT_TRUE(MakeLevel(D3DFMT_A8R8G8B8, 3, 1, 1, source));
    // These are written as uint32 into little-endian memory, so 0x80FF0080 is alpha 0x80, red
    // 0xFF, green 0x00 and blue 0x80.
    const uint32_t texels[3] = {0x00000000u, 0xFFFFFFFFu, 0x80FF0080u};
    std::memcpy(source.bytes.data(), texels, sizeof texels);
    RgbaVolume wide;
    ASSERT_TRUE(DecodeLevel(D3DFMT_A8R8G8B8, source, wide));
    // Decoded unsigned values lie in 0..1, while the signed encoder works in -1..1. This call
    // remaps between the two ranges before encoding.
    MatchSignedness(wide, D3DFMT_A8R8G8B8, D3DFMT_Q8W8V8U8);
    ImageLevel bump;
    ASSERT_TRUE(EncodeLevel(D3DFMT_Q8W8V8U8, wide, bump));
    // Reads the bump bytes as signed. Each texel is four bytes, U, V, W, Q from low to high, so
    // texel 2 starts at s[8].
    const auto* s = reinterpret_cast<const int8_t*>(bump.bytes.data());
    // Texel 0: all -127.
    EXPECT_EQ(s[0], -127);
    EXPECT_EQ(s[3], -127);
    // Texel 1: all +127.
    EXPECT_EQ(s[4], 127);
    EXPECT_EQ(s[7], 127);
    // Texel 2: red 0xFF -> U 127, green 0 -> V -127, blue 0x80 -> W 0, alpha 0x80 -> Q 0.
    EXPECT_EQ(s[8], 127);
    EXPECT_EQ(s[9], -127);
    EXPECT_EQ(s[10], 0);
    EXPECT_EQ(s[11], 0);

    // And back: signed -127 / 127 to unsigned 0 / 255.
    RgbaVolume again;
    ASSERT_TRUE(DecodeLevel(D3DFMT_Q8W8V8U8, bump, again));
    // The reverse mapping must put 0 back on 0x80 and -127/+127 on 0x00/0xFF exactly, because
    // ToArgb compares packed 0xAARRGGBB values.
    MatchSignedness(again, D3DFMT_Q8W8V8U8, D3DFMT_A8R8G8B8);
    EXPECT_EQ(ToArgb(again.At(0, 0)), 0x00000000u);
    EXPECT_EQ(ToArgb(again.At(1, 0)), 0xFFFFFFFFu);
    EXPECT_EQ(ToArgb(again.At(2, 0)), 0x80FF0080u);
}

TEST(SignedMapping, MostNegativeByteReadsAsMinusOne) {
    // The byte 0x80 is -128, one past -127, yet it must read as exactly -1 at tolerance 0, so
    // decoding clamps instead of giving -128/127.
    ExpectRgba(DecodeOne(D3DFMT_V8U8, {0x80, 0x80}), Rgba{-1, -1, 1, 1}, 0, "V8U8 -128");
}

TEST(ColourKey, MatchingTexelsBecomeTransparentBlack) {
    RgbaVolume v;
    v.width = 2;
    v.height = 1;
    v.texels = {Rgba{1, 0, 1, 1}, Rgba{1, 0, 0.99f, 1}};
    // 0xFFFF00FF is opaque magenta, which texel 0 matches exactly.
    ApplyColourKey(v, 0xFFFF00FFu);
    EXPECT_EQ(ToArgb(v.At(0, 0)), 0x00000000u);
    // Blue 0.99 packs to 252 (0xFC), so a texel must match the key at 8-bit precision to be keyed.
    EXPECT_EQ(ToArgb(v.At(1, 0)), 0xFFFF00FCu) << "one step off the key stays";
    ApplyColourKey(v, 0);
    EXPECT_EQ(ToArgb(v.At(1, 0)), 0xFFFF00FCu) << "key 0 is no key";
}

// A DXT1 block: c0 = red (F800), c1 = blue (001F), codes row by row.
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint32_t codes) {
    // Packs the bytes little-endian: c0, then c1, then the 32 code bits, with texel i's 2-bit code
    // at bits 2i and 2i+1.
    return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
            static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(codes), static_cast<uint8_t>(codes >> 8),
            static_cast<uint8_t>(codes >> 16), static_cast<uint8_t>(codes >> 24)};
}

TEST(Dxt, DecodesBothColourModes) {
    Rgba texels[16];
    // Four-colour mode (c0 > c1): codes 0, 1, 2, 3 in the first row.
    DecodeDxtBlock(D3DFMT_DXT1, Dxt1Block(0xF800, 0x001F, 0b11100100).data(), texels);
    // 0b11100100 gives texels 0 to 3 the codes 0, 1, 2, 3 in turn.
    EXPECT_EQ(ToArgb(texels[0]), 0xFFFF0000u);
    EXPECT_EQ(ToArgb(texels[1]), 0xFF0000FFu);
    // Red is 2·255/3 = 170 (0xAA) and blue is 255/3 = 85 (0x55).
    EXPECT_EQ(ToArgb(texels[2]), 0xFFAA0055u) << "(2 c0 + c1) / 3";
    EXPECT_EQ(ToArgb(texels[3]), 0xFF5500AAu) << "(c0 + 2 c1) / 3";
    // Three-colour mode (c0 <= c1): code 2 halfway, code 3 transparent.
    DecodeDxtBlock(D3DFMT_DXT1, Dxt1Block(0x001F, 0xF800, 0b11100100).data(), texels);
    // Swapping the colours makes c0 <= c1, so code 2 is the plain average, 127.5 per channel,
    // stored as 0x80.
    EXPECT_EQ(ToArgb(texels[2]), 0xFF800080u);
    EXPECT_EQ(ToArgb(texels[3]), 0x00000000u);
}

TEST(Dxt, AlphaBlocks) {
    Rgba texels[16];
    std::vector<uint8_t> dxt3(16, 0);
    dxt3[0] = 0xF0;  // texel 0 alpha 0, texel 1 alpha 15
    // c0 = 0xFFFF (white) is above c1 = 0, which selects four-colour mode, and code 0 everywhere
    // makes every texel white.
    const std::vector<uint8_t> colour = Dxt1Block(0xFFFF, 0x0000, 0);
    // In DXT3 and DXT5 the 8-byte colour block follows 8 bytes of alpha.
    std::copy(colour.begin(), colour.end(), dxt3.begin() + 8);
    DecodeDxtBlock(D3DFMT_DXT3, dxt3.data(), texels);
    EXPECT_EQ(ToArgb(texels[0]), 0x00FFFFFFu);
    EXPECT_EQ(ToArgb(texels[1]), 0xFFFFFFFFu);

    // DXT5 alpha layout: byte 0 is a0, byte 1 is a1, then 48 bits of 3-bit codes with texel i at
    // bits 3i.
    std::vector<uint8_t> dxt5(16, 0);
    dxt5[0] = 200;  // a0 > a1: eight values
    dxt5[1] = 60;
    dxt5[2] = static_cast<uint8_t>(0 | 1 << 3 | 2 << 6);  // codes 0 (200), 1 (60); texel 2 code 2: (6*200 + 60)/7 = 180
    std::copy(colour.begin(), colour.end(), dxt5.begin() + 8);
    DecodeDxtBlock(D3DFMT_DXT5, dxt5.data(), texels);
    EXPECT_EQ(ToArgb(texels[0]) >> 24, 200u);
    EXPECT_EQ(ToArgb(texels[1]) >> 24, 60u);
    EXPECT_EQ(ToArgb(texels[2]) >> 24, 180u);
}

TEST(Dxt, EncodingKeepsTwoColourBlocksExact) {
    // Colours exactly representable in 5:6:5, two per block, each format.
    for (const D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        Rgba in[16];
        // Red (0xF800) and cyan (0x07FF) are exact in 5:6:5, so both can serve as endpoints and
        // every texel must decode to its input.
        for (int i = 0; i < 16; ++i)
            in[i] = (i % 3 == 0) ? Rgba{1, 0, 0, 1} : Rgba{0, 1, 1, 1};
        // 16 bytes fit any of the three formats; DXT1 uses only the first 8.
        uint8_t block[16];
        EncodeDxtBlock(format, in, block);
        Rgba out[16];
        DecodeDxtBlock(format, block, out);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(ToArgb(out[i]), ToArgb(in[i])) << "format " << format << " texel " << i;
    }
    // DXT1 keeps transparent texels transparent.
    Rgba in[16];
    // A transparent texel 5 forces DXT1's three-colour mode, whose code 3 decodes to transparent
    // black.
    for (int i = 0; i < 16; ++i) in[i] = i == 5 ? Rgba{0, 0, 0, 0} : Rgba{1, 1, 1, 1};
    uint8_t block[8];
    EncodeDxtBlock(D3DFMT_DXT1, in, block);
    Rgba out[16];
    DecodeDxtBlock(D3DFMT_DXT1, block, out);
    EXPECT_EQ(ToArgb(out[5]), 0x00000000u);
    EXPECT_EQ(ToArgb(out[0]), 0xFFFFFFFFu);
}

TEST(Dxt, WholeLevelsOfOddSizes) {
    // A 6 x 5 level: edge blocks keep only the texels inside.
    RgbaVolume v;
    // 6 x 5 texels make 2 x 2 blocks, and the right column and bottom row of blocks are only
    // partly filled.
    v.width = 6;
    v.height = 5;
    v.texels.assign(30, Rgba{0, 1, 0, 1});
    // The last texel, which lies inside the bottom-right partial block.
    v.At(5, 4) = Rgba{1, 0, 0, 1};
    ImageLevel level;
    ASSERT_TRUE(EncodeLevel(D3DFMT_DXT5, v, level));
    // Two blocks per row at 16 bytes each for DXT5.
    EXPECT_EQ(level.rowPitch, 32u);
    // Rows are counted in blocks, so five texel rows need two.
    EXPECT_EQ(level.rowCount, 2u);
    RgbaVolume back;
    ASSERT_TRUE(DecodeLevel(D3DFMT_DXT5, level, back));
    EXPECT_EQ(ToArgb(back.At(5, 4)), 0xFFFF0000u);
    EXPECT_EQ(ToArgb(back.At(0, 0)), 0xFF00FF00u);
}

}  // namespace
