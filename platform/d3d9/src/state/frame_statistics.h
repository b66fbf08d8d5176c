// Per-frame counters of draw and state calls. Every state call counts, even
// a redundant one; `redundantCalls` says how many changed nothing.
#pragma once

#include <cstdint>

namespace ossiant::d3d9::state {

struct FrameStatistics {
    uint64_t drawCalls = 0;
    uint64_t primitives = 0;
    uint64_t renderStateCalls = 0;
    uint64_t stageStateCalls = 0;
    uint64_t samplerStateCalls = 0;
    uint64_t textureCalls = 0;
    uint64_t shaderCalls = 0;
    uint64_t constantCalls = 0;
    uint64_t streamCalls = 0;
    // Transforms, viewport, material, lights, clip planes, scissor, FVF,
    // declaration, indices.
    uint64_t otherStateCalls = 0;
    uint64_t redundantCalls = 0;

    void Reset() { *this = FrameStatistics{}; }
    uint64_t StateCalls() const {
        return renderStateCalls + stageStateCalls + samplerStateCalls + textureCalls +
               shaderCalls + constantCalls + streamCalls + otherStateCalls;
    }
};

}  // namespace ossiant::d3d9::state
