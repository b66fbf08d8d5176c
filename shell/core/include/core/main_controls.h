// Which controls of the main dialog are enabled, as left by each action.
// The dialog applies these states to its real controls.
#pragma once

#include <array>
#include <string>

namespace ossiant {

// Control ids of the main dialog.
enum MainControlId : int {
    IDC_CATALOGUE_TREE = 1000,
    IDC_EXIT = 1002,
    IDC_RUN = 1003,
    IDC_ADD_TO_BATCH = 1004,
    IDC_DEFAULT = 1005,
    IDC_RUN_BATCH = 1006,
    IDC_SAVE_BATCH = 1010,
    IDC_DELETE = 1011,
    IDC_DELETE_ALL = 1013,
    IDC_LOAD_BATCH = 1032,
    IDC_OPTIONS = 1033,
    IDC_ADD_BATCH = 1034,
    IDC_RENAME = 1035,
    IDC_BATCH_TREE = 1037,
};

enum class MainAction {
    CatalogueFilled,        // with at least one category
    TestSelected,           // a test that is not "System"
    NonRunnableSelected,    // a "System" test, a category or a subcategory
    SubsetSelected,         // selection change in the batch tree
    SubsetClicked,
    OtherBatchItemSelected, // selected or clicked
    TestAddedToBatch,
    BatchLoaded,            // at start-up or by "Load..."
    BatchMerged,            // by "Add..."
    BatchEmptied,           // Delete All, last item deleted, failed load
    MergeFailed,
};

class MainControlStates {
public:
    // The states right after the dialog is created.
    MainControlStates();

    void Apply(MainAction action);

    bool enabled(int controlId) const;
    void set(int controlId, bool enabled);

    // Text of button 1004: "Add to Batch", or "Modify" while a subset is selected.
    const std::string& addButtonText() const { return addButtonText_; }

    // Every control id the states cover, in the order of the dialog's table.
    static const std::array<int, 14>& Ids();

private:
    static int IndexOf(int controlId);
    std::array<bool, 14> enabled_{};
    std::string addButtonText_ = "Add to Batch";
};

}  // namespace ossiant
