// How the library reads and writes the texels of each Direct3D format it
// converts: channel bit fields of a little-endian word, or the DXTn block
// codings.
#pragma once

#include <cstdint>

#include "d3d9/d3d9.h"

namespace ossiant::d3dx9 {

enum class Encoding : uint8_t {
    Unorm,      // fields are unsigned fractions 0..1
    Snorm,      // fields are two's complement fractions -1..1 (bump formats)
    Float16,    // fields are IEEE halves
    Float32,    // fields are IEEE singles
    Dxt,        // 4 x 4 blocks
};

struct Field {
    uint8_t shift = 0;
    uint8_t bits = 0;  // 0: the channel is missing
};

struct PixelFormat {
    D3DFORMAT format;
    Encoding encoding;
    uint8_t blockSide;   // 1, or 4 for DXTn
    uint8_t blockBytes;  // bytes of one texel, or of one DXTn block
    Field r, g, b, a;
    bool luminance;  // r holds L, read into red, green and blue
};

// The row of `format`, or null when the library does not convert it.
const PixelFormat* FindPixelFormat(D3DFORMAT format);

bool HasAlpha(const PixelFormat& info);
inline bool IsSigned(const PixelFormat& info) { return info.encoding == Encoding::Snorm; }

}  // namespace ossiant::d3dx9
