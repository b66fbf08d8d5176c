// epoxy before any wx header: wx's GL headers clash with it otherwise. The
// X11 names GLX brings (None, Status...) stay inside this file.
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include "app/d3d_window.h"

#include <wx/glcanvas.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>

namespace ossiant::framework {

// The client area: an OpenGL 3.3 core canvas that is also the device's
// window surface.
class CD3DCanvas : public wxGLCanvas, public d3d9::IWindowSurface {
public:
    // The GL context is not created here; EnsureContext makes it once the canvas is shown on
    // screen.
    CD3DCanvas(CD3DWindow* owner, const wxGLAttributes& attributes, const wxSize& size)
        : wxGLCanvas(owner, attributes, wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS), owner_(owner) {
        Bind(wxEVT_PAINT, &CD3DCanvas::OnPaint, this);
        Bind(wxEVT_MOTION, &CD3DCanvas::OnMotion, this);
        // The device fills every pixel; no background erase between frames.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    }
    ~CD3DCanvas() override = default;

    // Remembers which GLX context became current, so IsCurrent can later notice when another
    // context, such as the runtime's EGL one, has replaced it.
    bool MakeCurrent() override {
        if (!EnsureContext()) return false;
        if (!context_->SetCurrent(*this)) return false;
        current_ = glXGetCurrentContext();
        return current_ != nullptr;
    }

    // This is false after ReleaseCurrent, or whenever the thread's current GLX context is no
    // longer the one recorded by MakeCurrent.
    bool IsCurrent() const override { return current_ != nullptr && glXGetCurrentContext() == current_; }

    bool SwapBuffers() override { return wxGLCanvas::SwapBuffers(); }

    // A thread has one current context across GLX and EGL: while ours stays
    // current, the runtime cannot make the EGL contexts it probes adapters
    // and renders offscreen with.
    void ReleaseCurrent() {
        // Unbinds only our own context, so a context that someone else made current is left alone;
        // the record is cleared either way.
        if (IsCurrent()) glXMakeCurrent(glXGetCurrentDisplay(), 0, nullptr);
        current_ = nullptr;
    }

    void GetClientSize(int& width, int& height) const override {
        wxSize size = wxGLCanvas::GetClientSize();
        width = size.x;
        height = size.y;
    }

    // EXT swap control acts on the current drawable and returns nothing, so it counts as success.
    // The MESA variant reports success by returning 0. With neither extension the call returns
    // false.
    bool SetSwapInterval(int interval) override {
        if (!IsCurrent() && !MakeCurrent()) return false;
        Display* display = glXGetCurrentDisplay();
        GLXDrawable drawable = glXGetCurrentDrawable();
        if (display == nullptr) return false;
        const int screen = DefaultScreen(display);
        if (epoxy_has_glx_extension(display, screen, "GLX_EXT_swap_control")) {
            glXSwapIntervalEXT(display, drawable, interval);
            return true;
        }
        if (epoxy_has_glx_extension(display, screen, "GLX_MESA_swap_control"))
            return glXSwapIntervalMESA(static_cast<unsigned>(interval)) == 0;
        return false;
    }

    // Captures the whole screen, not just this window, as 24-bit RGB. It then widens each pixel to
    // RGBA with opaque alpha, so a 1920x1080 screen gives 8,294,400 bytes.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override {
        wxScreenDC screen;
        wxSize size = screen.GetSize();
        if (size.x <= 0 || size.y <= 0) return false;
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The memory DC lives in its own scope so the bitmap is released from it before
            // ConvertToImage reads the bitmap.
            wxMemoryDC memory(bitmap);
            if (!memory.Blit(0, 0, size.x, size.y, &screen, 0, 0)) return false;
        }
        wxImage image = bitmap.ConvertToImage();
        if (!image.IsOk()) return false;
        width = size.x;
        height = size.y;
        rgba.resize(static_cast<size_t>(width) * height * 4);
        const unsigned char* rgb = image.GetData();
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
            rgba[i * 4 + 0] = rgb[i * 3 + 0];
            rgba[i * 4 + 1] = rgb[i * 3 + 1];
            rgba[i * 4 + 2] = rgb[i * 3 + 2];
            rgba[i * 4 + 3] = 0xFF;
        }
        return true;
    }

    // The context needs a realised window (the X drawable must exist).
    bool EnsureContext() {
        // After the first attempt, later calls only report that same context's status and do not
        // create a new one.
        if (context_) return context_->IsOK();
        if (!IsShownOnScreen()) return false;
        wxGLContextAttrs attributes;
        attributes.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        context_ = std::make_unique<wxGLContext>(this, nullptr, &attributes);
        return context_->IsOK();
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);  // validates the area; the frame draws through Direct3D
        if (owner_->events_) owner_->events_->OnWindowPaint();
    }
    void OnMotion(wxMouseEvent& event) {
        if (owner_->events_) {
            // Positions are forwarded in screen coordinates; Skip lets other handlers see the
            // motion as well.
            wxPoint screen = ClientToScreen(event.GetPosition());
            owner_->events_->OnWindowMouseMove(screen.x, screen.y);
        }
        event.Skip();
    }

    CD3DWindow* owner_;
    std::unique_ptr<wxGLContext> context_;
    GLXContext current_ = nullptr;
};

