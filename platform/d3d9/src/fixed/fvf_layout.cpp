#include "fixed/fvf_layout.h"

namespace ossiant::d3d9::fixed {

HRESULT LayoutFromFvf(DWORD fvf, VertexLayout& out) noexcept {
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    const bool known = position == D3DFVF_XYZ || position == D3DFVF_XYZRHW || position == D3DFVF_XYZW ||
                       (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5);
    const DWORD count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (!known || (fvf & D3DFVF_RESERVED0) || count > kMaxTexCoordSets) return D3DERR_INVALIDCALL;
    VertexLayout layout;
    layout.preTransformed = position == D3DFVF_XYZRHW;
    layout.hasNormal = (fvf & D3DFVF_NORMAL) != 0;
    layout.hasDiffuse = (fvf & D3DFVF_DIFFUSE) != 0;
    layout.hasSpecular = (fvf & D3DFVF_SPECULAR) != 0;
    layout.texCoordCount = static_cast<uint8_t>(count);
    for (DWORD n = 0; n < count; ++n) {
        switch ((fvf >> (16 + 2 * n)) & 3u) {
            case D3DFVF_TEXTUREFORMAT1: layout.texCoordSize[n] = 1; break;
            case D3DFVF_TEXTUREFORMAT2: layout.texCoordSize[n] = 2; break;
            case D3DFVF_TEXTUREFORMAT3: layout.texCoordSize[n] = 3; break;
            case D3DFVF_TEXTUREFORMAT4: layout.texCoordSize[n] = 4; break;
        }
    }
    out = layout;
    return S_OK;
}

}  // namespace ossiant::d3d9::fixed
