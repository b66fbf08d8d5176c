// Direct3D 9's documented initial state, listed here independently of the
// implementation's switch statements.
#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "fixed/fixed_function_key.h"
#include "state/state_defaults.h"

namespace ossiant::d3d9::state {
namespace {

DWORD F(float value) { return std::bit_cast<DWORD>(value); }

struct RenderDefault {
    int state;
    DWORD value;
};

const RenderDefault kRenderDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, F(0.0f)},
    {D3DRS_FOGEND, F(1.0f)},
    {D3DRS_FOGDENSITY, F(1.0f)},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xFFFFFFFFu},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_WRAP0, 0},
    {D3DRS_WRAP7, 0},
    {D3DRS_WRAP15, 0},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_NORMALIZENORMALS, FALSE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_POINTSIZE, F(1.0f)},
    {D3DRS_POINTSIZE_MIN, F(1.0f)},
    {D3DRS_POINTSPRITEENABLE, FALSE},
    {D3DRS_POINTSCALEENABLE, FALSE},
    {D3DRS_POINTSCALE_A, F(1.0f)},
    {D3DRS_POINTSCALE_B, F(0.0f)},
    {D3DRS_POINTSCALE_C, F(0.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
    {D3DRS_PATCHEDGESTYLE, D3DPATCHEDGE_DISCRETE},
    {D3DRS_DEBUGMONITORTOKEN, D3DDMT_ENABLE},
    {D3DRS_POINTSIZE_MAX, F(64.0f)},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0x0Fu},
    {D3DRS_TWEENFACTOR, F(0.0f)},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_POSITIONDEGREE, D3DDEGREE_CUBIC},
    {D3DRS_NORMALDEGREE, D3DDEGREE_LINEAR},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, FALSE},
    {D3DRS_MINTESSELLATIONLEVEL, F(1.0f)},
    {D3DRS_MAXTESSELLATIONLEVEL, F(1.0f)},
    {D3DRS_ADAPTIVETESS_X, F(0.0f)},
    {D3DRS_ADAPTIVETESS_Y, F(0.0f)},
    {D3DRS_ADAPTIVETESS_Z, F(1.0f)},
    {D3DRS_ADAPTIVETESS_W, F(0.0f)},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE},
    {D3DRS_TWOSIDEDSTENCILMODE, FALSE},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 0x0Fu},
    {D3DRS_COLORWRITEENABLE2, 0x0Fu},
    {D3DRS_COLORWRITEENABLE3, 0x0Fu},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFFu},
    {D3DRS_SRGBWRITEENABLE, 0},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

DeviceState Defaults(UINT width, UINT height, bool depth) {
    DeviceState state;
    // Garbage first, so a member the reset forgets shows up.
    state.renderStates.fill(0xDEADBEEFu);
    for (auto& stage : state.stageStates) stage.fill(0xDEADBEEFu);
    for (auto& sampler : state.samplerStates) sampler.fill(0xDEADBEEFu);
    state.fvf = 0x1234;
    state.lights[3] = LightEntry{};
    state.textures[2] = &state;
    state.vertexConstantsF[7].v[1] = 5.0f;
    ResetToDefaults(state, DefaultsParams{width, height, depth});
    return state;
}

TEST(Defaults, EveryRenderStateHasItsDocumentedValue) {
    const DeviceState state = Defaults(640, 480, false);
    std::set<int> listed;
    for (const RenderDefault& row : kRenderDefaults) {
        EXPECT_EQ(state.renderStates[row.state], row.value) << "render state " << row.state;
        listed.insert(row.state);
    }
    // Numbers that name no state start at zero.
    for (int i = 0; i < kRenderStateCount; ++i) {
        if (!listed.count(i) && i != D3DRS_ZENABLE) {
            EXPECT_EQ(state.renderStates[i], 0u) << "render state " << i;
        }
    }
}

TEST(Defaults, DepthTestFollowsTheAutomaticDepthBuffer) {
    EXPECT_EQ(Defaults(8, 8, false).renderStates[D3DRS_ZENABLE], static_cast<DWORD>(D3DZB_FALSE));
    EXPECT_EQ(Defaults(8, 8, true).renderStates[D3DRS_ZENABLE], static_cast<DWORD>(D3DZB_TRUE));
}

