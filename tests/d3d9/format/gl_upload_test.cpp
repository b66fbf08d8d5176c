#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "d3d9/status.h"
#include "format/dxt_decode.h"
#include "format/format_table.h"
#include "gl/egl_display.h"
#include "upload_sampler.h"

namespace ossiant::d3d9 {
namespace {

using test::Rgba;

// Little-endian Direct3D memory built from words of the given width.
template <typename T>
std::vector<uint8_t> Memory(std::initializer_list<T> values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

constexpr float F(int value, int top)
{
    return static_cast<float>(value) / static_cast<float>(top);
}

// A 2 x 2 texture (texels in memory order) and what Direct3D's sampler
// returns for each texel in .rgba.
struct UploadCase {
    D3DFORMAT format;
    std::vector<uint8_t> memory;
    std::array<Rgba, 4> expected;
};

std::vector<UploadCase> Cases()
{
    // Half floats: 1.0, 0.5, 0.25, -1.0, -2.0, 0.0, 65504.
    constexpr uint16_t kOne = 0x3C00, kHalf = 0x3800, kQuarter = 0x3400, kMinusOne = 0xBC00, kMinusTwo = 0xC000,
                       kZero = 0x0000, kMaxHalf = 0x7BFF;
    const uint32_t packed1010102 = 0x80000000u | (512u << 20) | (256u << 10) | 128u;
    return {
        {D3DFMT_A8R8G8B8, Memory<uint32_t>({0x80FF0000, 0x4000FF00, 0xFF0000FF, 0x00336699}),
         {{{1, 0, 0, F(128, 255)}, {0, 1, 0, F(64, 255)}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 0}}}},
        {D3DFMT_X8R8G8B8, Memory<uint32_t>({0x80FF0000, 0x4000FF00, 0xFF0000FF, 0x00336699}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}}}},
        {D3DFMT_A8B8G8R8, Memory<uint32_t>({0x800000FF, 0x4000FF00, 0xFFFF0000, 0x00996633}),
         {{{1, 0, 0, F(128, 255)}, {0, 1, 0, F(64, 255)}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 0}}}},
        {D3DFMT_X8B8G8R8, Memory<uint32_t>({0x800000FF, 0x4000FF00, 0xFFFF0000, 0x00996633}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}}}},
        // Bytes B, G, R per texel.
        {D3DFMT_R8G8B8, Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0x99, 0x66, 0x33}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}}}},
        {D3DFMT_R5G6B5, Memory<uint16_t>({0xF800, 0x07E0, 0x001F, 0x8410}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {F(16, 31), F(32, 63), F(16, 31), 1}}}},
        // Bit 15 clear everywhere: alpha must still read 1.
        {D3DFMT_X1R5G5B5, Memory<uint16_t>({0x7C00, 0x03E0, 0x001F, 0x4210}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {F(16, 31), F(16, 31), F(16, 31), 1}}}},
        {D3DFMT_A1R5G5B5, Memory<uint16_t>({0xFC00, 0x03E0, 0x801F, 0x4210}),
         {{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 1}, {F(16, 31), F(16, 31), F(16, 31), 0}}}},
        {D3DFMT_A4R4G4B4, Memory<uint16_t>({0x8F00, 0x40F0, 0xF00F, 0x0123}),
         {{{1, 0, 0, F(8, 15)}, {0, 1, 0, F(4, 15)}, {0, 0, 1, 1}, {F(1, 15), F(2, 15), F(3, 15), 0}}}},
        {D3DFMT_X4R4G4B4, Memory<uint16_t>({0x8F00, 0x40F0, 0xF00F, 0x0123}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {F(1, 15), F(2, 15), F(3, 15), 1}}}},
        // Red in bits 5..7, green 2..4, blue 0..1.
        {D3DFMT_R3G3B2, Bytes({0xE0, 0x1C, 0x03, 0x49}),
         {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {F(2, 7), F(2, 7), F(1, 3), 1}}}},
        {D3DFMT_A2B10G10R10, Memory<uint32_t>({0xC00003FF, 0x400FFC00, 0x3FF00000, packed1010102}),
         {{{1, 0, 0, 1}, {0, 1, 0, F(1, 3)}, {0, 0, 1, 0}, {F(128, 1023), F(256, 1023), F(512, 1023), F(2, 3)}}}},
        {D3DFMT_A2R10G10B10, Memory<uint32_t>({0xC00003FF, 0x400FFC00, 0x3FF00000, packed1010102}),
         {{{0, 0, 1, 1}, {0, 1, 0, F(1, 3)}, {1, 0, 0, 0}, {F(512, 1023), F(256, 1023), F(128, 1023), F(2, 3)}}}},
        {D3DFMT_L8, Bytes({0x00, 0xFF, 0x80, 0x33}),
         {{{0, 0, 0, 1}, {1, 1, 1, 1}, {F(128, 255), F(128, 255), F(128, 255), 1}, {0.2f, 0.2f, 0.2f, 1}}}},
        {D3DFMT_A8, Bytes({0x00, 0xFF, 0x80, 0x33}),
         {{{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, F(128, 255)}, {0, 0, 0, 0.2f}}}},
        // Luminance in the low byte, alpha in the high one.
        {D3DFMT_A8L8, Memory<uint16_t>({0x00FF, 0xFF00, 0x8033, 0x4080}),
         {{{1, 1, 1, 0}, {0, 0, 0, 1}, {0.2f, 0.2f, 0.2f, F(128, 255)}, {F(128, 255), F(128, 255), F(128, 255), F(64, 255)}}}},
        // Signed bytes U, V; blue and alpha read 1.
        {D3DFMT_V8U8, Bytes({127, 0, 0, 0x81, 64, 0xC0, 0xFF, 1}),
         {{{1, 0, 1, 1}, {0, -1, 1, 1}, {F(64, 127), F(-64, 127), 1, 1}, {F(-1, 127), F(1, 127), 1, 1}}}},
        // Signed bytes U, V, W, Q sample as .rgba.
        {D3DFMT_Q8W8V8U8, Bytes({127, 0, 0, 0, 0, 127, 0, 0x81, 0, 0, 127, 0, 64, 0xC0, 32, 127}),
         {{{1, 0, 0, 0}, {0, 1, 0, -1}, {0, 0, 1, 0}, {F(64, 127), F(-64, 127), F(32, 127), 1}}}},
        {D3DFMT_R16F, Memory<uint16_t>({kOne, kMinusTwo, kHalf, kMaxHalf}),
         {{{1, 1, 1, 1}, {-2, 1, 1, 1}, {0.5f, 1, 1, 1}, {65504, 1, 1, 1}}}},
        // Red in the low half.
        {D3DFMT_G16R16F, Memory<uint16_t>({kOne, kHalf, kMinusTwo, kQuarter, kZero, kZero, kHalf, kMinusOne}),
         {{{1, 0.5f, 1, 1}, {-2, 0.25f, 1, 1}, {0, 0, 1, 1}, {0.5f, -1, 1, 1}}}},
        {D3DFMT_A16B16G16R16F,
         Memory<uint16_t>({kOne, kHalf, kQuarter, kZero, kMinusOne, kMinusTwo, kZero, kOne, kZero, kZero, kZero, kHalf,
                           kHalf, kHalf, kHalf, kHalf}),
         {{{1, 0.5f, 0.25f, 0}, {-1, -2, 0, 1}, {0, 0, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}}}},
        {D3DFMT_R32F, Memory<float>({1.5f, -3.25f, 0.0f, 1e6f}),
         {{{1.5f, 1, 1, 1}, {-3.25f, 1, 1, 1}, {0, 1, 1, 1}, {1e6f, 1, 1, 1}}}},
        {D3DFMT_G32R32F, Memory<float>({1, 2, -1, -2, 0.5f, 0, 3, 4}),
         {{{1, 2, 1, 1}, {-1, -2, 1, 1}, {0.5f, 0, 1, 1}, {3, 4, 1, 1}}}},
        {D3DFMT_A32B32G32R32F, Memory<float>({1, 2, 3, 4, -1, -2, -3, -4, 0.5f, 0.25f, 0.125f, 0, 0, 0, 0, 1}),
         {{{1, 2, 3, 4}, {-1, -2, -3, -4}, {0.5f, 0.25f, 0.125f, 0}, {0, 0, 0, 1}}}},
    };
}

