// The loaders' common path: decode a file, settle the texture's size,
// levels and format the way D3DX does, create it and fill every face and
// level.
//
// Sizes: D3DX_DEFAULT or 0 is the file's size rounded up to a power of
// two; D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE keep the file's size.
// Levels: D3DX_DEFAULT or 0 is a full chain, D3DX_FROM_FILE the file's
// count. Format: D3DFMT_UNKNOWN and D3DFMT_FROM_FILE are the file's. All
// three then go through AdjustRequest (requirements.h).
// Kinds: a 2-D texture takes the first face or slice of any file; a cube
// map needs a cube DDS; a volume takes a volume DDS, or any 2-D image as a
// single slice.
#pragma once

#include <cstddef>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"

namespace ossiant::d3dx9 {

struct LoadRequest {
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
    UINT width = D3DX_DEFAULT, height = D3DX_DEFAULT, depth = D3DX_DEFAULT, levels = D3DX_DEFAULT;
    DWORD usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_MANAGED;
    DWORD filter = D3DX_DEFAULT, mipFilter = D3DX_DEFAULT;
    D3DCOLOR colourKey = 0;
};

HRESULT LoadTexture(IDirect3DDevice9* device, const void* data, size_t size, const LoadRequest& request,
                    D3DXIMAGE_INFO* info, IDirect3DBaseTexture9** texture);

// The same from a file: D3DXERR_FILENOTFOUND when it cannot be opened.
HRESULT LoadTextureFile(IDirect3DDevice9* device, const char* path, const LoadRequest& request, D3DXIMAGE_INFO* info,
                        IDirect3DBaseTexture9** texture);

}  // namespace ossiant::d3dx9
