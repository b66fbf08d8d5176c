// "ScreenShots" (dialog 4006): whether a run ends with a screenshot, where
// the picture is read from and the file format.
#pragma once

#include <wx/choice.h>

#include "common/test_settings.h"
#include "settings/property_page.h"

namespace ossiant::framework {

class CScreenShotsPropertyPage : public CPropertyPageBase {
public:
    enum : int {
        IDD = 4006,
        IDC_CREATE_SCREENSHOT = 4007,
        IDC_SCREENSHOT_SOURCE = 4011,
        IDC_SCREENSHOT_FORMAT = 4012,
    };

    explicit CScreenShotsPropertyPage(TestSettings* settings);
    ~CScreenShotsPropertyPage() override;

    static CScreenShotsPropertyPage* current() { return current_; }

    void UpdateControls() override;

    wxChoice* createList() const { return create_; }
    wxChoice* sourceList() const { return source_; }
    wxChoice* formatList() const { return format_; }

protected:
    void OnInitPage() override;

private:
    void ShowValues();

    TestSettings* settings_;
    wxChoice* create_ = nullptr;
    wxChoice* source_ = nullptr;
    wxChoice* format_ = nullptr;

    static inline CScreenShotsPropertyPage* current_ = nullptr;
};

}  // namespace ossiant::framework
