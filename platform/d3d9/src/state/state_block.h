// State blocks: a mask of members plus their saved values. Predefined blocks
// (D3DSBT_ALL, _PIXELSTATE, _VERTEXSTATE) take the documented subsets;
// recorded blocks hold exactly what was set between Begin and EndStateBlock.
#pragma once

#include <map>

#include "state/device_state.h"
#include "state/state_mask.h"

namespace ossiant::d3d9::state {

class StateTracker;

struct LightRecord {
    LightEntry entry;
    bool hasLight = false;   // SetLight parameters are members
    bool hasEnable = false;  // the LightEnable flag is a member
};

struct StateBlockData {
    StateMask mask;
    DeviceState values;
    std::map<DWORD, LightRecord> lights;
};

// Fills a predefined block from the device state. Blocks that include vertex
// state take every light the device has at this point.
void InitStateBlock(StateBlockData& block, BlockKind kind, const DeviceState& device);

// Re-reads the block's members from the device state. A light the device no
// longer has keeps its saved values.
void CaptureStateBlock(StateBlockData& block, const DeviceState& device);

// Writes the block's members back through the tracker's set-functions, so
// redundant writes are filtered and dirty bits follow.
void ApplyStateBlock(const StateBlockData& block, StateTracker& tracker);

}  // namespace ossiant::d3d9::state
