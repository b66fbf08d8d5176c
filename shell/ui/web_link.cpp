#include "web_link.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <utility>

namespace ossiant {
namespace {

bool OpenWithDesktop(const wxString& address) {
    return wxLaunchDefaultBrowser(address);
}

CWebLink::Opener& CurrentOpener() {
    static CWebLink::Opener opener = OpenWithDesktop;
    return opener;
}

}  // namespace

CWebLink::CWebLink(wxWindow* parent, int id, const wxString& text, const wxString& target, const wxPoint& position,
                   const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxTRANSPARENT_WINDOW), target_(target) {
    SetLabel(text);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (size == wxDefaultSize) SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, &CWebLink::OnPaint, this);
    Bind(wxEVT_MOTION, &CWebLink::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CWebLink::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWebLink::OnCaptureLost, this);
    Bind(wxEVT_KILL_FOCUS, &CWebLink::OnKillFocus, this);
}

void CWebLink::SetOpener(Opener opener) {
    CurrentOpener() = opener ? std::move(opener) : Opener(OpenWithDesktop);
}

wxSize CWebLink::DoGetBestSize() const {
    wxClientDC dc(const_cast<CWebLink*>(this));
    dc.SetFont(GetFont());
    return dc.GetTextExtent(GetLabel());
}

void CWebLink::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Paint the parent's background so the link looks like a plain text.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (!underlinedFont_.IsOk()) underlinedFont_ = GetFont().Underlined();
    dc.SetFont(underlinedFont_);
    dc.SetTextForeground(linkColour_);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(GetLabel(), 0, 0);
}

void CWebLink::SetHovering(bool hovering) {
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    Refresh();
}

void CWebLink::MouseMoved(const wxPoint& position, bool leftDown) {
    if (leftDown && !hovering_) return;
    if (!HasCapture()) {
        if (GetParent()) {
            SetCursor(wxCursor(wxCURSOR_HAND));
            SetHovering(true);
            CaptureMouse();
        }
        return;
    }
    // Capture is held: the mouse may have left the control.
    if (GetClientRect().Contains(position)) return;
    SetHovering(false);
    SetCursor(wxNullCursor);
    if (!leftDown) ReleaseMouse();
}

void CWebLink::OnMotion(wxMouseEvent& event) {
    event.Skip();
    MouseMoved(event.GetPosition(), event.LeftIsDown());
}

void CWebLink::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (GetClientRect().Contains(event.GetPosition())) Click();
}

void CWebLink::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (hovering_) {
        hovering_ = false;
        SetCursor(wxNullCursor);
        Refresh();
    }
}

void CWebLink::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    SetHovering(false);
}

void CWebLink::Click() {
    if (target_.empty()) target_ = GetLabel();
    if (!CurrentOpener()(target_)) {
        wxBell();
        return;
    }
    Refresh();
}

}  // namespace ossiant
