// State blocks: documented membership of the predefined kinds, recorded
// blocks holding only what was set, Capture and Apply.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "state/state_block.h"
#include "tracker_fixture.h"

namespace ossiant::d3d9::state {
namespace {

using testing::Scaled;
using testing::TakeAllDirty;

int objects[4];

struct Membership {
    const char* name;
    int state;
    bool pixel;
    bool vertex;
};

// A sample across the documented tables, including the states in both sets
// and one in neither.
const Membership kRenderMembership[] = {
    {"ZENABLE", D3DRS_ZENABLE, true, false},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, true, false},
    {"SRCBLEND", D3DRS_SRCBLEND, true, false},
    {"STENCILREF", D3DRS_STENCILREF, true, false},
    {"TEXTUREFACTOR", D3DRS_TEXTUREFACTOR, true, false},
    {"WRAP9", D3DRS_WRAP9, true, false},
    {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, true, false},
    {"SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE, true, false},
    {"BLENDOPALPHA", D3DRS_BLENDOPALPHA, true, false},
    {"FOGSTART", D3DRS_FOGSTART, true, true},
    {"FOGEND", D3DRS_FOGEND, true, true},
    {"FOGDENSITY", D3DRS_FOGDENSITY, true, true},
    {"CULLMODE", D3DRS_CULLMODE, false, true},
    {"LIGHTING", D3DRS_LIGHTING, false, true},
    {"AMBIENT", D3DRS_AMBIENT, false, true},
    {"FOGCOLOR", D3DRS_FOGCOLOR, false, true},
    {"CLIPPLANEENABLE", D3DRS_CLIPPLANEENABLE, false, true},
    {"POINTSIZE", D3DRS_POINTSIZE, false, true},
    {"VERTEXBLEND", D3DRS_VERTEXBLEND, false, true},
    {"TWEENFACTOR", D3DRS_TWEENFACTOR, false, true},
    {"MULTISAMPLEMASK", D3DRS_MULTISAMPLEMASK, false, true},
    {"DEBUGMONITORTOKEN", D3DRS_DEBUGMONITORTOKEN, false, false},
};

const Membership kStageMembership[] = {
    {"COLOROP", D3DTSS_COLOROP, true, false},
    {"ALPHAARG2", D3DTSS_ALPHAARG2, true, false},
    {"BUMPENVMAT10", D3DTSS_BUMPENVMAT10, true, false},
    {"RESULTARG", D3DTSS_RESULTARG, true, false},
    {"CONSTANT", D3DTSS_CONSTANT, true, false},
    {"TEXCOORDINDEX", D3DTSS_TEXCOORDINDEX, true, true},
    {"TEXTURETRANSFORMFLAGS", D3DTSS_TEXTURETRANSFORMFLAGS, true, true},
};

const Membership kSamplerMembership[] = {
    {"ADDRESSU", D3DSAMP_ADDRESSU, true, false},
    {"MINFILTER", D3DSAMP_MINFILTER, true, false},
    {"SRGBTEXTURE", D3DSAMP_SRGBTEXTURE, true, false},
    {"DMAPOFFSET", D3DSAMP_DMAPOFFSET, false, true},
};

bool Wanted(BlockKind kind, const Membership& m) {
    switch (kind) {
        case BlockKind::All: return true;
        case BlockKind::Pixel: return m.pixel;
        case BlockKind::Vertex: return m.vertex;
    }
    return false;
}

TEST(StateBlock, PredefinedKindsHoldTheDocumentedMembers) {
    for (BlockKind kind : {BlockKind::All, BlockKind::Pixel, BlockKind::Vertex}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const StateMask mask = MaskFor(kind);
        for (const Membership& m : kRenderMembership)
            EXPECT_EQ(mask.renderStates.test(m.state), Wanted(kind, m) || (kind == BlockKind::All))
                << m.name;
        for (const Membership& m : kStageMembership)
            for (int s = 0; s < kStageCount; ++s)
                EXPECT_EQ(mask.stageStates[s].test(m.state), Wanted(kind, m)) << m.name << " stage " << s;
        for (const Membership& m : kSamplerMembership)
            for (int s = 0; s < kSamplerCount; ++s)
                EXPECT_EQ(mask.samplerStates[s].test(m.state), Wanted(kind, m)) << m.name << " sampler " << s;

        const bool all = kind == BlockKind::All;
        const bool pixel = kind != BlockKind::Vertex;
        const bool vertex = kind != BlockKind::Pixel;
        EXPECT_EQ(mask.transforms.all(), all);
        EXPECT_EQ(mask.transforms.none(), !all);
        EXPECT_EQ(mask.textures.all(), all);
        EXPECT_EQ(mask.streamSources.all(), all);
        EXPECT_EQ(mask.streamFrequencies.all(), vertex);
        EXPECT_EQ(mask.clipPlanes.all(), all);
        EXPECT_EQ(mask.vertexConstantsF.all(), vertex);
        EXPECT_EQ(mask.vertexConstantsI.all(), vertex);
        EXPECT_EQ(mask.vertexConstantsB.all(), vertex);
        EXPECT_EQ(mask.pixelConstantsF.all(), pixel);
        EXPECT_EQ(mask.pixelConstantsI.all(), pixel);
        EXPECT_EQ(mask.pixelConstantsB.all(), pixel);
        EXPECT_EQ((mask.flags & kMaskPixelShader) != 0, pixel);
        EXPECT_EQ((mask.flags & kMaskVertexShader) != 0, vertex);
        EXPECT_EQ((mask.flags & kMaskVertexDeclaration) != 0, vertex);
        EXPECT_EQ((mask.flags & kMaskViewport) != 0, all);
        EXPECT_EQ((mask.flags & kMaskMaterial) != 0, all);
        EXPECT_EQ((mask.flags & kMaskScissor) != 0, all);
        EXPECT_EQ((mask.flags & kMaskIndices) != 0, all);
        // Unassigned numbers are never members.
        EXPECT_FALSE(mask.renderStates.test(0));
        EXPECT_FALSE(mask.renderStates.test(255));
        EXPECT_FALSE(mask.stageStates[0].test(0));
        EXPECT_FALSE(mask.samplerStates[0].test(0));
    }
}

TEST(StateBlock, LightsBelongToAllAndVertexBlocksOnly) {
    StateTracker tracker;
    tracker.LightEnable(0, true);
    tracker.LightEnable(9, false);
    for (auto [kind, count] : {std::pair{BlockKind::All, 2u}, std::pair{BlockKind::Vertex, 2u},
                               std::pair{BlockKind::Pixel, 0u}}) {
        auto block = std::make_unique<StateBlockData>();
        InitStateBlock(*block, kind, tracker.State());
        EXPECT_EQ(block->lights.size(), count);
    }
}

// Sets one state of each kind to a non-default value.
void SetSample(StateTracker& t, float scale) {
    const float c[4] = {scale, 0, 0, 0};
    const int ci[4] = {static_cast<int>(scale), 0, 0, 0};
    t.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    t.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    t.SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(scale));
    t.SetStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    t.SetStageState(2, D3DTSS_TEXCOORDINDEX, 5);
    t.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    t.SetSamplerState(D3DVERTEXTEXTURESAMPLER1, D3DSAMP_DMAPOFFSET, 7);
    t.SetTexture(0, &objects[1]);
    t.SetTransform(D3DTS_WORLDMATRIX(3), Scaled(scale));
    t.SetViewport(D3DVIEWPORT9{1, 1, 9, 9, 0.0f, 1.0f});
    t.SetVertexShader(&objects[2]);
    t.SetPixelShader(&objects[3]);
    t.SetVertexShaderConstantF(4, c, 1);
    t.SetPixelShaderConstantF(5, c, 1);
    t.SetVertexShaderConstantI(1, ci, 1);
    t.SetStreamSource(0, &objects[0], 16, 24);
    t.SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 4);
    D3DLIGHT9 light = DefaultLight();
    light.Range = scale;
    t.SetLight(1, light);
    t.LightEnable(1, true);
}

