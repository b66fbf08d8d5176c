// S3TC (DXT1, DXT3, DXT5) block decoding to A8R8G8B8 words (0xAARRGGBB),
// for drivers without EXT_texture_compression_s3tc and for read-backs.
//
// Colours: the two 5:6:5 endpoints are widened to 8 bits by repeating
// their top bits; the in-between colours are rounded to nearest:
// (2*c0 + c1) / 3 and (c0 + 2*c1) / 3 in four-colour mode, (c0 + c1) / 2
// in DXT1's three-colour mode (c0 <= c1), whose fourth code is
// transparent black. DXT3 and DXT5 colour blocks always use four colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9/formats.h"
#include "d3d9/types.h"

namespace ossiant::d3d9 {

// Decodes one block (8 bytes for DXT1, 16 for DXT3/DXT5) into 16 texels,
// row by row. D3DERR_INVALIDCALL for any other format or a null pointer.
HRESULT DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, uint32_t texels[16]);

// Decodes a whole image of width x height pixels: `source` holds rows of
// blocks `sourcePitch` bytes apart, `destination` rows of 32-bit texels
// `destinationPitch` bytes apart. Texels of edge blocks beyond the image
// are dropped. D3DERR_INVALIDCALL for a bad format, pointer or pitch.
HRESULT DecodeDxtImage(D3DFORMAT format, const void* source, size_t sourcePitch, uint32_t width, uint32_t height,
                       void* destination, size_t destinationPitch);

}  // namespace ossiant::d3d9
