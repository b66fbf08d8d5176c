#include "format/format_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace ossiant::d3d9 {
namespace {

// Independent expectations for every supported format, written from the
// format names and Direct3D's documented layouts.
struct Expected {
    D3DFORMAT format;
    uint32_t bitsPerPixel;  // 0 for block formats
    uint32_t blockBytes;    // bytes of one pixel or one 4x4 block
    uint32_t blockSide;     // 1 or 4
    bool alpha;
    int r, g, b, a;  // channel bits
    int colourBits;  // what the enumeration compares
    int depthBits, stencilBits;
    bool compressed, isFloat, isSigned, isDepth, isIndex;
};

// clang-format off
const Expected kExpected[] = {
    // format                 bpp bytes side alpha   r   g   b   a  col  d  s  comp   float  signed depth  index
    {D3DFMT_R8G8B8,            24,  3, 1, false,  8,  8,  8,  0,  8,  0, 0, false, false, false, false, false},
    {D3DFMT_A8R8G8B8,          32,  4, 1, true,   8,  8,  8,  8,  8,  0, 0, false, false, false, false, false},
    {D3DFMT_X8R8G8B8,          32,  4, 1, false,  8,  8,  8,  0,  8,  0, 0, false, false, false, false, false},
    {D3DFMT_A8B8G8R8,          32,  4, 1, true,   8,  8,  8,  8,  8,  0, 0, false, false, false, false, false},
    {D3DFMT_X8B8G8R8,          32,  4, 1, false,  8,  8,  8,  0,  8,  0, 0, false, false, false, false, false},
    {D3DFMT_R5G6B5,            16,  2, 1, false,  5,  6,  5,  0,  5,  0, 0, false, false, false, false, false},
    {D3DFMT_X1R5G5B5,          16,  2, 1, false,  5,  5,  5,  0,  5,  0, 0, false, false, false, false, false},
    {D3DFMT_A1R5G5B5,          16,  2, 1, true,   5,  5,  5,  1,  5,  0, 0, false, false, false, false, false},
    {D3DFMT_A4R4G4B4,          16,  2, 1, true,   4,  4,  4,  4,  4,  0, 0, false, false, false, false, false},
    {D3DFMT_X4R4G4B4,          16,  2, 1, false,  4,  4,  4,  0,  4,  0, 0, false, false, false, false, false},
    {D3DFMT_R3G3B2,             8,  1, 1, false,  3,  3,  2,  0,  2,  0, 0, false, false, false, false, false},
    {D3DFMT_A2B10G10R10,       32,  4, 1, true,  10, 10, 10,  2, 10,  0, 0, false, false, false, false, false},
    {D3DFMT_A2R10G10B10,       32,  4, 1, true,  10, 10, 10,  2, 10,  0, 0, false, false, false, false, false},
    {D3DFMT_L8,                 8,  1, 1, false,  8,  8,  8,  0,  0,  0, 0, false, false, false, false, false},
    {D3DFMT_A8,                 8,  1, 1, true,   0,  0,  0,  8,  0,  0, 0, false, false, false, false, false},
    {D3DFMT_A8L8,              16,  2, 1, true,   8,  8,  8,  8,  0,  0, 0, false, false, false, false, false},
    {D3DFMT_V8U8,              16,  2, 1, false,  8,  8,  0,  0,  0,  0, 0, false, false, true,  false, false},
    {D3DFMT_Q8W8V8U8,          32,  4, 1, true,   8,  8,  8,  8,  0,  0, 0, false, false, true,  false, false},
    {D3DFMT_R16F,              16,  2, 1, false, 16,  0,  0,  0,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_G16R16F,           32,  4, 1, false, 16, 16,  0,  0,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_A16B16G16R16F,     64,  8, 1, true,  16, 16, 16, 16,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_R32F,              32,  4, 1, false, 32,  0,  0,  0,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_G32R32F,           64,  8, 1, false, 32, 32,  0,  0,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_A32B32G32R32F,    128, 16, 1, true,  32, 32, 32, 32,  0,  0, 0, false, true,  false, false, false},
    {D3DFMT_DXT1,               0,  8, 4, true,   5,  6,  5,  1,  0,  0, 0, true,  false, false, false, false},
    {D3DFMT_DXT3,               0, 16, 4, true,   5,  6,  5,  8,  0,  0, 0, true,  false, false, false, false},
    {D3DFMT_DXT5,               0, 16, 4, true,   5,  6,  5,  8,  0,  0, 0, true,  false, false, false, false},
    {D3DFMT_D16,               16,  2, 1, false,  0,  0,  0,  0,  0, 16, 0, false, false, false, true,  false},
    {D3DFMT_D16_LOCKABLE,      16,  2, 1, false,  0,  0,  0,  0,  0, 16, 0, false, false, false, true,  false},
    {D3DFMT_D24X8,             32,  4, 1, false,  0,  0,  0,  0,  0, 24, 0, false, false, false, true,  false},
    {D3DFMT_D24S8,             32,  4, 1, false,  0,  0,  0,  0,  0, 24, 8, false, false, false, true,  false},
    {D3DFMT_D32,               32,  4, 1, false,  0,  0,  0,  0,  0, 32, 0, false, false, false, true,  false},
    {D3DFMT_D24FS8,            32,  4, 1, false,  0,  0,  0,  0,  0, 24, 8, false, true,  false, true,  false},
    {D3DFMT_INDEX16,           16,  2, 1, false,  0,  0,  0,  0,  0,  0, 0, false, false, false, false, true},
    {D3DFMT_INDEX32,           32,  4, 1, false,  0,  0,  0,  0,  0,  0, 0, false, false, false, false, true},
};
// clang-format on

class FormatRow : public ::testing::TestWithParam<Expected> {};

TEST_P(FormatRow, MatchesIndependentExpectations)
{
    const Expected& e = GetParam();
    const FormatInfo* info = FindFormat(e.format);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->format, e.format);
    EXPECT_EQ(info->bitsPerPixel, e.bitsPerPixel);
    EXPECT_EQ(info->blockBytes, e.blockBytes);
    EXPECT_EQ(info->blockWidth, e.blockSide);
    EXPECT_EQ(info->blockHeight, e.blockSide);
    EXPECT_EQ(info->hasAlpha, e.alpha);
    EXPECT_EQ(info->redBits, e.r);
    EXPECT_EQ(info->greenBits, e.g);
    EXPECT_EQ(info->blueBits, e.b);
    EXPECT_EQ(info->alphaBits, e.a);
    EXPECT_EQ(info->colorChannelBits, e.colourBits);
    EXPECT_EQ(info->depthBits, e.depthBits);
    EXPECT_EQ(info->stencilBits, e.stencilBits);
    EXPECT_EQ(info->compressed, e.compressed);
    EXPECT_EQ(info->floatingPoint, e.isFloat);
    EXPECT_EQ(info->signedData, e.isSigned);
    EXPECT_EQ(info->depth, e.isDepth);
    EXPECT_EQ(info->index, e.isIndex);
    // Index buffers are never textures; everything else has a GL storage.
    EXPECT_EQ(info->gl.internalFormat == GL_NONE, e.isIndex);
    EXPECT_EQ(info->gl.compressed, e.compressed);
    EXPECT_EQ(info->decompressWithoutS3tc, e.compressed);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatRow, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected>& param) {
                             return std::string(FindFormat(param.param.format) ? FindFormat(param.param.format)->name
                                                                                 : "Missing") +
                                    "_" + std::to_string(param.index);
                         });

