// Which pieces of device state a state block holds.
#pragma once

#include <bitset>
#include <cstdint>

#include "state/device_state.h"

namespace ossiant::d3d9::state {

enum MaskFlag : uint32_t {
    kMaskViewport = 1u << 0,
    kMaskMaterial = 1u << 1,
    kMaskScissor = 1u << 2,
    kMaskFvf = 1u << 3,
    kMaskVertexDeclaration = 1u << 4,
    kMaskVertexShader = 1u << 5,
    kMaskPixelShader = 1u << 6,
    kMaskIndices = 1u << 7,
};

struct StateMask {
    std::bitset<kRenderStateCount> renderStates;
    std::array<std::bitset<kStageStateCount>, kStageCount> stageStates;
    std::array<std::bitset<kSamplerStateCount>, kSamplerCount> samplerStates;
    std::bitset<kTransformCount> transforms;
    std::bitset<kSamplerCount> textures;
    std::bitset<kStreamCount> streamSources;      // buffer, offset, stride
    std::bitset<kStreamCount> streamFrequencies;  // SetStreamSourceFreq
    std::bitset<kClipPlaneCount> clipPlanes;
    std::bitset<kVertexConstantFCount> vertexConstantsF;
    std::bitset<kPixelConstantFCount> pixelConstantsF;
    std::bitset<kConstantICount> vertexConstantsI;
    std::bitset<kConstantICount> pixelConstantsI;
    std::bitset<kConstantBCount> vertexConstantsB;
    std::bitset<kConstantBCount> pixelConstantsB;
    uint32_t flags = 0;
};

// The documented pixel and vertex subsets (some states are in both).
bool IsPixelRenderState(int index);
bool IsVertexRenderState(int index);
bool IsPixelStageState(int index);
bool IsVertexStageState(int index);
bool IsPixelSamplerState(int index);
bool IsVertexSamplerState(int index);

enum class BlockKind { All, Pixel, Vertex };

// The mask of a D3DSBT_* block (lights are chosen separately, at capture).
StateMask MaskFor(BlockKind kind);

}  // namespace ossiant::d3d9::state
