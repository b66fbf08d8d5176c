// Display modes from an X server through the RandR extension. libX11 and
// libXrandr are loaded at run time, so the runtime needs neither to link
// and works without them (the caller then uses the fixed list).
#pragma once

#include <optional>

#include "adapter/display_modes.h"

namespace ossiant::d3d9 {

// The format X pixels of a given depth map to: 24 and 32 -> X8R8G8B8,
// 16 -> R5G6B5, 15 -> X1R5G5B5; D3DFMT_UNKNOWN for other depths.
D3DFORMAT FormatOfDepth(int depth);

// Every size and refresh rate RandR lists for the default screen, in the
// format of the screen's depth, and the current size and rate. A rate of
// 0 (servers that report none, such as Xvfb) is given as 60 Hz.
// nullopt when a library is missing, the display cannot be opened, the
// server has no RandR, or the depth has no Direct3D format.
std::optional<DisplayModes> ReadXDisplayModes(const char* displayName);

}  // namespace ossiant::d3d9
