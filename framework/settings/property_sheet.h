// The property sheet of the settings window: one tab per page. A page's
// controls are made when its tab is first selected (by the user or by
// SetSelection/ChangeSelection).
#pragma once

#include <wx/notebook.h>

#include <vector>

#include "settings/property_page.h"

namespace ossiant::framework {

class CMyPropertySheet : public wxNotebook {
public:
    explicit CMyPropertySheet(const wxString& caption);

    // Makes the sheet's window inside `parent` with `pages` in order and
    // `selectedPage` selected and initialised, sized for the largest page.
    // The sheet owns the pages from here on, also when it fails.
    bool Build(wxWindow* parent, const std::vector<CPropertyPageBase*>& pages, size_t selectedPage = 0);

    const wxString& caption() const { return caption_; }
    CPropertyPageBase* page(size_t index) const;
    size_t pageCount() const { return GetPageCount(); }

protected:
    int DoSetSelection(size_t page, int flags = 0) override;

private:
    void InitialiseSelected();

    wxString caption_;
};

}  // namespace ossiant::framework
