// Runs every batch of the plan once before timing: each call must succeed,
// no GL error may be left, the triangle must cover a pixel or a few, and
// the device must count the redundant calls as redundant.
#pragma once

#include <vector>

#include "d3d_side.h"
#include "plan.h"

namespace bench {

// Prints what it finds; false when a batch fails (the timings would mean nothing).
bool ValidatePlan(const std::vector<Entry>& plan, D3dSide& ours);

}  // namespace bench
