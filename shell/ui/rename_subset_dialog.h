// Renames a batch subset; refuses names a batch file could not carry.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

namespace ossiant {

class CRenameSubsetDialog : public wxDialog {
public:
    enum : int { IDC_SUBSET_NAME = 1050 };

    CRenameSubsetDialog(wxWindow* parent, std::string& name);

    // "OK": checks the edited name; stores it and closes, or says why not and
    // stays open. Returns whether the name was taken.
    bool Confirm();

    wxTextCtrl* nameField() const { return field_; }

private:
    std::string& name_;
    wxTextCtrl* field_ = nullptr;
};

}  // namespace ossiant
