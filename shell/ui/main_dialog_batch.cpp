// The main dialog's batch tree and its commands.
#include <wx/app.h>
#include <wx/filedlg.h>

#include "core/batch_model.h"
#include "host/paths.h"
#include "main_dialog.h"
#include "message_box.h"
#include "rename_subset_dialog.h"

namespace ossiant {

void CMainDialog::BindBatchHandlers() {
    batchTree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnBatchSelection(false); });
    batchTree_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter([this] { OnBatchSelection(true); });
    });
    batchTree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) {
        if (SelectedSubset()) RenameSelected();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddToBatch(); }, IDC_ADD_TO_BATCH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        session_.runner.StartSingle(shownTest_);
        wxWakeUpIdle();
    }, IDC_RUN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        session_.runner.StartBatch(session_.batch);
        wxWakeUpIdle();
    }, IDC_RUN_BATCH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, IDC_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteAll(); }, IDC_DELETE_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RenameSelected(); }, IDC_RENAME);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (session_.batch.categories.empty()) return;
        std::string path = ChooseBatchFile("Save Batch File", true);
        if (!path.empty()) SaveBatch(WithDefaultExtension(path, "ovb"));
    }, IDC_SAVE_BATCH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::string path = ChooseBatchFile("Load Batch File", false);
        if (!path.empty()) LoadBatch(path);
    }, IDC_LOAD_BATCH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::string path = ChooseBatchFile("Add Batch File", false);
        if (!path.empty()) MergeBatch(path);
    }, IDC_ADD_BATCH);
}

std::string CMainDialog::ChooseBatchFile(const char* title, bool save) {
    wxString folder = wxString::FromUTF8(host::JoinPath(session_.executableDirectory, "Batches"));
    long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(this, title, folder, wxEmptyString, "Ossiant Batch Files (.ovb)|*.ovb", style);
    if (dialog.ShowModal() != wxID_OK) return std::string();
    return dialog.GetPath().utf8_string();
}

Subset* CMainDialog::SelectedSubset() const {
    const TreeItemTag* tag = TagOf(batchTree_, batchTree_->GetSelection());
    return tag && tag->kind == TagKind::BatchSubset ? static_cast<Subset*>(tag->node) : nullptr;
}

void CMainDialog::SelectFirstRootItem(wxTreeCtrl* tree) {
    wxTreeItemIdValue cookie;
    wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (!first.IsOk()) return;
    tree->SelectItem(first);
    tree->SetFocus();
}

void CMainDialog::OnBatchSelection(bool click) {
    currentItem_ = nullptr;
    AreaRect area = SettingsArea();
    ClearSettingsArea();

    const TreeItemTag* tag = TagOf(batchTree_, batchTree_->GetSelection());
    if (!tag) return;
    currentItem_ = tag;

    if (tag->kind == TagKind::BatchSubset) {
        auto* subset = static_cast<Subset*>(tag->node);
        ApplyAction(click ? MainAction::SubsetClicked : MainAction::SubsetSelected);
        if (!subset->test) return;
        subset->test->SetParameters(subset->entries.data(), subset->entryCount);
        subset->test->ShowSettings(area.left, area.top, area.right, area.bottom);
        shownTest_ = subset->test;
    } else {
        ApplyAction(MainAction::OtherBatchItemSelected);
        ShowInfoPanel();
    }
}

void CMainDialog::AddToBatch() {
    if (states_.addButtonText() == "Modify") {
        const TreeItemTag* tag = TagOf(batchTree_, batchTree_->GetSelection());
        if (tag && tag->kind == TagKind::BatchSubset) {
            auto* subset = static_cast<Subset*>(tag->node);
            if (subset->test && subset->entryCount == static_cast<int32_t>(subset->entries.size())) {
                subset->test->GetParameters(subset->entries.data(), &subset->entryCount);
            }
        }
        if (tag) batchTree_->SetFocus();
        return;
    }
    if (!shownTest_) return;
    auto subset = SubsetFromTest(shownTest_, [this](const char* message) {
        ShowMessageBox(message, "D3D Ossiant", wxOK, this);
    });
    InsertSubset(session_.batch, std::move(subset), batchView_.get());
    ApplyAction(MainAction::TestAddedToBatch);
}

void CMainDialog::DeleteSelected() {
    ClearSettingsArea();
    ShowInfoPanel();  // describes the current item as it was before the deletion

    const TreeItemTag* tag = TagOf(batchTree_, batchTree_->GetSelection());
    if (session_.batch.categories.empty() || !tag) return;
    TreeItemTag doomed = *tag;
    currentItem_ = nullptr;  // its tag goes with the item
    DeleteBatchNode(session_.batch, doomed, batchView_.get());
    batchTree_->SetFocus();
    if (!session_.batch.categories.empty()) return;
    ApplyAction(MainAction::BatchEmptied);
    SelectFirstRootItem(catalogueTree_);
}

void CMainDialog::DeleteAll() {
    ClearSettingsArea();
    ShowInfoPanel();
    if (session_.batch.categories.empty()) return;
    currentItem_ = nullptr;
    DeleteAllBatch(session_.batch, batchView_.get());
    ApplyAction(MainAction::BatchEmptied);
    SelectFirstRootItem(catalogueTree_);
}

void CMainDialog::RenameSelected() {
    wxTreeItemId item = batchTree_->GetSelection();
    Subset* subset = SelectedSubset();
    if (!subset) return;
    CRenameSubsetDialog dialog(this, subset->name);
    dialog.ShowModal();
    batchTree_->SetItemText(item, TreeText(subset->name));
}

bool CMainDialog::LoadBatch(const std::string& path) {
    ClearSettingsArea();
    currentItem_ = nullptr;
    DeleteAllBatch(session_.batch, batchView_.get());
    ApplyAction(MainAction::BatchEmptied);
    BatchReadResult result =
        ReadBatchFile(path, BatchReadMode::Replace, session_.batch, session_.modules, batchView_.get());
    AfterBatchRead(result.ok, result);
    if (!result.ok) {
        SelectFirstRootItem(catalogueTree_);
        return false;
    }
    ApplyAction(MainAction::BatchLoaded);
    SelectFirstRootItem(batchTree_);
    return true;
}

bool CMainDialog::MergeBatch(const std::string& path) {
    BatchReadResult result =
        ReadBatchFile(path, BatchReadMode::Merge, session_.batch, session_.modules, batchView_.get());
    AfterBatchRead(result.ok, result);
    // A failed merge leaves the batch, its tree and the buttons as they were.
    if (!result.ok) return false;
    ApplyAction(MainAction::BatchMerged);
    SelectFirstRootItem(batchTree_);
    return true;
}

void CMainDialog::AfterBatchRead(bool ok, const BatchReadResult& result) {
    if (result.versionRefused) {
        ShowMessageBox(WrongVersionMessage(result.refusedVersion), "Ossiant: Error", wxOK);
    }
    if (!ok && !result.diagnostic.empty()) fprintf(stderr, "%s\n", result.diagnostic.c_str());
}

bool CMainDialog::SaveBatch(const std::string& path) {
    if (session_.batch.categories.empty()) return false;
    bool written = WriteBatchFile(path, session_.batch);
    if (!written) fprintf(stderr, "Cannot write the batch file %s\n", path.c_str());
    return written;
}

}  // namespace ossiant