TEST(Defaults, StageStates) {
    const DeviceState state = Defaults(640, 480, false);
    for (int s = 0; s < kStageCount; ++s) {
        SCOPED_TRACE(s);
        const auto& st = state.stageStates[s];
        EXPECT_EQ(st[D3DTSS_COLOROP], static_cast<DWORD>(s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE));
        EXPECT_EQ(st[D3DTSS_ALPHAOP], static_cast<DWORD>(s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE));
        EXPECT_EQ(st[D3DTSS_COLORARG1], D3DTA_TEXTURE);
        EXPECT_EQ(st[D3DTSS_COLORARG2], D3DTA_CURRENT);
        EXPECT_EQ(st[D3DTSS_ALPHAARG1], D3DTA_TEXTURE);
        EXPECT_EQ(st[D3DTSS_ALPHAARG2], D3DTA_CURRENT);
        EXPECT_EQ(st[D3DTSS_COLORARG0], D3DTA_CURRENT);
        EXPECT_EQ(st[D3DTSS_ALPHAARG0], D3DTA_CURRENT);
        EXPECT_EQ(st[D3DTSS_RESULTARG], D3DTA_CURRENT);
        EXPECT_EQ(st[D3DTSS_TEXCOORDINDEX], static_cast<DWORD>(s));
        EXPECT_EQ(st[D3DTSS_TEXTURETRANSFORMFLAGS], static_cast<DWORD>(D3DTTFF_DISABLE));
        for (int i : {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01, D3DTSS_BUMPENVMAT10,
                      D3DTSS_BUMPENVMAT11, D3DTSS_BUMPENVLSCALE, D3DTSS_BUMPENVLOFFSET,
                      D3DTSS_CONSTANT})
            EXPECT_EQ(st[i], 0u) << "stage state " << i;
    }
}

TEST(Defaults, SamplerStatesIncludingVertexSamplers) {
    const DeviceState state = Defaults(640, 480, false);
    const std::pair<int, DWORD> table[] = {
        {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP}, {D3DSAMP_BORDERCOLOR, 0},
        {D3DSAMP_MAGFILTER, D3DTEXF_POINT},   {D3DSAMP_MINFILTER, D3DTEXF_POINT},
        {D3DSAMP_MIPFILTER, D3DTEXF_NONE},    {D3DSAMP_MIPMAPLODBIAS, 0},
        {D3DSAMP_MAXMIPLEVEL, 0},             {D3DSAMP_MAXANISOTROPY, 1},
        {D3DSAMP_SRGBTEXTURE, 0},             {D3DSAMP_ELEMENTINDEX, 0},
        {D3DSAMP_DMAPOFFSET, 0}};
    for (int s = 0; s < kSamplerCount; ++s)
        for (const auto& [type, value] : table)
            EXPECT_EQ(state.samplerStates[s][type], value) << "sampler " << s << " state " << type;
}

TEST(Defaults, MatricesViewportAndObjects) {
    const DeviceState state = Defaults(800, 600, true);
    for (int t = 0; t < kTransformCount; ++t)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(state.transforms[t].m[r][c], r == c ? 1.0f : 0.0f) << "transform " << t;
    EXPECT_EQ(state.viewport.X, 0u);
    EXPECT_EQ(state.viewport.Y, 0u);
    EXPECT_EQ(state.viewport.Width, 800u);
    EXPECT_EQ(state.viewport.Height, 600u);
    EXPECT_EQ(state.viewport.MinZ, 0.0f);
    EXPECT_EQ(state.viewport.MaxZ, 1.0f);
    EXPECT_EQ(state.scissorRect.right, 800);
    EXPECT_EQ(state.scissorRect.bottom, 600);
    EXPECT_EQ(state.fvf, 0u);
    EXPECT_TRUE(state.lights.empty());
    EXPECT_EQ(state.textures[2], nullptr);
    EXPECT_EQ(state.vertexConstantsF[7].v[1], 0.0f);
    for (const StreamSource& s : state.streams) {
        EXPECT_EQ(s.buffer, nullptr);
        EXPECT_EQ(s.frequency, 1u);
    }
}

TEST(Defaults, LightInstalledByEnableAlone) {
    const D3DLIGHT9 light = DefaultLight();
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_EQ(light.Diffuse.g, 1.0f);
    EXPECT_EQ(light.Diffuse.b, 1.0f);
    EXPECT_EQ(light.Specular.r, 0.0f);
    EXPECT_EQ(light.Ambient.r, 0.0f);
    EXPECT_EQ(light.Direction.x, 0.0f);
    EXPECT_EQ(light.Direction.y, 0.0f);
    EXPECT_EQ(light.Direction.z, 1.0f);
}

}  // namespace
}  // namespace ossiant::d3d9::state

namespace ossiant::d3d9::state {
namespace {

// The arrays have the fixed-function generator's shape, so they are assigned
// whole; with defaults they give the generator's default program.
TEST(Defaults, ArraysPassStraightToTheFixedFunctionKey) {
    DeviceState state;
    ResetToDefaults(state, DefaultsParams{64, 64, true});
    fixed::FixedFunctionInputs inputs = fixed::DefaultInputs();
    inputs.renderStates = state.renderStates;
    inputs.stageStates = state.stageStates;
    EXPECT_TRUE(fixed::MakeKey(inputs) == fixed::MakeKey(fixed::DefaultInputs()));
}

}  // namespace
}  // namespace ossiant::d3d9::state
