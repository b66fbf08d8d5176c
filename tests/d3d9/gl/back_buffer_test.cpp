// Back buffers: exact read-back of every colour format, Direct3D row order,
// depth and stencil, multisampling with its resolve, resizing, and the
// status codes of misuse.
#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "gl/back_buffer.h"
#include "gl/gl_errors.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

class BackBufferTest : public GlContextTest {
protected:
    void TearDown() override
    {
        if (context_.IsCreated()) {
            // Whatever a test did, it must not have left an error behind.
            EXPECT_STREQ(GlErrorName(TakeGlError()), "GL_NO_ERROR");
            buffer_.Release();
        }
        GlContextTest::TearDown();
    }

    void CreateBuffer(int width, int height, DepthFormat depth = DepthFormat::None, int samples = 0,
                      ColorFormat color = ColorFormat::Rgba8)
    {
        BackBufferDesc desc;
        desc.width = width;
        desc.height = height;
        desc.depth = depth;
        desc.samples = samples;
        desc.color = color;
        ASSERT_EQ(buffer_.Create(desc), S_OK);
        glBindFramebuffer(GL_FRAMEBUFFER, buffer_.DrawFramebuffer());
        glViewport(0, 0, width, height);
    }

    std::vector<uint8_t> ReadRgba()
    {
        std::vector<uint8_t> pixels;
        EXPECT_EQ(buffer_.ReadAll(PixelLayout::Rgba8, pixels), S_OK);
        return pixels;
    }

    BackBuffer buffer_;
};

// --- Clears read back byte for byte ---------------------------------------

class ClearColours : public BackBufferTest, public ::testing::WithParamInterface<Rgba> {};

