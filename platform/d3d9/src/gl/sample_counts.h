// Which multisample counts the driver renders exactly, so the device lists
// only the multisample types it can honour (a driver may round a request
// up, and "2 samples" then means 4).
#pragma once

#include <vector>

#include "gl/pixel_formats.h"

namespace ossiant::d3d9::gl {

// Counts from 2 to 16, ascending, for which a framebuffer of `color` and
// `depth` (None for colour only) gets exactly that many samples and is
// complete. Needs a current context; leaves the GL bindings as they were.
std::vector<int> ExactSampleCounts(ColorFormat color, DepthFormat depth);

}  // namespace ossiant::d3d9::gl
