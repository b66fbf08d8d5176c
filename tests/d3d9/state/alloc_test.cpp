// The set paths must not allocate: a counting global operator new watches
// 10,000 set calls of every kind (after the light index exists).
#include <gtest/gtest.h>

#include <memory>

#include "../allocation_counter.h"
#include "state/state_tracker.h"

using d3d9_test::AllocationCount;

namespace ossiant::d3d9::state {
namespace {

int objects[2];

TEST(Allocation, TenThousandSetCallsAllocateNothing) {
    auto tracker = std::make_unique<StateTracker>();
    D3DLIGHT9 light = DefaultLight();
    tracker->SetLight(0, light);  // first use of the index may allocate
    tracker->ResetStatistics();

    const long before = AllocationCount();
    for (int i = 0; i < 10000; ++i) {
        const DWORD v = static_cast<DWORD>(i & 3);
        const float c[8] = {static_cast<float>(i), 0, 0, 0, 1, 1, 1, 1};
        const int ci[4] = {i, 0, 0, 0};
        const BOOL cb[1] = {i & 1};
        D3DMATRIX m{};
        m._11 = static_cast<float>(i % 5);
        light.Range = static_cast<float>(i % 7);
        switch (i % 14) {
            case 0: tracker->SetRenderState(D3DRS_CULLMODE, 1 + v % 3); break;
            case 1: tracker->SetStageState(v, D3DTSS_COLOROP, 1 + v); break;
            case 2: tracker->SetSamplerState(v, D3DSAMP_MINFILTER, v); break;
            case 3: tracker->SetTexture(v, &objects[i & 1]); break;
            case 4: tracker->SetTransform(D3DTS_WORLDMATRIX(v), m); break;
            case 5: tracker->SetVertexShaderConstantF(v, c, 2); break;
            case 6: tracker->SetPixelShaderConstantF(v, c, 1); break;
            case 7: tracker->SetVertexShaderConstantI(v, ci, 1); break;
            case 8: tracker->SetPixelShaderConstantB(v, cb, 1); break;
            case 9: tracker->SetStreamSource(v, &objects[i & 1], 0, 16); break;
            case 10: tracker->SetLight(0, light); break;
            case 11: tracker->LightEnable(0, (i & 1) != 0); break;
            case 12: tracker->SetVertexShader(&objects[i & 1]); break;
            default: tracker->SetViewport(D3DVIEWPORT9{0, 0, 8 + v, 8, 0.0f, 1.0f}); break;
        }
        if (i % 100 == 0) {
            tracker->TakeDirtyRenderStates();
            tracker->TakeDirtyVertexConstantsF();
            tracker->TakeDirtyFlags();
            tracker->RecordDraw(2);
        }
    }
    const long during = AllocationCount() - before;
    EXPECT_EQ(during, 0);
    EXPECT_EQ(tracker->Statistics().StateCalls(), 10000u);
    // The counter itself works: a new light index does allocate.
    tracker->SetLight(77, light);
    EXPECT_GT(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace ossiant::d3d9::state