TEST(StateBlock, ApplyOfEachKindRestoresExactlyItsMembers) {
    for (BlockKind kind : {BlockKind::All, BlockKind::Pixel, BlockKind::Vertex}) {
        SCOPED_TRACE(static_cast<int>(kind));
        StateTracker tracker;
        SetSample(tracker, 2.0f);
        auto block = std::make_unique<StateBlockData>();
        InitStateBlock(*block, kind, tracker.State());
        const DeviceState saved = tracker.State();

        tracker.Reset(DefaultsParams{});
        ApplyStateBlock(*block, tracker);
        const DeviceState& now = tracker.State();
        const bool pixel = kind != BlockKind::Vertex;
        const bool vertex = kind != BlockKind::Pixel;
        const bool all = kind == BlockKind::All;
        EXPECT_EQ(now.renderStates[D3DRS_SRCBLEND] == saved.renderStates[D3DRS_SRCBLEND], pixel);
        EXPECT_EQ(now.renderStates[D3DRS_CULLMODE] == saved.renderStates[D3DRS_CULLMODE], vertex);
        EXPECT_EQ(now.renderStates[D3DRS_FOGEND], saved.renderStates[D3DRS_FOGEND]);  // in both
        EXPECT_EQ(now.stageStates[0][D3DTSS_COLOROP] == saved.stageStates[0][D3DTSS_COLOROP], pixel);
        EXPECT_EQ(now.stageStates[2][D3DTSS_TEXCOORDINDEX], 5u);  // in both
        EXPECT_EQ(now.samplerStates[0][D3DSAMP_MAGFILTER] == saved.samplerStates[0][D3DSAMP_MAGFILTER], pixel);
        EXPECT_EQ(now.samplerStates[17][D3DSAMP_DMAPOFFSET] == 7u, vertex);
        EXPECT_EQ(now.textures[0] == &objects[1], all);
        EXPECT_EQ(now.transforms[kTransformWorld0 + 3]._11 == 2.0f, all);
        EXPECT_EQ(now.viewport.Width == 9u, all);
        EXPECT_EQ(now.vertexShader == &objects[2], vertex);
        EXPECT_EQ(now.pixelShader == &objects[3], pixel);
        EXPECT_EQ(now.vertexConstantsF[4].v[0] == 2.0f, vertex);
        EXPECT_EQ(now.pixelConstantsF[5].v[0] == 2.0f, pixel);
        EXPECT_EQ(now.vertexConstantsI[1].v[0] == 2, vertex);
        EXPECT_EQ(now.streams[0].buffer == &objects[0], all);
        EXPECT_EQ(now.streams[0].frequency == (D3DSTREAMSOURCE_INDEXEDDATA | 4), vertex);
        EXPECT_EQ(now.lights.count(1) == 1, vertex);
        if (vertex) {
            EXPECT_TRUE(now.lights.at(1).enabled);
            EXPECT_EQ(now.lights.at(1).light.Range, 2.0f);
        }
    }
}

