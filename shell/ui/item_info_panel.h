// The panel shown in the settings area when no test's settings are: the
// product's about box and the name and description of the current item.
#pragma once

#include <wx/panel.h>
#include <wx/stattext.h>

#include <vector>

#include "core/tree_item_tag.h"

namespace ossiant {

class CWebLink;

class CItemInfoPanel : public wxPanel {
public:
    enum : int {
        IDC_PUBLISHER_LINK_1 = 1044,
        IDC_PUBLISHER_LINK_2 = 1045,
        IDC_CREDIT_LINK_1 = 1046,
        IDC_CREDIT_LINK_2 = 1047,
        IDC_CREDIT_LINK_3 = 1048,
        IDC_WEB_LINK_1 = 1051,
        IDC_WEB_LINK_2 = 1052,
        IDC_WEB_LINK_3 = 1053,
        IDC_WEB_LINK_4 = 1054,
        IDC_ITEM_NAME = 1038,
        IDC_ITEM_DESCRIPTION = 1039,
    };

    CItemInfoPanel(wxWindow* parent, const TreeItemTag* currentItem);

    wxString itemName() const { return name_->GetLabelText(); }
    wxString itemDescription() const { return description_->GetLabelText(); }
    const std::vector<CWebLink*>& links() const { return links_; }

private:
    wxStaticText* name_ = nullptr;
    wxStaticText* description_ = nullptr;
    std::vector<CWebLink*> links_;
};

}  // namespace ossiant
