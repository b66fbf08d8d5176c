#include "format/dxt_decode.h"

#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/status.h"

namespace ossiant::d3d9 {
namespace {

using Texels = std::array<uint32_t, 16>;
using Codes = std::array<uint32_t, 16>;

// An 8-byte colour block: endpoints as 5:6:5 words, 2-bit codes per texel.
std::array<uint8_t, 8> ColourBlock(uint16_t c0, uint16_t c1, const Codes& codes)
{
    uint32_t packed = 0;
    for (int i = 0; i < 16; ++i)
        packed |= (codes[i] & 3) << (2 * i);
    return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
            static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
            static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
}

Codes AllCodes(uint32_t code)
{
    Codes codes;
    codes.fill(code);
    return codes;
}

Codes CyclingCodes(uint32_t modulo)
{
    Codes codes;
    for (uint32_t i = 0; i < 16; ++i)
        codes[i] = i % modulo;
    return codes;
}

Texels Decode(D3DFORMAT format, const uint8_t* block)
{
    Texels texels{};
    EXPECT_EQ(DecodeDxtBlock(format, block, texels.data()), D3D_OK);
    return texels;
}

struct Dxt1Case {
    const char* what;
    uint16_t c0, c1;
    std::array<uint32_t, 4> expectedPerCode;  // A8R8G8B8 for codes 0..3
};

// Expected colours computed by hand: 5-bit r -> r<<3 | r>>2, 6-bit g ->
// g<<2 | g>>4, thirds and halves rounded to nearest.
TEST(DxtDecode, Dxt1ColourModes)
{
    const Dxt1Case cases[] = {
        // red over blue, c0 > c1: four colours, thirds between.
        {"red to blue", 0xF800, 0x001F, {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        // white over black.
        {"white to black", 0xFFFF, 0x0000, {0xFFFFFFFF, 0xFF000000, 0xFFAAAAAA, 0xFF555555}},
        // green 1 (widens to 4) over black: 8/3 -> 3, 4/3 -> 1.
        {"rounding", 0x0020, 0x0000, {0xFF000400, 0xFF000000, 0xFF000300, 0xFF000100}},
        // mid-grey endpoint widening: r=16 -> 132, g=32 -> 130.
        {"widening", 0x8410, 0x0000, {0xFF848284, 0xFF000000, 0xFF585758, 0xFF2C2B2C}},
        // c0 < c1: three colours, the half, then transparent black.
        {"three colour", 0x001F, 0xF800, {0xFF0000FF, 0xFFFF0000, 0xFF800080, 0x00000000}},
        // equal endpoints also select three-colour mode.
        {"equal endpoints", 0x07E0, 0x07E0, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000}},
    };
    for (const Dxt1Case& c : cases) {
        const auto block = ColourBlock(c.c0, c.c1, CyclingCodes(4));
        const Texels texels = Decode(D3DFMT_DXT1, block.data());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(texels[i], c.expectedPerCode[i % 4]) << c.what << " texel " << i;
    }
}

TEST(DxtDecode, Dxt1SolidBlocks)
{
    for (uint32_t code = 0; code < 2; ++code) {
        const auto block = ColourBlock(0xF800, 0x07E0, AllCodes(code));
        const Texels texels = Decode(D3DFMT_DXT1, block.data());
        for (uint32_t texel : texels)
            EXPECT_EQ(texel, code == 0 ? 0xFFFF0000u : 0xFF00FF00u);
    }
}

TEST(DxtDecode, Dxt1TexelOrderIsRowByRow)
{
    // Only texel 6 (row 1, column 2) takes code 1.
    Codes codes = AllCodes(0);
    codes[6] = 1;
    const auto block = ColourBlock(0xFFFF, 0x0000, codes);
    const Texels texels = Decode(D3DFMT_DXT1, block.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(texels[i], i == 6 ? 0xFF000000u : 0xFFFFFFFFu) << "texel " << i;
}

TEST(DxtDecode, Dxt3ExplicitAlphaAndAlwaysFourColours)
{
    std::array<uint8_t, 16> block{};
    // Texel i has alpha nibble i, low nibble first.
    for (int k = 0; k < 8; ++k)
        block[k] = static_cast<uint8_t>((2 * k) | ((2 * k + 1) << 4));
    // c0 < c1 would be three-colour in DXT1; DXT3 still interpolates.
    const auto colour = ColourBlock(0x0000, 0xFFFF, CyclingCodes(4));
    std::memcpy(block.data() + 8, colour.data(), 8);
    const Texels texels = Decode(D3DFMT_DXT3, block.data());
    const uint32_t rgbPerCode[4] = {0x000000, 0xFFFFFF, 0x555555, 0xAAAAAA};
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(texels[i] >> 24, i * 17) << "alpha of texel " << i;
        EXPECT_EQ(texels[i] & 0xFFFFFF, rgbPerCode[i % 4]) << "colour of texel " << i;
    }
}

// A DXT5 alpha half-block: endpoints and a 3-bit code per texel.
std::array<uint8_t, 8> AlphaBlock(uint8_t a0, uint8_t a1, const Codes& codes)
{
    uint64_t packed = 0;
    for (int i = 0; i < 16; ++i)
        packed |= uint64_t{codes[i] & 7} << (3 * i);
    std::array<uint8_t, 8> block{a0, a1};
    for (int i = 0; i < 6; ++i)
        block[2 + i] = static_cast<uint8_t>(packed >> (8 * i));
    return block;
}

TEST(DxtDecode, Dxt5AlphaModes)
{
    struct Case {
        const char* what;
        uint8_t a0, a1;
        std::array<uint32_t, 8> alphaPerCode;
    };
    const Case cases[] = {
        // a0 > a1: six sevenths between, rounded.
        {"eight alphas", 255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
        {"eight alphas narrow", 200, 100, {200, 100, 186, 171, 157, 143, 129, 114}},
        // a0 <= a1: four fifths between, then 0 and 255.
        {"six alphas", 10, 20, {10, 20, 12, 14, 16, 18, 0, 255}},
        {"six alphas equal", 77, 77, {77, 77, 77, 77, 77, 77, 0, 255}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 16> block{};
        const auto alpha = AlphaBlock(c.a0, c.a1, CyclingCodes(8));
        const auto colour = ColourBlock(0xF800, 0xF800, AllCodes(3));  // DXT5: code 3 is not transparent
        std::memcpy(block.data(), alpha.data(), 8);
        std::memcpy(block.data() + 8, colour.data(), 8);
        const Texels texels = Decode(D3DFMT_DXT5, block.data());
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(texels[i] >> 24, c.alphaPerCode[i % 8]) << c.what << " texel " << i;
            EXPECT_EQ(texels[i] & 0xFFFFFF, 0xFF0000u) << c.what << " texel " << i;
        }
    }
}

TEST(DxtDecode, BlockRejectsOtherFormatsAndNull)
{
    const std::array<uint8_t, 16> block{};
    Texels texels{};
    EXPECT_EQ(DecodeDxtBlock(D3DFMT_A8R8G8B8, block.data(), texels.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtBlock(D3DFMT_DXT2, block.data(), texels.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtBlock(D3DFMT_DXT1, nullptr, texels.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtBlock(D3DFMT_DXT1, block.data(), nullptr), D3DERR_INVALIDCALL);
}

TEST(DxtDecode, ImageOfPartialBlocks)
{
    // 5 x 5 pixels: 2 x 2 blocks, each one solid colour.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const uint32_t argb[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const size_t sourcePitch = 16;
    std::vector<uint8_t> source(2 * sourcePitch);
    for (int b = 0; b < 4; ++b) {
        const auto block = ColourBlock(colours[b], 0x0000, AllCodes(0));
        std::memcpy(source.data() + (b / 2) * sourcePitch + (b % 2) * 8, block.data(), 8);
    }
    // Rows one pixel wider than the image, to see nothing lands beyond it.
    const size_t destinationPitch = 6 * 4;
    std::vector<uint32_t> destination(6 * 5, 0x12345678u);
    ASSERT_EQ(DecodeDxtImage(D3DFMT_DXT1, source.data(), sourcePitch, 5, 5, destination.data(), destinationPitch),
              D3D_OK);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint32_t expected = x == 5 ? 0x12345678u : argb[(y / 4) * 2 + (x / 4)];
            EXPECT_EQ(destination[y * 6 + x], expected) << x << "," << y;
        }
    }
}

TEST(DxtDecode, ImageRejectsBadArguments)
{
    std::vector<uint8_t> source(64);
    std::vector<uint32_t> destination(64);
    EXPECT_EQ(DecodeDxtImage(D3DFMT_L8, source.data(), 16, 4, 4, destination.data(), 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtImage(D3DFMT_DXT1, nullptr, 16, 4, 4, destination.data(), 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtImage(D3DFMT_DXT1, source.data(), 16, 4, 4, nullptr, 16), D3DERR_INVALIDCALL);
    // DXT5 needs 16 bytes per block; 8 x 4 pixels need 32-byte rows.
    EXPECT_EQ(DecodeDxtImage(D3DFMT_DXT5, source.data(), 16, 8, 4, destination.data(), 32), D3DERR_INVALIDCALL);
    EXPECT_EQ(DecodeDxtImage(D3DFMT_DXT1, source.data(), 16, 8, 4, destination.data(), 31), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9
