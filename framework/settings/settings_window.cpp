#include "settings/settings_window.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <exception>
#include <vector>

#include "settings/dialog_layout.h"

namespace ossiant::framework {

CTestSettingsDialog::CTestSettingsDialog(const SettingsBinding& binding) : binding_(binding) {}

CTestSettingsDialog::~CTestSettingsDialog() {
    if (current_ == this) current_ = nullptr;
}

CTestSettingsDialog* CTestSettingsDialog::Show(wxWindow* parent, const wxRect& area, const SettingsBinding& binding) {
    // Called from a module: nothing may escape to the shell.
    try {
        if (!parent) parent = wxGetActiveWindow();
        if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
        if (!parent) return nullptr;
        auto* dialog = new CTestSettingsDialog(binding);
        if (!dialog->Build(parent, area)) {
            dialog->Destroy();
            return nullptr;
        }
        current_ = dialog;
        dialog->UpdateSettings();
        return dialog;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool CTestSettingsDialog::Build(wxWindow* parent, const wxRect& area) {
    // Hidden until it is in place, so the host never shows it half built.
    wxPanel::Hide();
    if (!Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "CTestSettingsDialog")) {
        return false;
    }
    SetFont(SettingsDialogFont());
    SetSize(DialogSize(this, kWidth, kHeight));

    banner_ = new wxGenericStaticBitmap(this, wxID_ANY, binding_.banner, DialogPoint(this, kBannerX, kBannerY),
                                        DialogSize(this, kBannerWidth, kBannerHeight));

    // The page objects come first, in sheet order; the sheet adopts them.
    std::vector<CPropertyPageBase*> pages;
    if (binding_.createTestPage) {
        testPage_ = binding_.createTestPage();
        if (testPage_) pages.push_back(testPage_);
    }
    rendererPage_ = new CDX9RendererPropertyPage(binding_.settings, binding_.enumeration);
    screenshotsPage_ = new CScreenShotsPropertyPage(binding_.settings);
    timingPage_ = new CTimingPropertyPage(binding_.settings);
    pages.insert(pages.end(), {rendererPage_, screenshotsPage_, timingPage_});

    sheet_ = new CMyPropertySheet(binding_.sheetCaption);
    if (!sheet_->Build(this, pages, 0)) {
        testPage_ = nullptr;
        rendererPage_ = nullptr;
        screenshotsPage_ = nullptr;
        timingPage_ = nullptr;
        delete sheet_;
        sheet_ = nullptr;
        return false;
    }
    sheet_->Move(kSheetX, kSheetY);
    sheet_->Show();

    SetSize(area);
    wxPanel::Show();
    return true;
}

void CTestSettingsDialog::UpdateSettings() {
    if (!testPage_ || !rendererPage_) return;
    for (CPropertyPageBase* page : {testPage_, static_cast<CPropertyPageBase*>(rendererPage_),
                                    static_cast<CPropertyPageBase*>(screenshotsPage_)}) {
        if (page && page->initialised()) page->UpdateControls();
    }
}

}  // namespace ossiant::framework
