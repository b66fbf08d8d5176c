#include "gl/offscreen_surface.h"

#include <algorithm>

namespace ossiant::d3d9::gl {

OffscreenSurface::~OffscreenSurface()
{
    // The framebuffer belongs to the context: delete it there, or, when the
    // context is gone already, just forget its names.
    if (context_.IsCreated() && SUCCEEDED(context_.MakeCurrent()))
        front_.Release();
    else
        front_.Abandon();
}

HRESULT OffscreenSurface::Create(int width, int height)
{
    const HRESULT status = context_.MakeCurrent();
    if (FAILED(status))
        return status;
    BackBufferDesc desc;
    desc.width = width;
    desc.height = height;
    return front_.Create(desc);
}

HRESULT OffscreenSurface::Resize(int width, int height)
{
    return front_.Resize(width, height);
}

HRESULT OffscreenSurface::ReadFrontBuffer(std::vector<uint8_t>& pixels)
{
    // Read in framebuffer order, then turn over: a window's row 0 is its
    // bottom row.
    const HRESULT status = front_.ReadAll(PixelLayout::Rgba8, pixels);
    if (FAILED(status))
        return status;
    const size_t rowBytes = static_cast<size_t>(front_.Width()) * 4;
    for (int top = 0, bottom = front_.Height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    }
    return S_OK;
}

bool OffscreenSurface::MakeCurrent()
{
    return SUCCEEDED(context_.MakeCurrent());
}

bool OffscreenSurface::SwapBuffers()
{
    if (!front_.IsCreated())
        return false;
    glFlush();
    ++swapCount_;
    return true;
}

void OffscreenSurface::GetClientSize(int& width, int& height) const
{
    width = front_.Width();
    height = front_.Height();
}

bool OffscreenSurface::SetSwapInterval(int interval)
{
    if (interval < 0)
        return false;
    swapInterval_ = interval;
    return true;
}

unsigned int OffscreenSurface::FramebufferName() const
{
    return front_.DrawFramebuffer();
}

}  // namespace ossiant::d3d9::gl

namespace ossiant::d3d9::gl {

bool OffscreenSurface::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!MakeCurrent() || FAILED(ReadFrontBuffer(rgba)))
        return false;
    width = front_.Width();
    height = front_.Height();
    return true;
}

}  // namespace ossiant::d3d9::gl
