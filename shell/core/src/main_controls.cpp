#include "core/main_controls.h"

#include <initializer_list>

namespace ossiant {
namespace {

constexpr const char* kAddText = "Add to Batch";
constexpr const char* kModifyText = "Modify";

// The controls that follow the batch: usable exactly while it holds items.
constexpr std::initializer_list<int> kBatchControls = {
    IDC_SAVE_BATCH, IDC_DELETE, IDC_DELETE_ALL, IDC_RUN_BATCH, IDC_BATCH_TREE};

}  // namespace

const std::array<int, 14>& MainControlStates::Ids() {
    static const std::array<int, 14> ids = {
        IDC_CATALOGUE_TREE, IDC_BATCH_TREE, IDC_EXIT,        IDC_RUN,        IDC_ADD_TO_BATCH,
        IDC_DEFAULT,        IDC_RUN_BATCH,  IDC_SAVE_BATCH,  IDC_DELETE,     IDC_DELETE_ALL,
        IDC_LOAD_BATCH,     IDC_OPTIONS,    IDC_ADD_BATCH,   IDC_RENAME};
    return ids;
}

int MainControlStates::IndexOf(int controlId) {
    const auto& ids = Ids();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == controlId) return static_cast<int>(i);
    }
    return -1;
}

MainControlStates::MainControlStates() {
    set(IDC_EXIT, true);
    set(IDC_OPTIONS, true);
}

bool MainControlStates::enabled(int controlId) const {
    int index = IndexOf(controlId);
    return index >= 0 && enabled_[static_cast<size_t>(index)];
}

void MainControlStates::set(int controlId, bool enabled) {
    int index = IndexOf(controlId);
    if (index < 0) return;
    // "Default" has no action, so it is never offered.
    if (controlId == IDC_DEFAULT) enabled = false;
    enabled_[static_cast<size_t>(index)] = enabled;
}

void MainControlStates::Apply(MainAction action) {
    switch (action) {
    case MainAction::CatalogueFilled:
        set(IDC_CATALOGUE_TREE, true);
        set(IDC_LOAD_BATCH, true);
        break;
    case MainAction::TestSelected:
        addButtonText_ = kAddText;
        set(IDC_ADD_TO_BATCH, true);
        set(IDC_RUN, true);
        break;
    case MainAction::NonRunnableSelected:
        set(IDC_ADD_TO_BATCH, false);
        set(IDC_RUN, false);
        break;
    case MainAction::SubsetSelected:
        set(IDC_RENAME, true);
        addButtonText_ = kModifyText;
        set(IDC_ADD_TO_BATCH, true);
        set(IDC_RUN, true);
        break;
    case MainAction::SubsetClicked:
        set(IDC_RENAME, true);
        addButtonText_ = kModifyText;
        set(IDC_ADD_TO_BATCH, true);
        set(IDC_RUN, false);
        break;
    case MainAction::OtherBatchItemSelected:
        set(IDC_RENAME, false);
        set(IDC_ADD_TO_BATCH, false);
        set(IDC_RUN, false);
        break;
    case MainAction::TestAddedToBatch:
    case MainAction::BatchLoaded:
        for (int id : kBatchControls) set(id, true);
        set(IDC_ADD_BATCH, true);
        break;
    case MainAction::BatchMerged:
        // "Add..." was what merged, so it is enabled already.
        for (int id : kBatchControls) set(id, true);
        break;
    case MainAction::BatchEmptied:
        for (int id : kBatchControls) set(id, false);
        set(IDC_ADD_BATCH, false);
        set(IDC_RENAME, false);
        break;
    case MainAction::MergeFailed:
        // A failed merge keeps the batch that was there, so the controls
        // that work on it stay as they were.
        break;
    }
}

}  // namespace ossiant
