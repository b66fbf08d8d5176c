/*
 * Opens a wx frame with a GL canvas of the asked client size, creates a core-profile context of
 * the asked version on it and makes it current. Where GLX offers the Mesa swap control, it turns
 * off the wait on vertical sync. ReleaseCurrent drops whatever GLX context is current, and Close
 * calls it before freeing the context and destroying the frame.
 */
#include "plain_gl_window.h"

#include <wx/app.h>

bool PlainGlWindow::Open(int width, int height, int major, int minor) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Plain OpenGL");
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    if (!wxGLCanvas::IsDisplaySupported(attributes)) return false;
    canvas_ = new wxGLCanvas(frame_, attributes, wxID_ANY, wxDefaultPosition, wxSize(width, height));
    frame_->SetClientSize(width, height);
    frame_->Show();
    // Pending events are run after Show, before the context is created and made current on the
    // canvas.
    wxTheApp->Yield(true);
    wxGLContextAttrs contextAttributes;
    contextAttributes.PlatformDefaults().CoreProfile().OGLVersion(major, minor).EndList();
    context_ = std::make_unique<wxGLContext>(canvas_, nullptr, &contextAttributes);
    if (!context_->IsOK() || !MakeCurrent()) return false;
    // An interval of 0 keeps SwapBuffers from waiting on vertical sync, which would otherwise cap
    // the measured frame time.
    if (epoxy_has_glx_extension(glXGetCurrentDisplay(), 0, "GLX_MESA_swap_control")) glXSwapIntervalMESA(0);
    width_ = width;
    height_ = height;
    return true;
}

void PlainGlWindow::ReleaseCurrent() {
    if (glXGetCurrentContext() != nullptr) glXMakeCurrent(glXGetCurrentDisplay(), 0, nullptr);
}

void PlainGlWindow::Close() {
    ReleaseCurrent();
    context_.reset();
    if (frame_ != nullptr) frame_->Destroy();
    frame_ = nullptr;
}
