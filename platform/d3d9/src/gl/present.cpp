#include "gl/present.h"

#include "gl/gl_errors.h"
#include "gl/gl_state_scope.h"

namespace ossiant::d3d9::gl {

namespace {

// D3DPRESENT_INTERVAL_* values, as documented for D3DPRESENT_PARAMETERS.
constexpr uint32_t kIntervalDefault = 0x00000000;
constexpr uint32_t kIntervalOne = 0x00000001;
constexpr uint32_t kIntervalTwo = 0x00000002;
constexpr uint32_t kIntervalThree = 0x00000004;
constexpr uint32_t kIntervalFour = 0x00000008;
constexpr uint32_t kIntervalImmediate = 0x80000000;

HRESULT CopyIntoSurface(BackBuffer& backBuffer, IWindowSurface& surface, int width, int height)
{
    HRESULT status = backBuffer.Resolve();
    if (FAILED(status))
        return status;
    TransferStateScope scope;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.FramebufferName());
    const bool sameSize = width == backBuffer.Width() && height == backBuffer.Height();
    // Destination rows given top to bottom: the window shows its row 0 at
    // the bottom, the back buffer holds the top row in its row 0.
    glBlitFramebuffer(0, 0, backBuffer.Width(), backBuffer.Height(), 0, height, width, 0,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    return CheckGl("presenting a back buffer");
}

}  // namespace

HRESULT PresentBackBuffer(BackBuffer& backBuffer, IWindowSurface& surface)
{
    if (!backBuffer.IsCreated())
        return E_FAIL;
    int width = 0;
    int height = 0;
    surface.GetClientSize(width, height);
    if (width > 0 && height > 0) {
        const HRESULT status = CopyIntoSurface(backBuffer, surface, width, height);
        if (FAILED(status))
            return status;
    }
    return surface.SwapBuffers() ? S_OK : E_FAIL;
}

int SwapIntervalFor(uint32_t presentationInterval)
{
    switch (presentationInterval) {
    case kIntervalImmediate: return 0;
    case kIntervalDefault:
    case kIntervalOne: return 1;
    case kIntervalTwo: return 2;
    case kIntervalThree: return 3;
    case kIntervalFour: return 4;
    default: return -1;
    }
}

HRESULT ApplyPresentationInterval(IWindowSurface& surface, uint32_t presentationInterval)
{
    const int interval = SwapIntervalFor(presentationInterval);
    if (interval < 0)
        return E_INVALIDARG;
    return surface.SetSwapInterval(interval) ? S_OK : S_FALSE;
}

}  // namespace ossiant::d3d9::gl
