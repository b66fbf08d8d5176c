// DDS files: every kind written and read back bit for bit, the header's
// pitch, and files we must refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "d3dx9/status.h"
#include "image/byte_io.h"
#include "image/dds_codec.h"
#include "image_fixtures.h"

namespace {

using namespace ossiant::d3dx9;
using image_test::NoiseImage;

// One parameter set for the round trip: the case name, which also names the generated test, and
// the format, resource type, top-level size and level count handed to NoiseImage.
struct RoundTrip {
    const char* name;
    D3DFORMAT format;
    D3DRESOURCETYPE type;
    uint32_t width, height, depth, levels;
};

// Value-parameterized suite; each RoundTrip entry in the instantiation below runs SameBitsBack
// once.
class DdsRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(DdsRoundTrip, SameBitsBack) {
    const RoundTrip& c = GetParam();
    // Seed 42 gives the same bytes on every run, so a failure reproduces, and random bytes reach
    // bit patterns that a smooth picture would not, such as arbitrary alpha values and
    // block-compressed endpoints.
    const Image written = NoiseImage(c.format, c.type, c.width, c.height, c.depth, c.levels, 42);
    std::vector<uint8_t> file;
    ASSERT_EQ(EncodeDds(written, file), D3D_OK);

    D3DXIMAGE_INFO info{};
    Image read;
    // The decoder sees only the bytes EncodeDds produced, so every field checked below has to
    // survive both the write and the read.
    ASSERT_EQ(DecodeDds(file.data(), file.size(), read, info), D3D_OK);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.ResourceType, c.type);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Depth, c.depth);
    EXPECT_EQ(info.MipLevels, c.levels);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    // ASSERT rather than EXPECT: comparing subresources after a format, face or level mismatch
    // would compare levels that do not correspond.
    ASSERT_EQ(read.format, c.format);
    ASSERT_EQ(read.faces, written.faces);
    ASSERT_EQ(read.levels, written.levels);
    // Indexing read with written's count relies on read holding as many subresources as written,
    // which the face and level checks just above stand for.
    for (size_t i = 0; i < written.subresources.size(); ++i) {
        EXPECT_EQ(read.subresources[i].width, written.subresources[i].width) << "subresource " << i;
        EXPECT_EQ(read.subresources[i].depth, written.subresources[i].depth) << "subresource " << i;
        // Byte-for-byte equality: the decoder must hand back exactly the stored bytes, without
        // conversion or repacking.
        EXPECT_EQ(read.subresources[i].bytes, written.subresources[i].bytes) << "subresource " << i;
    }
    // The header alone says the same.
    D3DXIMAGE_INFO headerOnly{};
    // ReadDdsInfo must report exactly what the full decode reported; memcmp compares every field
    // at once, so any field of D3DXIMAGE_INFO that differs is caught.
    ASSERT_EQ(ReadDdsInfo(file.data(), file.size(), headerOnly), D3D_OK);
    EXPECT_EQ(std::memcmp(&headerOnly, &info, sizeof info), 0);
}

