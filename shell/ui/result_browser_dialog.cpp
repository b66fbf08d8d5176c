#include "result_browser_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/generic/statbmpg.h>
#include <wx/iconbndl.h>

#include <utility>

#include "artwork.h"
#include "batch_tree_view.h"
#include "core/batch_file.h"
#include "dialog_units.h"
#include "host/paths.h"
#include "message_box.h"
#include "options_dialog.h"

namespace ossiant {
namespace {

wxString EntryText(const ResultEntry& entry) {
    return TreeText(entry.name) + " : " + TreeText(entry.text);
}

}  // namespace

CResultBrowserDialog::CResultBrowserDialog(wxWindow* parent, ResultsDocument results, ShellOptions& options,
                                           std::string optionsPath, std::string executableDirectory)
    : wxDialog(parent, wxID_ANY, "Result Browser", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      results_(std::move(results)),
      options_(options),
      optionsPath_(std::move(optionsPath)),
      executableDirectory_(std::move(executableDirectory)) {
    UseDialogFont(this);
    SetClientSize(DluSize(this, 275, 249));
    wxIconBundle icons;
    icons.AddIcon(ShellIcon(IDI_MAIN, 16));
    icons.AddIcon(ShellIcon(IDI_MAIN, 32));
    SetIcons(icons);

    wxSize headerSize = DluSize(this, 261, 15);
    new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(IDB_RESULTS_HEADER, headerSize), DluPoint(this, 7, 7),
                              headerSize);
    tree_ = new wxTreeCtrl(this, IDC_RESULTS_TREE, DluPoint(this, 7, 26), DluSize(this, 261, 194),
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_SUNKEN);
    tree_->AddRoot(wxEmptyString);
    new wxButton(this, IDC_RESULTS_OPTIONS, "Options...", DluPoint(this, 7, 228), DluSize(this, 50, 14));
    new wxButton(this, IDC_SAVE_RESULTS, "Save...", DluPoint(this, 164, 228), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Close", DluPoint(this, 218, 228), DluSize(this, 50, 14));
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        COptionsDialog dialog(this, options_, optionsPath_);
        dialog.ShowModal();
    }, IDC_RESULTS_OPTIONS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, IDC_SAVE_RESULTS);

    FillTree();
    Centre();
}

void CResultBrowserDialog::AddEntries(const wxTreeItemId& parent, const std::vector<ResultEntry>& entries,
                                      HRESULT status, bool batch) {
    for (const ResultEntry& entry : entries) {
        if (entry.IsParameter()) tree_->AppendItem(parent, EntryText(entry));
    }
    const char* word = StatusWord(status, batch);
    wxTreeItemId statusItem = tree_->AppendItem(parent, wxString("Status : ") + (word ? word : ""));
    tree_->SetItemBold(statusItem);
    if (status != TEST_PASSED) return;
    for (const ResultEntry& entry : entries) {
        if (entry.IsResult()) tree_->AppendItem(parent, EntryText(entry));
    }
}

void CResultBrowserDialog::FillTree() {
    wxTreeItemId root = tree_->GetRootItem();
    tree_->DeleteChildren(root);
    if (results_.mode == ResultsMode::SingleRun) {
        wxTreeItemId category = tree_->AppendItem(root, TreeText(results_.categoryName));
        wxTreeItemId subcategory = tree_->AppendItem(category, TreeText(results_.subcategoryName));
        wxTreeItemId test = tree_->AppendItem(subcategory, TreeText(results_.testName));
        AddEntries(test, results_.entries, results_.status, false);
        tree_->Expand(test);
        tree_->Expand(subcategory);
        tree_->Expand(category);
    } else if (results_.mode == ResultsMode::Batch) {
        for (const ResultsCategory& category : results_.categories) {
            wxTreeItemId categoryItem = tree_->AppendItem(root, TreeText(category.name));
            for (const ResultsSubcategory& subcategory : category.subcategories) {
                wxTreeItemId subcategoryItem = tree_->AppendItem(categoryItem, TreeText(subcategory.name));
                for (const ResultsTest& test : subcategory.tests) {
                    wxTreeItemId testItem = tree_->AppendItem(subcategoryItem, TreeText(test.name));
                    for (const ResultsSubset& subset : test.subsets) {
                        wxTreeItemId subsetItem = tree_->AppendItem(testItem, TreeText(subset.name));
                        AddEntries(subsetItem, subset.entries, subset.status, true);
                        tree_->Expand(subsetItem);
                    }
                    tree_->Expand(testItem);
                }
                tree_->Expand(subcategoryItem);
            }
            tree_->Expand(categoryItem);
        }
    }
}

std::string CResultBrowserDialog::SaveAs(const std::string& path) {
    switch (options_.ResultsFormat) {
        case 0: {
            std::string target = WithDefaultExtension(path, "html");
            return WriteHtmlResults(target, results_) ? target : std::string();
        }
        case 1: {
            std::string target = WithDefaultExtension(path, "xls");
            return WriteExcelResults(target, results_) ? target : std::string();
        }
        default:
            ShowMessageBox("ERROR: RESULT BROWSER: Unknown file format.", "Ossiant", wxOK, this);
            return std::string();
    }
}

void CResultBrowserDialog::OnSave() {
    const char* title = nullptr;
    const char* filter = nullptr;
    switch (options_.ResultsFormat) {
        case 0:
            title = "Save Results As HTML file (HTML format)";
            filter = "HTML file (.html)|*.html";
            break;
        case 1:
            title = "Save Results As Excel Table (XML format)";
            filter = "Excel Table (XML format) (.xls)|*.xls";
            break;
        default:
            SaveAs(std::string());  // shows the format message
            return;
    }
    wxString folder = wxString::FromUTF8(host::JoinPath(executableDirectory_, "Results"));
    wxFileDialog dialog(this, title, folder, wxEmptyString, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    if (SaveAs(path).empty()) fprintf(stderr, "Cannot write the results to %s\n", path.c_str());
}

}  // namespace ossiant
