/*
 * Translates the state names written in effect passes and sampler_state blocks into Direct3D 9
 * device states, and the symbolic names of their values into the enumerants the device takes. Two
 * constant StateInfo tables hold, per state, its name, its kind, the device state number, how its
 * value is typed, the value names it accepts and how many indexed slots it has. FindPassState and
 * FindSamplerBlockState each search one table, and FindValueName then resolves a value word
 * against the entry that lookup returned. Every comparison goes through EqualsIgnoringCase. The
 * tables are immutable, so lookups keep no state and need no call order.
 */
#include "effect/state_tables.h"

#include <cctype>
#include <iterator>

#include "d3d9/d3d9.h"

namespace ossiant::d3dx9 {
namespace {

// Wraps a value-name array as a list plus its element count. N is deduced from the array type, so
// the count can't drift from the list; e.g. Names(kFill) gives a count of 3.
template <size_t N>
constexpr ValueNames Names(const ValueName (&names)[N]) {
    return ValueNames{names, N};
}

// Boolean states map True to 1 and False to 0. FindValueName's fallback yields the same numbers,
// so a state listing kBool resolves these words identically whether the table or the fallback
// matches.
constexpr ValueName kBool[] = {{"True", 1}, {"False", 0}};
// ZEnable takes a third value besides true and false, so it has its own list instead of kBool;
// "UseW" selects w-buffering.
constexpr ValueName kZBuffer[] = {{"True", D3DZB_TRUE}, {"False", D3DZB_FALSE}, {"UseW", D3DZB_USEW}};
// Used only by FillMode.
constexpr ValueName kFill[] = {{"Point", D3DFILL_POINT}, {"Wireframe", D3DFILL_WIREFRAME}, {"Solid", D3DFILL_SOLID}};
constexpr ValueName kShade[] = {{"Flat", D3DSHADE_FLAT}, {"Gouraud", D3DSHADE_GOURAUD}, {"Phong", D3DSHADE_PHONG}};
constexpr ValueName kCull[] = {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
// Comparison functions shared by ZFunc, AlphaFunc, StencilFunc and CCW_StencilFunc.
constexpr ValueName kCmp[] = {{"Never", D3DCMP_NEVER},     {"Less", D3DCMP_LESS},
                              {"Equal", D3DCMP_EQUAL},     {"LessEqual", D3DCMP_LESSEQUAL},
                              {"Greater", D3DCMP_GREATER}, {"NotEqual", D3DCMP_NOTEQUAL},
                              {"GreaterEqual", D3DCMP_GREATEREQUAL}, {"Always", D3DCMP_ALWAYS}};
// Blend factors, shared by SrcBlend, DestBlend and their separate alpha counterparts SrcBlendAlpha
// and DestBlendAlpha.
constexpr ValueName kBlend[] = {{"Zero", D3DBLEND_ZERO},
                                {"One", D3DBLEND_ONE},
                                {"SrcColor", D3DBLEND_SRCCOLOR},
                                {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
                                {"SrcAlpha", D3DBLEND_SRCALPHA},
                                {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
                                {"DestAlpha", D3DBLEND_DESTALPHA},
                                {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
                                {"DestColor", D3DBLEND_DESTCOLOR},
                                {"InvDestColor", D3DBLEND_INVDESTCOLOR},
                                {"SrcAlphaSat", D3DBLEND_SRCALPHASAT},
                                {"BothSrcAlpha", D3DBLEND_BOTHSRCALPHA},
                                {"BothInvSrcAlpha", D3DBLEND_BOTHINVSRCALPHA},
                                {"BlendFactor", D3DBLEND_BLENDFACTOR},
                                {"InvBlendFactor", D3DBLEND_INVBLENDFACTOR}};
// Shared by BlendOp and BlendOpAlpha.
constexpr ValueName kBlendOp[] = {{"Add", D3DBLENDOP_ADD},
                                  {"Subtract", D3DBLENDOP_SUBTRACT},
                                  {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
                                  {"Min", D3DBLENDOP_MIN},
                                  {"Max", D3DBLENDOP_MAX}};
// Stencil operations for both faces: StencilFail, StencilZFail, StencilPass and the CCW_ variants.
constexpr ValueName kStencilOp[] = {{"Keep", D3DSTENCILOP_KEEP},       {"Zero", D3DSTENCILOP_ZERO},
                                    {"Replace", D3DSTENCILOP_REPLACE}, {"IncrSat", D3DSTENCILOP_INCRSAT},
                                    {"DecrSat", D3DSTENCILOP_DECRSAT}, {"Invert", D3DSTENCILOP_INVERT},
                                    {"Incr", D3DSTENCILOP_INCR},       {"Decr", D3DSTENCILOP_DECR}};
// Shared by FogTableMode and FogVertexMode.
constexpr ValueName kFog[] = {{"None", D3DFOG_NONE}, {"Exp", D3DFOG_EXP}, {"Exp2", D3DFOG_EXP2}, {"Linear", D3DFOG_LINEAR}};
constexpr ValueName kMaterialSource[] = {{"Material", D3DMCS_MATERIAL}, {"Color1", D3DMCS_COLOR1}, {"Color2", D3DMCS_COLOR2}};
constexpr ValueName kVertexBlend[] = {{"Disable", D3DVBF_DISABLE}, {"Tweening", D3DVBF_TWEENING}};
constexpr ValueName kPatchEdge[] = {{"Discrete", D3DPATCHEDGE_DISCRETE}, {"Continuous", D3DPATCHEDGE_CONTINUOUS}};
constexpr ValueName kDebugMonitor[] = {{"Enable", D3DDMT_ENABLE}, {"Disable", D3DDMT_DISABLE}};
constexpr ValueName kDegree[] = {{"Linear", D3DDEGREE_LINEAR}, {"Quadratic", D3DDEGREE_QUADRATIC},
                                 {"Cubic", D3DDEGREE_CUBIC},   {"Quintic", D3DDEGREE_QUINTIC}};
// Each name stands for one mask bit. FindValueName returns the bit of the single name it is given.
constexpr ValueName kColorWrite[] = {{"Red", D3DCOLORWRITEENABLE_RED},
                                     {"Green", D3DCOLORWRITEENABLE_GREEN},
                                     {"Blue", D3DCOLORWRITEENABLE_BLUE},
                                     {"Alpha", D3DCOLORWRITEENABLE_ALPHA}};
// Wrap flags used by all sixteen render states Wrap0 through Wrap15. As in kColorWrite, each name
// is one flag.
constexpr ValueName kWrap[] = {{"U", D3DWRAP_U},           {"V", D3DWRAP_V},           {"W", D3DWRAP_W},
                               {"Coord0", D3DWRAPCOORD_0}, {"Coord1", D3DWRAPCOORD_1}, {"Coord2", D3DWRAPCOORD_2},
                               {"Coord3", D3DWRAPCOORD_3}};
// Used by ClipPlaneEnable, whose value is a plane mask; each name is one plane's bit.
constexpr ValueName kClipPlanes[] = {{"ClipPlane0", D3DCLIPPLANE0}, {"ClipPlane1", D3DCLIPPLANE1},
                                     {"ClipPlane2", D3DCLIPPLANE2}, {"ClipPlane3", D3DCLIPPLANE3},
                                     {"ClipPlane4", D3DCLIPPLANE4}, {"ClipPlane5", D3DCLIPPLANE5}};
// Shared by ColorOp and AlphaOp.
constexpr ValueName kTextureOp[] = {{"Disable", D3DTOP_DISABLE},
                                    {"SelectArg1", D3DTOP_SELECTARG1},
                                    {"SelectArg2", D3DTOP_SELECTARG2},
                                    {"Modulate", D3DTOP_MODULATE},
                                    {"Modulate2x", D3DTOP_MODULATE2X},
                                    {"Modulate4x", D3DTOP_MODULATE4X},
                                    {"Add", D3DTOP_ADD},
                                    {"AddSigned", D3DTOP_ADDSIGNED},
                                    {"AddSigned2x", D3DTOP_ADDSIGNED2X},
                                    {"Subtract", D3DTOP_SUBTRACT},
                                    {"AddSmooth", D3DTOP_ADDSMOOTH},
                                    {"BlendDiffuseAlpha", D3DTOP_BLENDDIFFUSEALPHA},
                                    {"BlendTextureAlpha", D3DTOP_BLENDTEXTUREALPHA},
                                    {"BlendFactorAlpha", D3DTOP_BLENDFACTORALPHA},
                                    {"BlendTextureAlphaPM", D3DTOP_BLENDTEXTUREALPHAPM},
                                    {"BlendCurrentAlpha", D3DTOP_BLENDCURRENTALPHA},
                                    {"PreModulate", D3DTOP_PREMODULATE},
                                    {"ModulateAlpha_AddColor", D3DTOP_MODULATEALPHA_ADDCOLOR},
                                    {"ModulateColor_AddAlpha", D3DTOP_MODULATECOLOR_ADDALPHA},
                                    {"ModulateInvAlpha_AddColor", D3DTOP_MODULATEINVALPHA_ADDCOLOR},
                                    {"ModulateInvColor_AddAlpha", D3DTOP_MODULATEINVCOLOR_ADDALPHA},
                                    {"BumpEnvMap", D3DTOP_BUMPENVMAP},
                                    {"BumpEnvMapLuminance", D3DTOP_BUMPENVMAPLUMINANCE},
                                    {"DotProduct3", D3DTOP_DOTPRODUCT3},
                                    {"MultiplyAdd", D3DTOP_MULTIPLYADD},
                                    {"Lerp", D3DTOP_LERP}};
// Argument names shared by the colour, alpha and result argument states. Each name resolves to
// exactly its own listed value.
constexpr ValueName kTextureArg[] = {{"Diffuse", D3DTA_DIFFUSE},       {"Current", D3DTA_CURRENT},
                                     {"Texture", D3DTA_TEXTURE},       {"TFactor", D3DTA_TFACTOR},
                                     {"Specular", D3DTA_SPECULAR},     {"Temp", D3DTA_TEMP},
                                     {"Constant", D3DTA_CONSTANT},     {"Complement", D3DTA_COMPLEMENT},
                                     {"AlphaReplicate", D3DTA_ALPHAREPLICATE}};
constexpr ValueName kTexCoordIndex[] = {{"PassThru", D3DTSS_TCI_PASSTHRU},
                                        {"CameraSpaceNormal", D3DTSS_TCI_CAMERASPACENORMAL},
                                        {"CameraSpacePosition", D3DTSS_TCI_CAMERASPACEPOSITION},
                                        {"CameraSpaceReflectionVector", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
                                        {"SphereMap", D3DTSS_TCI_SPHEREMAP}};
// Projected is a flag that Direct3D combines with a count. Here it resolves alone, like any other
// entry.
constexpr ValueName kTransformFlags[] = {{"Disable", D3DTTFF_DISABLE}, {"Count1", D3DTTFF_COUNT1},
                                         {"Count2", D3DTTFF_COUNT2},   {"Count3", D3DTTFF_COUNT3},
                                         {"Count4", D3DTTFF_COUNT4},   {"Projected", D3DTTFF_PROJECTED}};
// Shared by MagFilter, MinFilter and MipFilter, both in the pass table and in the sampler-block
// table.
constexpr ValueName kFilter[] = {{"None", D3DTEXF_NONE},
                                 {"Point", D3DTEXF_POINT},
                                 {"Linear", D3DTEXF_LINEAR},
                                 {"Anisotropic", D3DTEXF_ANISOTROPIC},
                                 {"PyramidalQuad", D3DTEXF_PYRAMIDALQUAD},
                                 {"GaussianQuad", D3DTEXF_GAUSSIANQUAD},
                                 {"ConvolutionMono", D3DTEXF_CONVOLUTIONMONO}};
// Shared by AddressU, AddressV and AddressW.
constexpr ValueName kAddress[] = {{"Wrap", D3DTADDRESS_WRAP},
                                  {"Mirror", D3DTADDRESS_MIRROR},
                                  {"Clamp", D3DTADDRESS_CLAMP},
                                  {"Border", D3DTADDRESS_BORDER},
                                  {"MirrorOnce", D3DTADDRESS_MIRRORONCE}};
// Light types for LightType, the only Light-kind entry with a value-name list.
constexpr ValueName kLightTypeNames[] = {{"Point", D3DLIGHT_POINT}, {"Spot", D3DLIGHT_SPOT}, {"Directional", D3DLIGHT_DIRECTIONAL}};

// Empty list for states whose values are numbers, colours or objects. Its count is zero, so
// FindValueName goes straight to the true/false fallback for them.
constexpr ValueNames kNoNames{};

using SK = StateKind;
using VK = ValueKind;

// Each macro fixes the kind and the slot count for its family. Render states get one slot. The
// last field stays 0, as it does for every entry except the numbered shader constants.
#define RS(name, state, kind, names) {name, SK::Render, state, kind, names, 1, 0}
// Eight slots, one per texture stage.
#define TSS(name, state, kind, names) {name, SK::TextureStage, state, kind, names, 8, 0}
// Sixteen slots, one per sampler. The sampler-block table reuses this macro, so its sampler states
// keep the same limit.
#define SAMP(name, state, kind, names) {name, SK::Sampler, state, kind, names, 16, 0}

// Everything a pass may assign, searched front to back by FindPassState. Per entry: name, kind,
// device state number, value type, value names, number of index slots, and a trailing number. That
// number is 0 except on VertexShaderConstant1–4 and PixelShaderConstant1–4, which carry their
// digit. WorldTransform stores 256, the number D3DTS_WORLDMATRIX(0) yields, and has 256 slots.
// TextureTransform starts at D3DTS_TEXTURE0 with 8 slots. Light and Material entries store their
// member constant where other kinds store a device state number.
constexpr StateInfo kPassStates[] = {
    RS("ZEnable", D3DRS_ZENABLE, VK::Dword, Names(kZBuffer)),
    RS("FillMode", D3DRS_FILLMODE, VK::Dword, Names(kFill)),
    RS("ShadeMode", D3DRS_SHADEMODE, VK::Dword, Names(kShade)),
    RS("ZWriteEnable", D3DRS_ZWRITEENABLE, VK::Bool, Names(kBool)),
    RS("AlphaTestEnable", D3DRS_ALPHATESTENABLE, VK::Bool, Names(kBool)),
    RS("LastPixel", D3DRS_LASTPIXEL, VK::Bool, Names(kBool)),
    RS("SrcBlend", D3DRS_SRCBLEND, VK::Dword, Names(kBlend)),
    RS("DestBlend", D3DRS_DESTBLEND, VK::Dword, Names(kBlend)),
    RS("CullMode", D3DRS_CULLMODE, VK::Dword, Names(kCull)),
    RS("ZFunc", D3DRS_ZFUNC, VK::Dword, Names(kCmp)),
    RS("AlphaRef", D3DRS_ALPHAREF, VK::Dword, kNoNames),
    RS("AlphaFunc", D3DRS_ALPHAFUNC, VK::Dword, Names(kCmp)),
    RS("DitherEnable", D3DRS_DITHERENABLE, VK::Bool, Names(kBool)),
    RS("AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, VK::Bool, Names(kBool)),
    RS("FogEnable", D3DRS_FOGENABLE, VK::Bool, Names(kBool)),
    RS("SpecularEnable", D3DRS_SPECULARENABLE, VK::Bool, Names(kBool)),
    RS("FogColor", D3DRS_FOGCOLOR, VK::Color, kNoNames),
    RS("FogTableMode", D3DRS_FOGTABLEMODE, VK::Dword, Names(kFog)),
    RS("FogStart", D3DRS_FOGSTART, VK::Float, kNoNames),
    RS("FogEnd", D3DRS_FOGEND, VK::Float, kNoNames),
    RS("FogDensity", D3DRS_FOGDENSITY, VK::Float, kNoNames),
    RS("RangeFogEnable", D3DRS_RANGEFOGENABLE, VK::Bool, Names(kBool)),
    RS("StencilEnable", D3DRS_STENCILENABLE, VK::Bool, Names(kBool)),
    RS("StencilFail", D3DRS_STENCILFAIL, VK::Dword, Names(kStencilOp)),
    RS("StencilZFail", D3DRS_STENCILZFAIL, VK::Dword, Names(kStencilOp)),
    RS("StencilPass", D3DRS_STENCILPASS, VK::Dword, Names(kStencilOp)),
    RS("StencilFunc", D3DRS_STENCILFUNC, VK::Dword, Names(kCmp)),
    RS("StencilRef", D3DRS_STENCILREF, VK::Dword, kNoNames),
    RS("StencilMask", D3DRS_STENCILMASK, VK::Dword, kNoNames),
    RS("StencilWriteMask", D3DRS_STENCILWRITEMASK, VK::Dword, kNoNames),
    RS("TextureFactor", D3DRS_TEXTUREFACTOR, VK::Color, kNoNames),
    RS("Wrap0", D3DRS_WRAP0, VK::Dword, Names(kWrap)),
    RS("Wrap1", D3DRS_WRAP1, VK::Dword, Names(kWrap)),
    RS("Wrap2", D3DRS_WRAP2, VK::Dword, Names(kWrap)),
    RS("Wrap3", D3DRS_WRAP3, VK::Dword, Names(kWrap)),
    RS("Wrap4", D3DRS_WRAP4, VK::Dword, Names(kWrap)),
    RS("Wrap5", D3DRS_WRAP5, VK::Dword, Names(kWrap)),
    RS("Wrap6", D3DRS_WRAP6, VK::Dword, Names(kWrap)),
    RS("Wrap7", D3DRS_WRAP7, VK::Dword, Names(kWrap)),
    RS("Wrap8", D3DRS_WRAP8, VK::Dword, Names(kWrap)),
    RS("Wrap9", D3DRS_WRAP9, VK::Dword, Names(kWrap)),
    RS("Wrap10", D3DRS_WRAP10, VK::Dword, Names(kWrap)),
    RS("Wrap11", D3DRS_WRAP11, VK::Dword, Names(kWrap)),
    RS("Wrap12", D3DRS_WRAP12, VK::Dword, Names(kWrap)),
    RS("Wrap13", D3DRS_WRAP13, VK::Dword, Names(kWrap)),
    RS("Wrap14", D3DRS_WRAP14, VK::Dword, Names(kWrap)),
    RS("Wrap15", D3DRS_WRAP15, VK::Dword, Names(kWrap)),
    RS("Clipping", D3DRS_CLIPPING, VK::Bool, Names(kBool)),
    RS("Lighting", D3DRS_LIGHTING, VK::Bool, Names(kBool)),
    RS("Ambient", D3DRS_AMBIENT, VK::Color, kNoNames),
    RS("FogVertexMode", D3DRS_FOGVERTEXMODE, VK::Dword, Names(kFog)),
    RS("ColorVertex", D3DRS_COLORVERTEX, VK::Bool, Names(kBool)),
    RS("LocalViewer", D3DRS_LOCALVIEWER, VK::Bool, Names(kBool)),
    RS("NormalizeNormals", D3DRS_NORMALIZENORMALS, VK::Bool, Names(kBool)),
    RS("DiffuseMaterialSource", D3DRS_DIFFUSEMATERIALSOURCE, VK::Dword, Names(kMaterialSource)),
    RS("SpecularMaterialSource", D3DRS_SPECULARMATERIALSOURCE, VK::Dword, Names(kMaterialSource)),
    RS("AmbientMaterialSource", D3DRS_AMBIENTMATERIALSOURCE, VK::Dword, Names(kMaterialSource)),
    RS("EmissiveMaterialSource", D3DRS_EMISSIVEMATERIALSOURCE, VK::Dword, Names(kMaterialSource)),
    RS("VertexBlend", D3DRS_VERTEXBLEND, VK::Dword, Names(kVertexBlend)),
    RS("ClipPlaneEnable", D3DRS_CLIPPLANEENABLE, VK::Dword, Names(kClipPlanes)),
    RS("PointSize", D3DRS_POINTSIZE, VK::Float, kNoNames),
    RS("PointSize_Min", D3DRS_POINTSIZE_MIN, VK::Float, kNoNames),
    RS("PointSpriteEnable", D3DRS_POINTSPRITEENABLE, VK::Bool, Names(kBool)),
    RS("PointScaleEnable", D3DRS_POINTSCALEENABLE, VK::Bool, Names(kBool)),
    RS("PointScale_A", D3DRS_POINTSCALE_A, VK::Float, kNoNames),
    RS("PointScale_B", D3DRS_POINTSCALE_B, VK::Float, kNoNames),
    RS("PointScale_C", D3DRS_POINTSCALE_C, VK::Float, kNoNames),
    RS("MultiSampleAntialias", D3DRS_MULTISAMPLEANTIALIAS, VK::Bool, Names(kBool)),
    RS("MultiSampleMask", D3DRS_MULTISAMPLEMASK, VK::Dword, kNoNames),
    RS("PatchEdgeStyle", D3DRS_PATCHEDGESTYLE, VK::Dword, Names(kPatchEdge)),
    RS("DebugMonitorToken", D3DRS_DEBUGMONITORTOKEN, VK::Dword, Names(kDebugMonitor)),
    RS("PointSize_Max", D3DRS_POINTSIZE_MAX, VK::Float, kNoNames),
    RS("IndexedVertexBlendEnable", D3DRS_INDEXEDVERTEXBLENDENABLE, VK::Bool, Names(kBool)),
    RS("ColorWriteEnable", D3DRS_COLORWRITEENABLE, VK::Dword, Names(kColorWrite)),
    RS("TweenFactor", D3DRS_TWEENFACTOR, VK::Float, kNoNames),
    RS("BlendOp", D3DRS_BLENDOP, VK::Dword, Names(kBlendOp)),
    RS("PositionDegree", D3DRS_POSITIONDEGREE, VK::Dword, Names(kDegree)),
    RS("NormalDegree", D3DRS_NORMALDEGREE, VK::Dword, Names(kDegree)),
    RS("ScissorTestEnable", D3DRS_SCISSORTESTENABLE, VK::Bool, Names(kBool)),
    RS("SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, VK::Float, kNoNames),
    RS("AntialiasedLineEnable", D3DRS_ANTIALIASEDLINEENABLE, VK::Bool, Names(kBool)),
    RS("MinTessellationLevel", D3DRS_MINTESSELLATIONLEVEL, VK::Float, kNoNames),
    RS("MaxTessellationLevel", D3DRS_MAXTESSELLATIONLEVEL, VK::Float, kNoNames),
    RS("AdaptiveTess_X", D3DRS_ADAPTIVETESS_X, VK::Float, kNoNames),
    RS("AdaptiveTess_Y", D3DRS_ADAPTIVETESS_Y, VK::Float, kNoNames),
    RS("AdaptiveTess_Z", D3DRS_ADAPTIVETESS_Z, VK::Float, kNoNames),
    RS("AdaptiveTess_W", D3DRS_ADAPTIVETESS_W, VK::Float, kNoNames),
    RS("EnableAdaptiveTessellation", D3DRS_ENABLEADAPTIVETESSELLATION, VK::Bool, Names(kBool)),
    RS("TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, VK::Bool, Names(kBool)),
    RS("CCW_StencilFail", D3DRS_CCW_STENCILFAIL, VK::Dword, Names(kStencilOp)),
    RS("CCW_StencilZFail", D3DRS_CCW_STENCILZFAIL, VK::Dword, Names(kStencilOp)),
    RS("CCW_StencilPass", D3DRS_CCW_STENCILPASS, VK::Dword, Names(kStencilOp)),
    RS("CCW_StencilFunc", D3DRS_CCW_STENCILFUNC, VK::Dword, Names(kCmp)),
    RS("ColorWriteEnable1", D3DRS_COLORWRITEENABLE1, VK::Dword, Names(kColorWrite)),
    RS("ColorWriteEnable2", D3DRS_COLORWRITEENABLE2, VK::Dword, Names(kColorWrite)),
    RS("ColorWriteEnable3", D3DRS_COLORWRITEENABLE3, VK::Dword, Names(kColorWrite)),
    RS("BlendFactor", D3DRS_BLENDFACTOR, VK::Color, kNoNames),
    RS("SRGBWriteEnable", D3DRS_SRGBWRITEENABLE, VK::Bool, Names(kBool)),
    RS("DepthBias", D3DRS_DEPTHBIAS, VK::Float, kNoNames),
    RS("SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE, VK::Bool, Names(kBool)),
    RS("SrcBlendAlpha", D3DRS_SRCBLENDALPHA, VK::Dword, Names(kBlend)),
    RS("DestBlendAlpha", D3DRS_DESTBLENDALPHA, VK::Dword, Names(kBlend)),
    RS("BlendOpAlpha", D3DRS_BLENDOPALPHA, VK::Dword, Names(kBlendOp)),

    TSS("ColorOp", D3DTSS_COLOROP, VK::Dword, Names(kTextureOp)),
    TSS("ColorArg0", D3DTSS_COLORARG0, VK::Dword, Names(kTextureArg)),
    TSS("ColorArg1", D3DTSS_COLORARG1, VK::Dword, Names(kTextureArg)),
    TSS("ColorArg2", D3DTSS_COLORARG2, VK::Dword, Names(kTextureArg)),
    TSS("AlphaOp", D3DTSS_ALPHAOP, VK::Dword, Names(kTextureOp)),
    TSS("AlphaArg0", D3DTSS_ALPHAARG0, VK::Dword, Names(kTextureArg)),
    TSS("AlphaArg1", D3DTSS_ALPHAARG1, VK::Dword, Names(kTextureArg)),
    TSS("AlphaArg2", D3DTSS_ALPHAARG2, VK::Dword, Names(kTextureArg)),
    TSS("ResultArg", D3DTSS_RESULTARG, VK::Dword, Names(kTextureArg)),
    TSS("BumpEnvMat00", D3DTSS_BUMPENVMAT00, VK::Float, kNoNames),
    TSS("BumpEnvMat01", D3DTSS_BUMPENVMAT01, VK::Float, kNoNames),
    TSS("BumpEnvMat10", D3DTSS_BUMPENVMAT10, VK::Float, kNoNames),
    TSS("BumpEnvMat11", D3DTSS_BUMPENVMAT11, VK::Float, kNoNames),
    TSS("BumpEnvLScale", D3DTSS_BUMPENVLSCALE, VK::Float, kNoNames),
    TSS("BumpEnvLOffset", D3DTSS_BUMPENVLOFFSET, VK::Float, kNoNames),
    TSS("TexCoordIndex", D3DTSS_TEXCOORDINDEX, VK::Dword, Names(kTexCoordIndex)),
    TSS("TextureTransformFlags", D3DTSS_TEXTURETRANSFORMFLAGS, VK::Dword, Names(kTransformFlags)),
    TSS("Constant", D3DTSS_CONSTANT, VK::Color, kNoNames),

    SAMP("AddressU", D3DSAMP_ADDRESSU, VK::Dword, Names(kAddress)),
    SAMP("AddressV", D3DSAMP_ADDRESSV, VK::Dword, Names(kAddress)),
    SAMP("AddressW", D3DSAMP_ADDRESSW, VK::Dword, Names(kAddress)),
    SAMP("BorderColor", D3DSAMP_BORDERCOLOR, VK::Color, kNoNames),
    SAMP("MagFilter", D3DSAMP_MAGFILTER, VK::Dword, Names(kFilter)),
    SAMP("MinFilter", D3DSAMP_MINFILTER, VK::Dword, Names(kFilter)),
    SAMP("MipFilter", D3DSAMP_MIPFILTER, VK::Dword, Names(kFilter)),
    SAMP("MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, VK::Float, kNoNames),
    SAMP("MaxMipLevel", D3DSAMP_MAXMIPLEVEL, VK::Dword, kNoNames),
    SAMP("MaxAnisotropy", D3DSAMP_MAXANISOTROPY, VK::Dword, kNoNames),
    SAMP("SRGBTexture", D3DSAMP_SRGBTEXTURE, VK::Bool, Names(kBool)),
    SAMP("ElementIndex", D3DSAMP_ELEMENTINDEX, VK::Dword, kNoNames),
    SAMP("DMapOffset", D3DSAMP_DMAPOFFSET, VK::Dword, kNoNames),

    {"Texture", SK::Texture, 0, VK::Texture, kNoNames, 16, 0},
    {"Sampler", SK::SamplerObject, 0, VK::Sampler, kNoNames, 16, 0},

    {"WorldTransform", SK::Transform, 256, VK::Matrix, kNoNames, 256, 0},
    {"ViewTransform", SK::Transform, D3DTS_VIEW, VK::Matrix, kNoNames, 1, 0},
    {"ProjectionTransform", SK::Transform, D3DTS_PROJECTION, VK::Matrix, kNoNames, 1, 0},
    {"TextureTransform", SK::Transform, D3DTS_TEXTURE0, VK::Matrix, kNoNames, 8, 0},

    {"VertexShader", SK::VertexShader, 0, VK::Shader, kNoNames, 1, 0},
    {"PixelShader", SK::PixelShader, 0, VK::Shader, kNoNames, 1, 0},

    // Register limits are the largest the runtime takes; the device refuses
    // what it does not have when the pass is applied.
    {"VertexShaderConstant", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 0},
    {"VertexShaderConstantF", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 0},
    {"VertexShaderConstant1", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 1},
    {"VertexShaderConstant2", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 2},
    {"VertexShaderConstant3", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 3},
    {"VertexShaderConstant4", SK::VertexConstantF, 0, VK::Vector4, kNoNames, 8192, 4},
    {"VertexShaderConstantI", SK::VertexConstantI, 0, VK::Vector4, kNoNames, 16, 0},
    {"VertexShaderConstantB", SK::VertexConstantB, 0, VK::Vector4, kNoNames, 16, 0},
    {"PixelShaderConstant", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 0},
    {"PixelShaderConstantF", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 0},
    {"PixelShaderConstant1", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 1},
    {"PixelShaderConstant2", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 2},
    {"PixelShaderConstant3", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 3},
    {"PixelShaderConstant4", SK::PixelConstantF, 0, VK::Vector4, kNoNames, 8192, 4},
    {"PixelShaderConstantI", SK::PixelConstantI, 0, VK::Vector4, kNoNames, 16, 0},
    {"PixelShaderConstantB", SK::PixelConstantB, 0, VK::Vector4, kNoNames, 16, 0},

    {"LightEnable", SK::LightEnable, 0, VK::Bool, Names(kBool), 4096, 0},
    {"LightType", SK::Light, kLightType, VK::Dword, Names(kLightTypeNames), 4096, 0},
    {"LightDiffuse", SK::Light, kLightDiffuse, VK::Vector4, kNoNames, 4096, 0},
    {"LightSpecular", SK::Light, kLightSpecular, VK::Vector4, kNoNames, 4096, 0},
    {"LightAmbient", SK::Light, kLightAmbient, VK::Vector4, kNoNames, 4096, 0},
    {"LightPosition", SK::Light, kLightPosition, VK::Vector4, kNoNames, 4096, 0},
    {"LightDirection", SK::Light, kLightDirection, VK::Vector4, kNoNames, 4096, 0},
    {"LightRange", SK::Light, kLightRange, VK::Float, kNoNames, 4096, 0},
    {"LightFalloff", SK::Light, kLightFalloff, VK::Float, kNoNames, 4096, 0},
    {"LightAttenuation0", SK::Light, kLightAttenuation0, VK::Float, kNoNames, 4096, 0},
    {"LightAttenuation1", SK::Light, kLightAttenuation1, VK::Float, kNoNames, 4096, 0},
    {"LightAttenuation2", SK::Light, kLightAttenuation2, VK::Float, kNoNames, 4096, 0},
    {"LightTheta", SK::Light, kLightTheta, VK::Float, kNoNames, 4096, 0},
    {"LightPhi", SK::Light, kLightPhi, VK::Float, kNoNames, 4096, 0},
    {"MaterialDiffuse", SK::Material, kMaterialDiffuse, VK::Vector4, kNoNames, 1, 0},
    {"MaterialAmbient", SK::Material, kMaterialAmbient, VK::Vector4, kNoNames, 1, 0},
    {"MaterialSpecular", SK::Material, kMaterialSpecular, VK::Vector4, kNoNames, 1, 0},
    {"MaterialEmissive", SK::Material, kMaterialEmissive, VK::Vector4, kNoNames, 1, 0},
    {"MaterialPower", SK::Material, kMaterialPower, VK::Float, kNoNames, 1, 0},
    {"ClipPlane", SK::ClipPlane, 0, VK::Vector4, kNoNames, 6, 0},
    {"FVF", SK::FVF, 0, VK::Dword, kNoNames, 1, 0},
};

// States allowed inside a sampler_state block, searched by FindSamplerBlockState. The sampler
// states repeat the pass table's entries with sixteen slots. Texture has one slot here instead of
// sixteen, and there is no Sampler entry, so looking up "Sampler" here finds nothing. According to
// the ApplyState declaration, the stage for these states comes from its `stage` argument rather
// than the assignment's own index.
constexpr StateInfo kSamplerBlockStates[] = {
    {"Texture", SK::Texture, 0, VK::Texture, kNoNames, 1, 0},
    SAMP("AddressU", D3DSAMP_ADDRESSU, VK::Dword, Names(kAddress)),
    SAMP("AddressV", D3DSAMP_ADDRESSV, VK::Dword, Names(kAddress)),
    SAMP("AddressW", D3DSAMP_ADDRESSW, VK::Dword, Names(kAddress)),
    SAMP("BorderColor", D3DSAMP_BORDERCOLOR, VK::Color, kNoNames),
    SAMP("MagFilter", D3DSAMP_MAGFILTER, VK::Dword, Names(kFilter)),
    SAMP("MinFilter", D3DSAMP_MINFILTER, VK::Dword, Names(kFilter)),
    SAMP("MipFilter", D3DSAMP_MIPFILTER, VK::Dword, Names(kFilter)),
    SAMP("MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, VK::Float, kNoNames),
    SAMP("MaxMipLevel", D3DSAMP_MAXMIPLEVEL, VK::Dword, kNoNames),
    SAMP("MaxAnisotropy", D3DSAMP_MAXANISOTROPY, VK::Dword, kNoNames),
    SAMP("SRGBTexture", D3DSAMP_SRGBTEXTURE, VK::Bool, Names(kBool)),
    SAMP("ElementIndex", D3DSAMP_ELEMENTINDEX, VK::Dword, kNoNames),
    SAMP("DMapOffset", D3DSAMP_DMAPOFFSET, VK::Dword, kNoNames),
};

#undef RS
#undef TSS
#undef SAMP

// Linear, case-insensitive scan. The first matching entry wins, and null means the name is
// unknown. The returned pointer addresses a static constexpr table, so it stays valid for the
// whole program and needs no freeing. E.g. "zenable" matches "ZEnable", while "ZEnable " with a
// trailing space fails on length.
template <size_t N>
const StateInfo* FindIn(const StateInfo (&table)[N], std::string_view name) {
    for (const StateInfo& info : table)
        if (EqualsIgnoringCase(info.name, name)) return &info;
    return nullptr;
}

}  // namespace

// Compares byte by byte after lowering each byte with std::tolower, so results follow the current
// C locale. The cast to unsigned char keeps bytes above 127 in the range tolower accepts, because
// passing it a negative char is undefined behaviour.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Checking the lengths first means the loop only runs on equal-length strings, so index i is
    // always in range for both.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Entry for a state assigned directly in a pass, or null if the name is not in kPassStates.
const StateInfo* FindPassState(std::string_view name) { return FindIn(kPassStates, name); }

// Entry for a state assigned inside a sampler_state block. Pass-only names such as "ZEnable"
// return null here.
const StateInfo* FindSamplerBlockState(std::string_view name) { return FindIn(kSamplerBlockStates, name); }

// Resolves a symbolic value for the given state into `value`. It returns false and leaves `value`
// untouched when neither the state's list nor the boolean fallback knows the word. The state's own
// list is tried first, so its spelling takes precedence. Example: for CullMode, "ccw" gives
// D3DCULL_CCW from kCull. For AlphaRef, which has no list, "TRUE" misses and falls through to 1,
// while "Solid" returns false.
bool FindValueName(const StateInfo& info, std::string_view name, uint32_t& value) {
    // The count is 0 for kNoNames, so the loop body never runs for states without a list.
    for (size_t i = 0; i < info.names.count; ++i) {
        if (EqualsIgnoringCase(info.names.names[i].name, name)) {
            value = info.names.names[i].value;
            return true;
        }
    }
    // Booleans are spelled the same for every state.
    if (EqualsIgnoringCase(name, "true")) {
        value = 1;
        return true;
    }
    if (EqualsIgnoringCase(name, "false")) {
        value = 0;
        return true;
    }
    // On failure `value` keeps whatever the caller put there, and the caller decides what an
    // unresolved word means.
    return false;
}

}  // namespace ossiant::d3dx9
