// Shared helpers for the state tests.
#pragma once

#include "state/state_tracker.h"

namespace ossiant::d3d9::state::testing {

// Flushes every dirty group, as a draw would.
inline void TakeAllDirty(StateTracker& tracker) {
    tracker.TakeDirtyRenderStates();
    for (int s = 0; s < kStageCount; ++s) tracker.TakeDirtyStageStates(s);
    for (int s = 0; s < kSamplerCount; ++s) tracker.TakeDirtySamplerStates(s);
    tracker.TakeDirtyTransforms();
    tracker.TakeDirtyTextures();
    tracker.TakeDirtyStreams();
    tracker.TakeDirtyVertexConstantsF();
    tracker.TakeDirtyPixelConstantsF();
    tracker.TakeDirtyFlags();
}

inline D3DMATRIX Scaled(float s) {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = s;
    m._44 = 1.0f;
    return m;
}

}  // namespace ossiant::d3d9::state::testing
