// The plain OpenGL side of the module benchmarks: a window of its own with a
// GL canvas and a core context, no runtime and no framework in between.
#pragma once

#include <epoxy/gl.h>  // before any wx header: wx's GL headers clash otherwise
#include <epoxy/glx.h>
// X11's CurrentTime clashes with a framework name; nothing here needs it.
#undef CurrentTime

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <memory>

class PlainGlWindow {
public:
    // A window with a client area of width x height, a context of the asked
    // core version current and no vertical sync. false if any step fails.
    bool Open(int width, int height, int major, int minor);
    bool MakeCurrent() { return canvas_->SetCurrent(*context_); }
    void SwapBuffers() { canvas_->SwapBuffers(); }
    // Lets go of any GLX context, so the runtime can make its EGL one current.
    static void ReleaseCurrent();
    // Drops the context and the window (after the caller freed its objects).
    void Close();

    wxFrame* frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    wxFrame* frame_ = nullptr;
    wxGLCanvas* canvas_ = nullptr;
    std::unique_ptr<wxGLContext> context_;
    int width_ = 0;
    int height_ = 0;
};
