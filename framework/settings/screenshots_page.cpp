#include "settings/screenshots_page.h"

namespace ossiant::framework {

CScreenShotsPropertyPage::CScreenShotsPropertyPage(TestSettings* settings)
    : CPropertyPageBase("ScreenShots", IDD), settings_(settings) {
    current_ = this;
}

CScreenShotsPropertyPage::~CScreenShotsPropertyPage() {
    if (current_ == this) current_ = nullptr;
}

void CScreenShotsPropertyPage::OnInitPage() {
    AddGroup("Screenshot parameters", 7, 7, 236, 74);
    AddLabel("Create Screenshot:", 15, 24);
    create_ = AddList(IDC_CREATE_SCREENSHOT, 95, 22, 140);
    create_->Append("Enable");
    create_->Append("Disable");
    AddLabel("Screenshot Source:", 15, 42);
    source_ = AddList(IDC_SCREENSHOT_SOURCE, 95, 40, 140);
    source_->Append("Frame Buffer Surface");
    source_->Append("Render Target Surface");
    AddLabel("Screenshot Format:", 15, 60);
    format_ = AddList(IDC_SCREENSHOT_FORMAT, 95, 58, 140);
    format_->Append("BMP");
    format_->Append("DDS");
    AddGroup("Test parameters", 7, 88, 236, 55)->Disable();

    create_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->screenshotEnabled = create_->GetSelection() == 0 ? 1 : 0;
    });
    source_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->screenshotSource = source_->GetSelection();
    });
    format_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->screenshotFormat = format_->GetSelection();
    });

    ShowValues();
}

void CScreenShotsPropertyPage::UpdateControls() {
    if (initialised()) ShowValues();
}

void CScreenShotsPropertyPage::ShowValues() {
    if (!settings_) return;
    SelectEntry(create_, settings_->screenshotEnabled == 1 ? 0 : 1);
    SelectEntry(format_, settings_->screenshotFormat);
    SelectEntry(source_, settings_->screenshotSource);
}

}  // namespace ossiant::framework
