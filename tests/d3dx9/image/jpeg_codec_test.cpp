// JPEG: our decoder gives exactly libjpeg-turbo's pixels, grey files widen
// to colour, and damaged files are refused rather than half-decoded.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "d3dx9/status.h"
#include "image/jpeg_codec.h"
#include "image/level_convert.h"
#include "image_fixtures.h"

namespace {

using namespace ossiant::d3dx9;
using image_test::Pattern;
using image_test::TexelArgb;

// Extends libjpeg's error manager with a jump target; base must stay first so the cinfo->err
// pointer libjpeg passes back can be cast to Fail.
struct Fail {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Replaces error_exit, which by default ends the process, with a jump back to the setjmp in
// ReferenceDecode.
void FailExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<Fail*>(cinfo->err)->jump, 1); }

// libjpeg-turbo's own RGB decode of `file`, rows packed, bytes R, G, B.
bool ReferenceDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgb, uint32_t& width, uint32_t& height) {
    jpeg_decompress_struct cinfo{};
    Fail errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailExit;
    // setjmp returns 0 on the first pass; after a libjpeg error FailExit lands here with 1, and
    // the decompressor is destroyed before failure is reported.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read and before decompression starts, so libjpeg delivers three-byte
    // RGB whatever the file's colour space, grey included.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = cinfo.output_width;
    height = cinfo.output_height;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    // One scanline per call; output_scanline advances with each read and selects the packed row to
    // fill next.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// A grey JPEG written directly with libjpeg (a ramp, w x h).
std::vector<uint8_t> GreyJpeg(uint32_t width, uint32_t height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // Standard error handling: a libjpeg error here exits the process instead of returning.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer and sets size when compression finishes; the bytes
    // are copied out and the buffer freed with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(width);
    while (cinfo.next_scanline < height) {
        // Ramp from 0 at x = 0 to 255 at x = width - 1, the same in every row; width must be at
        // least 2 for the division. With width 32, x = 31 gives 31 x 255 / 31 = 255.
        for (uint32_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>((x * 255) / (width - 1));
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

TEST(Jpeg, DecodesToLibjpegTurbosPixels) {
    std::vector<uint8_t> file;
    // 37 x 21 is not a multiple of the block size, so the partial blocks at the right and bottom
    // edges are compared too.
    ASSERT_EQ(EncodeJpeg(Pattern(37, 21, false), 90, file), D3D_OK);
    std::vector<uint8_t> rgb;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReferenceDecode(file, rgb, width, height));

    Image image;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(DecodeJpeg(file.data(), file.size(), image, info), D3D_OK);
    EXPECT_EQ(info.Width, 37u);
    EXPECT_EQ(info.Height, 21u);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    ASSERT_EQ(image.format, D3DFMT_X8R8G8B8);
    // Mismatches are counted rather than reported per texel to keep a failure's output short; want
    // sets the top byte to 0xFF, so the decoder must fill X8R8G8B8's unused byte with 0xFF.
    size_t mismatches = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const uint32_t want = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            if (TexelArgb(image.subresources[0], x, y) != want) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0u);
}

TEST(Jpeg, EncodingKeepsTheImageAtHighQuality) {
    // A smooth image survives quality 100 within a few levels.
    RgbaVolume texels;
    texels.width = texels.height = 16;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) texels.texels.push_back(Rgba{x / 15.0f, y / 15.0f, 0.5f, 1});
    std::vector<uint8_t> file;
    ASSERT_EQ(EncodeJpeg(texels, 100, file), D3D_OK);
    Image image;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(DecodeJpeg(file.data(), file.size(), image, info), D3D_OK);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const uint32_t want = ToArgb(texels.At(x, y));
            const uint32_t got = TexelArgb(image.subresources[0], x, y);
            // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out.
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 12)
                    << x << "," << y;  // 4:2:0 chroma blurs the corners a little
        }
}

TEST(Jpeg, GreyFilesWidenToEqualChannels) {
    const std::vector<uint8_t> file = GreyJpeg(32, 8);
    Image image;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(DecodeJpeg(file.data(), file.size(), image, info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    // Every fifth column of row 4 (0, 5, ..., 30): red and green must equal blue, and the top byte
    // must be 0xFF.
    for (uint32_t x = 0; x < 32; x += 5) {
        const uint32_t c = TexelArgb(image.subresources[0], x, 4);
        EXPECT_EQ((c >> 16) & 0xFF, c & 0xFF);
        EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
        EXPECT_EQ(c >> 24, 0xFFu);
    }
    // Lossy coding moves the ramp's ends slightly, hence bounds rather than exact 0 and 255.
    EXPECT_LT(TexelArgb(image.subresources[0], 0, 0) & 0xFF, 20u);
    EXPECT_GT(TexelArgb(image.subresources[0], 31, 0) & 0xFF, 235u);
}

TEST(Jpeg, RefusesDamagedFiles) {
    std::vector<uint8_t> good;
    ASSERT_EQ(EncodeJpeg(Pattern(64, 64, false), 80, good), D3D_OK);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Each cut drops the end of a valid file: all but the first 100 bytes, the last third, or just
    // the final two bytes.
    std::vector<Case> cases = {
        {"signature only", {0xFF, 0xD8, 0xFF}},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"scan cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))},
        {"end marker missing", std::vector<uint8_t>(good.begin(), good.end() - 2)},
    };
    // Width 0xFFFF x 0xFFFF in the frame header (SOF0: FF C0, length, precision, height, width).
    std::vector<uint8_t> huge = good;
    // Finds the first FF C0 pair; the marker is followed by two length bytes and one precision
    // byte, so i + 5 to i + 8 hold height and width. The bound i + 9 < size keeps i + 8 inside the
    // copy, and if no pair is found the copy stays unchanged.
    for (size_t i = 0; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    cases.push_back({"huge frame", huge});
    for (const Case& c : cases) {
        Image image;
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(DecodeJpeg(c.file.data(), c.file.size(), image, info), D3DXERR_INVALIDDATA) << c.what;
    }
    D3DXIMAGE_INFO info{};
    // The header reader must refuse the same oversized frame and the same 100-byte cut without
    // decoding any pixels.
    EXPECT_EQ(ReadJpegInfo(huge.data(), huge.size(), info), D3DXERR_INVALIDDATA);
    EXPECT_EQ(ReadJpegInfo(good.data(), 100, info), D3DXERR_INVALIDDATA);
}

}  // namespace
