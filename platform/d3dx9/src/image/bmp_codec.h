// Windows bitmaps. Reading: 1-, 4- and 8-bit palettes (into X8R8G8B8),
// 16-, 24- and 32-bit BI_RGB and BI_BITFIELDS (BITMAPINFOHEADER and its
// V4 / V5 forms, or the old 12-byte core header), bottom-up or top-down.
// Masks matching a Direct3D format keep it (X1R5G5B5, R5G6B5, A8R8G8B8,
// ...); other masks are widened into A8R8G8B8 or X8R8G8B8. Run-length
// coded 4- and 8-bit files (BI_RLE4, BI_RLE8) are read too.
// Writing: bottom-up, rows padded to 4 bytes; 24-bit BI_RGB, or 32-bit
// BI_BITFIELDS with an alpha mask in a V4 header when alpha is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/image.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

HRESULT ReadBmpInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info);
HRESULT DecodeBmp(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info);

// One slice of texels (clamped to 0..1, rounded to 8 bits a channel).
HRESULT EncodeBmp(const RgbaVolume& texels, bool keepAlpha, std::vector<uint8_t>& out);

bool IsBmpFile(const uint8_t* data, size_t size);

}  // namespace ossiant::d3dx9
