// Rows of uncompressed texels to and from the wide form.
//
// Reading: a missing colour channel reads 1 (0 for A8, whose colour is
// black), a missing alpha 1; luminance fills red, green and blue.
// Writing: fractions are clamped and rounded to nearest; luminance is
// 0.2125 R + 0.7154 G + 0.0721 B; bump channels are written as
// round(v * 127) (or 32767), clamped to -127..127, so -1 and 1 are exact.
#pragma once

#include <cstdint>

#include "image/pixel_format.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

void DecodeTexelRow(const PixelFormat& info, const uint8_t* source, uint32_t count, Rgba* out);
void EncodeTexelRow(const PixelFormat& info, const Rgba* texels, uint32_t count, uint8_t* dest);

}  // namespace ossiant::d3dx9
