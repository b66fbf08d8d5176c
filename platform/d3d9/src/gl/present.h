// Presentation: copying a back buffer into a window surface and choosing how
// often the window waits for the vertical blank.
#pragma once

#include <cstdint>

#include "d3d9/window_surface.h"
#include "gl/back_buffer.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::gl {

// Resolves `backBuffer`, copies it into the surface's framebuffer turned
// over (back-buffer row 0 is the window's top row; see back_buffer.h),
// stretched to the client size when the two differ, then swaps. The
// surface's context must be current (it is the device's). GL bindings and
// the scissor test are as before afterwards. A client area of no pixels
// (a minimised window) shows nothing and succeeds.
// E_FAIL when the back buffer is missing or the swap fails.
HRESULT PresentBackBuffer(BackBuffer& backBuffer, IWindowSurface& surface);

// The swap interval for a D3DPRESENT_INTERVAL_* value: IMMEDIATE
// (0x80000000) -> 0, DEFAULT (0) and ONE (1) -> 1, TWO (2) -> 2,
// THREE (4) -> 3, FOUR (8) -> 4; -1 for anything else.
int SwapIntervalFor(uint32_t presentationInterval);

// Sets the surface's swap interval for a D3DPRESENT_INTERVAL_* value.
// E_INVALIDARG for an unknown value; S_FALSE when the window system did not
// take it (presentation then runs at whatever rate it has).
HRESULT ApplyPresentationInterval(IWindowSurface& surface, uint32_t presentationInterval);

}  // namespace ossiant::d3d9::gl
