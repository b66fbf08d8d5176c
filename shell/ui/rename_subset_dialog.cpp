#include "rename_subset_dialog.h"

#include <wx/button.h>
#include <wx/iconbndl.h>

#include "artwork.h"
#include "core/batch_model.h"
#include "dialog_units.h"
#include "message_box.h"

namespace ossiant {
namespace {

constexpr size_t kMaxNameLength = 2047;

}  // namespace

CRenameSubsetDialog::CRenameSubsetDialog(wxWindow* parent, std::string& name)
    : wxDialog(parent, wxID_ANY, "Rename subset", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      name_(name) {
    UseDialogFont(this);
    SetClientSize(DluSize(this, 186, 46));
    wxIconBundle icons;
    icons.AddIcon(ShellIcon(IDI_FOLDER, 16));
    icons.AddIcon(ShellIcon(IDI_FOLDER, 32));
    SetIcons(icons);

    field_ = new wxTextCtrl(this, IDC_SUBSET_NAME, wxString::FromUTF8(name_), DluPoint(this, 7, 7), DluSize(this, 172, 14));
    field_->SetMaxLength(kMaxNameLength);
    new wxButton(this, wxID_OK, "OK", DluPoint(this, 75, 26), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", DluPoint(this, 129, 26), DluSize(this, 50, 14));
    SetDefaultItem(FindWindow(wxID_OK));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
    field_->SetFocus();
    field_->SelectAll();
    Centre();
}

bool CRenameSubsetDialog::Confirm() {
    std::string candidate = field_->GetValue().utf8_string();
    if (candidate.size() > kMaxNameLength) candidate.resize(kMaxNameLength);
    switch (CheckSubsetName(candidate)) {
        case SubsetNameCheck::Star:
            ShowMessageBox(kSubsetNameStarMessage, "Rename subset", wxOK, this);
            return false;
        case SubsetNameCheck::EscapeCharacter:
        case SubsetNameCheck::Quote:
            ShowMessageBox(kSubsetNameEscapeMessage, "Rename subset", wxOK | wxICON_WARNING, this);
            return false;
        case SubsetNameCheck::Accepted:
            break;
    }
    name_ = candidate;
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
    return true;
}

}  // namespace ossiant
