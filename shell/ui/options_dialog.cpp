#include "options_dialog.h"

#include <wx/button.h>
#include <wx/generic/statbmpg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <utility>

#include "artwork.h"
#include "dialog_units.h"
#include "host/options_store.h"

namespace ossiant {
namespace {

// Selects `index`, or nothing when the stored value is not one of the choices.
void SelectIndex(wxChoice* choice, int32_t index) {
    choice->SetSelection(index >= 0 && static_cast<unsigned>(index) < choice->GetCount() ? index : wxNOT_FOUND);
}

}  // namespace

COptionsDialog::COptionsDialog(wxWindow* parent, ShellOptions& options, std::string storePath)
    : wxDialog(parent, wxID_ANY, "Options", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      options_(options),
      storePath_(std::move(storePath)) {
    UseDialogFont(this);
    SetClientSize(DluSize(this, 274, 209));

    wxSize headerSize = DluSize(this, 260, 30);
    new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(IDB_OPTIONS_HEADER, headerSize), DluPoint(this, 7, 7), headerSize);

    new wxStaticBox(this, wxID_ANY, "File formats", DluPoint(this, 7, 44), DluSize(this, 260, 64));
    new wxStaticText(this, wxID_ANY, "Save results as:", DluPoint(this, 15, 58));
    resultsFormat_ = new wxChoice(this, IDC_RESULTS_FORMAT, DluPoint(this, 90, 56), DluSize(this, 168, 14));
    resultsFormat_->Append("HTML file format (*.html)");
    resultsFormat_->Append("MS Excel 2002 (XML) file format (*.xls)");
    new wxStaticText(this, wxID_ANY, "Save reports as:", DluPoint(this, 15, 84));
    reportsFormat_ = new wxChoice(this, IDC_REPORTS_FORMAT, DluPoint(this, 90, 82), DluSize(this, 168, 14));
    reportsFormat_->Append("MS Excel 2002 (XML) file format (*.xls)");
    reportsFormat_->Disable();

    new wxStaticBox(this, wxID_ANY, "Miscellaneous parameters", DluPoint(this, 7, 114), DluSize(this, 260, 58));
    showSplash_ = new wxCheckBox(this, IDC_SHOW_SPLASH, "Show splash screen at startup", DluPoint(this, 15, 130));
    showTestSplash_ =
        new wxCheckBox(this, IDC_SHOW_TEST_SPLASH, "Show splash screen at test startup", DluPoint(this, 15, 148));

    new wxButton(this, wxID_OK, "OK", DluPoint(this, 163, 184), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", DluPoint(this, 217, 184), DluSize(this, 50, 14));
    SetDefaultItem(FindWindow(wxID_OK));

    SelectIndex(resultsFormat_, options_.ResultsFormat);
    SelectIndex(reportsFormat_, options_.ReportsFormat);
    showSplash_->SetValue(options_.ShowSplashScreen != 0);
    showTestSplash_->SetValue(options_.ShowTestSplashScreen != 0);

    resultsFormat_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { options_.ResultsFormat = resultsFormat_->GetSelection(); });
    showSplash_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { options_.ShowSplashScreen = options_.ShowSplashScreen ? 0 : 1; });
    showTestSplash_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        options_.ShowTestSplashScreen = options_.ShowTestSplashScreen ? 0 : 1;
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
    Centre();
}

bool COptionsDialog::Confirm() {
    host::OptionsStore store(storePath_);
    bool written = WriteOptions(store, options_);
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
    return written;
}

}  // namespace ossiant
