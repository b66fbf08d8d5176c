/*
 * Sets the fixed device state a sprite batch draws with, from three constant tables: render
 * states, texture stage states and stage-0 sampler states. The sprite object calls the
 * render-state function unless told to leave render states alone, then the stage function, which
 * also clears both shaders. Each function stops at the first failing set and returns that error,
 * leaving the states already set in place.
 */
#include "sprite/sprite_states.h"

#include <iterator>

namespace ossiant::d3dx9 {
namespace {

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Everything that could keep a flat, textured, untinted rectangle from
// reaching the target as it is: no depth, culling, lighting, fog, clipping,
// stencil or blending tricks left by the caller.
constexpr RenderStateValue kRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE |
                                 D3DCOLORWRITEENABLE_ALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_SRGBWRITEENABLE, FALSE},
    {D3DRS_WRAP0, 0},
};

struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// Stage 0 modulates the texture by the sprite's colour; stage 1 ends the
// cascade.
constexpr StageStateValue kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},
    {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

struct SamplerStateValue {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
};

// Clamped addressing makes coordinates past 0 or 1 reuse the edge texels, so linear filtering at a
// rectangle's border does not blend in the texture's opposite side.
constexpr SamplerStateValue kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},   {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},   {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MIPMAPLODBIAS, 0},            {D3DSAMP_SRGBTEXTURE, 0},
};

}  // namespace

HRESULT ApplySpriteRenderStates(IDirect3DDevice9* device, bool alphaBlend) {
    for (const RenderStateValue& entry : kRenderStates) {
        const HRESULT hr = device->SetRenderState(entry.state, entry.value);
        if (FAILED(hr)) return hr;
    }
    // Blending and alpha test switch together. With ALPHAFUNC GREATER and ALPHAREF 0 from the
    // table, texels of alpha 0 are discarded and the rest blend by SRCALPHA and INVSRCALPHA.
    HRESULT hr = device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend ? TRUE : FALSE);
    if (SUCCEEDED(hr)) hr = device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaBlend ? TRUE : FALSE);
    return hr;
}

HRESULT ApplySpriteStageStates(IDirect3DDevice9* device) {
    for (const StageStateValue& entry : kStageStates) {
        const HRESULT hr = device->SetTextureStageState(entry.stage, entry.state, entry.value);
        if (FAILED(hr)) return hr;
    }
    for (const SamplerStateValue& entry : kSamplerStates) {
        // Only sampler 0 is set, the one stage 0 reads through TEXCOORDINDEX 0.
        const HRESULT hr = device->SetSamplerState(0, entry.state, entry.value);
        if (FAILED(hr)) return hr;
    }
    // Null shaders select the fixed-function pipeline, so the stage and render states above take
    // effect instead of any shader the caller bound.
    HRESULT hr = device->SetVertexShader(nullptr);
    if (SUCCEEDED(hr)) hr = device->SetPixelShader(nullptr);
    return hr;
}

}  // namespace ossiant::d3dx9
