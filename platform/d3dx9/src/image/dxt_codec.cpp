/*
 * Converts 4 x 4 blocks between DXT1, DXT3 or DXT5 bytes and float Rgba texels. ColourPalette
 * builds the colour entries from two 5:6:5 endpoints for both decoding and encoding, so the
 * encoder picks codes against exactly the colours the decoder will produce. In DXT2 to DXT5 the
 * first 8 bytes are alpha and the colour block follows. Encoding fits endpoints to the block's
 * extremes and then assigns each texel its nearest entry.
 */
#include "image/dxt_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ossiant::d3dx9 {
namespace {

struct Rgb8 {
    int r, g, b;
};

// Widens each channel by repeating its top bits, so 31 becomes 248 | 7 = 255 and 0 stays 0.
Rgb8 Expand565(uint16_t c) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return Rgb8{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint16_t Pack565(int r, int g, int b) {
    // Rounds to the nearest level. For example, 255 gives 31, and 128 gives (3968 + 127) / 255 =
    // 16.
    const int r5 = (r * 31 + 127) / 255, g6 = (g * 63 + 127) / 255, b5 = (b * 31 + 127) / 255;
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

// Returns a weighted average rounded to nearest; Blend(255, 0, 2, 1) = (510 + 1) / 3 = 170.
int Blend(int a, int b, int wa, int wb) { return (wa * a + wb * b + (wa + wb) / 2) / (wa + wb); }

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// NaN becomes 0 and values are clamped to 0..1, so 0.5 becomes 127.5 and rounds to 128.
int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f)); }

// In three-colour mode, entry 2 is the midpoint and entry 3 is black, flagged as transparent.
void ColourPalette(uint16_t c0, uint16_t c1, bool fourColours, Rgb8 palette[4], bool& transparentLast) {
    const Rgb8 a = Expand565(c0), b = Expand565(c1);
    palette[0] = a;
    palette[1] = b;
    transparentLast = false;
    if (fourColours) {
        palette[2] = Rgb8{Blend(a.r, b.r, 2, 1), Blend(a.g, b.g, 2, 1), Blend(a.b, b.b, 2, 1)};
        palette[3] = Rgb8{Blend(a.r, b.r, 1, 2), Blend(a.g, b.g, 1, 2), Blend(a.b, b.b, 1, 2)};
    } else {
        palette[2] = Rgb8{Blend(a.r, b.r, 1, 1), Blend(a.g, b.g, 1, 1), Blend(a.b, b.b, 1, 1)};
        palette[3] = Rgb8{0, 0, 0};
        transparentLast = true;
    }
}

void DecodeColour(const uint8_t* block, bool dxt1, Rgba texels[16]) {
    const uint16_t c0 = Load16(block), c1 = Load16(block + 2);
    Rgb8 palette[4];
    bool transparentLast = false;
    // DXT1 uses four colours only when c0 > c1; the colour half of DXT3 and DXT5 always uses four.
    ColourPalette(c0, c1, !dxt1 || c0 > c1, palette, transparentLast);
    const uint32_t codes = Load32(block + 4);
    for (int i = 0; i < 16; ++i) {
        // Each texel takes 2 bits, with texel 0 in the lowest bits.
        const uint32_t code = (codes >> (2 * i)) & 3u;
        const Rgb8& c = palette[code];
        texels[i].r = static_cast<float>(c.r) / 255.0f;
        texels[i].g = static_cast<float>(c.g) / 255.0f;
        texels[i].b = static_cast<float>(c.b) / 255.0f;
        texels[i].a = transparentLast && code == 3 ? 0.0f : 1.0f;
    }
}

void AlphaPalette(int a0, int a1, int palette[8]) {
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        // Six in-between values use weights 6:1 down to 1:6. For 255 and 0, entry 2 is (1530 + 3)
        // / 7 = 219.
        for (int i = 1; i < 7; ++i) palette[i + 1] = Blend(a0, a1, 7 - i, i);
    } else {
        // Four in-between values are followed by the fixed 0 and 255.
        for (int i = 1; i < 5; ++i) palette[i + 1] = Blend(a0, a1, 5 - i, i);
        palette[6] = 0;
        palette[7] = 255;
    }
}

