// The shell's main window: the catalogue tree, the batch tree, the settings
// area where a module embeds its settings window, and the command buttons.
#pragma once

#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <map>
#include <memory>

#include "batch_tree_view.h"
#include "core/batch_file.h"
#include "core/main_controls.h"
#include "core/settings_area.h"
#include "core/shell_session.h"
#include "core/tree_item_tag.h"

namespace ossiant {

class CItemInfoPanel;

class CMainDialog : public wxDialog {
public:
    explicit CMainDialog(ShellSession& session);
    ~CMainDialog() override;

    // The one main dialog, for the windows that read its trees and current item.
    static CMainDialog* Instance() { return instance_; }

    // The selection handler of the catalogue tree (selection change and click).
    void OnCatalogueSelection();

    // The area right of the catalogue tree, in client coordinates.
    AreaRect SettingsArea() const;

    // Removes the information panel and hides the shown test's settings.
    void ClearSettingsArea();

    const TreeItemTag* currentItem() const { return currentItem_; }
    ITest* shownTest() const { return shownTest_; }
    CItemInfoPanel* infoPanel() const { return infoPanel_; }
    wxTreeCtrl* catalogueTree() const { return catalogueTree_; }
    wxTreeCtrl* batchTree() const { return batchTree_; }
    const MainControlStates& controlStates() const { return states_; }
    ShellSession& session() { return session_; }

    // Applies an enabling rule to the real controls.
    void ApplyAction(MainAction action);

    // The batch tree's selection handler; `click` for a click notification.
    void OnBatchSelection(bool click);

    // Batch commands without their file dialogs.
    bool LoadBatch(const std::string& path);   // "Load...", start-up: replaces the batch
    bool MergeBatch(const std::string& path);  // "Add...": adds to the batch
    bool SaveBatch(const std::string& path);   // "Save..."
    void AddToBatch();                         // button 1004, "Add to Batch" or "Modify"
    void DeleteSelected();                     // "Delete"
    void DeleteAll();                          // "Delete All"
    void RenameSelected();                     // "Rename...", double click on a subset

    // Selects the first root item of a tree and gives it the focus.
    static void SelectFirstRootItem(wxTreeCtrl* tree);

    // The tag an item of either tree carries, or null.
    static const TreeItemTag* TagOf(wxTreeCtrl* tree, const wxTreeItemId& item);

private:
    void CreateControls();
    void CreateToolTips();
    void FillCatalogueTree();
    void CreateBatchImages();
    void LoadStartupBatch();
    void ShowInfoPanel();
    void SyncControlStates();

    void BindBatchHandlers();
    void AfterBatchRead(bool ok, const BatchReadResult& result);
    Subset* SelectedSubset() const;
    std::string ChooseBatchFile(const char* title, bool save);

    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);

    static CMainDialog* instance_;

    ShellSession& session_;
    MainControlStates states_;
    std::map<int, wxWindow*> controls_;
    wxTreeCtrl* catalogueTree_ = nullptr;
    wxTreeCtrl* batchTree_ = nullptr;
    std::unique_ptr<wxImageList> catalogueImages_;
    std::unique_ptr<wxImageList> batchImages_;
    ITest* shownTest_ = nullptr;
    const TreeItemTag* currentItem_ = nullptr;
    CItemInfoPanel* infoPanel_ = nullptr;
    std::unique_ptr<CBatchTreeView> batchView_;
};

}  // namespace ossiant