TEST(StateBlock, RecordedBlockHoldsOnlyWhatWasSetAndLeavesTheDeviceAlone) {
    StateTracker tracker;
    TakeAllDirty(tracker);
    const uint64_t callsBefore = tracker.Statistics().renderStateCalls;
    auto block = std::make_unique<StateBlockData>();
    ASSERT_TRUE(tracker.BeginRecording(block.get()));
    EXPECT_FALSE(tracker.BeginRecording(block.get())) << "recordings do not nest";
    tracker.SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    tracker.SetRenderState(D3DRS_ALPHAREF, 8);
    tracker.SetStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);  // equal to the default: still recorded
    tracker.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    tracker.SetTexture(0, &objects[0]);
    tracker.LightEnable(3, true);
    EXPECT_EQ(tracker.EndRecording(), block.get());
    EXPECT_FALSE(tracker.Recording());

    // The device saw none of it.
    EXPECT_EQ(tracker.State().renderStates[D3DRS_ALPHATESTENABLE], static_cast<DWORD>(FALSE));
    EXPECT_EQ(tracker.State().textures[0], nullptr);
    EXPECT_TRUE(tracker.State().lights.empty());
    EXPECT_FALSE(tracker.Dirty().Any());
    EXPECT_EQ(tracker.Statistics().renderStateCalls, callsBefore + 2);

    const StateMask& m = block->mask;
    EXPECT_EQ(m.renderStates.count(), 2u);
    EXPECT_TRUE(m.renderStates.test(D3DRS_ALPHATESTENABLE));
    EXPECT_TRUE(m.renderStates.test(D3DRS_ALPHAREF));
    EXPECT_EQ(m.stageStates[1].count(), 1u);
    EXPECT_TRUE(m.stageStates[0].none());
    EXPECT_EQ(m.samplerStates[0].count(), 1u);
    EXPECT_EQ(m.textures.count(), 1u);
    EXPECT_TRUE(m.transforms.none());
    EXPECT_TRUE(m.vertexConstantsF.none());
    EXPECT_EQ(m.flags, 0u);
    ASSERT_EQ(block->lights.size(), 1u);
    EXPECT_FALSE(block->lights.at(3).hasLight);
    EXPECT_TRUE(block->lights.at(3).hasEnable);

    // Applying writes exactly those members.
    tracker.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    TakeAllDirty(tracker);
    ApplyStateBlock(*block, tracker);
    EXPECT_EQ(tracker.State().renderStates[D3DRS_ALPHAREF], 8u);
    EXPECT_EQ(tracker.State().renderStates[D3DRS_CULLMODE], static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(tracker.State().textures[0], &objects[0]);
    EXPECT_TRUE(tracker.State().lights.at(3).enabled);
    const auto dirty = tracker.TakeDirtyRenderStates();
    EXPECT_EQ(dirty.count(), 2u);
    EXPECT_TRUE(tracker.TakeDirtyStageStates(1).none()) << "the recorded value equals the current one";
}

