// What changed since the last draw-time flush, per group, so a flush touches
// only the GL state that differs.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "state/device_state.h"

namespace ossiant::d3d9::state {

// A contiguous run of shader registers [begin, end); shaders set constants in
// runs, so one range per file keeps uploads to a single call.
struct RegisterRange {
    UINT begin = 0;
    UINT end = 0;

    bool Empty() const { return begin >= end; }
    void Add(UINT start, UINT count) {
        if (count == 0) return;
        if (Empty()) {
            begin = start;
            end = start + count;
        } else {
            begin = std::min(begin, start);
            end = std::max(end, start + count);
        }
    }
    bool operator==(const RegisterRange&) const = default;
};

// Single-valued pieces of state, one bit each.
enum DirtyFlag : uint32_t {
    kDirtyViewport = 1u << 0,
    kDirtyMaterial = 1u << 1,
    kDirtyLights = 1u << 2,
    kDirtyClipPlanes = 1u << 3,
    kDirtyScissor = 1u << 4,
    kDirtyFvf = 1u << 5,
    kDirtyVertexDeclaration = 1u << 6,
    kDirtyVertexShader = 1u << 7,
    kDirtyPixelShader = 1u << 8,
    kDirtyIndices = 1u << 9,
    kDirtyVertexConstantsI = 1u << 10,
    kDirtyPixelConstantsI = 1u << 11,
    kDirtyVertexConstantsB = 1u << 12,
    kDirtyPixelConstantsB = 1u << 13,
};

struct DirtyState {
    std::bitset<kRenderStateCount> renderStates;
    std::array<std::bitset<kStageStateCount>, kStageCount> stageStates;
    std::array<std::bitset<kSamplerStateCount>, kSamplerCount> samplerStates;
    std::bitset<kTransformCount> transforms;
    std::bitset<kSamplerCount> textures;
    std::bitset<kStreamCount> streams;
    RegisterRange vertexConstantsF;
    RegisterRange pixelConstantsF;
    uint32_t flags = 0;

    // Marks everything, for a new device or one just reset.
    void MarkAll();
    bool Any() const;
};

}  // namespace ossiant::d3d9::state
