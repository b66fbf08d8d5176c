#include "format/pixel_convert.h"

#include <cstring>

#include "d3d9/status.h"

namespace ossiant::d3d9 {

namespace {

// A `bits`-wide channel value to 8 bits, repeating its top bits.
uint32_t Widen(uint32_t value, int bits)
{
    uint32_t result = 0;
    int filled = 0;
    while (filled < 8) {
        result = (result << bits) | value;
        filled += bits;
    }
    return result >> (filled - 8);
}

// An 8-bit channel to `bits`, rounded to the nearest level.
uint32_t Narrow(uint32_t value, int bits)
{
    const uint32_t top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

uint32_t Channel(uint32_t argb, int shift)
{
    return (argb >> shift) & 0xff;
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t FiveFiveFive(uint16_t p, uint32_t alpha)
{
    return Pack(alpha, Widen((p >> 10) & 0x1f, 5), Widen((p >> 5) & 0x1f, 5), Widen(p & 0x1f, 5));
}

uint32_t FourFourFour(uint16_t p, uint32_t alpha)
{
    return Pack(alpha, Widen((p >> 8) & 0xf, 4), Widen((p >> 4) & 0xf, 4), Widen(p & 0xf, 4));
}

uint16_t NarrowFiveFiveFive(uint32_t argb, uint32_t topBit)
{
    return static_cast<uint16_t>((topBit << 15) | (Narrow(Channel(argb, 16), 5) << 10) |
                                 (Narrow(Channel(argb, 8), 5) << 5) | Narrow(Channel(argb, 0), 5));
}

uint16_t NarrowFourFourFour(uint32_t argb, uint32_t topNibble)
{
    return static_cast<uint16_t>((topNibble << 12) | (Narrow(Channel(argb, 16), 4) << 8) |
                                 (Narrow(Channel(argb, 8), 4) << 4) | Narrow(Channel(argb, 0), 4));
}

using WidenFn = uint32_t (*)(uint16_t);
using NarrowFn = uint16_t (*)(uint32_t);

struct Converter {
    D3DFORMAT format;
    WidenFn widen;    // null: a 32-bit format
    NarrowFn narrow;  // null: a 32-bit format
};

const Converter kConverters[] = {
    {D3DFMT_A8R8G8B8, nullptr, nullptr}, {D3DFMT_X8R8G8B8, nullptr, nullptr},
    {D3DFMT_R5G6B5, R5G6B5ToArgb, ArgbToR5G6B5}, {D3DFMT_X1R5G5B5, X1R5G5B5ToArgb, ArgbToX1R5G5B5},
    {D3DFMT_A1R5G5B5, A1R5G5B5ToArgb, ArgbToA1R5G5B5}, {D3DFMT_X4R4G4B4, X4R4G4B4ToArgb, ArgbToX4R4G4B4},
    {D3DFMT_A4R4G4B4, A4R4G4B4ToArgb, ArgbToA4R4G4B4},
};

const Converter* FindConverter(D3DFORMAT format)
{
    for (const Converter& converter : kConverters) {
        if (converter.format == format)
            return &converter;
    }
    return nullptr;
}

}  // namespace

uint32_t R5G6B5ToArgb(uint16_t p)
{
    return Pack(255, Widen((p >> 11) & 0x1f, 5), Widen((p >> 5) & 0x3f, 6), Widen(p & 0x1f, 5));
}

uint32_t X1R5G5B5ToArgb(uint16_t p)
{
    return FiveFiveFive(p, 255);
}

uint32_t A1R5G5B5ToArgb(uint16_t p)
{
    return FiveFiveFive(p, (p & 0x8000) ? 255 : 0);
}

uint32_t X4R4G4B4ToArgb(uint16_t p)
{
    return FourFourFour(p, 255);
}

uint32_t A4R4G4B4ToArgb(uint16_t p)
{
    return FourFourFour(p, Widen(p >> 12, 4));
}

uint16_t ArgbToR5G6B5(uint32_t argb)
{
    return static_cast<uint16_t>((Narrow(Channel(argb, 16), 5) << 11) | (Narrow(Channel(argb, 8), 6) << 5) |
                                 Narrow(Channel(argb, 0), 5));
}

uint16_t ArgbToX1R5G5B5(uint32_t argb)
{
    return NarrowFiveFiveFive(argb, 1);
}

uint16_t ArgbToA1R5G5B5(uint32_t argb)
{
    return NarrowFiveFiveFive(argb, Channel(argb, 24) >= 128 ? 1 : 0);
}

uint16_t ArgbToX4R4G4B4(uint32_t argb)
{
    return NarrowFourFourFour(argb, 0xf);
}

uint16_t ArgbToA4R4G4B4(uint32_t argb)
{
    return NarrowFourFourFour(argb, Narrow(Channel(argb, 24), 4));
}

bool IsArgbConvertible(D3DFORMAT format)
{
    return FindConverter(format) != nullptr;
}

HRESULT ConvertToArgb(D3DFORMAT format, const void* source, uint32_t* destination, size_t count)
{
    const Converter* converter = FindConverter(format);
    if (converter == nullptr || source == nullptr || destination == nullptr)
        return D3DERR_INVALIDCALL;
    const auto* bytes = static_cast<const uint8_t*>(source);
    for (size_t i = 0; i < count; ++i) {
        if (converter->widen == nullptr) {
            uint32_t pixel;
            std::memcpy(&pixel, bytes + i * 4, 4);
            destination[i] = format == D3DFMT_X8R8G8B8 ? (pixel | 0xff000000u) : pixel;
        } else {
            uint16_t pixel;
            std::memcpy(&pixel, bytes + i * 2, 2);
            destination[i] = converter->widen(pixel);
        }
    }
    return D3D_OK;
}

HRESULT ConvertFromArgb(D3DFORMAT format, const uint32_t* source, void* destination, size_t count)
{
    const Converter* converter = FindConverter(format);
    if (converter == nullptr || source == nullptr || destination == nullptr)
        return D3DERR_INVALIDCALL;
    auto* bytes = static_cast<uint8_t*>(destination);
    for (size_t i = 0; i < count; ++i) {
        if (converter->narrow == nullptr) {
            const uint32_t pixel = format == D3DFMT_X8R8G8B8 ? (source[i] | 0xff000000u) : source[i];
            std::memcpy(bytes + i * 4, &pixel, 4);
        } else {
            const uint16_t pixel = converter->narrow(source[i]);
            std::memcpy(bytes + i * 2, &pixel, 2);
        }
    }
    return D3D_OK;
}

}  // namespace ossiant::d3d9
