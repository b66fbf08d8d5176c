// Whole textures (every face and level) to and from an Image of their
// format. Default-pool textures are written the Direct3D way: a
// system-memory twin is filled and UpdateTexture copies it (where the
// runtime has no system-memory textures, 2-D and cube levels go through
// system-memory surfaces and UpdateSurface, volumes through a managed
// twin); render-target levels are read through GetRenderTargetData.
#pragma once

#include "d3d9/d3d9.h"
#include "image/image.h"

namespace ossiant::d3dx9 {

struct TextureShape {
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_MANAGED;
    DWORD usage = 0;
    UINT width = 0, height = 0, depth = 1, levels = 0, faces = 1;
};

HRESULT DescribeTexture(IDirect3DBaseTexture9* texture, TextureShape& shape);

// `image` holds shape.faces x shape.levels levels of the texture's format
// and sizes.
HRESULT WriteTextureImage(IDirect3DBaseTexture9* texture, const Image& image);
HRESULT ReadTextureImage(IDirect3DBaseTexture9* texture, Image& image);

// One level of one face (volumes: face 0) as a surface-like read / write.
HRESULT ReadTextureLevel(IDirect3DBaseTexture9* texture, UINT face, UINT level, ImageLevel& out);
HRESULT WriteTextureLevel(IDirect3DBaseTexture9* texture, UINT face, UINT level, const ImageLevel& in);

}  // namespace ossiant::d3dx9
