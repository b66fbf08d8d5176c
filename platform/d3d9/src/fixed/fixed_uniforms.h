// Uploads the values a fixed-function program reads (fixed_function_glsl.h)
// from Direct3D records. The program must be current (glUseProgram);
// uniforms the program does not declare are skipped.
#pragma once

#include <array>

#include <epoxy/gl.h>

#include "d3d9/d3d9.h"
#include "fixed/fixed_function_key.h"

namespace ossiant::d3d9::fixed {

struct FixedFunctionParams {
    D3DMATRIX world{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    D3DMATERIAL9 material{};
    std::array<D3DLIGHT9, kMaxLights> lights{};
    D3DCOLOR ambient = 0;        // D3DRS_AMBIENT
    D3DCOLOR textureFactor = 0xFFFFFFFFu;
    D3DCOLOR fogColor = 0;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogDensity = 1.0f;
    DWORD alphaRef = 0;          // 0..255
    D3DVIEWPORT9 viewport{};
    // ossiant_posFixup, chosen by the device for its render target.
    std::array<float, 4> posFixup{1.0f, 1.0f, 0.0f, 0.0f};
};

// Identity world, view and projection; Direct3D's default material and lights.
FixedFunctionParams DefaultParams();

void ApplyFixedFunctionUniforms(GLuint program, const FixedFunctionParams& params);

}  // namespace ossiant::d3d9::fixed