TEST_P(ClearColours, ReadBackExactlyInBothByteOrders)
{
    const Rgba colour = GetParam();
    CreateBuffer(5, 3);  // odd width: rows are not multiples of 8 bytes
    ClearColour(colour);

    const std::vector<uint8_t> rgba = ReadRgba();
    ASSERT_EQ(rgba.size(), 5u * 3u * 4u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(rgba, 5, x, y), colour) << x << "," << y;

    std::vector<uint8_t> bgra;
    ASSERT_EQ(buffer_.ReadAll(PixelLayout::Bgra8, bgra), S_OK);
    for (size_t at = 0; at < bgra.size(); at += 4) {
        EXPECT_EQ(bgra[at + 0], colour[2]);
        EXPECT_EQ(bgra[at + 1], colour[1]);
        EXPECT_EQ(bgra[at + 2], colour[0]);
        EXPECT_EQ(bgra[at + 3], colour[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClearColours,
                         ::testing::Values(Rgba{0, 0, 0, 0}, Rgba{255, 255, 255, 255}, kRed,
                                           Rgba{0, 255, 0, 128}, Rgba{0, 0, 255, 1},
                                           Rgba{12, 34, 56, 78}, Rgba{254, 1, 127, 200}));

// --- Each colour format in its Direct3D lock layout ------------------------

struct FormatCase {
    const char* name;
    ColorFormat format;
    Rgba clear;
    PixelLayout layout;
    uint32_t word;  // the little-endian word a locked pixel holds
};

class ColourFormats : public BackBufferTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ColourFormats, ReadBackInTheirLockLayout)
{
    const FormatCase& c = GetParam();
    CreateBuffer(3, 2, DepthFormat::None, 0, c.format);
    ClearColour(c.clear);
    std::vector<uint8_t> pixels;
    ASSERT_EQ(buffer_.ReadAll(c.layout, pixels), S_OK);
    const int bytes = TransferOf(c.layout).bytesPerPixel;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(3 * 2 * bytes));
    for (size_t at = 0; at < pixels.size(); at += bytes) {
        uint32_t word = 0;
        for (int b = bytes - 1; b >= 0; --b)
            word = (word << 8) | pixels[at + b];
        EXPECT_EQ(word, c.word) << std::hex << "pixel at byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourFormats,
    ::testing::Values(
        FormatCase{"Rgba8AsBgra", ColorFormat::Rgba8, {255, 128, 0, 64}, PixelLayout::Bgra8, 0x40FF8000u},
        FormatCase{"Rgba8AsRgba", ColorFormat::Rgba8, {255, 128, 0, 64}, PixelLayout::Rgba8, 0x400080FFu},
        FormatCase{"Rgbx8ReadsOpaque", ColorFormat::Rgbx8, {10, 20, 30, 0}, PixelLayout::Bgra8, 0xFF0A141Eu},
        FormatCase{"Rgb565Red", ColorFormat::Rgb565, kRed, PixelLayout::R5G6B5, 0xF800u},
        FormatCase{"Rgb565Green", ColorFormat::Rgb565, kGreen, PixelLayout::R5G6B5, 0x07E0u},
        FormatCase{"Rgb565Magenta", ColorFormat::Rgb565, {255, 0, 255, 0}, PixelLayout::R5G6B5, 0xF81Fu},
        FormatCase{"Rgb5A1Green", ColorFormat::Rgb5A1, kGreen, PixelLayout::A1R5G5B5, 0x83E0u},
        FormatCase{"Rgb5A1RedClear", ColorFormat::Rgb5A1, {255, 0, 0, 0}, PixelLayout::A1R5G5B5, 0x7C00u},
        FormatCase{"Rgba4Blue", ColorFormat::Rgba4, kBlue, PixelLayout::A4R4G4B4, 0xF00Fu},
        FormatCase{"Rgba4Yellow", ColorFormat::Rgba4, {255, 255, 0, 0}, PixelLayout::A4R4G4B4, 0x0FF0u},
        FormatCase{"Rgb10A2Red", ColorFormat::Rgb10A2, kRed, PixelLayout::A2B10G10R10, 0xC00003FFu},
        FormatCase{"Rgb10A2Blue", ColorFormat::Rgb10A2, {0, 0, 255, 0}, PixelLayout::A2B10G10R10, 0x3FF00000u}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Direct3D row order ------------------------------------------------------

TEST_F(BackBufferTest, RowZeroIsTheTopRow)
{
    CreateBuffer(8, 6);
    ClearColour(kBlue);
    QuadPainter painter;
    // Direct3D clip space: y = +1 is the top edge, so y 0..1 is the top half.
    painter.Draw(-1.0f, 1.0f, 1.0f, 0.0f, 0.5f, kRed);
    // A scissor rectangle in Direct3D coordinates (x 2..4, row 4) goes to
    // glScissor as it is.
    glEnable(GL_SCISSOR_TEST);
    glScissor(2, 4, 3, 1);
    ClearColour(kGreen);
    glDisable(GL_SCISSOR_TEST);

    const std::vector<uint8_t> pixels = ReadRgba();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool scissored = y == 4 && x >= 2 && x <= 4;
            const Rgba expected = scissored ? kGreen : (y < 3 ? kRed : kBlue);
            EXPECT_EQ(PixelAt(pixels, 8, x, y), expected) << x << "," << y;
        }
    }

    // A rectangle read starts at its own top row.
    std::vector<uint8_t> band(8 * 3 * 4);
    ASSERT_EQ(buffer_.ReadPixels({0, 1, 8, 3}, PixelLayout::Rgba8, band.data(), 8 * 4), S_OK);
    EXPECT_EQ(PixelAt(band, 8, 0, 0), kRed);
    EXPECT_EQ(PixelAt(band, 8, 0, 1), kRed);
    EXPECT_EQ(PixelAt(band, 8, 0, 2), kBlue);
}

TEST_F(BackBufferTest, ColourTextureHasTheTopRowFirst)
{
    CreateBuffer(4, 4);
    ClearColour(kBlue);
    QuadPainter painter;
    painter.Draw(-1.0f, 1.0f, 1.0f, 0.5f, 0.5f, kRed);  // the top row only
    std::vector<uint8_t> texels(4 * 4 * 4);
    glBindTexture(GL_TEXTURE_2D, buffer_.ColorTexture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(PixelAt(texels, 4, 0, 0), kRed);
    EXPECT_EQ(PixelAt(texels, 4, 3, 0), kRed);
    EXPECT_EQ(PixelAt(texels, 4, 0, 1), kBlue);
    EXPECT_EQ(PixelAt(texels, 4, 0, 3), kBlue);
}

// --- Depth and stencil -------------------------------------------------------

struct DepthCase {
    const char* name;
    DepthFormat format;
    int samples;
    int minDepthBits;
    int stencilBits;
};

class DepthFormats : public BackBufferTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    int AttachmentSize(GLenum attachment, GLenum what)
    {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_NONE)
            return 0;
        GLint size = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, what, &size);
        return size;
    }
};

