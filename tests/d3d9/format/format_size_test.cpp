#include "format/format_size.h"

#include <gtest/gtest.h>

namespace ossiant::d3d9 {
namespace {

const FormatInfo& Row(D3DFORMAT format)
{
    static const FormatInfo kMissing = [] {
        FormatInfo row{};
        row.name = "missing";
        return row;
    }();
    const FormatInfo* info = FindFormat(format);
    if (info == nullptr)
        ADD_FAILURE() << "no row for format " << static_cast<int>(format);
    return info ? *info : kMissing;
}

struct LevelCase {
    D3DFORMAT format;
    uint32_t width, height, depth;
    size_t pitch;
    size_t size;
};

TEST(FormatSize, PitchAndLevelSize)
{
    const LevelCase cases[] = {
        {D3DFMT_A8R8G8B8, 640, 480, 1, 2560, 2560 * 480},
        {D3DFMT_X8R8G8B8, 1, 1, 1, 4, 4},
        {D3DFMT_R5G6B5, 3, 5, 1, 6, 30},
        {D3DFMT_A4R4G4B4, 256, 256, 1, 512, 131072},
        {D3DFMT_R8G8B8, 5, 2, 1, 15, 30},
        {D3DFMT_L8, 7, 3, 1, 7, 21},
        {D3DFMT_A32B32G32R32F, 2, 2, 1, 32, 64},
        {D3DFMT_A16B16G16R16F, 16, 16, 1, 128, 2048},
        {D3DFMT_Q8W8V8U8, 8, 8, 6, 32, 32 * 8 * 6},  // volume: slices multiply
        {D3DFMT_INDEX16, 300, 1, 1, 600, 600},
        {D3DFMT_INDEX32, 300, 1, 1, 1200, 1200},
        // Block formats: the pitch is one row of 4 x 4 blocks.
        {D3DFMT_DXT1, 256, 256, 1, 512, 32768},
        {D3DFMT_DXT1, 1, 1, 1, 8, 8},
        {D3DFMT_DXT1, 2, 2, 1, 8, 8},
        {D3DFMT_DXT1, 5, 5, 1, 16, 32},
        {D3DFMT_DXT3, 256, 256, 1, 1024, 65536},
        {D3DFMT_DXT5, 4, 8, 1, 16, 32},
        {D3DFMT_DXT5, 1, 1, 1, 16, 16},
        // Empty levels have no bytes.
        {D3DFMT_A8R8G8B8, 0, 4, 1, 0, 0},
    };
    for (const LevelCase& c : cases) {
        const FormatInfo& info = Row(c.format);
        EXPECT_EQ(RowPitch(info, c.width), c.pitch) << info.name << " " << c.width << "x" << c.height;
        EXPECT_EQ(LevelSize(info, c.width, c.height, c.depth), c.size)
            << info.name << " " << c.width << "x" << c.height << "x" << c.depth;
    }
}

TEST(FormatSize, RowCountCountsBlockRows)
{
    EXPECT_EQ(RowCount(Row(D3DFMT_A8R8G8B8), 13), 13u);
    EXPECT_EQ(RowCount(Row(D3DFMT_DXT1), 13), 4u);
    EXPECT_EQ(RowCount(Row(D3DFMT_DXT5), 1), 1u);
    EXPECT_EQ(RowCount(Row(D3DFMT_DXT3), 16), 4u);
}

TEST(FormatSize, FullMipLevelCount)
{
    struct Case {
        uint32_t w, h, d, levels;
    };
    const Case cases[] = {
        {1, 1, 1, 1},     {2, 2, 1, 2},    {1024, 1, 1, 11}, {1, 1024, 1, 11}, {256, 256, 1, 9},
        {640, 480, 1, 10}, {3, 1, 1, 2},   {255, 255, 1, 8}, {1, 1, 64, 7},    {4096, 4096, 1, 13},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullMipLevelCount(c.w, c.h, c.d), c.levels) << c.w << "x" << c.h << "x" << c.d;
}

TEST(FormatSize, MipDimensionHalvesDownToOne)
{
    EXPECT_EQ(MipDimension(256, 0), 256u);
    EXPECT_EQ(MipDimension(256, 3), 32u);
    EXPECT_EQ(MipDimension(640, 9), 1u);
    EXPECT_EQ(MipDimension(5, 1), 2u);
    EXPECT_EQ(MipDimension(5, 10), 1u);
    EXPECT_EQ(MipDimension(0xffffffffu, 40), 1u);
}

TEST(FormatSize, MipChainSize)
{
    // 4x4 A8R8G8B8: 64 + 16 + 4.
    EXPECT_EQ(MipChainSize(Row(D3DFMT_A8R8G8B8), 4, 4, 1, 0), 84u);
    EXPECT_EQ(MipChainSize(Row(D3DFMT_A8R8G8B8), 4, 4, 1, 2), 80u);
    EXPECT_EQ(MipChainSize(Row(D3DFMT_A8R8G8B8), 4, 4, 1, 99), 84u);
    // 8x2 R5G6B5: 32 + 8 + 4 + 2.
    EXPECT_EQ(MipChainSize(Row(D3DFMT_R5G6B5), 8, 2, 1, 0), 46u);
    // 16x16 DXT1: 128 + 32 + 8 + 8 + 8 (levels below 4x4 still take a block).
    EXPECT_EQ(MipChainSize(Row(D3DFMT_DXT1), 16, 16, 1, 0), 184u);
    // 256x256 DXT5, 9 levels.
    EXPECT_EQ(MipChainSize(Row(D3DFMT_DXT5), 256, 256, 1, 0),
              65536u + 16384u + 4096u + 1024u + 256u + 64u + 16u + 16u + 16u);
    // 4x4x4 volume of L8: 64 + 8 + 1.
    EXPECT_EQ(MipChainSize(Row(D3DFMT_L8), 4, 4, 4, 0), 73u);
    EXPECT_EQ(MipChainSize(Row(D3DFMT_L8), 0, 4, 1, 0), 0u);
}

}  // namespace
}  // namespace ossiant::d3d9
