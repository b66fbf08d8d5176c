// The device states a sprite draws with, set at Begin (or at each flush
// when the caller keeps its own render states).
#pragma once

#include "d3dx9/types.h"

namespace ossiant::d3dx9 {

// Render states (skipped with D3DXSPRITE_DONOTMODIFY_RENDERSTATE), stage
// and sampler states, no shaders. `alphaBlend` turns on blending by the
// texel alpha and drops fully transparent texels.
HRESULT ApplySpriteRenderStates(IDirect3DDevice9* device, bool alphaBlend);
HRESULT ApplySpriteStageStates(IDirect3DDevice9* device);

}  // namespace ossiant::d3dx9
