// The start-up message box with "Continue" and "Exit".
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace ossiant {

class CMessageDialog : public wxDialog {
public:
    enum : int { IDC_MESSAGE_TEXT = 1043 };

    // `continueEnabled` decides whether "Continue" can be pressed at all.
    CMessageDialog(bool continueEnabled, const wxString& message, wxWindow* parent = nullptr);

    wxTextCtrl* messageText() const { return text_; }
    wxWindow* continueButton() const { return FindWindow(wxID_OK); }

private:
    wxTextCtrl* text_ = nullptr;
};

}  // namespace ossiant
