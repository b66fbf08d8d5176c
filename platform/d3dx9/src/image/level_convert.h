// Whole levels between their Direct3D format and the wide form.
//
// Between unsigned and bump (signed) formats a value v of 0..1 becomes
// 2 v - 1 and back (s + 1) / 2, so byte 0 of an unsigned format becomes
// -127 in Q8W8V8U8 and 255 becomes +127; U comes from red, V from green,
// W from blue, Q from alpha.
#pragma once

#include "d3d9/d3d9.h"
#include "image/image.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

// The texels of `level` (of `format`); false for a format we do not read.
bool DecodeLevel(D3DFORMAT format, const ImageLevel& level, RgbaVolume& out);

// `texels` written as a new packed level of `format`; false for a format we
// do not write or a size PackedLayout refuses.
bool EncodeLevel(D3DFORMAT format, const RgbaVolume& texels, ImageLevel& out);

// Remaps the values of `texels` read from `from` for writing to `to` when
// one is a bump format and the other not.
void MatchSignedness(RgbaVolume& texels, D3DFORMAT from, D3DFORMAT to);

// Texels whose A8R8G8B8 value (rounded to 8 bits a channel) equals `key`
// become transparent black. 0 means no key.
void ApplyColourKey(RgbaVolume& texels, D3DCOLOR key);

// One texel as 0xAARRGGBB, channels clamped to 0..1 and rounded.
D3DCOLOR ToArgb(const Rgba& texel);

}  // namespace ossiant::d3dx9
