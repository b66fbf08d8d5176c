#include "main_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/generic/statbmpg.h>

#include "artwork.h"
#include "core/catalogue_tree.h"
#include "core/startup_batch.h"
#include "dialog_units.h"
#include "item_info_panel.h"
#include "options_dialog.h"
#include "product.h"

namespace ossiant {
namespace {

struct ButtonSpec {
    int id;
    const char* text;
    int x, y, width, height;
};

// The command buttons: id, text, position and size in dialog units.
constexpr ButtonSpec kButtons[] = {
    {IDC_EXIT, "Exit", 453, 305, 50, 14},
    {IDC_RUN, "Run", 395, 305, 50, 14},
    {IDC_ADD_TO_BATCH, "Add to Batch", 453, 282, 50, 14},
    {IDC_DEFAULT, "Default", 395, 282, 50, 14},
    {IDC_RUN_BATCH, "Run Batch", 337, 305, 50, 14},
    {IDC_SAVE_BATCH, "Save...", 92, 305, 33, 14},
    {IDC_DELETE, "Delete", 51, 305, 34, 14},
    {IDC_DELETE_ALL, "Delete All", 7, 305, 37, 14},
    {IDC_LOAD_BATCH, "Load...", 131, 305, 34, 14},
    {IDC_OPTIONS, "Options...", 279, 305, 50, 14},
    {IDC_ADD_BATCH, "Add...", 171, 305, 35, 14},
    {IDC_RENAME, "Rename...", 213, 305, 39, 14},
};

struct ToolTipSpec {
    int id;
    const char* text;
};

// Tool tips, in the order they are registered.
constexpr ToolTipSpec kToolTips[] = {
    {IDC_EXIT, "Exit D3D Ossiant"},
    {IDC_RUN, "Run selected test"},
    {IDC_RUN_BATCH, "Run selected batch"},
    {IDC_OPTIONS, "D3D Ossiant options"},
    {IDC_LOAD_BATCH, "Load batch file"},
    {IDC_SAVE_BATCH, "Save batch file"},
    {IDC_DELETE_ALL, "Delete all tests from batch"},
    {IDC_DELETE, "Delete selected item(s) from batch"},
    {IDC_ADD_BATCH, "Add another batch file to current batch"},
    {IDC_ADD_TO_BATCH, "Add(Update) selected test to batch"},
    {IDC_CATALOGUE_TREE, "Available test modules"},
    {IDC_BATCH_TREE, "Modules, selected for batch run"},
    {IDC_RENAME, "Rename selected subset"},
};

struct HeaderSpec {
    int picture;
    int x, y, width, height;
};

constexpr HeaderSpec kHeaders[] = {
    {IDB_CATALOGUE_HEADER, 7, 7, 224, 15},
    {IDB_BATCH_HEADER, 7, 156, 224, 15},
    {IDB_SETTINGS_HEADER, 240, 7, 262, 15},
};

constexpr long kTreeStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN;

std::unique_ptr<wxImageList> MakeImageList(std::initializer_list<int> icons) {
    auto list = std::make_unique<wxImageList>(16, 16, true, 32);
    for (int icon : icons) list->Add(ShellIcon(icon, 16));
    return list;
}

}  // namespace

CMainDialog* CMainDialog::instance_ = nullptr;

CMainDialog::CMainDialog(ShellSession& session)
    : wxDialog(nullptr, wxID_ANY, "D3D Ossiant Benchmarking Tools", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      session_(session) {
    instance_ = this;
    UseDialogFont(this);

    wxIconBundle icons;
    icons.AddIcon(ShellIcon(IDI_MAIN, 16));
    icons.AddIcon(ShellIcon(IDI_MAIN, 32));
    SetIcons(icons);
    SetTitle(ProductCaption());

    CreateControls();
    CreateToolTips();
    FillCatalogueTree();
    CreateBatchImages();
    SyncControlStates();
    BindBatchHandlers();
    LoadStartupBatch();

    Bind(wxEVT_CLOSE_WINDOW, &CMainDialog::OnClose, this);
    Bind(wxEVT_BUTTON, &CMainDialog::OnExit, this, IDC_EXIT);
    Bind(wxEVT_BUTTON, &CMainDialog::OnOptions, this, IDC_OPTIONS);
    Centre();
}

CMainDialog::~CMainDialog() {
    // A module's settings window is a child of this dialog: let the module
    // take it down before the dialog's children are destroyed.
    if (shownTest_) {
        shownTest_->HideSettings();
        shownTest_ = nullptr;
    }
    if (instance_ == this) instance_ = nullptr;
}

void CMainDialog::CreateControls() {
    SetClientSize(DluSize(this, 510, 326));

    for (const HeaderSpec& header : kHeaders) {
        wxSize size = DluSize(this, header.width, header.height);
        new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(header.picture, size), DluPoint(this, header.x, header.y), size);
    }

    catalogueTree_ = new wxTreeCtrl(this, IDC_CATALOGUE_TREE, DluPoint(this, 7, 23), DluSize(this, 224, 126), kTreeStyle);
    batchTree_ = new wxTreeCtrl(this, IDC_BATCH_TREE, DluPoint(this, 7, 173), DluSize(this, 224, 125), kTreeStyle);
    catalogueTree_->AddRoot(wxEmptyString);
    batchTree_->AddRoot(wxEmptyString);
    batchView_ = std::make_unique<CBatchTreeView>(batchTree_);
    controls_[IDC_CATALOGUE_TREE] = catalogueTree_;
    controls_[IDC_BATCH_TREE] = batchTree_;

    for (const ButtonSpec& item : kButtons) {
        controls_[item.id] = new wxButton(this, item.id, item.text, DluPoint(this, item.x, item.y),
                                          DluSize(this, item.width, item.height));
    }

    // The settings area has a fixed size in pixels; make sure the dialog
    // holds it whatever the font makes of a dialog unit.
    AreaRect area = SettingsArea();
    wxSize client = GetClientSize();
    if (client.x < area.right + 4) SetClientSize(area.right + 4, client.y);

    catalogueTree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnCatalogueSelection(); });
    // A click re-runs the selection steps for whatever item is selected then.
    catalogueTree_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter([this] { OnCatalogueSelection(); });
    });
    catalogueTree_->Bind(wxEVT_TREE_BEGIN_DRAG, [](wxTreeEvent& event) { event.Veto(); });
}