// Lower-precision storage (5- and 4-bit channels kept as 8 bits) may be
// off by one 8-bit step; anything larger is a wrong channel or scale.
constexpr float kTolerance = 1.5f / 255.0f;

class FormatUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl::SurfacelessPlatformAvailable())
            GTEST_SKIP() << "EGL has no surfaceless platform";
        const std::string error = sampler_.Create();
        ASSERT_TRUE(error.empty()) << error;
    }

    test::UploadSampler sampler_;
};

TEST_F(FormatUpload, EveryUncompressedColourFormatSamplesAsDirect3DDoes)
{
    std::vector<D3DFORMAT> covered;
    for (const UploadCase& c : Cases()) {
        const FormatInfo* info = FindFormat(c.format);
        ASSERT_NE(info, nullptr) << static_cast<int>(c.format);
        covered.push_back(c.format);
        ASSERT_EQ(c.memory.size(), 4 * info->blockBytes) << info->name << ": test data size";
        std::string error;
        const std::vector<Rgba> sampled = sampler_.Sample(info->gl, c.memory.data(), c.memory.size(), 2, 2, error);
        ASSERT_EQ(sampled.size(), 4u) << info->name << ": " << error;
        for (int texel = 0; texel < 4; ++texel) {
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_NEAR(sampled[texel][channel], c.expected[texel][channel], kTolerance)
                    << info->name << " texel " << texel << " channel " << "rgba"[channel];
            }
        }
    }
    // Every uncompressed colour row of the table has a case above.
    for (const FormatInfo& row : AllFormats()) {
        if (row.compressed || row.depth || row.index)
            continue;
        EXPECT_NE(std::find(covered.begin(), covered.end(), row.format), covered.end())
            << row.name << " has no upload case";
    }
}