TEST_P(DepthFormats, HaveTheirBitsAndTestDepth)
{
    const DepthCase& c = GetParam();
    CreateBuffer(8, 4, c.format, c.samples);
    const GLenum depthAttachment = c.stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    if (c.minDepthBits == 0)
        EXPECT_EQ(AttachmentSize(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE), 0);
    else
        EXPECT_GE(AttachmentSize(depthAttachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE), c.minDepthBits);
    EXPECT_EQ(AttachmentSize(depthAttachment, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE), c.stencilBits);

    ClearColour({0, 0, 0, 255});
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    QuadPainter painter;
    painter.Draw(-1.0f, 1.0f, 1.0f, -1.0f, 0.5f, kRed);
    painter.Draw(-1.0f, 1.0f, 1.0f, -1.0f, 0.75f, kGreen);  // behind: hidden
    painter.Draw(-1.0f, 1.0f, 0.0f, -1.0f, 0.25f, kBlue);   // left half, in front
    glDisable(GL_DEPTH_TEST);

    const std::vector<uint8_t> pixels = ReadRgba();
    // Without a depth buffer the depth test passes everything: the last
    // full quad drawn wins on the right.
    const Rgba right = c.minDepthBits > 0 ? kRed : kGreen;
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(PixelAt(pixels, 8, 1, y), kBlue) << y;
        EXPECT_EQ(PixelAt(pixels, 8, 6, y), right) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DepthFormats,
    ::testing::Values(DepthCase{"None", DepthFormat::None, 0, 0, 0},
                      DepthCase{"D16", DepthFormat::D16, 0, 16, 0},
                      DepthCase{"D24X8", DepthFormat::D24X8, 0, 24, 0},
                      DepthCase{"D24S8", DepthFormat::D24S8, 0, 24, 8},
                      DepthCase{"D32", DepthFormat::D32, 0, 32, 0},
                      DepthCase{"D24S8With4Samples", DepthFormat::D24S8, 4, 24, 8},
                      DepthCase{"D16With4Samples", DepthFormat::D16, 4, 16, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class StencilFormats : public DepthFormats {};

TEST_P(StencilFormats, MaskWhatIsDrawn)
{
    const DepthCase& c = GetParam();
    CreateBuffer(8, 4, c.format, c.samples);
    ClearColour({0, 0, 0, 255});
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    QuadPainter painter;
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    painter.Draw(0.0f, 1.0f, 1.0f, -1.0f, 0.5f, kRed);  // marks the right half
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    painter.Draw(-1.0f, 1.0f, 1.0f, -1.0f, 0.5f, kGreen);
    glDisable(GL_STENCIL_TEST);

    const std::vector<uint8_t> pixels = ReadRgba();
    EXPECT_EQ(PixelAt(pixels, 8, 1, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 6, 2), kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StencilFormats,
    ::testing::Values(DepthCase{"D24S8", DepthFormat::D24S8, 0, 24, 8},
                      DepthCase{"D24S8With4Samples", DepthFormat::D24S8, 4, 24, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Multisampling -----------------------------------------------------------

class Multisampling : public BackBufferTest, public ::testing::WithParamInterface<int> {};

TEST_P(Multisampling, ResolvesToTheSameColours)
{
    const int samples = GetParam();
    ASSERT_LE(samples, context_.Limits().maxSamples);
    CreateBuffer(8, 8, DepthFormat::D24S8, samples);
    EXPECT_TRUE(buffer_.IsMultisampled());
    EXPECT_GE(buffer_.Samples(), samples);
    EXPECT_NE(buffer_.DrawFramebuffer(), buffer_.ResolvedFramebuffer());

    const Rgba clear = {12, 34, 56, 78};
    ClearColour(clear);
    QuadPainter painter;
    painter.Draw(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, kRed);  // left half, edges on pixel borders
    const std::vector<uint8_t> pixels = ReadRgba();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(pixels, 8, x, y), x < 4 ? kRed : clear) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Multisampling, ::testing::Values(2, 4));

TEST_F(BackBufferTest, SingleSampledNeedsNoResolve)
{
    CreateBuffer(4, 4);
    EXPECT_FALSE(buffer_.IsMultisampled());
    EXPECT_EQ(buffer_.Samples(), 0);
    EXPECT_EQ(buffer_.DrawFramebuffer(), buffer_.ResolvedFramebuffer());
    EXPECT_EQ(buffer_.Resolve(), S_OK);
}

// --- Resizing ----------------------------------------------------------------

class Resizing : public BackBufferTest, public ::testing::WithParamInterface<int> {};

TEST_P(Resizing, KeepsNamesAndRendersAtTheNewSize)
{
    CreateBuffer(16, 8, DepthFormat::D24S8, GetParam());
    const GLuint draw = buffer_.DrawFramebuffer();
    const GLuint texture = buffer_.ColorTexture();
    ClearColour(kRed);

    struct Size { int width, height; };
    for (const Size size : {Size{5, 7}, Size{33, 20}, Size{1, 2}}) {
        ASSERT_EQ(buffer_.Resize(size.width, size.height), S_OK);
        EXPECT_EQ(buffer_.Width(), size.width);
        EXPECT_EQ(buffer_.Height(), size.height);
        EXPECT_EQ(buffer_.DrawFramebuffer(), draw);
        EXPECT_EQ(buffer_.ColorTexture(), texture);
        glBindFramebuffer(GL_FRAMEBUFFER, draw);
        glViewport(0, 0, size.width, size.height);
        ClearColour(kBlue);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        QuadPainter painter;
        painter.Draw(-1.0f, 1.0f, 1.0f, 0.0f, 0.5f, kGreen);  // top half
        const std::vector<uint8_t> pixels = ReadRgba();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size.width * size.height * 4));
        EXPECT_EQ(PixelAt(pixels, size.width, size.width - 1, 0), kGreen);
        EXPECT_EQ(PixelAt(pixels, size.width, 0, size.height - 1), kBlue);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, Resizing, ::testing::Values(0, 4));

TEST_F(BackBufferTest, ResizeToNothingIsRefusedAndKeepsTheBuffer)
{
    CreateBuffer(4, 4);
    EXPECT_EQ(buffer_.Resize(0, 4), E_INVALIDARG);
    EXPECT_EQ(buffer_.Resize(4, -2), E_INVALIDARG);
    EXPECT_TRUE(buffer_.IsCreated());
    EXPECT_EQ(buffer_.Width(), 4);
    ClearColour(kGreen);
    EXPECT_EQ(PixelAt(ReadRgba(), 4, 3, 3), kGreen);
}

// --- Reading with a pitch, and refusals --------------------------------------

TEST_F(BackBufferTest, ReadsRowsAtAnyPitchWithoutTouchingThePadding)
{
    CreateBuffer(6, 4);
    ClearColour(kBlue);
    QuadPainter painter;
    painter.Draw(-1.0f, 1.0f, 1.0f, 0.0f, 0.5f, kRed);  // rows 0 and 1
    for (const size_t pitch : {size_t{24}, size_t{27}, size_t{32}}) {
        const uint8_t sentinel = 0xA5;
        std::vector<uint8_t> memory(pitch * 3, sentinel);
        // Three rows from row 1: red, blue, blue; three columns from x 2.
        ASSERT_EQ(buffer_.ReadPixels({2, 1, 3, 3}, PixelLayout::Rgba8, memory.data(), pitch), S_OK);
        for (int row = 0; row < 3; ++row) {
            const uint8_t* line = memory.data() + row * pitch;
            const Rgba expected = row == 0 ? kRed : kBlue;
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ((Rgba{line[x * 4], line[x * 4 + 1], line[x * 4 + 2], line[x * 4 + 3]}), expected)
                    << "pitch " << pitch << " row " << row;
            for (size_t pad = 12; pad < pitch; ++pad)
                EXPECT_EQ(line[pad], sentinel) << "pitch " << pitch << " row " << row;
        }
    }
}

struct BadRead {
    const char* name;
    PixelRect rect;
    size_t pitch;
    bool nullDest;
};

class BadReads : public BackBufferTest, public ::testing::WithParamInterface<BadRead> {};

TEST_P(BadReads, AreRefused)
{
    CreateBuffer(8, 4);
    std::vector<uint8_t> memory(1024, 0);
    const BadRead& c = GetParam();
    EXPECT_EQ(buffer_.ReadPixels(c.rect, PixelLayout::Rgba8, c.nullDest ? nullptr : memory.data(), c.pitch),
              E_INVALIDARG);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadReads,
    ::testing::Values(BadRead{"LeftOfTheBuffer", {-1, 0, 2, 2}, 64, false},
                      BadRead{"AboveTheBuffer", {0, -1, 2, 2}, 64, false},
                      BadRead{"PastTheRightEdge", {3, 0, 6, 1}, 64, false},
                      BadRead{"PastTheBottom", {0, 2, 1, 3}, 64, false},
                      BadRead{"NoWidth", {0, 0, 0, 1}, 64, false},
                      BadRead{"NoHeight", {0, 0, 1, 0}, 64, false},
                      BadRead{"PitchShorterThanARow", {0, 0, 8, 1}, 31, false},
                      BadRead{"NoMemory", {0, 0, 1, 1}, 64, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadDesc {
    const char* name;
    int width;
    int height;
    int samples;
    HRESULT expected;
};

class BadDescs : public BackBufferTest, public ::testing::WithParamInterface<BadDesc> {};

TEST_P(BadDescs, AreRefusedWithNothingLeft)
{
    const BadDesc& c = GetParam();
    BackBufferDesc desc;
    desc.width = c.width;
    desc.height = c.height;
    desc.samples = c.samples;
    desc.depth = DepthFormat::D24S8;
    EXPECT_EQ(buffer_.Create(desc), c.expected);
    EXPECT_FALSE(buffer_.IsCreated());
    EXPECT_EQ(buffer_.DrawFramebuffer(), 0u);
    EXPECT_EQ(buffer_.ColorTexture(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadDescs,
    ::testing::Values(BadDesc{"NoWidth", 0, 4, 0, E_INVALIDARG},
                      BadDesc{"NegativeHeight", 4, -1, 0, E_INVALIDARG},
                      BadDesc{"NegativeSamples", 4, 4, -1, E_INVALIDARG},
                      BadDesc{"WiderThanAnyTexture", 1 << 20, 4, 0, E_INVALIDARG},
                      BadDesc{"MoreSamplesThanTheDriverHas", 4, 4, 1 << 12, E_NOTIMPL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackBufferTest, UseBeforeCreateOrTwiceIsRefused)
{
    std::vector<uint8_t> pixels;
    uint8_t byte = 0;
    EXPECT_EQ(buffer_.ReadAll(PixelLayout::Rgba8, pixels), E_FAIL);
    EXPECT_EQ(buffer_.ReadPixels({0, 0, 1, 1}, PixelLayout::Rgba8, &byte, 4), E_FAIL);
    EXPECT_EQ(buffer_.Resize(4, 4), E_FAIL);
    EXPECT_EQ(buffer_.Resolve(), E_FAIL);
    CreateBuffer(4, 4);
    EXPECT_EQ(buffer_.Create(buffer_.Desc()), E_FAIL);
    EXPECT_EQ(buffer_.Width(), 4);
}

// --- The device's state survives the helpers ---------------------------------

TEST_F(BackBufferTest, HelpersPutBackTheStateTheyTouch)
{
    BackBuffer other;
    BackBufferDesc desc;
    desc.width = 4;
    desc.height = 4;
    ASSERT_EQ(other.Create(desc), S_OK);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindFramebuffer(GL_FRAMEBUFFER, other.DrawFramebuffer());
    glEnable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    // A bound unpack buffer would turn the allocation's null data into
    // "read from offset 0 of this (too small) buffer".
    GLuint unpack = 0;
    glGenBuffers(1, &unpack);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpack);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, 16, nullptr, GL_STREAM_DRAW);

    CreateBuffer(4, 4, DepthFormat::D24S8, 4);  // binds its own framebuffer afterwards
    glBindFramebuffer(GL_FRAMEBUFFER, other.DrawFramebuffer());
    std::vector<uint8_t> pixels;
    ASSERT_EQ(buffer_.ReadAll(PixelLayout::Bgra8, pixels), S_OK);

    GLint value = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), other.DrawFramebuffer());
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), other.DrawFramebuffer());
    glGetIntegerv(GL_PACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), unpack);

    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glDeleteBuffers(1, &unpack);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDeleteTextures(1, &texture);
    other.Release();
}

}  // namespace
}  // namespace ossiant::d3d9::gl::test
