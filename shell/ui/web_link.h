// A text that acts as a hyperlink: blue, underlined, a hand cursor while the
// mouse is over it, and a click opens its target with the desktop's handler.
#pragma once

#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/font.h>

#include <functional>

namespace ossiant {

class CWebLink : public wxControl {
public:
    // Opens an address; true on success. Replaceable so that tests need no browser.
    using Opener = std::function<bool(const wxString& address)>;

    CWebLink(wxWindow* parent, int id, const wxString& text, const wxString& target, const wxPoint& position,
             const wxSize& size = wxDefaultSize);

    const wxString& target() const { return target_; }
    bool hovering() const { return hovering_; }
    const wxColour& linkColour() const { return linkColour_; }

    // What a click does, also called by the mouse handler.
    void Click();

    // Mouse movement at `position` (client coordinates) with the left
    // button up or down.
    void MouseMoved(const wxPoint& position, bool leftDown);

    static void SetOpener(Opener opener);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void SetHovering(bool hovering);

    wxString target_;
    wxColour linkColour_{0, 0, 255};
    bool hovering_ = false;
    wxFont underlinedFont_;
};

}  // namespace ossiant
