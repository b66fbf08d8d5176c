// Capscope's settings window: a banner, the capability tree and the "Save"
// button that writes the Excel report. The shell embeds it in its main
// window like every module's settings window.
#pragma once

#include <wx/generic/statbmpg.h>
#include <wx/panel.h>

#include <functional>
#include <optional>
#include <string>

#include "caps_tree.h"
#include "enumeration/enumeration.h"

class wxButton;
class wxTreeCtrl;
class wxTreeItemId;

namespace capscope {

class CCapsDialog : public wxPanel {
public:
    enum : int {
        IDD = 4000,
        IDC_BANNER = 4007,
        IDC_TREE = 4009,
        IDC_SAVE = 4010,
        kWidth = 275,  // dialog units
        kHeight = 264,
    };

    // Creates the window as a child of `parent` at `area`, builds the tree
    // from `enumeration` (which must outlive the window) and shows it. Null
    // when the window cannot be made.
    static CCapsDialog* Show(wxWindow* parent, const wxRect& area,
                             const ossiant::framework::D3DEnumeration& enumeration, const std::string& moduleFolder);
    using wxPanel::Show;

    wxTreeCtrl* tree() const { return tree_; }
    wxButton* saveButton() const { return save_; }
    wxGenericStaticBitmap* banner() const { return banner_; }

    // What the Save button asks the user for.
    struct SaveRequest {
        wxString title;
        wxString wildcard;
        wxString defaultFolder;
        long style = 0;
    };
    struct SaveChoice {
        std::string folder;
        std::string name;  // as typed, without the folder
    };
    // Shows the save-file dialog; nothing when the user cancels. Tests put
    // their own in place of the system's dialog; an empty one restores it.
    using SaveChooser = std::function<std::optional<SaveChoice>(wxWindow* owner, const SaveRequest& request)>;
    static void SetSaveChooser(SaveChooser chooser);

    // The folder the save dialog opens in: "Reports" beside the module.
    std::string ReportsFolder() const;

    // What a click of "Save" does.
    void OnSave();

private:
    CCapsDialog(const ossiant::framework::D3DEnumeration& enumeration, std::string moduleFolder);
    bool Build(wxWindow* parent, const wxRect& area);
    void FillTree();
    void Insert(const wxTreeItemId& parent, const CapsNode& node);

    const ossiant::framework::D3DEnumeration& enumeration_;
    std::string moduleFolder_;
    wxGenericStaticBitmap* banner_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    wxButton* save_ = nullptr;
};

}  // namespace capscope
