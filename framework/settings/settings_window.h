// The settings window a test module shows inside the shell's main window:
// the module's banner and a property sheet with the test's own page and the
// framework's renderer, screenshot and timing pages. Every page writes each
// change into the test object's settings at once; nothing is applied later.
#pragma once

#include <wx/bitmap.h>
#include <wx/generic/statbmpg.h>
#include <wx/panel.h>

#include <functional>

#include "common/test_settings.h"
#include "enumeration/enumeration.h"
#include "settings/property_page.h"
#include "settings/property_sheet.h"
#include "settings/renderer_page.h"
#include "settings/screenshots_page.h"
#include "settings/timing_page.h"

namespace ossiant::framework {

// What the settings window edits, filled by the test object.
struct SettingsBinding {
    TestSettings* settings = nullptr;               // the test object's own record, edited in place
    const D3DEnumeration* enumeration = nullptr;    // the settings enumeration
    wxString sheetCaption;                          // "FragmoraDlg", "OccludraDlg", "TogglonDlg"
    wxBitmap banner;                                // 390 x 80; invalid shows an empty picture
    std::function<CPropertyPageBase*()> createTestPage;  // the test's page (dialog 4005); null: none
};

class CTestSettingsDialog : public wxPanel {
public:
    enum : int {
        IDD = 4000,
        kWidth = 275,   // dialog units
        kHeight = 245,
        kBannerX = 7,
        kBannerY = 7,
        kBannerWidth = 261,
        kBannerHeight = 49,
        kSheetX = 10,   // pixels, in the window's client area
        kSheetY = 100,
    };

    // Creates the window as a child of `parent` (the active window when
    // null) at `area`, with the banner and the sheet, page 0 selected,
    // shows it and updates the pages from the settings. Null on failure.
    static CTestSettingsDialog* Show(wxWindow* parent, const wxRect& area, const SettingsBinding& binding);
    using wxPanel::Show;

    ~CTestSettingsDialog() override;

    // The window while it exists (one per module).
    static CTestSettingsDialog* current() { return current_; }

    // Moves the controls of the test page, the renderer page and the
    // screenshot page to the settings; nothing without a test page.
    void UpdateSettings();

    CMyPropertySheet* sheet() const { return sheet_; }
    CPropertyPageBase* testPage() const { return testPage_; }
    CDX9RendererPropertyPage* rendererPage() const { return rendererPage_; }
    CScreenShotsPropertyPage* screenshotsPage() const { return screenshotsPage_; }
    CTimingPropertyPage* timingPage() const { return timingPage_; }
    wxGenericStaticBitmap* banner() const { return banner_; }

private:
    explicit CTestSettingsDialog(const SettingsBinding& binding);
    bool Build(wxWindow* parent, const wxRect& area);

    SettingsBinding binding_;
    wxGenericStaticBitmap* banner_ = nullptr;
    CMyPropertySheet* sheet_ = nullptr;
    CPropertyPageBase* testPage_ = nullptr;
    CDX9RendererPropertyPage* rendererPage_ = nullptr;
    CScreenShotsPropertyPage* screenshotsPage_ = nullptr;
    CTimingPropertyPage* timingPage_ = nullptr;

    static inline CTestSettingsDialog* current_ = nullptr;
};

}  // namespace ossiant::framework
