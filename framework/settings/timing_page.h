// "Timing" (dialog 4007): the testing time and the log interval, in whole
// seconds as typed. The page shows the values it finds when it is first
// selected; UpdateSettings leaves it alone.
#pragma once

#include <wx/textctrl.h>

#include "common/test_settings.h"
#include "settings/property_page.h"

namespace ossiant::framework {

class CTimingPropertyPage : public CPropertyPageBase {
public:
    enum : int {
        IDD = 4007,
        IDC_TESTING_TIME = 4012,
        IDC_LOG_INTERVAL = 4013,
    };

    explicit CTimingPropertyPage(TestSettings* settings);
    ~CTimingPropertyPage() override;

    static CTimingPropertyPage* current() { return current_; }

    wxTextCtrl* testingTimeBox() const { return testingTime_; }
    wxTextCtrl* logIntervalBox() const { return logInterval_; }

protected:
    void OnInitPage() override;

private:
    wxTextCtrl* AddSecondsBox(int id, int y);

    TestSettings* settings_;
    wxTextCtrl* testingTime_ = nullptr;
    wxTextCtrl* logInterval_ = nullptr;

    static inline CTimingPropertyPage* current_ = nullptr;
};

// The text of an edit box read as a decimal number: its leading number, 0
// when it does not start with one.
float ReadSeconds(const wxString& text);

// A number of seconds as the page shows it: the whole part, "%i".
wxString SecondsText(float seconds);

}  // namespace ossiant::framework
