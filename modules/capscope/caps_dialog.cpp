/*
 * Builds a child panel that shows the device capabilities of an enumeration as a tree and can save
 * them as a report. Show creates the panel and Build lays out the banner, tree and Save button
 * while it is hidden, fills the tree, then sizes and reveals it; a failed Build destroys the panel
 * and Show returns null. FillTree and OnSave each make their own Direct3DQueries for the duration
 * of that one call. The save chooser set through SetSaveChooser is held in a function-local static
 * shared by every dialog, and when empty, the system file dialog is used.
 */
#include "caps_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <exception>
#include <utility>

#include "caps_pictures.h"
#include "caps_report.h"
#include "format_queries.h"
#include "overlay/media_search.h"
#include "settings/dialog_layout.h"

namespace capscope {
namespace {

using ossiant::framework::D3DEnumeration;
using ossiant::framework::DialogPoint;
using ossiant::framework::DialogSize;

constexpr const char* kBannerFile = "Capscope_Banner.bmp";

// Returns nullopt when the dialog is cancelled; otherwise the chosen folder and file name as 8-bit
// file-name strings.
std::optional<CCapsDialog::SaveChoice> SystemSaveDialog(wxWindow* owner, const CCapsDialog::SaveRequest& request) {
    wxFileDialog dialog(owner, request.title, request.defaultFolder, wxEmptyString, request.wildcard, request.style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return CCapsDialog::SaveChoice{std::string(dialog.GetDirectory().fn_str()),
                                   std::string(dialog.GetFilename().fn_str())};
}

// An empty chooser means OnSave falls back to SystemSaveDialog.
CCapsDialog::SaveChooser& Chooser() {
    static CCapsDialog::SaveChooser chooser;
    return chooser;
}

// Tree texts are 8-bit: UTF-8 where they are, Latin-1 where they are not.
wxString TreeString(const std::string& text) {
    wxString converted = wxString::FromUTF8(text);
    // FromUTF8 yields an empty string for invalid UTF-8, so non-empty text that converts to
    // nothing is reread as Latin-1; empty text stays empty.
    if (converted.empty() && !text.empty()) converted = wxString(text.c_str(), wxConvISO8859_1);
    return converted;
}

wxBitmap BannerPicture(const std::string& moduleFolder) {
    std::string path;
    // Falls back to the drawn banner when the file is not found or does not load as a bitmap.
    if (ossiant::framework::FindMediaFile(moduleFolder, kBannerFile, &path)) {
        wxBitmap picture(wxString(path.c_str(), *wxConvFileName), wxBITMAP_TYPE_BMP);
        if (picture.IsOk()) return picture;
    }
    return DrawnBanner();
}

}  // namespace

void CCapsDialog::SetSaveChooser(SaveChooser chooser) { Chooser() = std::move(chooser); }

CCapsDialog::CCapsDialog(const D3DEnumeration& enumeration, std::string moduleFolder)
    : enumeration_(enumeration), moduleFolder_(std::move(moduleFolder)) {}

CCapsDialog* CCapsDialog::Show(wxWindow* parent, const wxRect& area, const D3DEnumeration& enumeration,
                               const std::string& moduleFolder) {
    // Called from the module: nothing may escape to the shell.
    try {
        if (parent == nullptr) return nullptr;
        auto* dialog = new CCapsDialog(enumeration, moduleFolder);
        if (!dialog->Build(parent, area)) {
            dialog->Destroy();
            return nullptr;
        }
        return dialog;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool CCapsDialog::Build(wxWindow* parent, const wxRect& area) {
    // Hidden until it is in place, so the host never shows it half built.
    wxPanel::Hide();
    if (!Create(parent, IDD, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "CCapsDialog")) {
        return false;
    }
    SetFont(ossiant::framework::SettingsDialogFont());
    SetSize(DialogSize(this, kWidth, kHeight));

    banner_ = new wxGenericStaticBitmap(this, IDC_BANNER, BannerPicture(moduleFolder_), DialogPoint(this, 7, 7),
                                        DialogSize(this, 261, 49));
    // The invisible root stands for the control itself, so the one top-level
    // item gets its button and lines like any other.
    tree_ = new wxTreeCtrl(this, IDC_TREE, DialogPoint(this, 7, 64), DialogSize(this, 261, 167),
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    save_ = new wxButton(this, IDC_SAVE, "Save", DialogPoint(this, 220, 239), DialogSize(this, 50, 14));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, IDC_SAVE);

    FillTree();

    // The requested area replaces the provisional dialog-unit size from SetSize above, only after
    // the children are placed and the tree is filled.
    SetSize(area);
    wxPanel::Show();
    return true;
}

void CCapsDialog::FillTree() {
    // AssignImageList gives the tree ownership of the list, so the unique pointer is released
    // rather than kept.
    tree_->AssignImageList(MakeTreeImages().release());
    const wxTreeItemId hidden = tree_->AddRoot(wxEmptyString);
    // The format questions' Direct3D object lives for this build only.
    Direct3DQueries queries;
    // The single top-level node from BuildCapsTree goes under the hidden root.
    Insert(hidden, BuildCapsTree(enumeration_, queries.check()));
}

void CCapsDialog::Insert(const wxTreeItemId& parent, const CapsNode& node) {
    const wxTreeItemId item = tree_->AppendItem(parent, TreeString(node.text), node.image, node.image);
    for (const CapsNode& child : node.children) Insert(item, child);
    // Children are appended before Expand, so an expanded node opens onto its full list.
    if (node.expanded) tree_->Expand(item);
}

// Reports go in a Reports subfolder of the module folder, joined with a forward slash.
std::string CCapsDialog::ReportsFolder() const { return moduleFolder_ + "/Reports"; }

void CCapsDialog::OnSave() {
    SaveRequest request;
    request.title = "Save Report As Excel Table (XML format)";
    request.wildcard = "Excel Table (XML format) (.xls)|*.xls";
    request.defaultFolder = wxString(ReportsFolder().c_str(), *wxConvFileName);
    // No overwrite prompt: an existing report is replaced.
    request.style = wxFD_SAVE;
    const SaveChooser& chooser = Chooser();
    // A chooser set through SetSaveChooser replaces the system dialog; a cancel or an empty name
    // saves nothing.
    const std::optional<SaveChoice> choice = chooser ? chooser(this, request) : SystemSaveDialog(this, request);
    if (!choice || choice->name.empty()) return;

    const std::string path = choice->folder + "/" + ReportFileName(choice->name);
    // A fresh query object per save, as in FillTree, released when OnSave returns.
    Direct3DQueries queries;
    // A report that cannot be written leaves the window as it was, silently.
    WriteCapsReport(path.c_str(), &enumeration_, queries.check());
}

}  // namespace capscope