// Sizes are chosen to stress the level chain: 5 x 3 halves to 2 x 1 and 1 x 1, 12 x 8 DXT5 reaches
// 3 x 2 and 1 x 1 levels smaller than a 4 x 4 block, cube cases carry six faces and volume cases
// shrink depth as well. The lambda makes each name the test's suffix, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DdsRoundTrip,
    testing::Values(RoundTrip{"Mips_A8R8G8B8", D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, 16, 8, 1, 5},
                    RoundTrip{"Mips_X8R8G8B8", D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, 8, 8, 1, 4},
                    RoundTrip{"Odd_R8G8B8", D3DFMT_R8G8B8, D3DRTYPE_TEXTURE, 5, 3, 1, 3},
                    RoundTrip{"R5G6B5", D3DFMT_R5G6B5, D3DRTYPE_TEXTURE, 4, 4, 1, 3},
                    RoundTrip{"A1R5G5B5", D3DFMT_A1R5G5B5, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"X1R5G5B5", D3DFMT_X1R5G5B5, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A4R4G4B4", D3DFMT_A4R4G4B4, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"X4R4G4B4", D3DFMT_X4R4G4B4, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A2B10G10R10", D3DFMT_A2B10G10R10, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A2R10G10B10", D3DFMT_A2R10G10B10, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A8B8G8R8", D3DFMT_A8B8G8R8, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"L8", D3DFMT_L8, D3DRTYPE_TEXTURE, 4, 4, 1, 3},
                    RoundTrip{"A8L8", D3DFMT_A8L8, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A8", D3DFMT_A8, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"L16", D3DFMT_L16, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"G16R16", D3DFMT_G16R16, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"V8U8", D3DFMT_V8U8, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"Q8W8V8U8", D3DFMT_Q8W8V8U8, D3DRTYPE_TEXTURE, 8, 4, 1, 4},
                    RoundTrip{"V16U16", D3DFMT_V16U16, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A16B16G16R16", D3DFMT_A16B16G16R16, D3DRTYPE_TEXTURE, 4, 4, 1, 2},
                    RoundTrip{"R16F", D3DFMT_R16F, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A16B16G16R16F", D3DFMT_A16B16G16R16F, D3DRTYPE_TEXTURE, 4, 4, 1, 3},
                    RoundTrip{"R32F", D3DFMT_R32F, D3DRTYPE_TEXTURE, 4, 4, 1, 1},
                    RoundTrip{"A32B32G32R32F", D3DFMT_A32B32G32R32F, D3DRTYPE_TEXTURE, 4, 2, 1, 2},
                    RoundTrip{"Mips_DXT1", D3DFMT_DXT1, D3DRTYPE_TEXTURE, 16, 16, 1, 5},
                    RoundTrip{"Mips_DXT3", D3DFMT_DXT3, D3DRTYPE_TEXTURE, 8, 16, 1, 5},
                    RoundTrip{"Mips_DXT5", D3DFMT_DXT5, D3DRTYPE_TEXTURE, 12, 8, 1, 4},
                    RoundTrip{"Cube_A8R8G8B8", D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE, 8, 8, 1, 4},
                    RoundTrip{"Cube_DXT1", D3DFMT_DXT1, D3DRTYPE_CUBETEXTURE, 8, 8, 1, 1},
                    RoundTrip{"Cube_DXT5", D3DFMT_DXT5, D3DRTYPE_CUBETEXTURE, 8, 8, 1, 4},
                    RoundTrip{"Cube_DXT3", D3DFMT_DXT3, D3DRTYPE_CUBETEXTURE, 4, 4, 1, 3},
                    RoundTrip{"Volume_A8R8G8B8", D3DFMT_A8R8G8B8, D3DRTYPE_VOLUMETEXTURE, 8, 4, 4, 4},
                    RoundTrip{"Volume_L8", D3DFMT_L8, D3DRTYPE_VOLUMETEXTURE, 4, 4, 8, 4},
                    RoundTrip{"Volume_DXT1", D3DFMT_DXT1, D3DRTYPE_VOLUMETEXTURE, 8, 8, 2, 2}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// A file as another writer lays it out: header fields set by hand.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint32_t flags, uint32_t pitch, uint32_t pfFlags,
                            uint32_t fourCC, uint32_t bits, const uint32_t masks[4], uint32_t mipCount = 0,
                            uint32_t caps2 = 0, uint32_t depth = 0) {
    // Builds the 128-byte start of a DDS file, the magic word and then the 124-byte header with
    // its fields in the order the format fixes; callers append the pixel bytes, so how much data
    // follows is up to each test.
    std::vector<uint8_t> f;
    Put32(f, 0x20534444u);
    // The header states its own size, 124 bytes.
    Put32(f, 124);
    Put32(f, flags);
    Put32(f, height);
    Put32(f, width);
    Put32(f, pitch);
    Put32(f, depth);
    Put32(f, mipCount);
    // Eleven reserved words.
    for (int i = 0; i < 11; ++i) Put32(f, 0);
    // Pixel-format block size, 32 bytes: size, flags, FourCC, bit count and four masks.
    Put32(f, 32);
    Put32(f, pfFlags);
    Put32(f, fourCC);
    Put32(f, bits);
    // Masks in the order red, green, blue, alpha, as kArgbMasks lists them.
    for (int i = 0; i < 4; ++i) Put32(f, masks[i]);
    // Caps word with only the texture bit; caps2 carries the cube and volume bits the caller
    // passes.
    Put32(f, 0x1000);
    Put32(f, caps2);
    for (int i = 0; i < 3; ++i) Put32(f, 0);
    return f;
}

// With the RGB and alpha-pixel flags (0x41) these 32-bit masks map to D3DFMT_A8R8G8B8.
constexpr uint32_t kArgbMasks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
// For FourCC headers, and for a 32-bit RGB header that no format matches.
constexpr uint32_t kNoMasks[4] = {0, 0, 0, 0};

TEST(DdsRead, RowsPaddedToTheHeadersPitch) {
    // 3 x 2 A8R8G8B8 rows of 12 bytes, stored 16 bytes apart (DDSD_PITCH).
    std::vector<uint8_t> f = Header(3, 2, 0x100F, 16, 0x41, 0, 32, kArgbMasks);
    // Each texel encodes its own position as 0xFF0000yx, so texel (2, 1) is 0xFF000102; the fourth
    // word of each row is padding the decoder must skip.
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x) Put32(f, 0xFF000000u | (y << 8) | x);
        Put32(f, 0xDEADBEEFu);  // padding
    }
    Image image;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(DecodeDds(f.data(), f.size(), image, info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    // Without skipping the four padding bytes, texel (0, 1) would read 0xDEADBEEF instead of
    // 0xFF000100.
    EXPECT_EQ(image_test::TexelArgb(image.At(0, 0), 2, 0), 0xFF000002u);
    EXPECT_EQ(image_test::TexelArgb(image.At(0, 0), 0, 1), 0xFF000100u);
    EXPECT_EQ(image_test::TexelArgb(image.At(0, 0), 2, 1), 0xFF000102u);
}

TEST(DdsRead, PitchThatDoesNotFitFallsBackToPackedRows) {
    // A writer that put the whole size in the pitch field: rows are packed.
    std::vector<uint8_t> f = Header(2, 2, 0x100F, 9999, 0x41, 0, 32, kArgbMasks);
    // Only 16 pixel bytes follow: a 9999-byte pitch for two rows cannot fit, so the decoder has to
    // fall back to packed 8-byte rows, making texel (1, 1) the fourth word, i = 3, hence
    // 0x80000003.
    for (uint32_t i = 0; i < 4; ++i) Put32(f, 0x80000000u | i);
    Image image;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(DecodeDds(f.data(), f.size(), image, info), D3D_OK);
    EXPECT_EQ(image_test::TexelArgb(image.At(0, 0), 1, 1), 0x80000003u);
}

// The format is decided from the header alone, by flags, bit count and masks or by the FourCC;
// numeric FourCC values such as 36 or 116 are read as the D3DFORMAT they name, as the expected
// formats show.
TEST(DdsRead, FormatsFromMasksAndNumericFourCC) {
    struct Case {
        uint32_t pfFlags, fourCC, bits;
        uint32_t masks[4];
        D3DFORMAT want;
    };
    const Case cases[] = {
        {0x41, 0, 32, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}, D3DFMT_A8R8G8B8},
        {0x40, 0, 32, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0}, D3DFMT_X8R8G8B8},
        // No alpha flag: the alpha mask does not count.
        {0x40, 0, 32, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}, D3DFMT_X8R8G8B8},
        {0x40, 0, 16, {0xF800u, 0x07E0u, 0x001Fu, 0}, D3DFMT_R5G6B5},
        {0x41, 0, 16, {0x7C00u, 0x03E0u, 0x001Fu, 0x8000u}, D3DFMT_A1R5G5B5},
        {0x20000, 0, 8, {0xFFu, 0, 0, 0}, D3DFMT_L8},
        {0x20001, 0, 16, {0xFFu, 0, 0, 0xFF00u}, D3DFMT_A8L8},
        {0x2, 0, 8, {0, 0, 0, 0xFFu}, D3DFMT_A8},
        {0x80000, 0, 16, {0xFFu, 0xFF00u, 0, 0}, D3DFMT_V8U8},
        {0x80000, 0, 32, {0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u}, D3DFMT_Q8W8V8U8},
        {0x4, 63, 0, {0, 0, 0, 0}, D3DFMT_Q8W8V8U8},
        {0x4, 36, 0, {0, 0, 0, 0}, D3DFMT_A16B16G16R16},
        {0x4, 113, 0, {0, 0, 0, 0}, D3DFMT_A16B16G16R16F},
        {0x4, 116, 0, {0, 0, 0, 0}, D3DFMT_A32B32G32R32F},
        {0x4, MAKEFOURCC('D', 'X', 'T', '3'), 0, {0, 0, 0, 0}, D3DFMT_DXT3},
    };
    for (const Case& c : cases) {
        // Flags 0x1007 leave out the pitch flag, so rows are packed.
        std::vector<uint8_t> f = Header(4, 4, 0x1007, 0, c.pfFlags, c.fourCC, c.bits, c.masks);
        // 256 bytes are enough for 4 x 4 texels at 16 bytes each, the A32B32G32R32F size, so no
        // case can fail for lack of data and only the format choice is tested.
        f.resize(f.size() + 4 * 4 * 16, 0x5A);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(ReadDdsInfo(f.data(), f.size(), info), D3D_OK) << "want format " << c.want;
        EXPECT_EQ(info.Format, c.want);
    }
}

