#include "format/format_table.h"

#include <algorithm>

namespace ossiant::d3d9 {

namespace {

using Swizzle = std::array<GLint, 4>;

constexpr Swizzle kRgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
constexpr Swizzle kRgbOne{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};   // X formats: alpha reads 1
constexpr Swizzle kRgOneOne{GL_RED, GL_GREEN, GL_ONE, GL_ONE};  // missing channels read 1
constexpr Swizzle kROneOneOne{GL_RED, GL_ONE, GL_ONE, GL_ONE};
constexpr Swizzle kLuminance{GL_RED, GL_RED, GL_RED, GL_ONE};
constexpr Swizzle kAlphaOnly{GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
constexpr Swizzle kLuminanceAlpha{GL_RED, GL_RED, GL_RED, GL_GREEN};

constexpr GlUpload Upload(GLenum internalFormat, GLenum format, GLenum type, Swizzle swizzle = kRgba)
{
    return GlUpload{internalFormat, format, type, swizzle, false};
}

constexpr GlUpload Compressed(GLenum internalFormat)
{
    return GlUpload{internalFormat, GL_NONE, GL_NONE, kRgba, true};
}

// Direct3D's A8R8G8B8 is the 32-bit word 0xAARRGGBB, bytes B, G, R, A.
constexpr GlUpload kArgb8Upload = Upload(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);

struct Channels {
    uint8_t r, g, b, a;
};

// An RGB format; colour bits for the enumeration are the narrowest
// colour channel's.
constexpr FormatInfo Rgb(D3DFORMAT format, const char* name, uint32_t bpp, Channels c, GlUpload gl)
{
    const uint8_t colourBits = std::min({c.r, c.g, c.b});
    return FormatInfo{format, name, bpp, 1, 1, bpp / 8, c.r, c.g, c.b, c.a, colourBits, 0, 0,
                      c.a != 0, false, false, false, false, false, gl, false};
}

// Luminance / alpha-only / signed / float formats: not counted as colour
// bits by the enumeration.
constexpr FormatInfo Other(D3DFORMAT format, const char* name, uint32_t bpp, Channels c, bool isFloat,
                           bool isSigned, GlUpload gl)
{
    return FormatInfo{format, name, bpp, 1, 1, bpp / 8, c.r, c.g, c.b, c.a, 0, 0, 0,
                      c.a != 0, false, isFloat, isSigned, false, false, gl, false};
}

constexpr FormatInfo Dxt(D3DFORMAT format, const char* name, uint32_t blockBytes, GLenum internalFormat)
{
    // DXT1 carries a 1-bit alpha (its transparent texel); DXT3/5 full alpha.
    return FormatInfo{format, name, 0, 4, 4, blockBytes, 5, 6, 5, static_cast<uint8_t>(blockBytes == 8 ? 1 : 8),
                      0, 0, 0, true, true, false, false, false, false, Compressed(internalFormat), true};
}

constexpr FormatInfo Depth(D3DFORMAT format, const char* name, uint32_t bpp, uint8_t depthBits, uint8_t stencilBits,
                           bool isFloat, GlUpload gl)
{
    return FormatInfo{format, name, bpp, 1, 1, bpp / 8, 0, 0, 0, 0, 0, depthBits, stencilBits,
                      false, false, isFloat, false, true, false, gl, false};
}

constexpr FormatInfo Index(D3DFORMAT format, const char* name, uint32_t bpp)
{
    return FormatInfo{format, name, bpp, 1, 1, bpp / 8, 0, 0, 0, 0, 0, 0, 0,
                      false, false, false, false, false, true, GlUpload{}, false};
}

const FormatInfo kFormats[] = {
    Rgb(D3DFMT_R8G8B8, "R8G8B8", 24, {8, 8, 8, 0}, Upload(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, kRgbOne)),
    Rgb(D3DFMT_A8R8G8B8, "A8R8G8B8", 32, {8, 8, 8, 8}, kArgb8Upload),
    Rgb(D3DFMT_X8R8G8B8, "X8R8G8B8", 32, {8, 8, 8, 0},
        Upload(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kRgbOne)),
    // Bytes R, G, B, A.
    Rgb(D3DFMT_A8B8G8R8, "A8B8G8R8", 32, {8, 8, 8, 8}, Upload(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE)),
    Rgb(D3DFMT_X8B8G8R8, "X8B8G8R8", 32, {8, 8, 8, 0}, Upload(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kRgbOne)),
    // Red in the top bits of the word, as GL's 5_6_5 with GL_RGB.
    Rgb(D3DFMT_R5G6B5, "R5G6B5", 16, {5, 6, 5, 0}, Upload(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kRgbOne)),
    // Alpha in bit 15, blue in bits 0..4: GL's 1_5_5_5_REV read as BGRA.
    Rgb(D3DFMT_X1R5G5B5, "X1R5G5B5", 16, {5, 5, 5, 0},
        Upload(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgbOne)),
    Rgb(D3DFMT_A1R5G5B5, "A1R5G5B5", 16, {5, 5, 5, 1},
        Upload(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV)),
    Rgb(D3DFMT_A4R4G4B4, "A4R4G4B4", 16, {4, 4, 4, 4},
        Upload(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV)),
    Rgb(D3DFMT_X4R4G4B4, "X4R4G4B4", 16, {4, 4, 4, 0},
        Upload(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, kRgbOne)),
    // Red in bits 5..7, as GL's 3_3_2 with GL_RGB.
    Rgb(D3DFMT_R3G3B2, "R3G3B2", 8, {3, 3, 2, 0}, Upload(GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, kRgbOne)),
    // Red in bits 0..9 (A2B10G10R10) or blue there (A2R10G10B10).
    Rgb(D3DFMT_A2B10G10R10, "A2B10G10R10", 32, {10, 10, 10, 2},
        Upload(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV)),
    Rgb(D3DFMT_A2R10G10B10, "A2R10G10B10", 32, {10, 10, 10, 2},
        Upload(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV)),

    Other(D3DFMT_L8, "L8", 8, {8, 8, 8, 0}, false, false, Upload(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kLuminance)),
    Other(D3DFMT_A8, "A8", 8, {0, 0, 0, 8}, false, false, Upload(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kAlphaOnly)),
    // Bytes L, A.
    Other(D3DFMT_A8L8, "A8L8", 16, {8, 8, 8, 8}, false, false,
          Upload(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, kLuminanceAlpha)),

    // Signed formats sample as (U, V, W, Q) in .rgba; bytes U, V(, W, Q).
    // Missing channels read 1.
    Other(D3DFMT_V8U8, "V8U8", 16, {8, 8, 0, 0}, false, true, Upload(GL_RG8_SNORM, GL_RG, GL_BYTE, kRgOneOne)),
    Other(D3DFMT_Q8W8V8U8, "Q8W8V8U8", 32, {8, 8, 8, 8}, false, true, Upload(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE)),

    // Float channels lie red first in memory; missing channels read 1.
    Other(D3DFMT_R16F, "R16F", 16, {16, 0, 0, 0}, true, false,
          Upload(GL_R16F, GL_RED, GL_HALF_FLOAT, kROneOneOne)),
    Other(D3DFMT_G16R16F, "G16R16F", 32, {16, 16, 0, 0}, true, false,
          Upload(GL_RG16F, GL_RG, GL_HALF_FLOAT, kRgOneOne)),
    Other(D3DFMT_A16B16G16R16F, "A16B16G16R16F", 64, {16, 16, 16, 16}, true, false,
          Upload(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT)),
    Other(D3DFMT_R32F, "R32F", 32, {32, 0, 0, 0}, true, false, Upload(GL_R32F, GL_RED, GL_FLOAT, kROneOneOne)),
    Other(D3DFMT_G32R32F, "G32R32F", 64, {32, 32, 0, 0}, true, false, Upload(GL_RG32F, GL_RG, GL_FLOAT, kRgOneOne)),
    Other(D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128, {32, 32, 32, 32}, true, false,
          Upload(GL_RGBA32F, GL_RGBA, GL_FLOAT)),

    Dxt(D3DFMT_DXT1, "DXT1", 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT),
    Dxt(D3DFMT_DXT3, "DXT3", 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT),
    Dxt(D3DFMT_DXT5, "DXT5", 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT),

    Depth(D3DFMT_D16, "D16", 16, 16, 0, false,
          Upload(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT)),
    Depth(D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", 16, 16, 0, false,
          Upload(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT)),
    Depth(D3DFMT_D24X8, "D24X8", 32, 24, 0, false,
          Upload(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT)),
    Depth(D3DFMT_D24S8, "D24S8", 32, 24, 8, false,
          Upload(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8)),
    Depth(D3DFMT_D32, "D32", 32, 32, 0, false, Upload(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT)),
    // GL has no 24-bit float depth; the 32-bit float one holds it.
    Depth(D3DFMT_D24FS8, "D24FS8", 32, 24, 8, true,
          Upload(GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV)),

    Index(D3DFMT_INDEX16, "INDEX16", 16),
    Index(D3DFMT_INDEX32, "INDEX32", 32),
};

}  // namespace

const FormatInfo* FindFormat(D3DFORMAT format)
{
    const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [format](const FormatInfo& row) { return row.format == format; });
    return found == std::end(kFormats) ? nullptr : &*found;
}

std::span<const FormatInfo> AllFormats()
{
    return kFormats;
}

const GlUpload& UploadFor(const FormatInfo& info, bool driverHasS3tc)
{
    if (info.compressed && info.decompressWithoutS3tc && !driverHasS3tc)
        return kArgb8Upload;
    return info.gl;
}

}  // namespace ossiant::d3d9
