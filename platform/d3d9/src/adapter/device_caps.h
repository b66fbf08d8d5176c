// The capability record of the hardware device (GetDeviceCaps), derived
// from what the OpenGL implementation reports.
#pragma once

#include "d3d9/caps_bits.h"
#include "d3d9/records.h"
#include "gl/gl_limits.h"

namespace ossiant::d3d9 {

// Vec4 uniform slots the shader translator may add besides the float
// constants: 16 integer and 16 boolean registers and the position fix-up.
inline constexpr int kReservedUniformSlots = 33;

// The fixed-function texture stage operations the runtime's generated
// shaders implement: DISABLE, SELECTARG1, SELECTARG2, MODULATE, MODULATE2X,
// MODULATE4X, ADD, ADDSIGNED, SUBTRACT, BLENDDIFFUSEALPHA,
// BLENDTEXTUREALPHA, BLENDFACTORALPHA, BLENDCURRENTALPHA, DOTPRODUCT3.
inline constexpr DWORD kFixedFunctionTextureOps =
    D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE |
    D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED |
    D3DTEXOPCAPS_SUBTRACT | D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
    D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA | D3DTEXOPCAPS_DOTPRODUCT3;

// The HAL device's record for adapter `adapterOrdinal`. Each field's
// choice is explained where it is set.
D3DCAPS9 BuildCaps(const gl::GlLimits& limits, UINT adapterOrdinal);

}  // namespace ossiant::d3d9
