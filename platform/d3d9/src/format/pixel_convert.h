// Conversions between the 16-bit Direct3D colour formats and A8R8G8B8
// (32-bit words 0xAARRGGBB), for D3DX loading and for read-backs.
// Widening repeats a channel's top bits into the new low bits (so 0 and
// the maximum map to 0 and 255); narrowing rounds to the nearest level,
// so narrowing a widened value gives the original back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9/formats.h"
#include "d3d9/types.h"

namespace ossiant::d3d9 {

uint32_t R5G6B5ToArgb(uint16_t pixel);
uint32_t X1R5G5B5ToArgb(uint16_t pixel);  // alpha reads 255
uint32_t A1R5G5B5ToArgb(uint16_t pixel);
uint32_t X4R4G4B4ToArgb(uint16_t pixel);  // alpha reads 255
uint32_t A4R4G4B4ToArgb(uint16_t pixel);

uint16_t ArgbToR5G6B5(uint32_t argb);
uint16_t ArgbToX1R5G5B5(uint32_t argb);  // the unused bit is written 1
uint16_t ArgbToA1R5G5B5(uint32_t argb);  // alpha 128 and up sets the bit
uint16_t ArgbToX4R4G4B4(uint32_t argb);  // the unused bits are written 1s
uint16_t ArgbToA4R4G4B4(uint32_t argb);

// Whether the span converters below handle `format`: A8R8G8B8,
// X8R8G8B8 and the 16-bit formats above.
bool IsArgbConvertible(D3DFORMAT format);

// `count` pixels of `format` at `source` to A8R8G8B8 words. X formats
// read alpha 255. D3DERR_INVALIDCALL for other formats or null pointers.
HRESULT ConvertToArgb(D3DFORMAT format, const void* source, uint32_t* destination, size_t count);

// `count` A8R8G8B8 words to pixels of `format` at `destination`.
HRESULT ConvertFromArgb(D3DFORMAT format, const uint32_t* source, void* destination, size_t count);

}  // namespace ossiant::d3d9