// One block of each DXT format with interpolated colours and alphas.
std::vector<uint8_t> DxtBlock(D3DFORMAT format)
{
    // red over blue, codes 0,1,2,3 repeating (0xE4 per row).
    const std::vector<uint8_t> colour = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    std::vector<uint8_t> block;
    if (format == D3DFMT_DXT3)
        block = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    if (format == D3DFMT_DXT5)
        block = {200, 40, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};  // codes 0..7, twice
    block.insert(block.end(), colour.begin(), colour.end());
    if (format == D3DFMT_DXT1)
        block[2] = 0xFF, block[3] = 0xFF;  // c0 < c1: three colours and transparent black
    return block;
}

TEST_F(FormatUpload, DxtBlocksMatchTheDecoderNativelyAndThroughTheFallback)
{
    const bool s3tc = sampler_.HasExtension("GL_EXT_texture_compression_s3tc");
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        const FormatInfo* info = FindFormat(format);
        ASSERT_NE(info, nullptr);
        const std::vector<uint8_t> block = DxtBlock(format);
        ASSERT_EQ(block.size(), info->blockBytes) << info->name;
        uint32_t decoded[16];
        ASSERT_EQ(DecodeDxtBlock(format, block.data(), decoded), D3D_OK);

        // The fallback: decoded A8R8G8B8 through the table's fallback upload.
        std::string error;
        const std::vector<Rgba> fallback =
            sampler_.Sample(UploadFor(*info, false), decoded, sizeof decoded, 4, 4, error);
        ASSERT_EQ(fallback.size(), 16u) << info->name << ": " << error;
        for (int i = 0; i < 16; ++i) {
            const Rgba want = {F((decoded[i] >> 16) & 0xFF, 255), F((decoded[i] >> 8) & 0xFF, 255),
                               F(decoded[i] & 0xFF, 255), F(decoded[i] >> 24, 255)};
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(fallback[i][channel], want[channel], 0.5f / 255.0f) << info->name << " fallback " << i;
        }

        if (!s3tc)
            continue;
        // The driver's own decoder may round the in-between values
        // differently; it must agree within a few steps.
        const std::vector<Rgba> native = sampler_.Sample(UploadFor(*info, true), block.data(), block.size(), 4, 4, error);
        ASSERT_EQ(native.size(), 16u) << info->name << ": " << error;
        for (int i = 0; i < 16; ++i) {
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(native[i][channel], fallback[i][channel], 4.0f / 255.0f)
                    << info->name << " native texel " << i << " channel " << "rgba"[channel];
        }
    }
    if (!s3tc)
        GTEST_SKIP() << "no EXT_texture_compression_s3tc: only the fallback path was checked";
}

// Depth rows allocate with their GL description, hold at least the
// table's depth bits and exactly its stencil bits, and can be a
// framebuffer's depth attachment next to a colour target.
TEST_F(FormatUpload, DepthRowsAllocateAndAttach)
{
    int rows = 0;
    for (const FormatInfo& row : AllFormats()) {
        if (!row.depth)
            continue;
        ++rows;
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint textures[2] = {};
        GLuint framebuffer = 0;
        glGenTextures(2, textures);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(row.gl.internalFormat), 4, 4, 0, row.gl.format, row.gl.type,
                     nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << row.name;
        GLint depthSize = 0;
        GLint stencilSize = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthSize);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_STENCIL_SIZE, &stencilSize);
        EXPECT_GE(depthSize, row.depthBits) << row.name;
        EXPECT_EQ(stencilSize, row.stencilBits) << row.name;

        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
        const GLenum attachment = row.stencilBits != 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, textures[1], 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE)) << row.name;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(2, textures);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << row.name;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace ossiant::d3d9
