#include "format/pixel_convert.h"

#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/status.h"

namespace ossiant::d3d9 {
namespace {

struct Format16 {
    const char* name;
    D3DFORMAT format;
    uint32_t (*widen)(uint16_t);
    uint16_t (*narrow)(uint32_t);
    uint16_t unusedBits;  // bits an X format writes as 1s
};

const Format16 kFormats[] = {
    {"R5G6B5", D3DFMT_R5G6B5, R5G6B5ToArgb, ArgbToR5G6B5, 0x0000},
    {"X1R5G5B5", D3DFMT_X1R5G5B5, X1R5G5B5ToArgb, ArgbToX1R5G5B5, 0x8000},
    {"A1R5G5B5", D3DFMT_A1R5G5B5, A1R5G5B5ToArgb, ArgbToA1R5G5B5, 0x0000},
    {"X4R4G4B4", D3DFMT_X4R4G4B4, X4R4G4B4ToArgb, ArgbToX4R4G4B4, 0xF000},
    {"A4R4G4B4", D3DFMT_A4R4G4B4, A4R4G4B4ToArgb, ArgbToA4R4G4B4, 0x0000},
};

// Every 16-bit value survives widening and narrowing (X bits come back set).
TEST(PixelConvert, EverySixteenBitValueRoundTrips)
{
    for (const Format16& f : kFormats) {
        int failures = 0;
        for (uint32_t value = 0; value <= 0xFFFF && failures < 5; ++value) {
            const auto pixel = static_cast<uint16_t>(value);
            const uint16_t back = f.narrow(f.widen(pixel));
            if (back != static_cast<uint16_t>(pixel | f.unusedBits)) {
                ++failures;
                ADD_FAILURE() << f.name << " 0x" << std::hex << value << " came back as 0x" << back;
            }
        }
    }
}

struct WidenCase {
    const char* what;
    uint32_t (*widen)(uint16_t);
    uint16_t pixel;
    uint32_t argb;
};

TEST(PixelConvert, WideningBoundaryValues)
{
    const WidenCase cases[] = {
        {"565 black", R5G6B5ToArgb, 0x0000, 0xFF000000},
        {"565 white", R5G6B5ToArgb, 0xFFFF, 0xFFFFFFFF},
        {"565 red", R5G6B5ToArgb, 0xF800, 0xFFFF0000},
        {"565 green", R5G6B5ToArgb, 0x07E0, 0xFF00FF00},
        {"565 blue", R5G6B5ToArgb, 0x001F, 0xFF0000FF},
        {"565 mid", R5G6B5ToArgb, 0x8410, 0xFF848284},
        {"565 lowest", R5G6B5ToArgb, 0x0821, 0xFF080408},
        {"x555 ignores bit 15", X1R5G5B5ToArgb, 0x0000, 0xFF000000},
        {"x555 white", X1R5G5B5ToArgb, 0x7FFF, 0xFFFFFFFF},
        {"x555 red", X1R5G5B5ToArgb, 0x7C00, 0xFFFF0000},
        {"1555 clear white", A1R5G5B5ToArgb, 0x7FFF, 0x00FFFFFF},
        {"1555 opaque black", A1R5G5B5ToArgb, 0x8000, 0xFF000000},
        {"1555 green", A1R5G5B5ToArgb, 0x83E0, 0xFF00FF00},
        {"4444 mixed", A4R4G4B4ToArgb, 0x8F0A, 0x88FF00AA},
        {"4444 clear", A4R4G4B4ToArgb, 0x0FFF, 0x00FFFFFF},
        {"4444 one step", A4R4G4B4ToArgb, 0x1111, 0x11111111},
        {"x444 opaque", X4R4G4B4ToArgb, 0x0123, 0xFF112233},
    };
    for (const WidenCase& c : cases)
        EXPECT_EQ(c.widen(c.pixel), c.argb) << c.what;
}

struct NarrowCase {
    const char* what;
    uint16_t (*narrow)(uint32_t);
    uint32_t argb;
    uint16_t pixel;
};

TEST(PixelConvert, NarrowingRoundsToNearest)
{
    const NarrowCase cases[] = {
        {"565 white", ArgbToR5G6B5, 0xFFFFFFFF, 0xFFFF},
        {"565 red 4 rounds down", ArgbToR5G6B5, 0x00040000, 0x0000},
        {"565 red 5 rounds up", ArgbToR5G6B5, 0x00050000, 0x0800},
        {"565 green 3 rounds up", ArgbToR5G6B5, 0x00000300, 0x0020},
        {"565 green 2 rounds down", ArgbToR5G6B5, 0x00000200, 0x0000},
        {"565 mid", ArgbToR5G6B5, 0x00808080, 0x8410},
        {"1555 alpha 127", ArgbToA1R5G5B5, 0x7F000000, 0x0000},
        {"1555 alpha 128", ArgbToA1R5G5B5, 0x80000000, 0x8000},
        {"x555 sets bit 15", ArgbToX1R5G5B5, 0x00000000, 0x8000},
        {"x555 blue", ArgbToX1R5G5B5, 0x000000FF, 0x801F},
        {"4444 alpha 8 rounds down", ArgbToA4R4G4B4, 0x08000000, 0x0000},
        {"4444 alpha 9 rounds up", ArgbToA4R4G4B4, 0x09000000, 0x1000},
        {"4444 white", ArgbToA4R4G4B4, 0xFFFFFFFF, 0xFFFF},
        {"x444 sets top nibble", ArgbToX4R4G4B4, 0x00112233, 0xF123},
    };
    for (const NarrowCase& c : cases)
        EXPECT_EQ(c.narrow(c.argb), c.pixel) << c.what;
}

TEST(PixelConvert, SpansConvertEveryFormat)
{
    const std::array<uint32_t, 3> argb = {0x80FF0000, 0x00FFFFFF, 0xFF0000FF};
    for (const Format16& f : kFormats) {
        ASSERT_TRUE(IsArgbConvertible(f.format)) << f.name;
        std::array<uint16_t, 3> packed{};
        ASSERT_EQ(ConvertFromArgb(f.format, argb.data(), packed.data(), argb.size()), D3D_OK) << f.name;
        std::array<uint32_t, 3> back{};
        ASSERT_EQ(ConvertToArgb(f.format, packed.data(), back.data(), packed.size()), D3D_OK) << f.name;
        for (size_t i = 0; i < argb.size(); ++i) {
            EXPECT_EQ(packed[i], f.narrow(argb[i])) << f.name << " pixel " << i;
            EXPECT_EQ(back[i], f.widen(packed[i])) << f.name << " pixel " << i;
        }
    }
}

TEST(PixelConvert, ThirtyTwoBitSpansCopyAndForceXAlpha)
{
    const std::array<uint32_t, 2> argb = {0x12345678, 0x00ABCDEF};
    std::array<uint8_t, 8> bytes{};
    ASSERT_EQ(ConvertFromArgb(D3DFMT_A8R8G8B8, argb.data(), bytes.data(), 2), D3D_OK);
    // Memory order of A8R8G8B8 is B, G, R, A.
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[1], 0x56);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0x12);
    std::array<uint32_t, 2> back{};
    ASSERT_EQ(ConvertToArgb(D3DFMT_A8R8G8B8, bytes.data(), back.data(), 2), D3D_OK);
    EXPECT_EQ(back, argb);
    ASSERT_EQ(ConvertToArgb(D3DFMT_X8R8G8B8, bytes.data(), back.data(), 2), D3D_OK);
    EXPECT_EQ(back[0], 0xFF345678u);
    EXPECT_EQ(back[1], 0xFFABCDEFu);
    ASSERT_EQ(ConvertFromArgb(D3DFMT_X8R8G8B8, argb.data(), bytes.data(), 2), D3D_OK);
    EXPECT_EQ(bytes[7], 0xFF);
}

TEST(PixelConvert, RejectsOtherFormatsAndNull)
{
    uint32_t argb = 0;
    uint16_t packed = 0;
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_L8, D3DFMT_A8B8G8R8, D3DFMT_R16F, D3DFMT_UNKNOWN}) {
        EXPECT_FALSE(IsArgbConvertible(format)) << static_cast<int>(format);
        EXPECT_EQ(ConvertToArgb(format, &packed, &argb, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(ConvertFromArgb(format, &argb, &packed, 1), D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(ConvertToArgb(D3DFMT_R5G6B5, nullptr, &argb, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(ConvertToArgb(D3DFMT_R5G6B5, &packed, nullptr, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(ConvertFromArgb(D3DFMT_R5G6B5, nullptr, &packed, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(ConvertFromArgb(D3DFMT_R5G6B5, &argb, nullptr, 1), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9