void EncodeColour(const Rgba texels[16], bool dxt1, uint8_t* block) {
    bool anyTransparent = false;
    int rgb[16][3];
    bool opaque[16];
    for (int i = 0; i < 16; ++i) {
        rgb[i][0] = ToByte(texels[i].r);
        rgb[i][1] = ToByte(texels[i].g);
        rgb[i][2] = ToByte(texels[i].b);
        // Alpha matters only for DXT1 here, since the colour half of DXT3 and DXT5 treats every
        // texel as opaque.
        opaque[i] = !(dxt1 && texels[i].a < 0.5f);
        anyTransparent |= !opaque[i];
    }
    // The endpoints: the two (opaque) texels farthest apart.
    int hi[3] = {0, 0, 0}, lo[3] = {0, 0, 0}, widest = -1;
    // Starting j at i counts the pair of a texel with itself, so a single opaque texel still sets
    // both endpoints. With none opaque, both endpoints stay black.
    for (int i = 0; i < 16; ++i)
        for (int j = i; j < 16; ++j) {
            if (!opaque[i] || !opaque[j]) continue;
            const int dr = rgb[i][0] - rgb[j][0], dg = rgb[i][1] - rgb[j][1], db = rgb[i][2] - rgb[j][2];
            const int d = dr * dr + dg * dg + db * db;
            if (d > widest) {
                widest = d;
                for (int c = 0; c < 3; ++c) {
                    hi[c] = rgb[i][c];
                    lo[c] = rgb[j][c];
                }
            }
        }
    uint16_t c0 = Pack565(hi[0], hi[1], hi[2]);
    uint16_t c1 = Pack565(lo[0], lo[1], lo[2]);
    // Four colours need c0 > c1, three colours c0 <= c1.
    const bool threeColour = dxt1 && anyTransparent;
    // Orders the endpoints to select the mode.
    if (threeColour ? c0 > c1 : c0 < c1) std::swap(c0, c1);
    // Equal endpoints would make a DXT1 decoder read three-colour mode, so c1 is lowered, or c0
    // raised when both are 0, to keep c0 > c1.
    if (!threeColour && c0 == c1) {
        if (c1 > 0) --c1; else ++c0;
    }
    Rgb8 palette[4];
    bool transparentLast = false;
    ColourPalette(c0, c1, !threeColour, palette, transparentLast);
    uint32_t codes = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t best = 0;
        // Transparent texels take code 3, which decodes as transparent black.
        if (threeColour && texels[i].a < 0.5f) {
            best = 3;
        } else {
            int bestDistance = 1 << 30;
            // In three-colour mode, opaque texels may not take entry 3.
            const int choices = threeColour ? 3 : 4;
            for (int k = 0; k < choices; ++k) {
                const int dr = rgb[i][0] - palette[k].r, dg = rgb[i][1] - palette[k].g, db = rgb[i][2] - palette[k].b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<uint32_t>(k);
                }
            }
        }
        codes |= best << (2 * i);
    }
    block[0] = static_cast<uint8_t>(c0);
    block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1);
    block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(codes >> (8 * i));
}

void EncodeExplicitAlpha(const Rgba texels[16], uint8_t* block) {
    std::memset(block, 0, 8);
    for (int i = 0; i < 16; ++i) {
        // Rounds alpha to 4 bits, with even texels in the low nibble; 255 gives 15.
        const int a4 = (ToByte(texels[i].a) * 15 + 127) / 255;
        block[i / 2] |= static_cast<uint8_t>(a4 << (4 * (i & 1)));
    }
}

void EncodeInterpolatedAlpha(const Rgba texels[16], uint8_t* block) {
    int lo = 255, hi = 0, alpha[16];
    for (int i = 0; i < 16; ++i) {
        alpha[i] = ToByte(texels[i].a);
        lo = std::min(lo, alpha[i]);
        hi = std::max(hi, alpha[i]);
    }
    // Eight-value mode needs a0 > a1; a flat block takes the six-value
    // mode's exact ends instead.
    const int a0 = hi == lo ? lo : hi, a1 = lo;
    int palette[8];
    AlphaPalette(a0, a1, palette);
    uint64_t codes = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestDistance = 1 << 30;
        for (int k = 0; k < 8; ++k) {
            const int d = std::abs(alpha[i] - palette[k]);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        // Each texel takes 3 bits, 48 bits in all.
        codes |= static_cast<uint64_t>(best) << (3 * i);
    }
    block[0] = static_cast<uint8_t>(a0);
    block[1] = static_cast<uint8_t>(a1);
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(codes >> (8 * i));
}

}  // namespace

void DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, Rgba texels[16]) {
    if (format == D3DFMT_DXT1) {
        DecodeColour(block, true, texels);
        return;
    }
    DecodeColour(block + 8, false, texels);
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            const int a4 = (block[i / 2] >> (4 * (i & 1))) & 15;
            // Multiplying by 17 maps 0..15 onto 0..255.
            texels[i].a = static_cast<float>(a4 * 17) / 255.0f;
        }
        return;
    }
    int palette[8];
    AlphaPalette(block[0], block[1], palette);
    uint64_t codes = 0;
    for (int i = 0; i < 6; ++i) codes |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    // Picks each texel's 3-bit code out of the 48 bits gathered above.
    for (int i = 0; i < 16; ++i) texels[i].a = static_cast<float>(palette[(codes >> (3 * i)) & 7u]) / 255.0f;
}

// The alpha half goes in the first 8 bytes, and colour follows at block + 8.
void EncodeDxtBlock(D3DFORMAT format, const Rgba texels[16], uint8_t* block) {
    if (format == D3DFMT_DXT1) {
        EncodeColour(texels, true, block);
        return;
    }
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
        EncodeExplicitAlpha(texels, block);
    else
        EncodeInterpolatedAlpha(texels, block);
    EncodeColour(texels, false, block + 8);
}

}  // namespace ossiant::d3dx9
