// The full-screen display mode a run asks for, among an adapter's modes.
#pragma once

#include <vector>

#include "d3d9/d3d9.h"

namespace ossiant::framework {

// Among the modes of `format` and the given size, in list order: the one at
// `refreshRate`, else the first faster one, else the first of that size.
// null when no mode has that size.
const D3DDISPLAYMODE* ChooseFullscreenMode(const std::vector<D3DDISPLAYMODE>& modes, D3DFORMAT format, UINT width,
                                           UINT height, UINT refreshRate);

}  // namespace ossiant::framework
