// Frame statistics: every call counts in its group, redundant ones are also
// counted as filtered, draws add primitives, and a new frame starts at zero.
#include <gtest/gtest.h>

#include "tracker_fixture.h"

namespace ossiant::d3d9::state {
namespace {

int object;

TEST(Statistics, CountsEveryCallPerGroupAndTheRedundantOnes) {
    StateTracker tracker;
    const float c[4] = {1, 2, 3, 4};
    const BOOL b[1] = {TRUE};
    tracker.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);   // change
    tracker.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);   // redundant
    tracker.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);  // equals the default: redundant
    tracker.SetStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);  // redundant
    tracker.SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    tracker.SetTexture(0, &object);
    tracker.SetTexture(0, &object);  // redundant
    tracker.SetVertexShader(&object);
    tracker.SetPixelShader(nullptr);  // redundant
    tracker.SetVertexShaderConstantF(0, c, 1);
    tracker.SetVertexShaderConstantF(0, c, 1);  // redundant
    tracker.SetPixelShaderConstantB(0, b, 1);
    tracker.SetStreamSource(0, &object, 0, 16);
    tracker.SetStreamSourceFreq(0, 1);  // redundant
    tracker.SetTransform(D3DTS_VIEW, testing::Scaled(1.0f));  // identity: redundant
    tracker.RecordDraw(12);
    tracker.RecordDraw(2);

    const FrameStatistics& s = tracker.Statistics();
    EXPECT_EQ(s.renderStateCalls, 3u);
    EXPECT_EQ(s.stageStateCalls, 1u);
    EXPECT_EQ(s.samplerStateCalls, 1u);
    EXPECT_EQ(s.textureCalls, 2u);
    EXPECT_EQ(s.shaderCalls, 2u);
    EXPECT_EQ(s.constantCalls, 3u);
    EXPECT_EQ(s.streamCalls, 2u);
    EXPECT_EQ(s.otherStateCalls, 1u);
    EXPECT_EQ(s.StateCalls(), 15u);
    EXPECT_EQ(s.redundantCalls, 8u);
    EXPECT_EQ(s.drawCalls, 2u);
    EXPECT_EQ(s.primitives, 14u);

    tracker.ResetStatistics();
    EXPECT_EQ(tracker.Statistics().StateCalls(), 0u);
    EXPECT_EQ(tracker.Statistics().redundantCalls, 0u);
    EXPECT_EQ(tracker.Statistics().drawCalls, 0u);
    EXPECT_EQ(tracker.Statistics().primitives, 0u);
    // The state itself is untouched by a new frame.
    EXPECT_EQ(tracker.State().textures[0], &object);
}

TEST(Statistics, RejectedCallsCountButAreNotRedundant) {
    StateTracker tracker;
    tracker.SetRenderState(300, 1);
    tracker.SetSamplerState(40, D3DSAMP_MINFILTER, 1);
    EXPECT_EQ(tracker.Statistics().renderStateCalls, 1u);
    EXPECT_EQ(tracker.Statistics().samplerStateCalls, 1u);
    EXPECT_EQ(tracker.Statistics().redundantCalls, 0u);
}

}  // namespace
}  // namespace ossiant::d3d9::state
