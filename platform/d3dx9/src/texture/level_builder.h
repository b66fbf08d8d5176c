// The levels of one face of a texture built from a decoded file.
//
// Level L comes from the file's level L when the file has one of exactly
// that size (converted to the texture's format, or copied when it already
// is and no colour key applies). Otherwise level 0 is the file's top level
// resized with the image filter, and every lower level is made from the
// level above it, as written in the texture's format, with the mip filter.
// The colour key is applied to the file's texels before any filtering.
#pragma once

#include <vector>

#include "d3d9/d3d9.h"
#include "image/image.h"

namespace ossiant::d3dx9 {

struct BuildOptions {
    D3DFORMAT format = D3DFMT_A8R8G8B8;  // the texture's
    UINT width = 1, height = 1, depth = 1, levels = 1;
    DWORD filter = 0;     // already resolved from D3DX_DEFAULT
    DWORD mipFilter = 0;  // likewise
    D3DCOLOR colourKey = 0;
};

// D3DERR_INVALIDCALL for a bad filter, D3DXERR_INVALIDDATA when the
// source's format cannot be converted.
HRESULT BuildFace(const Image& source, UINT face, const BuildOptions& options, std::vector<ImageLevel>& levels);

// The filters D3DX_DEFAULT stands for: triangle with dither for images,
// box for mip levels.
DWORD ResolveImageFilter(DWORD filter);
DWORD ResolveMipFilter(DWORD filter);

// Each level below `from` of a decoded chain (in `format`) remade from the
// one above with `mipFilter`.
HRESULT RebuildMips(D3DFORMAT format, std::vector<ImageLevel>& levels, size_t from, DWORD mipFilter);

}  // namespace ossiant::d3dx9