TEST(FormatTable, EveryRowHasExpectationsAndAUniqueName)
{
    std::set<std::string> names;
    std::set<int> formats;
    for (const FormatInfo& row : AllFormats()) {
        bool expected = false;
        for (const Expected& e : kExpected)
            expected = expected || e.format == row.format;
        EXPECT_TRUE(expected) << row.name << " has no expectations in this test";
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate name " << row.name;
        EXPECT_TRUE(formats.insert(row.format).second) << "duplicate row for " << row.name;
        EXPECT_EQ(FindFormat(row.format), &row);
    }
    EXPECT_EQ(AllFormats().size(), std::size(kExpected));
}

TEST(FormatTable, UnsupportedFormatsHaveNoRow)
{
    for (D3DFORMAT format : {D3DFMT_UNKNOWN, D3DFMT_P8, D3DFMT_A8P8, D3DFMT_UYVY, D3DFMT_YUY2, D3DFMT_DXT2,
                             D3DFMT_DXT4, D3DFMT_D15S1, D3DFMT_D24X4S4, D3DFMT_MULTI2_ARGB8, D3DFMT_VERTEXDATA,
                             D3DFMT_FORCE_DWORD, static_cast<D3DFORMAT>(12345)}) {
        EXPECT_EQ(FindFormat(format), nullptr) << "format " << static_cast<int>(format);
    }
}

