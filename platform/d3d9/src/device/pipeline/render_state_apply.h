// Direct3D 9 render states, the viewport and the scissor rectangle as GL
// state, sent through the state cache (which drops repeated values).
#pragma once

#include "device/pipeline/gl_state_cache.h"
#include "state/device_state.h"

namespace ossiant::d3d9::pipeline {

// GL comparison for a D3DCMPFUNC; GL_ALWAYS for an unknown value.
GLenum CompareToGl(DWORD func);
// GL blend factor for a D3DBLEND (BOTH* are resolved by the caller).
GLenum BlendToGl(DWORD blend);
GLenum BlendOpToGl(DWORD op);
GLenum StencilOpToGl(DWORD op);

// Depth, culling, fill mode, depth bias, blending, colour mask, scissor
// enable and stencil. `depthBits` scales DEPTHBIAS (a fraction of the
// depth range) to GL's units of the smallest depth step.
void ApplyRenderStates(const state::DeviceState& state, int depthBits, GlStateCache& gl);

// glViewport / glDepthRange from the viewport, glScissor from the scissor
// rectangle: both in Direct3D coordinates, which our Y-turned framebuffers
// take unchanged.
void ApplyViewport(const D3DVIEWPORT9& viewport, GlStateCache& gl);
void ApplyScissor(const RECT& rect, GlStateCache& gl);

}  // namespace ossiant::d3d9::pipeline
