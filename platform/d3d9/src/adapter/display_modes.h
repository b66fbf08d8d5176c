// The display modes an adapter reports (GetAdapterModeCount,
// EnumAdapterModes, GetAdapterDisplayMode).
#pragma once

#include <vector>

#include "d3d9/records.h"
#include "d3d9/status.h"

namespace ossiant::d3d9 {

struct DisplayModes {
    // Sorted by format, then width, height and refresh rate, no duplicates.
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE current{};
    bool fromServer = false;  // read from the X server, not the fixed list
};

// With no display server: 640x480, 800x600, 1024x768, 1280x720, 1280x1024
// and 1920x1080, all X8R8G8B8 at 60 Hz; the current mode is 1280x1024
// (large enough for the 640-wide windowed back buffer and its menu bar, and
// a common desktop size).
DisplayModes FixedDisplayModes();

// The X server's modes when $DISPLAY is set and can be opened (XRandR,
// loaded at run time), otherwise the fixed list.
DisplayModes ReadDisplayModes();

// Sorts and removes duplicates.
void NormalizeModes(std::vector<D3DDISPLAYMODE>& modes);

// How many modes have `format`.
UINT ModeCount(const DisplayModes& modes, D3DFORMAT format);

// The `index`th mode of `format`, in the sorted order. D3DERR_INVALIDCALL
// for a null output or an index at or past ModeCount; D3DERR_NOTAVAILABLE
// when no mode has the format.
HRESULT EnumMode(const DisplayModes& modes, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode);

// True when some mode has `format`.
bool HasModeFormat(const DisplayModes& modes, D3DFORMAT format);

}  // namespace ossiant::d3d9
