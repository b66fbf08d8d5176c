// Everything the Direct3D object knows about one adapter, gathered once
// when the object is made. There is one adapter per reachable OpenGL
// implementation: here the one headless context the runtime renders with.
#pragma once

#include "adapter/display_modes.h"
#include "adapter/format_support.h"
#include "d3d9/records.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9 {

struct AdapterInfo {
    gl::GlLimits limits;
    D3DADAPTER_IDENTIFIER9 identifier{};
    DisplayModes modes;
    FormatSupportTable formats;
};

// Fills `adapter` from `context` (made current here) and the display
// server. E_FAIL when the context has not been created or cannot be made
// current; E_POINTER for a null output.
HRESULT ProbeAdapter(gl::GlContext& context, AdapterInfo* adapter);

}  // namespace ossiant::d3d9