void CMainDialog::CreateToolTips() {
    for (const ToolTipSpec& tip : kToolTips) controls_[tip.id]->SetToolTip(tip.text);
}

void CMainDialog::FillCatalogueTree() {
    catalogueTree_->DeleteChildren(catalogueTree_->GetRootItem());
    currentItem_ = nullptr;
    catalogueImages_ = MakeImageList({IDI_TEST, IDI_FOLDER, IDI_SYSTEM_TEST, IDI_MARK});
    catalogueTree_->SetImageList(catalogueImages_.get());

    std::vector<CatalogueTreeItem> plan = PlanCatalogueTree(session_.categories);
    if (!plan.empty()) ApplyAction(MainAction::CatalogueFilled);

    auto insert = [this](auto& self, const wxTreeItemId& parent, const CatalogueTreeItem& item) -> void {
        wxTreeItemId id =
            catalogueTree_->AppendItem(parent, TreeText(item.text), item.image, item.image, new TagData(item.tag));
        for (const CatalogueTreeItem& child : item.children) self(self, id, child);
        if (item.expanded) catalogueTree_->Expand(id);
    };
    for (const CatalogueTreeItem& item : plan) insert(insert, catalogueTree_->GetRootItem(), item);
}

void CMainDialog::CreateBatchImages() {
    batchImages_ = MakeImageList({IDI_BATCH_TEST, IDI_BATCH_FOLDER, IDI_FOLDER});
    batchTree_->SetImageList(batchImages_.get());
}

void CMainDialog::LoadStartupBatch() {
    session_.startupBatchPath = StartupBatchPath(session_.commandLine, session_.executableDirectory);
    if (!session_.startupBatchPath.empty()) LoadBatch(session_.startupBatchPath);
}

AreaRect CMainDialog::SettingsArea() const {
    wxPoint position = catalogueTree_->GetPosition();
    wxSize size = catalogueTree_->GetSize();
    return SettingsAreaFromTreeCorner(position.x + size.x, position.y);
}

const TreeItemTag* CMainDialog::TagOf(wxTreeCtrl* tree, const wxTreeItemId& item) {
    if (!item.IsOk()) return nullptr;
    auto* data = static_cast<TagData*>(tree->GetItemData(item));
    return data ? &data->tag : nullptr;
}

void CMainDialog::ClearSettingsArea() {
    if (infoPanel_) {
        infoPanel_->Destroy();
        infoPanel_ = nullptr;
    }
    if (shownTest_) {
        shownTest_->HideSettings();
        shownTest_ = nullptr;
    }
}

void CMainDialog::OnCatalogueSelection() {
    AreaRect area = SettingsArea();
    ClearSettingsArea();

    const TreeItemTag* tag = TagOf(catalogueTree_, catalogueTree_->GetSelection());
    if (!tag) return;
    currentItem_ = tag;

    if (tag->kind == TagKind::Test) {
        auto* test = static_cast<CatalogueTest*>(tag->node);
        if (!test->module || !test->module->test) return;
        ApplyAction(IsSystemTest(*test->module) ? MainAction::NonRunnableSelected : MainAction::TestSelected);
        test->module->test->ShowSettings(area.left, area.top, area.right, area.bottom);
        shownTest_ = test->module->test;
    } else if (tag->kind == TagKind::Category || tag->kind == TagKind::Subcategory) {
        ApplyAction(MainAction::NonRunnableSelected);
        ShowInfoPanel();
    }
}

void CMainDialog::ShowInfoPanel() {
    AreaRect area = SettingsArea();
    infoPanel_ = new CItemInfoPanel(this, currentItem_);
    infoPanel_->SetSize(area.left, area.top, area.width(), area.height());
    infoPanel_->Show();
}

void CMainDialog::ApplyAction(MainAction action) {
    states_.Apply(action);
    SyncControlStates();
}

void CMainDialog::SyncControlStates() {
    for (int id : MainControlStates::Ids()) {
        auto found = controls_.find(id);
        if (found != controls_.end()) found->second->Enable(states_.enabled(id));
    }
    controls_[IDC_ADD_TO_BATCH]->SetLabel(states_.addButtonText());
}

void CMainDialog::OnClose(wxCloseEvent&) {
    Destroy();
    wxTheApp->ExitMainLoop();
}

void CMainDialog::OnExit(wxCommandEvent&) {
    Close(true);
}

void CMainDialog::OnOptions(wxCommandEvent&) {
    COptionsDialog dialog(this, session_.options, session_.optionsPath);
    dialog.ShowModal();
}

}  // namespace ossiant
