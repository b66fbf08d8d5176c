#include "message_dialog.h"

#include <wx/button.h>
#include <wx/generic/statbmpg.h>

#include "artwork.h"
#include "dialog_units.h"

namespace ossiant {

CMessageDialog::CMessageDialog(bool continueEnabled, const wxString& message, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Ossiant", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    UseDialogFont(this);
    SetClientSize(DluSize(this, 275, 223));

    wxSize headerSize = DluSize(this, 261, 60);
    new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(IDB_MESSAGE_HEADER, headerSize), DluPoint(this, 7, 7), headerSize);
    text_ = new wxTextCtrl(this, IDC_MESSAGE_TEXT, message, DluPoint(this, 7, 74), DluSize(this, 261, 120),
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);

    auto* continueButton = new wxButton(this, wxID_OK, "Continue", DluPoint(this, 164, 202), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Exit", DluPoint(this, 218, 202), DluSize(this, 50, 14));
    continueButton->Enable(continueEnabled);
    SetDefaultItem(continueEnabled ? continueButton : FindWindow(wxID_CANCEL));
    // Closing the window counts as "Exit".
    SetEscapeId(wxID_CANCEL);
    Centre();
}

}  // namespace ossiant
