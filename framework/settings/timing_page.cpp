#include "settings/timing_page.h"

#include <wx/valtext.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace ossiant::framework {

float ReadSeconds(const wxString& text) {
    std::string bytes = text.utf8_string();
    const char* begin = bytes.c_str();
    const char* end = begin + bytes.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    if (begin < end && *begin == '+') ++begin;
    double value = 0.0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin || !std::isfinite(value)) return 0.0f;
    return static_cast<float>(value);
}

wxString SecondsText(float seconds) {
    // The whole part; values no int can hold are shown at the nearest end.
    int whole = 0;
    if (std::isnan(seconds)) {
        whole = 0;
    } else if (seconds >= static_cast<float>(INT_MAX)) {
        whole = INT_MAX;
    } else if (seconds <= static_cast<float>(INT_MIN)) {
        whole = INT_MIN;
    } else {
        whole = static_cast<int>(seconds);
    }
    return wxString::Format("%i", whole);
}

CTimingPropertyPage::CTimingPropertyPage(TestSettings* settings)
    : CPropertyPageBase("Timing", IDD), settings_(settings) {
    current_ = this;
}

CTimingPropertyPage::~CTimingPropertyPage() {
    if (current_ == this) current_ = nullptr;
}

wxTextCtrl* CTimingPropertyPage::AddSecondsBox(int id, int y) {
    // Single-line boxes scroll horizontally by themselves.
    auto* box = new wxTextCtrl(this, id, wxEmptyString, Dlu(95, y), DluSize(50, 14), wxTE_RIGHT,
                               wxTextValidator(wxFILTER_DIGITS));
    AddLabel("sec.", 150, y + 2);
    return box;
}

void CTimingPropertyPage::OnInitPage() {
    AddGroup("Timing parameters", 7, 7, 236, 56);
    AddLabel("Testing time:", 15, 24);
    testingTime_ = AddSecondsBox(IDC_TESTING_TIME, 22);
    AddLabel("Write log every:", 15, 42);
    logInterval_ = AddSecondsBox(IDC_LOG_INTERVAL, 40);

    // Shown without a change event: a stored 7.5 stays 7.5 until the user
    // edits the box.
    if (settings_) {
        testingTime_->ChangeValue(SecondsText(settings_->testingTime));
        logInterval_->ChangeValue(SecondsText(settings_->logInterval));
    }

    testingTime_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (settings_) settings_->testingTime = ReadSeconds(testingTime_->GetValue());
    });
    logInterval_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (settings_) settings_->logInterval = ReadSeconds(logInterval_->GetValue());
    });
}

}  // namespace ossiant::framework
