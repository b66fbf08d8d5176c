// D3DX's adjustment of a texture request to what the device can make.
//
// Sizes: 0 or D3DX_DEFAULT takes the other side's size, or 256 when both
// are unset; sizes are rounded up to powers of two when the caps ask for
// it, made square for SQUAREONLY devices, clamped to the maximum size and
// rounded up to multiples of 4 for DXTn. Levels: 0 or D3DX_DEFAULT is a
// full chain, more than a full chain is cut to one, and 1 when the device
// has no mipmaps for the kind. Format: D3DFMT_UNKNOWN is A8R8G8B8; an
// unsupported format becomes the nearest supported one.
#pragma once

#include "d3d9/d3d9.h"

namespace ossiant::d3dx9 {

struct TextureRequest {
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;  // TEXTURE, CUBETEXTURE or VOLUMETEXTURE
    UINT width = 0;
    UINT height = 0;  // cube maps: equal to width
    UINT depth = 1;   // volumes only
    UINT levels = 0;
    DWORD usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_MANAGED;
};

// Adjusts `request` in place. D3DERR_INVALIDCALL for a null device, the
// device's status when it cannot be queried, D3DERR_NOTAVAILABLE when no
// format will do.
HRESULT AdjustRequest(IDirect3DDevice9* device, TextureRequest& request);

// Makes the texture `request` names (already adjusted).
HRESULT CreateTextureFor(IDirect3DDevice9* device, const TextureRequest& request, IDirect3DBaseTexture9** texture);

}  // namespace ossiant::d3dx9
