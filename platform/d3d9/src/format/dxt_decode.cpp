#include "format/dxt_decode.h"

#include <cstring>

#include "d3d9/status.h"

namespace ossiant::d3d9 {

namespace {

struct Rgb8 {
    uint32_t r, g, b;
};

uint16_t ReadWord(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

Rgb8 Widen565(uint16_t value)
{
    const uint32_t r = (value >> 11) & 0x1f;
    const uint32_t g = (value >> 5) & 0x3f;
    const uint32_t b = value & 0x1f;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Pack(uint32_t a, const Rgb8& c)
{
    return (a << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

// Weighted mean (w0*x + w1*y) / (w0 + w1), rounded to nearest.
uint32_t Mix(uint32_t x, uint32_t w0, uint32_t y, uint32_t w1)
{
    const uint32_t total = w0 + w1;
    return (x * w0 + y * w1 + total / 2) / total;
}

Rgb8 Mix(const Rgb8& x, uint32_t w0, const Rgb8& y, uint32_t w1)
{
    return {Mix(x.r, w0, y.r, w1), Mix(x.g, w0, y.g, w1), Mix(x.b, w0, y.b, w1)};
}

// Decodes an 8-byte colour block; alpha 255 except DXT1's transparent code.
void DecodeColour(const uint8_t* block, bool allowThreeColour, uint32_t texels[16])
{
    const uint16_t raw0 = ReadWord(block);
    const uint16_t raw1 = ReadWord(block + 2);
    const Rgb8 c0 = Widen565(raw0);
    const Rgb8 c1 = Widen565(raw1);
    uint32_t palette[4];
    palette[0] = Pack(255, c0);
    palette[1] = Pack(255, c1);
    if (!allowThreeColour || raw0 > raw1) {
        palette[2] = Pack(255, Mix(c0, 2, c1, 1));
        palette[3] = Pack(255, Mix(c0, 1, c1, 2));
    } else {
        palette[2] = Pack(255, Mix(c0, 1, c1, 1));
        palette[3] = 0;  // transparent black
    }
    const uint32_t codes = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t{block[7]} << 24);
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(codes >> (2 * i)) & 3];
}

void ApplyAlpha(uint32_t texels[16], const uint32_t alpha[16])
{
    for (int i = 0; i < 16; ++i)
        texels[i] = (texels[i] & 0x00ffffffu) | (alpha[i] << 24);
}

// DXT3: sixteen 4-bit alphas, texel 0 in the low nibble of byte 0.
void DecodeExplicitAlpha(const uint8_t* block, uint32_t alpha[16])
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xf;
        alpha[i] = nibble * 17;
    }
}

// DXT5: two endpoints then sixteen 3-bit codes, little-endian. a0 > a1
// gives six interpolated values; otherwise four, then 0 and 255.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t alpha[16])
{
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    if (a0 > a1) {
        for (uint32_t k = 1; k <= 6; ++k)
            palette[1 + k] = Mix(a0, 7 - k, a1, k);
    } else {
        for (uint32_t k = 1; k <= 4; ++k)
            palette[1 + k] = Mix(a0, 5 - k, a1, k);
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t codes = 0;
    for (int i = 0; i < 6; ++i)
        codes |= uint64_t{block[2 + i]} << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = palette[(codes >> (3 * i)) & 7];
}

size_t BlockBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_DXT1:
        return 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return 16;
    default:
        return 0;
    }
}

}  // namespace

HRESULT DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, uint32_t texels[16])
{
    if (block == nullptr || texels == nullptr)
        return D3DERR_INVALIDCALL;
    uint32_t alpha[16];
    switch (format) {
    case D3DFMT_DXT1:
        DecodeColour(block, true, texels);
        return D3D_OK;
    case D3DFMT_DXT3:
        DecodeColour(block + 8, false, texels);
        DecodeExplicitAlpha(block, alpha);
        ApplyAlpha(texels, alpha);
        return D3D_OK;
    case D3DFMT_DXT5:
        DecodeColour(block + 8, false, texels);
        DecodeInterpolatedAlpha(block, alpha);
        ApplyAlpha(texels, alpha);
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT DecodeDxtImage(D3DFORMAT format, const void* source, size_t sourcePitch, uint32_t width, uint32_t height,
                       void* destination, size_t destinationPitch)
{
    const size_t blockBytes = BlockBytes(format);
    if (blockBytes == 0 || source == nullptr || destination == nullptr)
        return D3DERR_INVALIDCALL;
    const uint32_t blocksWide = (width + 3) / 4;
    const uint32_t blocksHigh = (height + 3) / 4;
    if (sourcePitch < blocksWide * blockBytes || destinationPitch < size_t{width} * 4)
        return D3DERR_INVALIDCALL;
    const auto* src = static_cast<const uint8_t*>(source);
    auto* dst = static_cast<uint8_t*>(destination);
    uint32_t texels[16];
    for (uint32_t by = 0; by < blocksHigh; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            DecodeDxtBlock(format, src + by * sourcePitch + bx * blockBytes, texels);
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    uint8_t* out = dst + (by * 4 + y) * destinationPitch + (bx * 4 + x) * 4;
                    std::memcpy(out, &texels[y * 4 + x], 4);
                }
            }
        }
    }
    return D3D_OK;
}

}  // namespace ossiant::d3d9
