// The measured part of a frame: the passes that switch the chosen kinds of
// state to the other set and draw the scene. Apart from the test object so
// that it can be driven on any device (a counting one in the tests, the
// benchmark's own).
#pragma once

#include <cstdint>

#include "d3d9/d3d9.h"

namespace togglon {

// Set 0 and set 1 of every kind of switched state.
struct StateSets {
    IDirect3DVertexBuffer9* vertexBuffers[2] = {};
    IDirect3DVertexDeclaration9* vertexDeclarations[2] = {};
    IDirect3DVertexShader9* vertexShaders[2] = {};
    IDirect3DPixelShader9* pixelShaders[2] = {};
    IDirect3DBaseTexture9* textures[2] = {};
    const float* worldViewProjectionT = nullptr;  // 16 floats, c12..c15
    uint32_t triangleCount = 0;
};

// Which kinds a pass switches.
struct PassSwitches {
    bool renderStates = false;
    bool vertexShaders = false;
    bool pixelShaders = false;
    bool textures = false;
    bool vertexBuffers = false;
};

// The twelve switched render states in the order a pass sets them, with
// their set 0 and set 1 values.
struct SwitchedRenderState {
    D3DRENDERSTATETYPE state;
    DWORD values[2];
};
extern const SwitchedRenderState kSwitchedRenderStates[12];

// Runs `passes` passes from `activeSet` (0 or 1) and returns the set the
// last one switched to. Every pass flips the set, switches what `switches`
// asks for and draws the whole scene; the device's answers are not looked
// at, as nothing in the loop could act on them. A pass count of 0 or less
// draws nothing.
int32_t RunPasses(IDirect3DDevice9* device, const StateSets& sets, const PassSwitches& switches, int32_t passes,
                  int32_t activeSet);

}  // namespace togglon
