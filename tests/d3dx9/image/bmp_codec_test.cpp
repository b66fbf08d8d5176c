// Bitmaps: every layout the reader takes, the writer's files checked by
// ImageMagick, and ImageMagick's files read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "d3dx9/status.h"
#include "image/bmp_codec.h"
#include "image/byte_io.h"
#include "image/level_convert.h"
#include "image_fixtures.h"

namespace {

using namespace ossiant::d3dx9;
using image_test::Pattern;
using image_test::TexelArgb;

// A bitmap laid out field by field. `extra` goes between the info header
// and the pixels (masks, palette).
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            const std::vector<uint8_t>& extra, const std::vector<uint8_t>& pixels,
                            uint32_t infoBytes = 40, uint32_t colours = 0) {
    // A 14-byte file header is followed by the info header. For the 3 x 2 paletted cases, the
    // offset is 14 + 40 + 16 = 70 and the file size is 70 + 8 = 78.
    std::vector<uint8_t> f = {'B', 'M'};
    const uint32_t offset = 14 + infoBytes + static_cast<uint32_t>(extra.size());
    Put32(f, offset + static_cast<uint32_t>(pixels.size()));
    Put32(f, 0);
    Put32(f, offset);
    // The info header size: 40 is the basic header, and 108 and 124 are the V4 and V5 headers.
    Put32(f, infoBytes);
    Put32(f, static_cast<uint32_t>(width));
    // The height is signed; a negative value marks a top-down bitmap, and the cast keeps its bit
    // pattern.
    Put32(f, static_cast<uint32_t>(height));
    Put16(f, 1);
    Put16(f, bits);
    Put32(f, compression);
    Put32(f, static_cast<uint32_t>(pixels.size()));
    Put32(f, 0);
    Put32(f, 0);
    // The colours-used count; the paletted cases pass 4 to match their 16-byte palette.
    Put32(f, colours);
    Put32(f, 0);
    // With a V4 or V5 size this pads the header with zero bytes past the 40 written. With a size
    // below 40 it cuts written fields off, which the "header size too small" case relies on.
    f.resize(14 + infoBytes, 0);
    f.insert(f.end(), extra.begin(), extra.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

// Each word is written little-endian through Put32; the result serves as mask bytes placed after a
// 40-byte header.
std::vector<uint8_t> Words32(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words) Put32(out, w);
    return out;
}

// Checks that the header info and the decoded image report the same format. It returns an empty
// level when decoding produced none, so callers fail on their size checks instead of indexing past
// the end.
ImageLevel DecodeOk(const std::vector<uint8_t>& file, D3DFORMAT wantFormat) {
    Image image;
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(DecodeBmp(file.data(), file.size(), image, info), D3D_OK);
    EXPECT_EQ(info.Format, wantFormat);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    if (image.subresources.empty()) return {};
    EXPECT_EQ(image.format, wantFormat);
    return image.subresources[0];
}

// The texel at (x, y) as 0xAARRGGBB, whatever the level's format.
uint32_t Argb(D3DFORMAT format, const ImageLevel& level, uint32_t x, uint32_t y) {
    RgbaVolume texels;
    // A fixed value no case expects, so a failed conversion shows up as a mismatch.
    if (!DecodeLevel(format, level, texels)) return 0xBAD0BAD0u;
    return ToArgb(texels.At(x, y));
}

TEST(BmpRead, PalettedDepths) {
    // Palette: 0 blue, 1 green, 2 red, 3 grey (entries are B, G, R, 0).
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 128, 128, 128, 0};
    // The ARGB colour of each palette index, in index order.
    const uint32_t colours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF808080u};
    struct Case {
        uint16_t bits;
        std::vector<uint8_t> rows;  // bottom row first, 4-byte padded
        uint32_t indices[2][3];     // top row first
    };
    // At 4 bits the high nibble comes first: the bottom row's 0x21, 0x30 gives 2, 1, 3 and the top
    // row's 0x03, 0x10 gives 0, 3, 1. At 8 bits each byte is one index, and each row is padded to
    // 4 bytes.
    const Case cases[] = {
        // 1 bit: MSB first. Bottom row 1,0,1; top row 0,1,1.
        {1, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}, {{0, 1, 1}, {1, 0, 1}}},
        {4, {0x21, 0x30, 0, 0, 0x03, 0x10, 0, 0}, {{0, 3, 1}, {2, 1, 3}}},
        {8, {3, 2, 1, 0, 0, 1, 2, 0}, {{0, 1, 2}, {3, 2, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = Bitmap(3, 2, c.bits, 0, palette, c.rows, 40, 4);
        // Every paletted depth is expected to expand to X8R8G8B8.
        const ImageLevel level = DecodeOk(file, D3DFMT_X8R8G8B8);
        ASSERT_EQ(level.width, 3u) << c.bits << " bits";
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(TexelArgb(level, x, y), colours[c.indices[y][x]]) << c.bits << " bits at " << x << "," << y;
    }
}

TEST(BmpRead, DirectColourLayouts) {
    struct Case {
        const char* what;
        uint16_t bits;
        uint32_t compression;
        std::vector<uint8_t> masks;
        uint32_t infoBytes;
        std::vector<uint8_t> row;  // one texel, padded
        D3DFORMAT format;
        uint32_t argb;
    };
    // For 5:5:5, bytes 0x1F, 0x7C form 0x7C1F: red (bits 10 to 14) and blue (bits 0 to 4) are 0x1F
    // and green is 0, which gives magenta. For 4:4:4:4, 0x4321 splits into A 4, R 3, G 2, B 1,
    // each nibble repeated into a byte. For the odd masks, 0x3FF003FF has full 10-bit red and blue
    // and zero green, which widens to 0xFFFF00FF.
    const Case cases[] = {
        {"16-bit BI_RGB is 5:5:5", 16, 0, {}, 40, {0x1F, 0x7C, 0, 0}, D3DFMT_X1R5G5B5, 0xFFFF00FFu},
        {"16-bit 5:6:5 masks", 16, 3, Words32({0xF800, 0x07E0, 0x001F}), 40, {0xE0, 0x07, 0, 0}, D3DFMT_R5G6B5,
         0xFF00FF00u},
        {"16-bit 4:4:4:4 in a V5 header", 16, 3, {}, 124, {0x21, 0x43, 0, 0}, D3DFMT_A4R4G4B4, 0x44332211u},
        {"24-bit", 24, 0, {}, 40, {0x10, 0x20, 0x30, 0}, D3DFMT_R8G8B8, 0xFF302010u},
        {"32-bit BI_RGB ignores the fourth byte", 32, 0, {}, 40, {1, 2, 3, 4}, D3DFMT_X8R8G8B8, 0xFF030201u},
        {"32-bit masks with alpha", 32, 3, {}, 108, {1, 2, 3, 4}, D3DFMT_A8R8G8B8, 0x04030201u},
        {"32-bit masks in R, G, B, A byte order", 32, 6, Words32({0xFF, 0xFF00, 0xFF0000, 0xFF000000u}), 40,
         {1, 2, 3, 4}, D3DFMT_A8B8G8R8, 0x04010203u},
        {"32-bit odd masks are widened", 32, 3, Words32({0x3FF00000u, 0x000FFC00u, 0x000003FFu}), 40,
         {0xFF, 0x03, 0xF0, 0x3F}, D3DFMT_X8R8G8B8, 0xFFFF00FFu},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = Bitmap(1, 1, c.bits, c.compression, c.masks, c.row, c.infoBytes);
        // V4 and V5 headers carry their masks inside the header, and Bitmap zeroed those bytes.
        // The masks are therefore written in little-endian at file offset 54 for the compression-3
        // cases.
        if (c.infoBytes > 40 && c.compression == 3) {
            // Masks inside the V4 / V5 header: R, G, B, A at offset 40.
            const uint32_t m16[4] = {0x0F00, 0x00F0, 0x000F, 0xF000};
            const uint32_t m32[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
            // The 16-bit case gets 4:4:4:4 masks and the 32-bit case A8R8G8B8 masks, matching each
            // case's expected format.
            const uint32_t* m = c.bits == 16 ? m16 : m32;
            for (int i = 0; i < 4; ++i)
                for (int b = 0; b < 4; ++b) file[14 + 40 + 4 * i + b] = static_cast<uint8_t>(m[i] >> (8 * b));
        }
        const ImageLevel level = DecodeOk(file, c.format);
        EXPECT_EQ(Argb(c.format, level, 0, 0), c.argb) << c.what;
    }
}

TEST(BmpRead, RunLengthCoded) {
    const std::vector<uint8_t> palette = {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    const uint32_t colours[4] = {0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    struct Case {
        uint16_t bits;
        uint32_t compression;
        std::vector<uint8_t> runs;
        uint32_t indices[3][5];  // top row first
    };
    // Compression 1 is 8-bit run-length and 2 is 4-bit. In both, 0, 0 ends a line and 0, 1 ends
    // the bitmap. In the RLE4 case, 0, 3 starts a literal copy of three nibbles held in 0x32,
    // 0x10, and the untouched top row stays at index 0.
    const Case cases[] = {
        // Bottom row: run of 3 x index 1, runs of one 2 and one 3; end of line. Middle
        // row: delta (+1, +1) from (0, 1) skips to (1, 2), so the middle row
        // stays 0 and the top row gets a run of 2 x 3 from x = 1.
        {8, 1, {3, 1, 1, 2, 1, 3, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1},
         {{0, 3, 3, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 2, 3}}},
        // RLE4: a run of 5 alternating 1, 2; copy of 3 nibbles 3, 2, 1.
        {4, 2, {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 0, 0, 1},
         {{0, 0, 0, 0, 0}, {3, 2, 1, 0, 0}, {1, 2, 1, 2, 1}}},
    };
    for (const Case& c : cases) {
        // 5 x 3 with the runs as the pixel data and the 4-entry palette as the extra bytes.
        const std::vector<uint8_t> file = Bitmap(5, 3, c.bits, c.compression, palette, c.runs, 40, 4);
        const ImageLevel level = DecodeOk(file, D3DFMT_X8R8G8B8);
        ASSERT_EQ(level.height, 3u);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 5; ++x)
                EXPECT_EQ(TexelArgb(level, x, y), colours[c.indices[y][x]]) << "RLE" << c.bits << " at " << x << "," << y;
    }
}

TEST(BmpRead, BottomUpAndTopDown) {
    // 24-bit, 2 x 2: rows padded to 8 bytes.
    const std::vector<uint8_t> rows = {1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 4, 0, 0, 0, 0};
    const ImageLevel up = DecodeOk(Bitmap(2, 2, 24, 0, {}, rows), D3DFMT_R8G8B8);
    const ImageLevel down = DecodeOk(Bitmap(2, -2, 24, 0, {}, rows), D3DFMT_R8G8B8);
    // & 0xFF keeps only blue, the one channel the rows set.
    EXPECT_EQ(Argb(D3DFMT_R8G8B8, up, 0, 0) & 0xFF, 3u) << "bottom-up: the file's first row is the bottom";
    EXPECT_EQ(Argb(D3DFMT_R8G8B8, up, 1, 1) & 0xFF, 2u);
    EXPECT_EQ(Argb(D3DFMT_R8G8B8, down, 0, 0) & 0xFF, 1u) << "top-down: the first row is the top";
    EXPECT_EQ(Argb(D3DFMT_R8G8B8, down, 1, 1) & 0xFF, 4u);
}

TEST(BmpRead, RefusesDamagedFiles) {
    const std::vector<uint8_t> row = {0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // "rows missing" needs 4 rows of 12 bytes (48) but gets 47. "huge both" claims 65536 x 65536
    // texels at 4 bytes each with 4 bytes present. "palette past the end" claims 200 four-byte
    // entries. "forged size" claims 16384 x 16384 texels from two bytes of codes.
    std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", {'B', 'M'}},
        {"no pixels", Bitmap(1, 1, 24, 0, {}, {})},
        {"rows missing", Bitmap(4, 4, 24, 0, {}, std::vector<uint8_t>(47, 0))},
        {"zero width", Bitmap(0, 1, 24, 0, {}, row)},
        {"negative width", Bitmap(-1, 1, 24, 0, {}, row)},
        {"huge height", Bitmap(1, 0x7FFFFFFF, 24, 0, {}, row)},
        {"most negative height", Bitmap(1, INT32_MIN, 24, 0, {}, row)},
        {"huge both", Bitmap(0x10000, 0x10000, 32, 0, {}, row)},
        {"run-length without its end", Bitmap(1, 1, 8, 1, std::vector<uint8_t>(1024, 0), {1, 0})},
        {"run-length cut inside a copy", Bitmap(4, 1, 8, 1, std::vector<uint8_t>(1024, 0), {0, 4, 1, 2})},
        {"run-length top-down", Bitmap(2, -1, 8, 1, std::vector<uint8_t>(1024, 0), {2, 1, 0, 1})},
        {"run-length of a forged size", Bitmap(16384, 16384, 8, 1, std::vector<uint8_t>(1024, 0), {0, 1})},
        {"12 bits", Bitmap(1, 1, 12, 0, {}, row)},
        {"bitfields without masks", Bitmap(1, 1, 32, 3, Words32({0, 0, 0}), row)},
        {"palette past the end", Bitmap(1, 1, 8, 0, {}, {}, 40, 200)},
        {"header size too small", Bitmap(1, 1, 24, 0, {}, row, 20)},
    };
    std::vector<uint8_t> offsetPastEnd = Bitmap(1, 1, 24, 0, {}, row);
    // Bytes 10 and 11 are the low half of the pixel offset field, which makes the offset 0xFFFF in
    // a 58-byte file.
    offsetPastEnd[10] = 0xFF;
    offsetPastEnd[11] = 0xFF;
    cases.push_back({"pixel offset past the end", offsetPastEnd});
    for (const Case& c : cases) {
        Image image;
        D3DXIMAGE_INFO info{};
        // The full decoder and the header-only reader must each refuse every case.
        EXPECT_EQ(DecodeBmp(c.file.data(), c.file.size(), image, info), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_EQ(ReadBmpInfo(c.file.data(), c.file.size(), info), D3DXERR_INVALIDDATA) << c.what;
    }
}

// ImageMagick as the independent decoder and encoder.
class ImageMagick : public testing::Test {
protected:
    void SetUp() override {
        // The test is skipped when `command -v` cannot find convert on the path.
        if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is missing";
        // The process id in the folder name keeps test runs that happen at the same time from
        // sharing files.
        folder_ = std::filesystem::temp_directory_path() / ("ossiant-bmp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // stderr is discarded, and success means exit status 0.
    static bool Run(const std::string& command) { return std::system((command + " 2> /dev/null").c_str()) == 0; }
    static std::vector<uint8_t> Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The texels as bytes R, G, B, A, rows top first.
    static std::vector<uint8_t> Rgba8(const RgbaVolume& texels) {
        std::vector<uint8_t> out;
        for (const Rgba& t : texels.texels) {
            const uint32_t c = ToArgb(t);
            out.push_back(static_cast<uint8_t>(c >> 16));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 24));
        }
        return out;
    }
    std::filesystem::path folder_;
};

TEST_F(ImageMagick, DecodesOurBitmapsToTheSamePixels) {
    for (const bool alpha : {false, true}) {
        // An odd width so that the rows need padding.
        const RgbaVolume texels = Pattern(7, 5, alpha);
        std::vector<uint8_t> file;
        // alpha selects a 32-bit file with alpha over a 24-bit one.
        ASSERT_EQ(EncodeBmp(texels, alpha, file), D3D_OK);
        const std::string bmp = Path(alpha ? "ours32.bmp" : "ours24.bmp");
        const std::string raw = bmp + ".rgba";
        Save(bmp, file);
        // ImageMagick turns the bitmap into raw RGBA bytes, which must equal the source texels
        // byte for byte.
        ASSERT_TRUE(Run("convert " + bmp + " -depth 8 rgba:" + raw)) << "ImageMagick could not read " << bmp;
        std::vector<uint8_t> want = Rgba8(texels);
        EXPECT_EQ(Load(raw), want) << (alpha ? "32-bit with alpha" : "24-bit");
    }
}

TEST_F(ImageMagick, ItsBitmapsReadToTheSamePixels) {
    struct Case {
        const char* what;
        const char* options;  // how ImageMagick is told to write
        bool alpha;
        uint32_t width, height;
    };
    // Each options string ends in an output format prefix that is joined directly to the file
    // path, such as BMP3: followed by the path.
    const Case cases[] = {
        {"24-bit (BMP3)", "-type TrueColor BMP3:", false, 7, 5},
        {"24-bit with a V5 header", "-type TrueColor BMP:", false, 6, 3},
        {"32-bit with alpha", "-type TrueColorAlpha BMP:", true, 5, 4},
        {"8-bit palette", "-type Palette -compress None BMP3:", false, 9, 2},
        {"8-bit run-length", "-type Palette -compress RLE BMP3:", false, 9, 3},
        {"1-bit", "-type Bilevel BMP3:", false, 11, 3},
    };
    for (const Case& c : cases) {
        RgbaVolume texels = Pattern(c.width, c.height, c.alpha);
        // For 1-bit output the pattern is replaced with black and white so the file can hold it
        // without loss. Since 7 leaves 1 modulo 3, i * 7 % 3 is 0 exactly when i is a multiple of
        // 3, so texels 0, 3, 6 and so on are white.
        if (std::string(c.options).find("Bilevel") != std::string::npos)
            for (size_t i = 0; i < texels.texels.size(); ++i) {
                const float v = (i * 7 % 3) == 0 ? 1.0f : 0.0f;
                texels.texels[i] = Rgba{v, v, v, 1};
            }
        const std::string raw = Path("in.rgba"), bmp = Path("theirs.bmp");
        Save(raw, Rgba8(texels));
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // -alpha off drops the channel for opaque cases, so the written bitmap has no alpha.
        ASSERT_TRUE(Run("convert -size " + size + " -depth 8 rgba:" + raw + (c.alpha ? "" : " -alpha off") + " " +
                        c.options + bmp))
            << c.what;
        const std::vector<uint8_t> file = Load(bmp);
        Image image;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(DecodeBmp(file.data(), file.size(), image, info), D3D_OK) << c.what;
        RgbaVolume read;
        // Whatever format the reader reports, the level is expanded to texels and packed back to
        // bytes, so all cases are compared the same way.
        ASSERT_TRUE(DecodeLevel(image.format, image.subresources[0], read)) << c.what;
        ASSERT_EQ(read.width, c.width) << c.what;
        ASSERT_EQ(read.height, c.height) << c.what;
        // The whole image is compared, so every layout ImageMagick writes must read back without
        // loss.
        EXPECT_EQ(Rgba8(read), Rgba8(texels)) << c.what << " (read as format " << image.format << ")";
    }
}

}  // namespace
