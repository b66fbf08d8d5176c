#include "state/dirty_state.h"

namespace ossiant::d3d9::state {

void DirtyState::MarkAll() {
    renderStates.set();
    for (auto& stage : stageStates) stage.set();
    for (auto& sampler : samplerStates) sampler.set();
    transforms.set();
    textures.set();
    streams.set();
    vertexConstantsF = {0, static_cast<UINT>(kVertexConstantFCount)};
    pixelConstantsF = {0, static_cast<UINT>(kPixelConstantFCount)};
    flags = ~0u;
}

bool DirtyState::Any() const {
    if (renderStates.any() || transforms.any() || textures.any() || streams.any() || flags != 0)
        return true;
    if (!vertexConstantsF.Empty() || !pixelConstantsF.Empty()) return true;
    for (const auto& stage : stageStates)
        if (stage.any()) return true;
    for (const auto& sampler : samplerStates)
        if (sampler.any()) return true;
    return false;
}

}  // namespace ossiant::d3d9::state
