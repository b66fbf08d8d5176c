/*
 * Builds the settings notebook from pages handed over as raw pointers. Each page gets its window
 * and a tab, and the sheet is sized for the largest page's pixel size. Pages are initialised from
 * two places: the page-changed event when the user picks a tab, and the DoSetSelection override
 * for SetSelection and ChangeSelection. Both paths end in EnsureInitialised, which builds a page
 * at most once.
 */
#include "settings/property_sheet.h"

#include "settings/dialog_layout.h"

namespace ossiant::framework {

CMyPropertySheet::CMyPropertySheet(const wxString& caption) : caption_(caption) {}

bool CMyPropertySheet::Build(wxWindow* parent, const std::vector<CPropertyPageBase*>& pages, size_t selectedPage) {
    // Counts the pages already given to the notebook. On failure, dropRest deletes only the pages
    // after that count, because added pages belong to the notebook.
    size_t adopted = 0;
    auto dropRest = [&] {
        for (size_t i = adopted; i < pages.size(); ++i) delete pages[i];
    };
    // The pages are part of the window's tab order, so the tab key moves
    // into them.
    if (!Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP | wxTAB_TRAVERSAL, caption_)) {
        dropRest();
        return false;
    }
    SetFont(SettingsDialogFont());
    SetLabel(caption_);

    wxSize largest(0, 0);
    for (; adopted < pages.size(); ++adopted) {
        CPropertyPageBase* item = pages[adopted];
        if (!item->CreatePage(this) || !AddPage(item, item->caption(), false)) {
            dropRest();
            return false;
        }
        // IncTo keeps the larger width and the larger height separately, so pages of 250x150 and
        // 200x180 units give the pixel size of 250x180.
        largest.IncTo(DialogSize(item, item->dialogUnits().x, item->dialogUnits().y));
    }
    // A tab the user picks.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        // Page changes in nested notebooks bubble up to here; only this sheet's own tab changes
        // initialise a page.
        if (IsBeingDeleted() || event.GetEventObject() != this) return;
        if (CPropertyPageBase* shown = page(static_cast<size_t>(event.GetSelection()))) shown->EnsureInitialised();
    });
    if (selectedPage < GetPageCount()) ChangeSelection(selectedPage);
    InitialiseSelected();
    SetSize(CalcSizeFromPage(largest));
    return true;
}

CPropertyPageBase* CMyPropertySheet::page(size_t index) const {
    return index < GetPageCount() ? static_cast<CPropertyPageBase*>(GetPage(index)) : nullptr;
}

int CMyPropertySheet::DoSetSelection(size_t page, int flags) {
    int previous = wxNotebook::DoSetSelection(page, flags);
    InitialiseSelected();
    return previous;
}

void CMyPropertySheet::InitialiseSelected() {
    if (IsBeingDeleted()) return;
    int selected = GetSelection();
    if (selected == wxNOT_FOUND) return;
    if (CPropertyPageBase* shown = page(static_cast<size_t>(selected))) shown->EnsureInitialised();
}

}  // namespace ossiant::framework
