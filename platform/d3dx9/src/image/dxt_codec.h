// DXT1, DXT3 and DXT5 blocks to and from the wide form (DXT2 and DXT4 are
// read and written as DXT3 and DXT5: premultiplication is the caller's).
//
// Decoding widens the 5:6:5 endpoints by repeating their top bits and
// rounds the in-between colours to nearest: (2 c0 + c1) / 3, (c0 + 2 c1) / 3
// with four colours, (c0 + c1) / 2 and transparent black in DXT1's
// three-colour mode (c0 <= c1). DXT5 alpha: eight values when a0 > a1, else
// six and 0, 255.
//
// Encoding is a plain fit, not a search: the endpoints are the two texels
// of the block farthest apart in RGB and each texel takes the nearest of
// the four colours (so blocks of two colours come back exact); DXT1 blocks with a texel of
// alpha below one half use the three-colour mode with that texel
// transparent. DXT5 alpha endpoints are the block's minimum and maximum.
#pragma once

#include <cstdint>

#include "d3d9/d3d9.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

// One block into 16 texels, row by row.
void DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, Rgba texels[16]);
// 16 texels, row by row, into one block (8 bytes for DXT1, else 16).
void EncodeDxtBlock(D3DFORMAT format, const Rgba texels[16], uint8_t* block);

}  // namespace ossiant::d3dx9
