// The test window "D3D Window": a top-level frame whose client area is an
// OpenGL canvas that the Direct3D runtime renders into. The window hands the
// runtime an IWindowSurface (its handle is the surface's address) and
// forwards what happens to it to the application frame.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>

#include "app/window_events.h"
#include "d3d9/window_surface.h"

namespace ossiant::framework {

class CD3DCanvas;

class CD3DWindow : public wxFrame {
public:
    // Creates and shows the window centred on the screen with a client area
    // of `clientWidth` x `clientHeight`. null when the toolkit cannot make
    // an OpenGL 3.3 core canvas.
    static CD3DWindow* Open(const std::string& caption, int clientWidth, int clientHeight, IWindowEvents* events);

    // The surface the device renders into, and the handle Direct3D takes.
    d3d9::IWindowSurface* surface();
    HWND handle();

    // Lets go of the window's OpenGL context on this thread; call it once
    // the device that rendered into the window is gone.
    void ReleaseContext();

    // Forgets the frame: events after this go nowhere (the window is being
    // destroyed by someone who already cleaned up).
    void Detach() { events_ = nullptr; }

    // The window's rectangle on the screen, frame included.
    wxRect ScreenRect() const { return GetScreenRect(); }

    // Full screen without decorations, or back to the saved style.
    void ApplyFullscreen(bool fullscreen);

    ~CD3DWindow() override;

private:
    CD3DWindow(const std::string& caption, IWindowEvents* events);
    bool MakeCanvas(int clientWidth, int clientHeight);

    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);

    IWindowEvents* events_;
    CD3DCanvas* canvas_ = nullptr;
    bool minimized_ = false;

    friend class CD3DCanvas;
};

}  // namespace ossiant::framework
