// What a window offers the Direct3D device so that the device can present
// into it without knowing the UI toolkit behind it.
//
// The device owns no window and no window-system context: the surface's
// OpenGL context IS the device's context. The device makes it current,
// creates every GL object of its resources in it, renders into its own
// framebuffer objects and, at Present, copies the back buffer into the
// framebuffer named by FramebufferName() and calls SwapBuffers().
//
// A window's framebuffer follows OpenGL's convention: its row 0 is the
// bottom row of the client area. The device turns its top-down back buffer
// over while copying (see gl/back_buffer.h).
//
// An implementation must outlive the device that presents into it.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d9/types.h"

namespace ossiant::d3d9 {

class IWindowSurface {
public:
    virtual ~IWindowSurface() = default;

    // Makes the surface's OpenGL 3.3 core (or later) context current on the
    // calling thread. false when the window cannot have a context (yet).
    virtual bool MakeCurrent() = 0;

    // True when the surface's context is already current on the calling
    // thread, so the device can skip MakeCurrent on its hot paths. A
    // surface that cannot tell answers false (the device then makes it
    // current before each piece of GL work).
    virtual bool IsCurrent() const { return false; }

    // Shows what was copied into the surface's framebuffer. The surface's
    // context is current when the device calls it.
    virtual bool SwapBuffers() = 0;

    // The client area in pixels, as the back buffer for windowed mode is sized.
    virtual void GetClientSize(int& width, int& height) const = 0;

    // Vertical blanks to wait per SwapBuffers: 0 for
    // D3DPRESENT_INTERVAL_IMMEDIATE, 1 for the default. false when the
    // window system cannot set it, in which case the device runs with what
    // it gets (and does not claim immediate presentation in its caps).
    virtual bool SetSwapInterval(int interval) { (void)interval; return false; }

    // The GL framebuffer that receives presented frames: 0 for the window
    // system's own, or an object of the surface's context for surfaces that
    // present into memory.
    virtual unsigned int FramebufferName() const { return 0; }

    // The whole screen the window is on, top row first, bytes R, G, B, A:
    // what GetFrontBufferData copies in windowed mode. false when the
    // window system cannot read it.
    virtual bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
        (void)rgba;
        (void)width;
        (void)height;
        return false;
    }
};

// On this platform a window handle (HWND) given to Direct3D is the address
// of the window's surface: the test window passes WindowHandleOf(surface)
// as the focus and device window, and the device renders into it. A null
// handle makes an offscreen device.
inline HWND WindowHandleOf(IWindowSurface* surface) { return reinterpret_cast<HWND>(surface); }
inline IWindowSurface* SurfaceOfWindow(HWND window) { return reinterpret_cast<IWindowSurface*>(window); }

}  // namespace ossiant::d3d9
