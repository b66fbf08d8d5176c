#include "adapter/device_caps.h"

#include <algorithm>
#include <cfloat>

namespace ossiant::d3d9 {
namespace {

DWORD NonNegative(int value) { return value > 0 ? static_cast<DWORD>(value) : 0u; }

constexpr DWORD kAllCompares = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL | D3DPCMPCAPS_LESSEQUAL |
                               D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL | D3DPCMPCAPS_GREATEREQUAL |
                               D3DPCMPCAPS_ALWAYS;

// Factors both ends of glBlendFunc accept; BLENDFACTOR is glBlendColor.
constexpr DWORD kBlendFactors = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR |
                                D3DPBLENDCAPS_INVSRCCOLOR | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA |
                                D3DPBLENDCAPS_DESTALPHA | D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR |
                                D3DPBLENDCAPS_INVDESTCOLOR | D3DPBLENDCAPS_BLENDFACTOR;

void SetShaderCaps(const gl::GlLimits& limits, D3DCAPS9& caps) {
    // The translator emits GLSL 3.30 and handles every version up to 3.0;
    // what limits the version is the room for constants: vs 2.0 and 3.0
    // need 256 float registers, vs 1.1 96; ps 3.0 224, ps 2.0 32.
    const int vertexSlots = limits.maxVertexUniformComponents / 4 - kReservedUniformSlots;
    const int pixelSlots = limits.maxFragmentUniformComponents / 4 - kReservedUniformSlots;
    const bool glsl = limits.glsl >= 330;
    if (glsl && vertexSlots >= 256) {
        caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
        caps.MaxVertexShaderConst = 256;
    } else if (glsl && vertexSlots >= 96) {
        caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
        caps.MaxVertexShaderConst = NonNegative(vertexSlots);
    }
    if (glsl && pixelSlots >= 224)
        caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    else if (glsl && pixelSlots >= 32)
        caps.PixelShaderVersion = D3DPS_VERSION(2, 0);

    // GLSL floats are not clamped in ps 1.x arithmetic.
    caps.PixelShader1xMaxValue = caps.PixelShaderVersion != 0 ? FLT_MAX : 0.0f;

    // GLSL has no nesting or temporary limits below Direct3D's largest;
    // per-channel predication is not translated, so no PREDICATION bit.
    if (caps.VertexShaderVersion >= D3DVS_VERSION(2, 0)) {
        caps.VS20Caps.Caps = 0;
        caps.VS20Caps.DynamicFlowControlDepth = D3DVS20_MAX_DYNAMICFLOWCONTROLDEPTH;
        caps.VS20Caps.NumTemps = D3DVS20_MAX_NUMTEMPS;
        caps.VS20Caps.StaticFlowControlDepth = D3DVS20_MAX_STATICFLOWCONTROLDEPTH;
        caps.MaxVertexShader30InstructionSlots = D3DMAX30SHADERINSTRUCTIONS;
        // GLSL does not cap executed instructions ("unlimited" to callers).
        caps.MaxVShaderInstructionsExecuted = 0x7FFFFFFF;
    }
    if (caps.PixelShaderVersion >= D3DPS_VERSION(2, 0)) {
        caps.PS20Caps.Caps = D3DPS20CAPS_ARBITRARYSWIZZLE | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                             D3DPS20CAPS_NODEPENDENTREADLIMIT | D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT;
        caps.PS20Caps.DynamicFlowControlDepth = D3DPS20_MAX_DYNAMICFLOWCONTROLDEPTH;
        caps.PS20Caps.NumTemps = D3DPS20_MAX_NUMTEMPS;
        caps.PS20Caps.StaticFlowControlDepth = D3DPS20_MAX_STATICFLOWCONTROLDEPTH;
        caps.PS20Caps.NumInstructionSlots = D3DPS20_MAX_NUMINSTRUCTIONSLOTS;
        caps.MaxPShaderInstructionsExecuted = 0x7FFFFFFF;
    }
    if (caps.PixelShaderVersion >= D3DPS_VERSION(3, 0))
        caps.MaxPixelShader30InstructionSlots = D3DMAX30SHADERINSTRUCTIONS;
}

void SetTextureCaps(const gl::GlLimits& limits, D3DCAPS9& caps) {
    // OpenGL 3.3 samples any size fully (mipmaps, every wrap mode), so none
    // of the power-of-two restrictions is set. Texture transforms (and so
    // projected fixed-function lookups) are not emulated.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                       D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE |
                       D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                       D3DPTEXTURECAPS_MIPVOLUMEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    // Point and linear filters for min, mag and mip; anisotropic only with
    // the extension. No pyramidal or Gaussian filters in GL.
    DWORD filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                    D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    const DWORD anisotropic =
        limits.anisotropy ? D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC : 0u;
    caps.TextureFilterCaps = filters | anisotropic;
    caps.CubeTextureFilterCaps = filters | anisotropic;
    caps.VolumeTextureFilterCaps = filters;
    caps.VertexTextureFilterCaps =
        limits.maxVertexTextureUnits > 0 ? D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT : 0u;
    // glBlitFramebuffer offers nearest and linear.
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                 D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    // Repeat, mirrored repeat, clamp to edge, clamp to border, per axis.
    // Mirror-once needs GL 4.4 (or an extension), so it is not offered.
    const DWORD address = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                          D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    caps.TextureAddressCaps = address;
    caps.VolumeTextureAddressCaps = address;

    caps.MaxTextureWidth = NonNegative(limits.maxTextureSize);
    caps.MaxTextureHeight = NonNegative(limits.maxTextureSize);
    caps.MaxVolumeExtent = NonNegative(limits.max3DTextureSize);
    // GL coordinates are plain floats: 8192 repeats keep 10 bits of
    // sub-texel precision in a 32-bit float.
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = NonNegative(limits.maxTextureSize);
    caps.MaxAnisotropy = limits.anisotropy ? static_cast<DWORD>(std::max(1.0f, limits.maxAnisotropy)) : 1u;

    caps.TextureOpCaps = kFixedFunctionTextureOps;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = static_cast<DWORD>(std::clamp(limits.maxTextureUnits, 0, 8));
}

void SetRasterCaps(const gl::GlLimits& limits, D3DCAPS9& caps) {
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                             D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_CLIPTLVERTS |
                             D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_INDEPENDENTWRITEMASKS |
                             D3DPMISCCAPS_SEPARATEALPHABLEND;
    // Dithering is accepted and ignored; fog is the vertex and table
    // (pixel) fog of the fixed-function shaders; depth bias maps to
    // glPolygonOffset. No W buffer, no hidden-surface removal without Z.
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_COLORPERSPECTIVE |
                      D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS |
                      D3DPRASTERCAPS_DEPTHBIAS | D3DPRASTERCAPS_MULTISAMPLE_TOGGLE |
                      (limits.anisotropy ? D3DPRASTERCAPS_ANISOTROPY : 0u);
    caps.ZCmpCaps = kAllCompares;
    caps.AlphaCmpCaps = kAllCompares;
    // SRCALPHASAT and the BOTH* pairs are source-only settings in Direct3D.
    caps.SrcBlendCaps = kBlendFactors | D3DPBLENDCAPS_SRCALPHASAT | D3DPBLENDCAPS_BOTHSRCALPHA |
                        D3DPBLENDCAPS_BOTHINVSRCALPHA;
    caps.DestBlendCaps = kBlendFactors;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP |
                    D3DLINECAPS_FOG;
    // Every stencil operation, two-sided through glStencilOpSeparate.
    caps.StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE |
                       D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INVERT |
                       D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR | D3DSTENCILCAPS_TWOSIDED;
    caps.MaxVertexW = 1.0e10f;
    // GL clips every primitive itself, so any coordinate is acceptable.
    caps.GuardBandLeft = -1.0e8f;
    caps.GuardBandTop = -1.0e8f;
    caps.GuardBandRight = 1.0e8f;
    caps.GuardBandBottom = 1.0e8f;
    caps.ExtentsAdjust = 0.0f;
    // Points are drawn one pixel wide: D3DRS_POINTSIZE is not applied, and
    // 1.0 is how Direct3D says a device has no point size control.
    caps.MaxPointSize = 1.0f;
    // The device draws into one render target at a time (SetRenderTarget
    // takes index 0 only), whatever the driver's draw buffers allow.
    caps.NumSimultaneousRTs = 1;
}

void SetVertexCaps(const gl::GlLimits& limits, D3DCAPS9& caps) {
    // Eight texture coordinate sets; a per-vertex point size is not applied.
    caps.FVFCaps = 8u;
    // Lighting of the fixed-function shaders: directional and point lights,
    // material colours from vertex colours, local viewer. No texture
    // coordinate generation, no tweening.
    caps.VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    caps.MaxActiveLights = 8;
    // User clip planes and vertex blending are not emulated.
    caps.MaxUserClipPlanes = 0;
    caps.MaxVertexBlendMatrices = 0;
    caps.MaxVertexBlendMatrixIndex = 0;
    // 32-bit indices and large draws are native in GL; 2^24 - 1 is the
    // largest value Direct3D 9 hardware reports.
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    caps.MaxStreams = static_cast<DWORD>(std::clamp(limits.maxVertexAttribs, 0, 16));
    // GL 3.3 has no stride limit; 2048 is what every later GL guarantees.
    caps.MaxStreamStride = 2048;
    // Vertex attribute types GL reads directly (half floats since GL 3.0).
    caps.DeclTypes = D3DDTCAPS_UBYTE4 | D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N |
                     D3DDTCAPS_USHORT2N | D3DDTCAPS_USHORT4N | D3DDTCAPS_FLOAT16_2 | D3DDTCAPS_FLOAT16_4;
}

}  // namespace

D3DCAPS9 BuildCaps(const gl::GlLimits& limits, UINT adapterOrdinal) {
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = adapterOrdinal;
    caps.Caps = 0;  // scan lines cannot be read
    // Dynamic textures are lockable like every texture; mipmaps are not
    // generated automatically, and gamma ramps are not applied.
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.Caps3 = 0;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps.CursorCaps = 0;  // the cursor calls are accepted but draw nothing
    // A hardware rasteriser with hardware vertex processing that keeps no
    // state it must give back (pure device). No patches of any kind.
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY |
                   D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY |
                   D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                   D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                   D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    // Stream offsets are attribute pointer offsets in GL.
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET | D3DDEVCAPS2_VERTEXELEMENTSCANSHARESTREAMOFFSET;
    caps.MaxNpatchTessellationLevel = 0.0f;
    caps.MasterAdapterOrdinal = adapterOrdinal;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;

    SetShaderCaps(limits, caps);
    SetTextureCaps(limits, caps);
    SetRasterCaps(limits, caps);
    SetVertexCaps(limits, caps);
    return caps;
}

}  // namespace ossiant::d3d9