TEST(StateBlock, CaptureThenApplyRestoresTheCapturedState) {
    StateTracker tracker;
    auto block = std::make_unique<StateBlockData>();
    ASSERT_TRUE(tracker.BeginRecording(block.get()));
    SetSample(tracker, 1.0f);
    tracker.EndRecording();

    // Capture re-reads the recorded members from the device.
    SetSample(tracker, 3.0f);
    CaptureStateBlock(*block, tracker.State());
    const DeviceState captured = tracker.State();
    EXPECT_EQ(block->values.transforms[kTransformWorld0 + 3]._11, 3.0f);

    SetSample(tracker, 5.0f);
    TakeAllDirty(tracker);
    ApplyStateBlock(*block, tracker);
    const DeviceState& now = tracker.State();
    EXPECT_EQ(std::memcmp(now.renderStates.data(), captured.renderStates.data(), sizeof(captured.renderStates)), 0);
    EXPECT_EQ(std::memcmp(now.stageStates.data(), captured.stageStates.data(), sizeof(captured.stageStates)), 0);
    EXPECT_EQ(std::memcmp(now.samplerStates.data(), captured.samplerStates.data(), sizeof(captured.samplerStates)), 0);
    EXPECT_EQ(std::memcmp(now.transforms.data(), captured.transforms.data(), sizeof(captured.transforms)), 0);
    EXPECT_EQ(std::memcmp(now.vertexConstantsF.data(), captured.vertexConstantsF.data(), sizeof(captured.vertexConstantsF)), 0);
    EXPECT_EQ(std::memcmp(now.pixelConstantsF.data(), captured.pixelConstantsF.data(), sizeof(captured.pixelConstantsF)), 0);
    EXPECT_EQ(now.lights.at(1).light.Range, 3.0f);
    EXPECT_EQ(now.streams[0].frequency, captured.streams[0].frequency);
    // Only what Apply changed is dirty.
    EXPECT_TRUE(tracker.TakeDirtyTransforms().test(kTransformWorld0 + 3));
    EXPECT_EQ(tracker.TakeDirtyVertexConstantsF(), (RegisterRange{4, 5}));
    EXPECT_EQ(tracker.TakeDirtyRenderStates().count(), 1u) << "only FOGEND differs between the samples";
    EXPECT_TRUE(tracker.TakeDirtyStageStates(0).none());
}

}  // namespace
}  // namespace ossiant::d3d9::state
