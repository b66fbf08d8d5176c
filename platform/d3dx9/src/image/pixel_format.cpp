/*
 * Describes every Direct3D format the library converts, one PixelFormat row each. FindPixelFormat
 * returns the first row whose format matches. For packed formats, each field gives a channel's
 * shift and width in a little-endian word; for float formats, the shift also gives the byte offset
 * the texel codec copies from. The DXTn rows only give colour and alpha precision at shift 0.
 * Their blockBytes is the size of one 4 x 4 block, and HasAlpha reads their alpha width.
 */
#include "image/pixel_format.h"

namespace ossiant::d3dx9 {
namespace {

// Shorthand for a field at shift with a width of bits.
constexpr Field F(uint8_t shift, uint8_t bits) { return Field{shift, bits}; }
// A width of 0 marks the channel as missing; readers fill it with a default.
constexpr Field kNone{};

// Per-texel formats: blockSide is 1, and bytes is the size of one texel.
constexpr PixelFormat Packed(D3DFORMAT format, Encoding encoding, uint8_t bytes, Field r, Field g, Field b, Field a,
                             bool luminance = false) {
    return PixelFormat{format, encoding, 1, bytes, r, g, b, a, luminance};
}

// DXT2 to DXT5 have an 8-bit alpha; DXT1 has 1 bit, which HasAlpha does not count.
constexpr PixelFormat Block(D3DFORMAT format, uint8_t bytes, bool alpha) {
    return PixelFormat{format, Encoding::Dxt, 4, bytes, F(0, 5), F(0, 6), F(0, 5), alpha ? F(0, 8) : F(0, 1), false};
}

// Names read from the most significant bits down: A8R8G8B8 has blue in
// bits 0..7. Bump formats hold U in the low bits.
const PixelFormat kFormats[] = {
    Packed(D3DFMT_A8R8G8B8, Encoding::Unorm, 4, F(16, 8), F(8, 8), F(0, 8), F(24, 8)),
    Packed(D3DFMT_X8R8G8B8, Encoding::Unorm, 4, F(16, 8), F(8, 8), F(0, 8), kNone),
    Packed(D3DFMT_R8G8B8, Encoding::Unorm, 3, F(16, 8), F(8, 8), F(0, 8), kNone),
    Packed(D3DFMT_A8B8G8R8, Encoding::Unorm, 4, F(0, 8), F(8, 8), F(16, 8), F(24, 8)),
    Packed(D3DFMT_X8B8G8R8, Encoding::Unorm, 4, F(0, 8), F(8, 8), F(16, 8), kNone),
    Packed(D3DFMT_R5G6B5, Encoding::Unorm, 2, F(11, 5), F(5, 6), F(0, 5), kNone),
    Packed(D3DFMT_X1R5G5B5, Encoding::Unorm, 2, F(10, 5), F(5, 5), F(0, 5), kNone),
    Packed(D3DFMT_A1R5G5B5, Encoding::Unorm, 2, F(10, 5), F(5, 5), F(0, 5), F(15, 1)),
    Packed(D3DFMT_A4R4G4B4, Encoding::Unorm, 2, F(8, 4), F(4, 4), F(0, 4), F(12, 4)),
    Packed(D3DFMT_X4R4G4B4, Encoding::Unorm, 2, F(8, 4), F(4, 4), F(0, 4), kNone),
    Packed(D3DFMT_R3G3B2, Encoding::Unorm, 1, F(5, 3), F(2, 3), F(0, 2), kNone),
    Packed(D3DFMT_A8R3G3B2, Encoding::Unorm, 2, F(5, 3), F(2, 3), F(0, 2), F(8, 8)),
    Packed(D3DFMT_A2R10G10B10, Encoding::Unorm, 4, F(20, 10), F(10, 10), F(0, 10), F(30, 2)),
    Packed(D3DFMT_A2B10G10R10, Encoding::Unorm, 4, F(0, 10), F(10, 10), F(20, 10), F(30, 2)),
    Packed(D3DFMT_G16R16, Encoding::Unorm, 4, F(0, 16), F(16, 16), kNone, kNone),
    Packed(D3DFMT_A16B16G16R16, Encoding::Unorm, 8, F(0, 16), F(16, 16), F(32, 16), F(48, 16)),
    Packed(D3DFMT_A8, Encoding::Unorm, 1, kNone, kNone, kNone, F(0, 8)),
    Packed(D3DFMT_L8, Encoding::Unorm, 1, F(0, 8), kNone, kNone, kNone, true),
    Packed(D3DFMT_A8L8, Encoding::Unorm, 2, F(0, 8), kNone, kNone, F(8, 8), true),
    Packed(D3DFMT_A4L4, Encoding::Unorm, 1, F(0, 4), kNone, kNone, F(4, 4), true),
    Packed(D3DFMT_L16, Encoding::Unorm, 2, F(0, 16), kNone, kNone, kNone, true),
    Packed(D3DFMT_V8U8, Encoding::Snorm, 2, F(0, 8), F(8, 8), kNone, kNone),
    Packed(D3DFMT_Q8W8V8U8, Encoding::Snorm, 4, F(0, 8), F(8, 8), F(16, 8), F(24, 8)),
    Packed(D3DFMT_V16U16, Encoding::Snorm, 4, F(0, 16), F(16, 16), kNone, kNone),
    Packed(D3DFMT_Q16W16V16U16, Encoding::Snorm, 8, F(0, 16), F(16, 16), F(32, 16), F(48, 16)),
    Packed(D3DFMT_R16F, Encoding::Float16, 2, F(0, 16), kNone, kNone, kNone),
    Packed(D3DFMT_G16R16F, Encoding::Float16, 4, F(0, 16), F(16, 16), kNone, kNone),
    Packed(D3DFMT_A16B16G16R16F, Encoding::Float16, 8, F(0, 16), F(16, 16), F(32, 16), F(48, 16)),
    Packed(D3DFMT_R32F, Encoding::Float32, 4, F(0, 32), kNone, kNone, kNone),
    Packed(D3DFMT_G32R32F, Encoding::Float32, 8, F(0, 32), F(32, 32), kNone, kNone),
    Packed(D3DFMT_A32B32G32R32F, Encoding::Float32, 16, F(0, 32), F(32, 32), F(64, 32), F(96, 32)),
    Block(D3DFMT_DXT1, 8, false),
    Block(D3DFMT_DXT2, 16, true),
    Block(D3DFMT_DXT3, 16, true),
    Block(D3DFMT_DXT4, 16, true),
    Block(D3DFMT_DXT5, 16, true),
};

}  // namespace

// A linear scan over the table. Null means every caller refuses the format.
const PixelFormat* FindPixelFormat(D3DFORMAT format) {
    for (const PixelFormat& row : kFormats)
        if (row.format == format) return &row;
    return nullptr;
}

// A 1-bit alpha counts for packed formats, such as A1R5G5B5, but not for DXT1. A8R8G8B8 counts;
// X8R8G8B8 does not.
bool HasAlpha(const PixelFormat& info) { return info.a.bits > 1 || (info.a.bits == 1 && info.encoding != Encoding::Dxt); }

}  // namespace ossiant::d3dx9
