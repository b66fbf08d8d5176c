// Direct3D 9's documented initial values for a device's state.
#pragma once

#include "state/device_state.h"

namespace ossiant::d3d9::state {

struct DefaultsParams {
    UINT backBufferWidth = 0;
    UINT backBufferHeight = 0;
    // D3DRS_ZENABLE starts TRUE only when the device made a depth buffer.
    bool autoDepthStencil = false;
};

// Overwrites every member of `state`: render, stage and sampler states,
// identity matrices, the viewport covering the back buffer, a zero material,
// no lights, zero clip planes and constants, the scissor rectangle covering
// the back buffer, and no bound objects.
void ResetToDefaults(DeviceState& state, const DefaultsParams& params);

// The default of one render state (D3DRS_ZENABLE depends on the params).
DWORD DefaultRenderState(int index, bool autoDepthStencil);
DWORD DefaultStageState(int stage, int index);
DWORD DefaultSamplerState(int index);

// What LightEnable on a never-set index installs: a white directional light
// shining along +z.
D3DLIGHT9 DefaultLight();

D3DMATRIX IdentityMatrix();

}  // namespace ossiant::d3d9::state