CD3DWindow::CD3DWindow(const std::string& caption, IWindowEvents* events)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "D3D Window"),
      events_(events) {
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_CLOSE_WINDOW, &CD3DWindow::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CD3DWindow::OnCharHook, this);
    Bind(wxEVT_SIZE, &CD3DWindow::OnSize, this);
    Bind(wxEVT_ICONIZE, &CD3DWindow::OnIconize, this);
    Bind(wxEVT_MAXIMIZE, &CD3DWindow::OnMaximize, this);
}

// Releasing here means the thread is not left with this window's context current after the window
// is gone.
CD3DWindow::~CD3DWindow() { ReleaseContext(); }

bool CD3DWindow::MakeCanvas(int clientWidth, int clientHeight) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
    // Returns false when the display cannot give an RGBA double-buffered visual; Open then
    // destroys the frame and returns null.
    if (!wxGLCanvas::IsDisplaySupported(attributes)) return false;
    canvas_ = new CD3DCanvas(this, attributes, wxSize(clientWidth, clientHeight));
    SetClientSize(clientWidth, clientHeight);
    SetMinSize(wxSize(100, 100));
    return true;
}

CD3DWindow* CD3DWindow::Open(const std::string& caption, int clientWidth, int clientHeight, IWindowEvents* events) {
    // Without a running wx application there is nothing to create windows with, so the result is
    // null.
    if (wxTheApp == nullptr) return nullptr;
    auto* window = new CD3DWindow(caption, events);
    if (!window->MakeCanvas(clientWidth, clientHeight)) {
        window->Detach();
        window->Destroy();
        return nullptr;
    }
    // Centred, each half truncated and clamped to 0, as the window was always placed.
    wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    wxSize outer = window->GetSize();
    // For example, a 1920-wide screen and a 641-wide frame give 960 - 320 = 640. A frame wider
    // than the screen is clamped to 0.
    const int x = std::max(0, screen.width / 2 - outer.x / 2);
    const int y = std::max(0, screen.height / 2 - outer.y / 2);
    window->Move(x, y);
    window->Show();
    window->canvas_->SetFocus();
    // The GL context needs the canvas realised: let the toolkit map it.
    for (int pass = 0; pass < 200 && !window->canvas_->IsShownOnScreen(); ++pass) {
        wxTheApp->Yield(true);
    }
    if (!window->canvas_->EnsureContext()) {
        window->Detach();
        window->Destroy();
        return nullptr;
    }
    return window;
}

d3d9::IWindowSurface* CD3DWindow::surface() { return canvas_; }

HWND CD3DWindow::handle() { return d3d9::WindowHandleOf(canvas_); }

void CD3DWindow::ReleaseContext() {
    if (canvas_ != nullptr) canvas_->ReleaseCurrent();
}

void CD3DWindow::ApplyFullscreen(bool fullscreen) {
    // Acts only when the requested state differs from the current one, so repeated calls do not
    // toggle the window.
    if (IsFullScreen() != fullscreen) ShowFullScreen(fullscreen, wxFULLSCREEN_ALL);
}

void CD3DWindow::OnClose(wxCloseEvent&) {
    // events_ is cleared before notifying, so OnWindowClose runs once and any events fired during
    // teardown are not forwarded.
    IWindowEvents* events = events_;
    events_ = nullptr;
    if (events) events->OnWindowClose();
    Destroy();
}

void CD3DWindow::OnCharHook(wxKeyEvent& event) {
    // Escape is consumed when there is a listener; every other key, and Escape with no listener,
    // is skipped on to normal handling.
    if (event.GetKeyCode() == WXK_ESCAPE && events_) {
        events_->OnWindowEscape();
        return;
    }
    event.Skip();
}

void CD3DWindow::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The canvas fills the client area before the frame hears of the new
    // size (the toolkit would only resize it after this handler).
    if (canvas_ != nullptr) canvas_->SetSize(GetClientSize());
    // While the frame is minimised nothing is reported here; OnIconize reports Minimized and
    // Restored instead.
    if (!events_ || IsIconized()) return;
    events_->OnWindowSize(IsMaximized() ? WindowSizeKind::Maximized : WindowSizeKind::Restored);
}

void CD3DWindow::OnIconize(wxIconizeEvent& event) {
    event.Skip();
    if (!events_) return;
    events_->OnWindowSize(event.IsIconized() ? WindowSizeKind::Minimized : WindowSizeKind::Restored);
}

void CD3DWindow::OnMaximize(wxMaximizeEvent& event) {
    event.Skip();
    if (events_) events_->OnWindowSize(WindowSizeKind::Maximized);
}

}  // namespace ossiant::framework
