// D3DXFilterTexture: the levels below one remade from it. The texture's
// levels are read and written through locks (render-target levels through
// GetRenderTargetData), so default-pool textures that are neither dynamic
// nor render targets cannot be filtered.
#include <vector>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "texture/api_guard.h"
#include "texture/level_builder.h"
#include "texture/texture_data.h"

using namespace ossiant::d3dx9;

namespace {

bool IsPow2(UINT v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

D3DXAPI HRESULT D3DXFilterTexture(LPDIRECT3DBASETEXTURE9 pBaseTexture, const PALETTEENTRY*, UINT SrcLevel,
                                  DWORD MipFilter) {
    return Guarded([&] {
        TextureShape shape;
        if (HRESULT hr = DescribeTexture(pBaseTexture, shape); FAILED(hr)) return hr;
        if (SrcLevel == D3DX_DEFAULT) SrcLevel = 0;
        if (SrcLevel >= shape.levels) return D3DERR_INVALIDCALL;
        if (MipFilter == D3DX_DEFAULT)
            MipFilter = IsPow2(shape.width) && IsPow2(shape.height) && IsPow2(shape.depth)
                            ? D3DX_FILTER_BOX
                            : (D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR);
        for (UINT face = 0; face < shape.faces; ++face) {
            std::vector<ImageLevel> levels(shape.levels);
            for (UINT level = SrcLevel; level < shape.levels; ++level)
                if (HRESULT hr = ReadTextureLevel(pBaseTexture, face, level, levels[level]); FAILED(hr)) return hr;
            if (HRESULT hr = RebuildMips(shape.format, levels, SrcLevel, MipFilter); FAILED(hr)) return hr;
            for (UINT level = SrcLevel + 1; level < shape.levels; ++level)
                if (HRESULT hr = WriteTextureLevel(pBaseTexture, face, level, levels[level]); FAILED(hr)) return hr;
        }
        return D3D_OK;
    });
}
