// Shows the parameters, status and results of the run that just ended, and
// saves them as an HTML page or an Excel XML workbook.
#pragma once

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>

#include "core/options.h"
#include "core/results.h"

namespace ossiant {

class CResultBrowserDialog : public wxDialog {
public:
    enum : int { IDC_RESULTS_TREE = 1014, IDC_SAVE_RESULTS = 1015, IDC_RESULTS_OPTIONS = 1033 };

    CResultBrowserDialog(wxWindow* parent, ResultsDocument results, ShellOptions& options, std::string optionsPath,
                         std::string executableDirectory);

    // Writes the document in the format `ResultsFormat` names to `path`
    // (".html" or ".xls" appended to a name without any dot). An unknown
    // format shows its message and writes nothing. Returns the path written,
    // or empty.
    std::string SaveAs(const std::string& path);

    wxTreeCtrl* tree() const { return tree_; }
    const ResultsDocument& results() const { return results_; }

private:
    void FillTree();
    void AddEntries(const wxTreeItemId& parent, const std::vector<ResultEntry>& entries, HRESULT status, bool batch);
    void OnSave();

    ResultsDocument results_;
    ShellOptions& options_;
    std::string optionsPath_;
    std::string executableDirectory_;
    wxTreeCtrl* tree_ = nullptr;
};

}  // namespace ossiant
