/*
 * Converts rows of uncompressed texels to and from the wide form, as laid out by PixelFormat
 * fields. Each texel of up to 8 bytes is handled as a little-endian word: reading shifts and masks
 * each field out of it, writing ORs each quantised field into a word that is stored at the end.
 * Float32 formats skip the word and copy 4 bytes at shift / 8. DXTn encodings read as 0 and write
 * nothing here.
 */
#include "image/texel_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/half_float.h"

namespace ossiant::d3dx9 {
namespace {

// Little-endian regardless of the host, so formats read alike everywhere.
uint64_t LoadWord(const uint8_t* p, uint32_t bytes) {
    uint64_t word = 0;
    for (uint32_t i = 0; i < bytes; ++i) word |= static_cast<uint64_t>(p[i]) << (8 * i);
    return word;
}

void StoreWord(uint8_t* p, uint32_t bytes, uint64_t word) {
    for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(word >> (8 * i));
}

// A width of 64 is special-cased because shifting a 64-bit value by 64 is undefined. For example,
// 8 bits give 0xFF.
uint64_t FieldMask(const Field& f) { return f.bits >= 64 ? ~0ull : (1ull << f.bits) - 1; }

float ReadField(const PixelFormat& info, const uint8_t* texel, uint64_t word, const Field& f) {
    switch (info.encoding) {
        case Encoding::Unorm:
            // For example, a 5-bit field holding 16 reads 16 / 31.
            return static_cast<float>((word >> f.shift) & FieldMask(f)) / static_cast<float>(FieldMask(f));
        case Encoding::Snorm: {
            const uint64_t raw = (word >> f.shift) & FieldMask(f);
            // For example, an 8-bit 0x81 gives 129 - 256 = -127, which reads -1. 0x80 gives -128 /
            // 127, which is clamped to -1.
            const int64_t half = int64_t{1} << (f.bits - 1);
            const int64_t value = static_cast<int64_t>(raw) >= half ? static_cast<int64_t>(raw) - 2 * half
                                                                    : static_cast<int64_t>(raw);
            return std::max(-1.0f, static_cast<float>(value) / static_cast<float>(half - 1));
        }
        // The cast keeps the 16 bits at the shift.
        case Encoding::Float16: return HalfToFloat(static_cast<uint16_t>(word >> f.shift));
        case Encoding::Float32: {
            float v;
            // For floats the shift is a bit offset, and dividing by 8 turns it into a byte offset.
            // memcpy avoids aliasing the bytes as a float.
            std::memcpy(&v, texel + f.shift / 8, 4);
            return v;
        }
        case Encoding::Dxt: break;
    }
    return 0.0f;
}

// For example, 0.5 in a 5-bit field gives 15.5, which rounds to 16.
uint64_t QuantiseUnsigned(float v, const Field& f) {
    const float max = static_cast<float>(FieldMask(f));
    const float c = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint64_t>(std::lround(c * max));
}

// Values are scaled by the top positive code and masked to the field's width. For example, -1 in 8
// bits gives -127, stored as 0x81.
uint64_t QuantiseSigned(float v, const Field& f) {
    const int64_t top = (int64_t{1} << (f.bits - 1)) - 1;
    const float c = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    const int64_t q = std::lround(c * static_cast<float>(top));
    return static_cast<uint64_t>(q) & FieldMask(f);
}

void WriteField(const PixelFormat& info, uint8_t* texel, uint64_t& word, const Field& f, float v) {
    // Missing channels are skipped, so their values are dropped.
    if (f.bits == 0) return;
    switch (info.encoding) {
        case Encoding::Unorm: word |= QuantiseUnsigned(v, f) << f.shift; break;
        case Encoding::Snorm: word |= QuantiseSigned(v, f) << f.shift; break;
        case Encoding::Float16: word |= static_cast<uint64_t>(FloatToHalf(v)) << f.shift; break;
        case Encoding::Float32: std::memcpy(texel + f.shift / 8, &v, 4); break;
        case Encoding::Dxt: break;
    }
}

}  // namespace

void DecodeTexelRow(const PixelFormat& info, const uint8_t* source, uint32_t count, Rgba* out) {
    // Only A8-like formats with no colour fields read black; other missing colours read 1.
    const bool alphaOnly = info.r.bits == 0 && info.g.bits == 0 && info.b.bits == 0;
    const float missingColour = alphaOnly ? 0.0f : 1.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* texel = source + static_cast<size_t>(i) * info.blockBytes;
        const uint64_t word = info.encoding == Encoding::Float32 ? 0 : LoadWord(texel, std::min<uint32_t>(info.blockBytes, 8));
        auto read = [&](const Field& f, float missing) { return f.bits == 0 ? missing : ReadField(info, texel, word, f); };
        Rgba t;
        t.r = read(info.r, missingColour);
        if (info.luminance) {
            t.g = t.b = t.r;
        } else {
            t.g = read(info.g, missingColour);
            t.b = read(info.b, missingColour);
        }
        t.a = read(info.a, 1.0f);
        out[i] = t;
    }
}

void EncodeTexelRow(const PixelFormat& info, const Rgba* texels, uint32_t count, uint8_t* dest) {
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* texel = dest + static_cast<size_t>(i) * info.blockBytes;
        // Zeroing covers the bytes no field writes, such as a float format's missing channels.
        std::memset(texel, 0, info.blockBytes);
        uint64_t word = 0;
        const Rgba& t = texels[i];
        if (info.luminance) {
            // For example, pure red gives 0.2125, which is 54 in L8.
            WriteField(info, texel, word, info.r, 0.2125f * t.r + 0.7154f * t.g + 0.0721f * t.b);
        } else {
            WriteField(info, texel, word, info.r, t.r);
            WriteField(info, texel, word, info.g, t.g);
            WriteField(info, texel, word, info.b, t.b);
        }
        WriteField(info, texel, word, info.a, t.a);
        // For example, in X8R8G8B8 the colour fields use 0x00FFFFFF, so the top byte becomes 0xFF.
        // R5G6B5 uses every bit and gains nothing.
        if (info.encoding == Encoding::Unorm && info.a.bits == 0 && !info.luminance) {
            // X formats: the unused bits read back as ones, as an opaque alpha would.
            uint64_t used = 0;
            for (const Field* f : {&info.r, &info.g, &info.b}) used |= FieldMask(*f) << f->shift;
            const uint64_t all = info.blockBytes >= 8 ? ~0ull : (1ull << (8 * info.blockBytes)) - 1;
            word |= all & ~used;
        }
        // Float32 fields were already copied into the texel, and there is no word to store.
        if (info.encoding != Encoding::Float32) StoreWord(texel, std::min<uint32_t>(info.blockBytes, 8), word);
    }
}

}  // namespace ossiant::d3dx9
