/*
 * The page base that the settings pages build on. CreatePage makes an empty panel inside the sheet
 * and gives it the settings font. EnsureInitialised runs the subclass's OnInitPage once, and only
 * after that window exists. The Add helpers make controls as children of the page at dialog-unit
 * positions, so they need the page's window first.
 */
#include "settings/property_page.h"

#include "settings/dialog_layout.h"

namespace ossiant::framework {

CPropertyPageBase::CPropertyPageBase(const wxString& caption, int dialogId, wxSize dialogUnits)
    : caption_(caption), dialogId_(dialogId), dialogUnits_(dialogUnits) {}

bool CPropertyPageBase::CreatePage(wxWindow* sheet) {
    // A page that already has a window is left as it is, so a second call succeeds without making
    // another panel.
    if (GetHandle()) return true;
    if (!Create(sheet, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, caption_)) {
        return false;
    }
    SetFont(SettingsDialogFont());
    return true;
}

void CPropertyPageBase::EnsureInitialised() {
    if (initialised_ || !GetHandle() || IsBeingDeleted()) return;
    // Set first: a control made in OnInitPage may report a change at once.
    initialised_ = true;
    OnInitPage();
}

wxPoint CPropertyPageBase::Dlu(int x, int y) const {
    return DialogPoint(this, x, y);
}

wxSize CPropertyPageBase::DluSize(int width, int height) const {
    return DialogSize(this, width, height);
}

wxStaticText* CPropertyPageBase::AddLabel(const wxString& text, int x, int y) {
    return new wxStaticText(this, wxID_ANY, text, Dlu(x, y));
}

wxStaticBox* CPropertyPageBase::AddGroup(const wxString& text, int x, int y, int width, int height) {
    return new wxStaticBox(this, wxID_ANY, text, Dlu(x, y), DluSize(width, height));
}

wxChoice* CPropertyPageBase::AddList(int id, int x, int y, int width) {
    return new wxChoice(this, id, Dlu(x, y), DluSize(width, 14));
}

void SelectEntry(wxChoice* list, int index) {
    if (!list) return;
    // A negative index is rejected before the unsigned cast, so it cannot wrap into a large value
    // that passes the count check.
    bool exists = index >= 0 && static_cast<unsigned>(index) < list->GetCount();
    list->SetSelection(exists ? index : wxNOT_FOUND);
}

}  // namespace ossiant::framework
