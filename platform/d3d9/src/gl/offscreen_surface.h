// A window surface with no window: the frames a device presents land in a
// framebuffer object of an offscreen GlContext, laid out as a window's
// (row 0 at the bottom). Devices created without a window present into
// one, so Present and screenshots of the "front buffer" work headless.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d9/window_surface.h"
#include "gl/back_buffer.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9::gl {

class OffscreenSurface final : public IWindowSurface {
public:
    // The context is not owned and must outlive the surface.
    explicit OffscreenSurface(GlContext& context) : context_(context) {}
    // Makes the context current to delete the framebuffer.
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Makes the context current and creates the RGBA8 framebuffer that
    // stands for the client area. Codes as BackBuffer::Create; E_FAIL when
    // the context is not created.
    HRESULT Create(int width, int height);
    // The window being resized; the contents are undefined afterwards.
    HRESULT Resize(int width, int height);

    // What the last presented frame shows, top row first, bytes R, G, B, A.
    HRESULT ReadFrontBuffer(std::vector<uint8_t>& pixels);

    uint32_t SwapCount() const { return swapCount_; }
    int SwapInterval() const { return swapInterval_; }

    bool MakeCurrent() override;
    bool IsCurrent() const override { return context_.IsCurrent(); }
    // Finishes the copy; there is no screen, so it never waits.
    bool SwapBuffers() override;
    void GetClientSize(int& width, int& height) const override;
    // Recorded (no vertical blank to wait for); false for a negative value.
    bool SetSwapInterval(int interval) override;
    unsigned int FramebufferName() const override;
    // With no screen, the screen is this surface.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    GlContext& context_;
    BackBuffer front_;
    uint32_t swapCount_ = 0;
    int swapInterval_ = 1;
};

}  // namespace ossiant::d3d9::gl