// Each case must fail with D3DXERR_INVALIDDATA in both the full decoder and the header reader, so
// the header reader also checks that the pixel data is all present.
TEST(DdsRead, RefusesWhatItCannotReadInFull) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Appends zeroed pixel bytes; a packed 4 x 4 A8R8G8B8 level needs 4 x 4 x 4 = 64 bytes, so 63
    // is one short.
    auto withData = [](std::vector<uint8_t> f, size_t bytes) {
        f.resize(f.size() + bytes, 0);
        return f;
    };
    // Worked sizes: 4 x 4 has a three-level chain (4, 2, 1), so a mip count of 4 is refused
    // however much data follows, and three levels need 64 + 16 + 4 = 84 bytes, so 80 is short. The
    // huge sizes must be refused against the 64 bytes present, e.g. 0x10000 squared times 4 bytes
    // is 16 GiB. Caps2 0x200 | 0x400 declares a cube with a single face; 0xFE00 declares all six
    // but supplies 5 x 64 bytes.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"magic only", {'D', 'D', 'S', ' '}},
        {"no pixels", Header(4, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks)},
        {"one byte short", withData(Header(4, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks), 63)},
        {"zero width", withData(Header(0, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks), 64)},
        {"huge width", withData(Header(0xFFFFFFFFu, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks), 64)},
        {"huge both", withData(Header(0x10000, 0x10000, 0x1007, 0, 0x41, 0, 32, kArgbMasks), 64)},
        {"huge depth", withData(Header(4, 4, 0x801007, 0, 0x41, 0, 32, kArgbMasks, 0, 0x200000, 0xFFFFFFFFu), 64)},
        {"more mips than a chain", withData(Header(4, 4, 0x21007, 0, 0x41, 0, 32, kArgbMasks, 4), 4096)},
        {"mips missing", withData(Header(4, 4, 0x21007, 0, 0x41, 0, 32, kArgbMasks, 3), 64 + 16)},
        {"unknown masks", withData(Header(4, 4, 0x1007, 0, 0x41, 0, 32, kNoMasks), 64)},
        {"unknown FourCC", withData(Header(4, 4, 0x1007, 0, 0x4, MAKEFOURCC('A', 'T', 'I', '2'), 0, kNoMasks), 64)},
        {"DX10 header", withData(Header(4, 4, 0x1007, 0, 0x4, MAKEFOURCC('D', 'X', '1', '0'), 0, kNoMasks), 256)},
        {"partial cube", withData(Header(4, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks, 0, 0x200 | 0x400), 64 * 6)},
        {"cube missing faces' data", withData(Header(4, 4, 0x1007, 0, 0x41, 0, 32, kArgbMasks, 0, 0xFE00), 64 * 5)},
    };
    // The same info is passed to both calls; only their statuses are checked, not what either call
    // left in it.
    for (const Case& c : cases) {
        Image image;
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(DecodeDds(c.file.data(), c.file.size(), image, info), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_EQ(ReadDdsInfo(c.file.data(), c.file.size(), info), D3DXERR_INVALIDDATA) << c.what;
    }
}

}  // namespace
