/*
 * Converts whole levels between their stored format and the wide RgbaVolume. Packed formats go row
 * by row through the texel codec; DXTn formats go 4 x 4 block by block through the DXT codec. Both
 * directions look up the format's PixelFormat row first. The helpers remap values between signed
 * and unsigned ranges, pack a texel to an ARGB word, and apply a colour key by comparing those
 * words.
 */
#include "image/level_convert.h"

#include <algorithm>
#include <cmath>

#include "image/dxt_codec.h"
#include "image/pixel_format.h"
#include "image/texel_codec.h"

namespace ossiant::d3dx9 {
namespace {

// An unknown format counts as unsigned.
bool SignedFormat(D3DFORMAT format) {
    const PixelFormat* info = FindPixelFormat(format);
    return info != nullptr && IsSigned(*info);
}

// NaN becomes 0, and other values are clamped and rounded. For example, 0.5 gives 127.5, which
// rounds to 128.
uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool DecodeLevel(D3DFORMAT format, const ImageLevel& level, RgbaVolume& out) {
    const PixelFormat* info = FindPixelFormat(format);
    if (info == nullptr) return false;
    ImageLevel layout;
    // PackedLayout gives the smallest pitch and row count for the size. The check lets the level
    // have a larger pitch, as long as the bytes reach the last slice's last row plus one packed
    // row. For DXTn, rows are rows of blocks.
    if (!PackedLayout(format, level.width, level.height, level.depth, layout)) return false;
    if (level.rowPitch < layout.rowPitch || level.rowCount < layout.rowCount ||
        level.bytes.size() < level.slicePitch * (level.depth - 1) + level.rowPitch * (layout.rowCount - 1) + layout.rowPitch)
        return false;
    out.width = level.width;
    out.height = level.height;
    out.depth = level.depth;
    out.texels.assign(static_cast<size_t>(level.width) * level.height * level.depth, Rgba{});
    for (uint32_t z = 0; z < level.depth; ++z) {
        if (info->encoding != Encoding::Dxt) {
            for (uint32_t y = 0; y < level.height; ++y)
                DecodeTexelRow(*info, level.Row(z, y), level.width, &out.At(0, y, z));
            continue;
        }
        Rgba block[16];
        // Edge blocks past the image are decoded whole, and their texels outside the image are
        // dropped. For example, a width of 5 gives two block columns, and x = 5..7 are discarded.
        for (size_t by = 0; by < layout.rowCount; ++by) {
            const uint8_t* row = level.Row(z, by);
            for (uint32_t bx = 0; bx * 4 < level.width; ++bx) {
                DecodeDxtBlock(format, row + static_cast<size_t>(bx) * info->blockBytes, block);
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t x = bx * 4 + i % 4, y = static_cast<uint32_t>(by) * 4 + i / 4;
                    if (x < level.width && y < level.height) out.At(x, y, z) = block[i];
                }
            }
        }
    }
    return true;
}

// MakeLevel builds a packed level for out. Each block is then encoded straight into its row of
// blocks.
bool EncodeLevel(D3DFORMAT format, const RgbaVolume& texels, ImageLevel& out) {
    const PixelFormat* info = FindPixelFormat(format);
    if (info == nullptr || !MakeLevel(format, texels.width, texels.height, texels.depth, out)) return false;
    for (uint32_t z = 0; z < texels.depth; ++z) {
        if (info->encoding != Encoding::Dxt) {
            for (uint32_t y = 0; y < texels.height; ++y)
                EncodeTexelRow(*info, &texels.At(0, y, z), texels.width, out.Row(z, y));
            continue;
        }
        Rgba block[16];
        for (size_t by = 0; by < out.rowCount; ++by) {
            for (uint32_t bx = 0; bx * 4 < texels.width; ++bx) {
                // Edge blocks repeat the last row and column.
                for (uint32_t i = 0; i < 16; ++i) {
                    // For example, a width of 5 with bx = 1 reads x = 4, 4, 4, 4.
                    const uint32_t x = std::min(bx * 4 + i % 4, texels.width - 1);
                    const uint32_t y = std::min(static_cast<uint32_t>(by) * 4 + i / 4, texels.height - 1);
                    block[i] = texels.At(x, y, z);
                }
                EncodeDxtBlock(format, block, out.Row(z, by) + static_cast<size_t>(bx) * info->blockBytes);
            }
        }
    }
    return true;
}

void MatchSignedness(RgbaVolume& texels, D3DFORMAT from, D3DFORMAT to) {
    const bool a = SignedFormat(from), b = SignedFormat(to);
    if (a == b) return;
    for (Rgba& t : texels.texels) {
        float* c[4] = {&t.r, &t.g, &t.b, &t.a};
        for (float* v : c) *v = b ? 2.0f * *v - 1.0f : (*v + 1.0f) * 0.5f;
    }
}

D3DCOLOR ToArgb(const Rgba& t) { return Byte(t.a) << 24 | Byte(t.r) << 16 | Byte(t.g) << 8 | Byte(t.b); }

// Texels are compared after rounding to 8 bits. For example, r = 0.999 still matches a red of 255.
// Because 0 means no key, transparent black cannot itself be keyed.
void ApplyColourKey(RgbaVolume& texels, D3DCOLOR key) {
    if (key == 0) return;
    for (Rgba& t : texels.texels)
        if (ToArgb(t) == key) t = Rgba{};
}

}  // namespace ossiant::d3dx9
