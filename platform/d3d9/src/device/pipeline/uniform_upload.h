// Uploads what a linked program reads: the fixed-function values from the
// device's records (at the locations found at link time, no name lookups)
// and the shader constant files from the tracker's arrays.
#pragma once

#include <array>
#include <cstdint>

#include "device/pipeline/program_cache.h"
#include "state/device_state.h"
#include "state/dirty_state.h"

namespace ossiant::d3d9::pipeline {

// Which groups of fixed-function values to send.
enum FixedGroup : uint32_t {
    kFixedMatrices = 1u << 0,
    kFixedMaterial = 1u << 1,
    kFixedLights = 1u << 2,
    kFixedColors = 1u << 3,   // ambient, texture factor, fog, alpha reference
    kFixedViewport = 1u << 4, // viewport and position fix-up
    kFixedAll = 0x1Fu,
};

// `lights`: the first eight enabled lights, in the order the fixed key
// numbers them (null past the last). The program must be in use.
void UploadFixedUniforms(const LinkedProgram& program, const state::DeviceState& state,
                         const std::array<const D3DLIGHT9*, 8>& lights, const std::array<float, 4>& posFixup,
                         uint32_t groups);

struct ConstantChanges {
    bool all = false;  // a new program: everything it reads
    state::RegisterRange vertexF;
    state::RegisterRange pixelF;
    bool vertexI = false, vertexB = false, pixelI = false, pixelB = false;
};

void UploadShaderConstants(const LinkedProgram& program, const state::DeviceState& state,
                           const ConstantChanges& changes);

}  // namespace ossiant::d3d9::pipeline
