// The options dialog: results format and the two splash screens. Changes
// apply at once for this program run; "OK" also stores them.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>

#include <string>

#include "core/options.h"

namespace ossiant {

class COptionsDialog : public wxDialog {
public:
    enum : int {
        IDC_RESULTS_FORMAT = 1048,
        IDC_SHOW_SPLASH = 1049,
        IDC_REPORTS_FORMAT = 1050,
        IDC_SHOW_TEST_SPLASH = 1051,
    };

    // `options` are the process-wide values the dialog changes directly;
    // `storePath` is the options file "OK" writes.
    COptionsDialog(wxWindow* parent, ShellOptions& options, std::string storePath);

    // "OK": store the four values, then close. Returns whether every value
    // was written (a failed write leaves the stored values as they were).
    bool Confirm();

    wxChoice* resultsFormat() const { return resultsFormat_; }
    wxChoice* reportsFormat() const { return reportsFormat_; }
    wxCheckBox* showSplash() const { return showSplash_; }
    wxCheckBox* showTestSplash() const { return showTestSplash_; }

private:
    ShellOptions& options_;
    std::string storePath_;
    wxChoice* resultsFormat_ = nullptr;
    wxChoice* reportsFormat_ = nullptr;
    wxCheckBox* showSplash_ = nullptr;
    wxCheckBox* showTestSplash_ = nullptr;
};

}  // namespace ossiant
