// What the test window reports to the application frame. The window is a
// thin toolkit class; every decision about the run is the frame's.
#pragma once

namespace ossiant::framework {

enum class WindowSizeKind { Restored, Minimized, Maximized };

class IWindowEvents {
public:
    virtual void OnWindowSize(WindowSizeKind kind) = 0;
    virtual void OnWindowPaint() = 0;
    // The close box: the frame cleans up; the window destroys itself after.
    virtual void OnWindowClose() = 0;
    virtual void OnWindowEscape() = 0;
    virtual void OnWindowMouseMove(int screenX, int screenY) = 0;
    virtual void OnWindowEnterSizeMove() = 0;
    virtual void OnWindowExitSizeMove() = 0;

protected:
    ~IWindowEvents() = default;
};

}  // namespace ossiant::framework