// The enumeration's colour-bit facts for the back buffer candidates.
TEST(FormatTable, BackBufferCandidatesCarryTheEnumerationsColourBits)
{
    const std::pair<D3DFORMAT, int> cases[] = {
        {D3DFMT_R8G8B8, 8},   {D3DFMT_A8R8G8B8, 8},    {D3DFMT_X8R8G8B8, 8}, {D3DFMT_R5G6B5, 5},
        {D3DFMT_A1R5G5B5, 5}, {D3DFMT_X1R5G5B5, 5},    {D3DFMT_R3G3B2, 2},   {D3DFMT_X4R4G4B4, 4},
        {D3DFMT_A4R4G4B4, 4}, {D3DFMT_A2B10G10R10, 10},
    };
    for (const auto& [format, bits] : cases) {
        const FormatInfo* info = FindFormat(format);
        ASSERT_NE(info, nullptr) << static_cast<int>(format);
        EXPECT_EQ(info->colorChannelBits, bits) << info->name;
    }
}

TEST(FormatTable, UploadForFallsBackToArgbWithoutS3tc)
{
    const FormatInfo* argb = FindFormat(D3DFMT_A8R8G8B8);
    ASSERT_NE(argb, nullptr);
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        const FormatInfo* info = FindFormat(format);
        ASSERT_NE(info, nullptr);
        const GlUpload& native = UploadFor(*info, true);
        EXPECT_TRUE(native.compressed) << info->name;
        EXPECT_EQ(native.internalFormat, info->gl.internalFormat);
        const GlUpload& fallback = UploadFor(*info, false);
        EXPECT_FALSE(fallback.compressed) << info->name;
        EXPECT_EQ(fallback.internalFormat, static_cast<GLenum>(GL_RGBA8));
        EXPECT_EQ(fallback.format, static_cast<GLenum>(GL_BGRA));
        EXPECT_EQ(fallback.type, static_cast<GLenum>(GL_UNSIGNED_INT_8_8_8_8_REV));
    }
    EXPECT_EQ(FindFormat(D3DFMT_DXT1)->gl.internalFormat, static_cast<GLenum>(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT));
    EXPECT_EQ(FindFormat(D3DFMT_DXT3)->gl.internalFormat, static_cast<GLenum>(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT));
    EXPECT_EQ(FindFormat(D3DFMT_DXT5)->gl.internalFormat, static_cast<GLenum>(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
    // Uncompressed formats upload the same either way.
    EXPECT_EQ(&UploadFor(*argb, false), &argb->gl);
    EXPECT_EQ(&UploadFor(*argb, true), &argb->gl);
}

}  // namespace
}  // namespace ossiant::d3d9
