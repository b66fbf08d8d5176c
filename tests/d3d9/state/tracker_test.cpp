// Set-functions: the return value says whether the state changed, dirty bits
// follow changes only, and each Take clears its group.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>
#include <string>

#include "tracker_fixture.h"

namespace ossiant::d3d9::state {
namespace {

using testing::Scaled;
using testing::TakeAllDirty;

int dummyObjects[4];

struct SetCase {
    std::string name;
    // Sets variant 0 or 1 (both differ from the defaults).
    std::function<bool(StateTracker&, int)> set;
    // Whether exactly this piece is marked dirty.
    std::function<bool(const DirtyState&)> dirty;
};

std::vector<SetCase> Cases() {
    std::vector<SetCase> cases;
    cases.push_back({"render state",
                     [](StateTracker& t, int v) { return t.SetRenderState(D3DRS_CULLMODE, v ? D3DCULL_CW : D3DCULL_NONE); },
                     [](const DirtyState& d) { return d.renderStates.test(D3DRS_CULLMODE) && d.renderStates.count() == 1; }});
    cases.push_back({"texture factor",
                     [](StateTracker& t, int v) { return t.SetRenderState(D3DRS_TEXTUREFACTOR, v ? 0x11223344u : 0x55667788u); },
                     [](const DirtyState& d) { return d.renderStates.test(D3DRS_TEXTUREFACTOR) && d.renderStates.count() == 1; }});
    cases.push_back({"stage state",
                     [](StateTracker& t, int v) { return t.SetStageState(3, D3DTSS_COLOROP, v ? D3DTOP_ADD : D3DTOP_MODULATE); },
                     [](const DirtyState& d) { return d.stageStates[3].test(D3DTSS_COLOROP) && d.stageStates[3].count() == 1 && d.stageStates[2].none(); }});
    cases.push_back({"pixel sampler state",
                     [](StateTracker& t, int v) { return t.SetSamplerState(15, D3DSAMP_MINFILTER, v ? D3DTEXF_LINEAR : D3DTEXF_ANISOTROPIC); },
                     [](const DirtyState& d) { return d.samplerStates[15].test(D3DSAMP_MINFILTER) && d.samplerStates[15].count() == 1; }});
    cases.push_back({"vertex sampler state",
                     [](StateTracker& t, int v) { return t.SetSamplerState(D3DVERTEXTEXTURESAMPLER3, D3DSAMP_ADDRESSU, v ? D3DTADDRESS_CLAMP : D3DTADDRESS_MIRROR); },
                     [](const DirtyState& d) { return d.samplerStates[19].test(D3DSAMP_ADDRESSU) && d.samplerStates[16].none(); }});
    cases.push_back({"texture",
                     [](StateTracker& t, int v) { return t.SetTexture(D3DVERTEXTEXTURESAMPLER0, &dummyObjects[v]); },
                     [](const DirtyState& d) { return d.textures.test(16) && d.textures.count() == 1; }});
    cases.push_back({"world matrix 255",
                     [](StateTracker& t, int v) { return t.SetTransform(D3DTS_WORLDMATRIX(255), Scaled(v ? 2.0f : 3.0f)); },
                     [](const DirtyState& d) { return d.transforms.test(kTransformWorld0 + 255) && d.transforms.count() == 1; }});
    cases.push_back({"texture matrix 7",
                     [](StateTracker& t, int v) { return t.SetTransform(D3DTS_TEXTURE7, Scaled(v ? 2.0f : 3.0f)); },
                     [](const DirtyState& d) { return d.transforms.test(kTransformTexture0 + 7) && d.transforms.count() == 1; }});
    cases.push_back({"viewport",
                     [](StateTracker& t, int v) { return t.SetViewport(D3DVIEWPORT9{1, 2, v ? 3u : 4u, 5, 0.0f, 1.0f}); },
                     [](const DirtyState& d) { return d.flags == kDirtyViewport; }});
    cases.push_back({"material",
                     [](StateTracker& t, int v) { D3DMATERIAL9 m{}; m.Power = v ? 2.0f : 8.0f; return t.SetMaterial(m); },
                     [](const DirtyState& d) { return d.flags == kDirtyMaterial; }});
    cases.push_back({"light",
                     [](StateTracker& t, int v) { D3DLIGHT9 l = DefaultLight(); l.Range = v ? 10.0f : 20.0f; return t.SetLight(4, l); },
                     [](const DirtyState& d) { return d.flags == kDirtyLights; }});
    cases.push_back({"clip plane",
                     [](StateTracker& t, int v) { const float p[4] = {1, 0, 0, v ? 1.0f : -1.0f}; return t.SetClipPlane(5, p); },
                     [](const DirtyState& d) { return d.flags == kDirtyClipPlanes; }});
    cases.push_back({"scissor",
                     [](StateTracker& t, int v) { return t.SetScissorRect(RECT{1, 2, v ? 30 : 40, 50}); },
                     [](const DirtyState& d) { return d.flags == kDirtyScissor; }});
    cases.push_back({"fvf",
                     [](StateTracker& t, int v) { return t.SetFvf(v ? D3DFVF_XYZ : D3DFVF_XYZRHW); },
                     [](const DirtyState& d) { return d.flags == kDirtyFvf; }});
    cases.push_back({"vertex declaration",
                     [](StateTracker& t, int v) { return t.SetVertexDeclaration(&dummyObjects[v]); },
                     [](const DirtyState& d) { return d.flags == kDirtyVertexDeclaration; }});
    cases.push_back({"vertex shader",
                     [](StateTracker& t, int v) { return t.SetVertexShader(&dummyObjects[v]); },
                     [](const DirtyState& d) { return d.flags == kDirtyVertexShader; }});
    cases.push_back({"pixel shader",
                     [](StateTracker& t, int v) { return t.SetPixelShader(&dummyObjects[v]); },
                     [](const DirtyState& d) { return d.flags == kDirtyPixelShader; }});
    cases.push_back({"indices",
                     [](StateTracker& t, int v) { return t.SetIndices(&dummyObjects[v]); },
                     [](const DirtyState& d) { return d.flags == kDirtyIndices; }});
    cases.push_back({"stream source",
                     [](StateTracker& t, int v) { return t.SetStreamSource(15, &dummyObjects[0], 0, v ? 24u : 28u); },
                     [](const DirtyState& d) { return d.streams.test(15) && d.streams.count() == 1; }});
    cases.push_back({"stream frequency",
                     [](StateTracker& t, int v) { return t.SetStreamSourceFreq(1, D3DSTREAMSOURCE_INDEXEDDATA | (v ? 2u : 3u)); },
                     [](const DirtyState& d) { return d.streams.test(1) && d.streams.count() == 1; }});
    cases.push_back({"vertex constant F",
                     [](StateTracker& t, int v) { const float c[4] = {1, 2, 3, v ? 4.0f : 5.0f}; return t.SetVertexShaderConstantF(255, c, 1); },
                     [](const DirtyState& d) { return d.vertexConstantsF == RegisterRange{255, 256}; }});
    cases.push_back({"pixel constant F",
                     [](StateTracker& t, int v) { const float c[4] = {1, 2, 3, v ? 4.0f : 5.0f}; return t.SetPixelShaderConstantF(223, c, 1); },
                     [](const DirtyState& d) { return d.pixelConstantsF == RegisterRange{223, 224}; }});
    cases.push_back({"vertex constant I",
                     [](StateTracker& t, int v) { const int c[4] = {1, 2, 3, v ? 4 : 5}; return t.SetVertexShaderConstantI(15, c, 1); },
                     [](const DirtyState& d) { return d.flags == kDirtyVertexConstantsI; }});
    cases.push_back({"pixel constant I",
                     [](StateTracker& t, int v) { const int c[4] = {1, 2, 3, v ? 4 : 5}; return t.SetPixelShaderConstantI(0, c, 1); },
                     [](const DirtyState& d) { return d.flags == kDirtyPixelConstantsI; }});
    cases.push_back({"vertex constant B",
                     [](StateTracker& t, int v) { const BOOL c[2] = {TRUE, v ? TRUE : FALSE}; return t.SetVertexShaderConstantB(14, c, 2); },
                     [](const DirtyState& d) { return d.flags == kDirtyVertexConstantsB; }});
    cases.push_back({"pixel constant B",
                     [](StateTracker& t, int v) { const BOOL c[1] = {v ? TRUE : 2}; return t.SetPixelShaderConstantB(3, c, 1); },
                     [](const DirtyState& d) { return d.flags == kDirtyPixelConstantsB; }});
    return cases;
}

TEST(Tracker, ChangesMarkDirtyAndRedundantSetsDoNot) {
    for (const SetCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        StateTracker tracker;
        tracker.Reset(DefaultsParams{64, 64, false});
        TakeAllDirty(tracker);
        ASSERT_FALSE(tracker.Dirty().Any());

        EXPECT_TRUE(c.set(tracker, 0));
        EXPECT_TRUE(c.dirty(tracker.Dirty()));
        TakeAllDirty(tracker);
        EXPECT_FALSE(tracker.Dirty().Any());

        EXPECT_FALSE(c.set(tracker, 0)) << "same value again";
        EXPECT_FALSE(tracker.Dirty().Any()) << "a redundant set dirtied something";

        EXPECT_TRUE(c.set(tracker, 1));
        EXPECT_TRUE(c.dirty(tracker.Dirty()));
        EXPECT_EQ(tracker.Statistics().redundantCalls, 1u);
    }
}

TEST(Tracker, ValuesLandInTheArraysTheFixedFunctionKeyReads) {
    StateTracker tracker;
    tracker.SetRenderState(D3DRS_LIGHTING, FALSE);
    tracker.SetStageState(1, D3DTSS_ALPHAOP, D3DTOP_ADD);
    tracker.SetSamplerState(D3DVERTEXTEXTURESAMPLER2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    tracker.SetTransform(D3DTS_VIEW, Scaled(4.0f));
    const DeviceState& s = tracker.State();
    EXPECT_EQ(s.renderStates[D3DRS_LIGHTING], static_cast<DWORD>(FALSE));
    EXPECT_EQ(s.stageStates[1][D3DTSS_ALPHAOP], static_cast<DWORD>(D3DTOP_ADD));
    EXPECT_EQ(s.samplerStates[18][D3DSAMP_MAGFILTER], static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(s.transforms[kTransformView]._11, 4.0f);
    EXPECT_EQ(s.transforms[kTransformProjection]._11, 1.0f);
}

TEST(Tracker, TakeReturnsTheDirtySetOnceThenNothing) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    tracker.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    tracker.SetRenderState(D3DRS_ALPHAREF, 8);
    tracker.SetStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    tracker.SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    tracker.SetTransform(D3DTS_PROJECTION, Scaled(2.0f));
    tracker.SetViewport(D3DVIEWPORT9{0, 0, 10, 10, 0.0f, 1.0f});
    tracker.SetIndices(&dummyObjects[0]);

    const auto rs = tracker.TakeDirtyRenderStates();
    EXPECT_EQ(rs.count(), 2u);
    EXPECT_TRUE(rs.test(D3DRS_ZFUNC));
    EXPECT_TRUE(rs.test(D3DRS_ALPHAREF));
    EXPECT_TRUE(tracker.TakeDirtyRenderStates().none());
    EXPECT_TRUE(tracker.TakeDirtyStageStates(0).test(D3DTSS_COLORARG1));
    EXPECT_TRUE(tracker.TakeDirtyStageStates(0).none());
    EXPECT_TRUE(tracker.TakeDirtySamplerStates(2).test(D3DSAMP_MIPFILTER));
    EXPECT_TRUE(tracker.TakeDirtySamplerStates(2).none());
    EXPECT_TRUE(tracker.TakeDirtyTransforms().test(kTransformProjection));
    EXPECT_TRUE(tracker.TakeDirtyTransforms().none());
    EXPECT_EQ(tracker.TakeDirtyFlags(), kDirtyViewport | kDirtyIndices);
    EXPECT_EQ(tracker.TakeDirtyFlags(), 0u);
    EXPECT_FALSE(tracker.Dirty().Any());
    // Out-of-range groups give nothing rather than touching memory.
    EXPECT_TRUE(tracker.TakeDirtyStageStates(kStageCount).none());
    EXPECT_TRUE(tracker.TakeDirtySamplerStates(-1).none());
}

TEST(Tracker, ResetMarksEverythingDirty) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    tracker.Reset(DefaultsParams{32, 16, true});
    EXPECT_TRUE(tracker.Dirty().renderStates.all());
    EXPECT_TRUE(tracker.Dirty().stageStates[7].all());
    EXPECT_TRUE(tracker.Dirty().samplerStates[19].all());
    EXPECT_EQ(tracker.Dirty().vertexConstantsF, (RegisterRange{0, 256}));
    EXPECT_EQ(tracker.Dirty().pixelConstantsF, (RegisterRange{0, 224}));
    EXPECT_EQ(tracker.State().viewport.Width, 32u);
}

TEST(Tracker, ConstantRunsMarkOnlyTheRegistersThatChanged) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    float block[4][4] = {};
    // Registers 10..13 all zero already: nothing changes.
    EXPECT_FALSE(tracker.SetVertexShaderConstantF(10, &block[0][0], 4));
    EXPECT_TRUE(tracker.Dirty().vertexConstantsF.Empty());
    block[1][2] = 1.0f;
    block[2][0] = 2.0f;
    EXPECT_TRUE(tracker.SetVertexShaderConstantF(10, &block[0][0], 4));
    EXPECT_EQ(tracker.TakeDirtyVertexConstantsF(), (RegisterRange{11, 13}));
    EXPECT_TRUE(tracker.TakeDirtyVertexConstantsF().Empty());
    EXPECT_EQ(tracker.State().vertexConstantsF[12].v[0], 2.0f);
    // Two separate sets before a flush merge into one covering run.
    const float one[4] = {1, 1, 1, 1};
    tracker.SetPixelShaderConstantF(3, one, 1);
    tracker.SetPixelShaderConstantF(40, one, 1);
    EXPECT_EQ(tracker.TakeDirtyPixelConstantsF(), (RegisterRange{3, 41}));
}

TEST(Tracker, OutOfRangeSetsChangeNothing) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    const DeviceState before = tracker.State();
    const float c[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const int ci[4] = {1, 1, 1, 1};
    const BOOL cb[2] = {TRUE, TRUE};
    EXPECT_FALSE(tracker.SetRenderState(256, 1));
    EXPECT_FALSE(tracker.SetStageState(8, D3DTSS_COLOROP, D3DTOP_ADD));
    EXPECT_FALSE(tracker.SetStageState(0, 33, 1));
    EXPECT_FALSE(tracker.SetSamplerState(16, D3DSAMP_MINFILTER, 2));
    EXPECT_FALSE(tracker.SetSamplerState(D3DDMAPSAMPLER, D3DSAMP_MINFILTER, 2));
    EXPECT_FALSE(tracker.SetSamplerState(0, 14, 2));
    EXPECT_FALSE(tracker.SetTexture(D3DVERTEXTEXTURESAMPLER3 + 1, &dummyObjects[0]));
    EXPECT_FALSE(tracker.SetTransform(4, Scaled(2.0f)));
    EXPECT_FALSE(tracker.SetTransform(512, Scaled(2.0f)));
    EXPECT_FALSE(tracker.SetClipPlane(kClipPlaneCount, c));
    EXPECT_FALSE(tracker.SetStreamSource(16, &dummyObjects[0], 0, 4));
    EXPECT_FALSE(tracker.SetVertexShaderConstantF(255, c, 2));
    EXPECT_FALSE(tracker.SetPixelShaderConstantF(224, c, 1));
    EXPECT_FALSE(tracker.SetPixelShaderConstantF(0xFFFFFFFFu, c, 2));  // start + count wraps
    EXPECT_FALSE(tracker.SetVertexShaderConstantI(16, ci, 1));
    EXPECT_FALSE(tracker.SetPixelShaderConstantB(15, cb, 2));
    EXPECT_FALSE(tracker.SetVertexShaderConstantF(0, nullptr, 1));
    EXPECT_FALSE(tracker.Dirty().Any());
    EXPECT_EQ(std::memcmp(before.renderStates.data(), tracker.State().renderStates.data(),
                          sizeof(before.renderStates)), 0);
    EXPECT_EQ(tracker.State().vertexConstantsF[255].v[0], 0.0f);
    EXPECT_EQ(tracker.State().pixelConstantsF[223].v[0], 0.0f);
}

TEST(Tracker, LightMapGrowsOnFirstUseAndEnableInstallsTheDefaultLight) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    EXPECT_TRUE(tracker.LightEnable(1000, true));
    ASSERT_EQ(tracker.State().lights.count(1000), 1u);
    const LightEntry& entry = tracker.State().lights.at(1000);
    EXPECT_TRUE(entry.enabled);
    const D3DLIGHT9 expected = DefaultLight();
    EXPECT_EQ(std::memcmp(&entry.light, &expected, sizeof(D3DLIGHT9)), 0);
    EXPECT_FALSE(tracker.LightEnable(1000, true));
    EXPECT_TRUE(tracker.LightEnable(1000, false));

    D3DLIGHT9 point = DefaultLight();
    point.Type = D3DLIGHT_POINT;
    EXPECT_TRUE(tracker.SetLight(2, point));
    EXPECT_FALSE(tracker.State().lights.at(2).enabled) << "SetLight alone leaves the light off";
    EXPECT_EQ(tracker.State().lights.size(), 2u);
    // Changing parameters keeps the enable flag.
    tracker.LightEnable(2, true);
    point.Range = 5.0f;
    EXPECT_TRUE(tracker.SetLight(2, point));
    EXPECT_TRUE(tracker.State().lights.at(2).enabled);
}

TEST(Tracker, NaNWrittenTwiceIsRedundant) {
    StateTracker tracker;
    D3DMATRIX m = Scaled(1.0f);
    m._12 = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(tracker.SetTransform(D3DTS_WORLD, m));
    EXPECT_FALSE(tracker.SetTransform(D3DTS_WORLD, m));
}

}  // namespace
}  // namespace ossiant::d3d9::state
