// DDS files: 2-D textures with their mip chains, cube maps (six faces in
// the order +X, -X, +Y, -Y, +Z, -Z, each with its levels) and volume
// textures (each level's depth slices in turn).
//
// Formats come from the pixel-format masks (RGB, luminance, alpha and
// bump kinds) or from the FourCC: DXT1..DXT5, or a D3DFORMAT number such
// as 36 (A16B16G16R16), 63 (Q8W8V8U8) or 111..116 (float formats). Levels
// are packed rows in the file; the top levels may use the header's pitch
// (DDSD_PITCH) when it is at least a packed row and the file holds the
// levels laid out with it. LINEARSIZE is informative only. Partial cube
// maps, DX10 headers and mip counts beyond a full chain are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/image.h"

namespace ossiant::d3dx9 {

// D3D_OK, or D3DXERR_INVALIDDATA for anything we cannot read in full.
HRESULT ReadDdsInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info);
HRESULT DecodeDds(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info);

// The whole image as a DDS file; E_INVALIDARG for a format without a DDS
// coding.
HRESULT EncodeDds(const Image& image, std::vector<uint8_t>& out);

bool IsDdsFile(const uint8_t* data, size_t size);

}  // namespace ossiant::d3dx9
