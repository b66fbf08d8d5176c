#include "state/state_defaults.h"

#include <bit>

namespace ossiant::d3d9::state {
namespace {

DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

}  // namespace

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DLIGHT9 DefaultLight() {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

DWORD DefaultRenderState(int index, bool autoDepthStencil) {
    switch (index) {
        case D3DRS_ZENABLE: return autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
        case D3DRS_FILLMODE: return D3DFILL_SOLID;
        case D3DRS_SHADEMODE: return D3DSHADE_GOURAUD;
        case D3DRS_ZWRITEENABLE: return TRUE;
        case D3DRS_LASTPIXEL: return TRUE;
        case D3DRS_SRCBLEND: return D3DBLEND_ONE;
        case D3DRS_DESTBLEND: return D3DBLEND_ZERO;
        case D3DRS_CULLMODE: return D3DCULL_CCW;
        case D3DRS_ZFUNC: return D3DCMP_LESSEQUAL;
        case D3DRS_ALPHAFUNC: return D3DCMP_ALWAYS;
        case D3DRS_FOGTABLEMODE: return D3DFOG_NONE;
        case D3DRS_FOGSTART: return FloatBits(0.0f);
        case D3DRS_FOGEND: return FloatBits(1.0f);
        case D3DRS_FOGDENSITY: return FloatBits(1.0f);
        case D3DRS_STENCILFAIL:
        case D3DRS_STENCILZFAIL:
        case D3DRS_STENCILPASS:
        case D3DRS_CCW_STENCILFAIL:
        case D3DRS_CCW_STENCILZFAIL:
        case D3DRS_CCW_STENCILPASS: return D3DSTENCILOP_KEEP;
        case D3DRS_STENCILFUNC:
        case D3DRS_CCW_STENCILFUNC: return D3DCMP_ALWAYS;
        case D3DRS_STENCILMASK:
        case D3DRS_STENCILWRITEMASK:
        case D3DRS_TEXTUREFACTOR:
        case D3DRS_MULTISAMPLEMASK:
        case D3DRS_BLENDFACTOR: return 0xFFFFFFFFu;
        case D3DRS_CLIPPING:
        case D3DRS_LIGHTING:
        case D3DRS_COLORVERTEX:
        case D3DRS_LOCALVIEWER:
        case D3DRS_MULTISAMPLEANTIALIAS: return TRUE;
        case D3DRS_FOGVERTEXMODE: return D3DFOG_NONE;
        case D3DRS_DIFFUSEMATERIALSOURCE: return D3DMCS_COLOR1;
        case D3DRS_SPECULARMATERIALSOURCE: return D3DMCS_COLOR2;
        case D3DRS_AMBIENTMATERIALSOURCE:
        case D3DRS_EMISSIVEMATERIALSOURCE: return D3DMCS_MATERIAL;
        case D3DRS_VERTEXBLEND: return D3DVBF_DISABLE;
        case D3DRS_POINTSIZE:
        case D3DRS_POINTSIZE_MIN:
        case D3DRS_POINTSCALE_A: return FloatBits(1.0f);
        case D3DRS_POINTSCALE_B:
        case D3DRS_POINTSCALE_C: return FloatBits(0.0f);
        case D3DRS_PATCHEDGESTYLE: return D3DPATCHEDGE_DISCRETE;
        case D3DRS_DEBUGMONITORTOKEN: return D3DDMT_ENABLE;
        case D3DRS_POINTSIZE_MAX: return FloatBits(64.0f);
        case D3DRS_COLORWRITEENABLE:
        case D3DRS_COLORWRITEENABLE1:
        case D3DRS_COLORWRITEENABLE2:
        case D3DRS_COLORWRITEENABLE3: return 0x0000000Fu;
        case D3DRS_TWEENFACTOR: return FloatBits(0.0f);
        case D3DRS_BLENDOP:
        case D3DRS_BLENDOPALPHA: return D3DBLENDOP_ADD;
        case D3DRS_POSITIONDEGREE: return D3DDEGREE_CUBIC;
        case D3DRS_NORMALDEGREE: return D3DDEGREE_LINEAR;
        case D3DRS_MINTESSELLATIONLEVEL:
        case D3DRS_MAXTESSELLATIONLEVEL:
        case D3DRS_ADAPTIVETESS_Z: return FloatBits(1.0f);
        case D3DRS_SRCBLENDALPHA: return D3DBLEND_ONE;
        case D3DRS_DESTBLENDALPHA: return D3DBLEND_ZERO;
        // Everything else (enables that start off, zero colours, biases,
        // wrap flags, unassigned numbers) starts at 0.
        default: return 0;
    }
}

DWORD DefaultStageState(int stage, int index) {
    switch (index) {
        case D3DTSS_COLOROP: return stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        case D3DTSS_ALPHAOP: return stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        case D3DTSS_COLORARG1:
        case D3DTSS_ALPHAARG1: return D3DTA_TEXTURE;
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAARG2:
        case D3DTSS_COLORARG0:
        case D3DTSS_ALPHAARG0:
        case D3DTSS_RESULTARG: return D3DTA_CURRENT;
        case D3DTSS_TEXCOORDINDEX: return static_cast<DWORD>(stage);
        case D3DTSS_TEXTURETRANSFORMFLAGS: return D3DTTFF_DISABLE;
        default: return 0;  // bump matrix and luminance terms, the constant
    }
}

DWORD DefaultSamplerState(int index) {
    switch (index) {
        case D3DSAMP_ADDRESSU:
        case D3DSAMP_ADDRESSV:
        case D3DSAMP_ADDRESSW: return D3DTADDRESS_WRAP;
        case D3DSAMP_MAGFILTER:
        case D3DSAMP_MINFILTER: return D3DTEXF_POINT;
        case D3DSAMP_MIPFILTER: return D3DTEXF_NONE;
        case D3DSAMP_MAXANISOTROPY: return 1;
        default: return 0;  // border colour, LOD bias, max mip level, sRGB, ...
    }
}

void ResetToDefaults(DeviceState& state, const DefaultsParams& params) {
    for (int i = 0; i < kRenderStateCount; ++i)
        state.renderStates[i] = DefaultRenderState(i, params.autoDepthStencil);
    for (int s = 0; s < kStageCount; ++s)
        for (int i = 0; i < kStageStateCount; ++i) state.stageStates[s][i] = DefaultStageState(s, i);
    for (auto& sampler : state.samplerStates)
        for (int i = 0; i < kSamplerStateCount; ++i) sampler[i] = DefaultSamplerState(i);
    state.transforms.fill(IdentityMatrix());
    state.viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    state.material = {};
    state.lights.clear();
    state.clipPlanes = {};
    state.scissorRect = {0, 0, static_cast<LONG>(params.backBufferWidth),
                         static_cast<LONG>(params.backBufferHeight)};
    state.fvf = 0;
    state.vertexDeclaration = nullptr;
    state.vertexShader = nullptr;
    state.pixelShader = nullptr;
    state.indices = nullptr;
    state.streams.fill(StreamSource{});
    state.textures.fill(nullptr);
    state.vertexConstantsF = {};
    state.pixelConstantsF = {};
    state.vertexConstantsI = {};
    state.pixelConstantsI = {};
    state.vertexConstantsB = {};
    state.pixelConstantsB = {};
}

}  // namespace ossiant::d3d9::state
