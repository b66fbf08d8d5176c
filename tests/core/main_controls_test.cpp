#include "core/main_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using ossiant::MainAction;
using ossiant::MainControlStates;
using namespace ossiant;  // control ids

std::set<int> EnabledSet(const MainControlStates& states) {
    std::set<int> enabled;
    for (int id : MainControlStates::Ids()) {
        if (states.enabled(id)) enabled.insert(id);
    }
    return enabled;
}

std::set<int> Join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const std::set<int> kAlways = {IDC_EXIT, IDC_OPTIONS};
const std::set<int> kCatalogue = Join(kAlways, {IDC_CATALOGUE_TREE, IDC_LOAD_BATCH});
const std::set<int> kBatchWithoutAdd = {IDC_SAVE_BATCH, IDC_DELETE, IDC_DELETE_ALL, IDC_RUN_BATCH, IDC_BATCH_TREE};
const std::set<int> kBatch = Join(kBatchWithoutAdd, {IDC_ADD_BATCH});
const std::set<int> kTestChosen = {IDC_ADD_TO_BATCH, IDC_RUN};

TEST(MainControlStates, StartWithOnlyExitAndOptions) {
    MainControlStates states;
    EXPECT_EQ(EnabledSet(states), kAlways);
    EXPECT_EQ(states.addButtonText(), "Add to Batch");
}

struct ActionCase {
    const char* label;
    std::vector<MainAction> actions;
    std::set<int> enabled;
    const char* addText;
};

TEST(MainControlStates, FollowTheEnablingRules) {
    using A = MainAction;
    const ActionCase cases[] = {
        {"catalogue filled", {A::CatalogueFilled}, kCatalogue, "Add to Batch"},
        {"test selected", {A::CatalogueFilled, A::TestSelected}, Join(kCatalogue, kTestChosen), "Add to Batch"},
        {"then a category", {A::CatalogueFilled, A::TestSelected, A::NonRunnableSelected}, kCatalogue, "Add to Batch"},
        {"batch loaded", {A::CatalogueFilled, A::BatchLoaded}, Join(kCatalogue, kBatch), "Add to Batch"},
        {"test added", {A::CatalogueFilled, A::TestSelected, A::TestAddedToBatch},
         Join(Join(kCatalogue, kTestChosen), kBatch), "Add to Batch"},
        {"subset selected", {A::CatalogueFilled, A::BatchLoaded, A::SubsetSelected},
         Join(Join(kCatalogue, kBatch), {IDC_RENAME, IDC_ADD_TO_BATCH, IDC_RUN}), "Modify"},
        {"subset clicked", {A::CatalogueFilled, A::BatchLoaded, A::SubsetClicked},
         Join(Join(kCatalogue, kBatch), {IDC_RENAME, IDC_ADD_TO_BATCH}), "Modify"},
        {"click after a runnable test", {A::CatalogueFilled, A::BatchLoaded, A::TestSelected, A::SubsetClicked},
         Join(Join(kCatalogue, kBatch), {IDC_RENAME, IDC_ADD_TO_BATCH}), "Modify"},
        {"other batch item", {A::CatalogueFilled, A::BatchLoaded, A::SubsetSelected, A::OtherBatchItemSelected},
         Join(kCatalogue, kBatch), "Modify"},
        {"back to a catalogue test", {A::CatalogueFilled, A::BatchLoaded, A::SubsetSelected, A::TestSelected},
         Join(Join(kCatalogue, kBatch), {IDC_RENAME, IDC_ADD_TO_BATCH, IDC_RUN}), "Add to Batch"},
        {"batch emptied", {A::CatalogueFilled, A::BatchLoaded, A::SubsetClicked, A::BatchEmptied},
         Join(kCatalogue, {IDC_ADD_TO_BATCH}), "Modify"},
        {"merged into an empty batch", {A::CatalogueFilled, A::BatchMerged}, Join(kCatalogue, kBatchWithoutAdd),
         "Add to Batch"},
        {"merged into a loaded batch", {A::CatalogueFilled, A::BatchLoaded, A::BatchMerged}, Join(kCatalogue, kBatch),
         "Add to Batch"},
        {"failed merge keeps the batch usable", {A::CatalogueFilled, A::BatchLoaded, A::SubsetSelected, A::MergeFailed},
         Join(Join(kCatalogue, kBatch), {IDC_RENAME, IDC_ADD_TO_BATCH, IDC_RUN}), "Modify"},
        {"load after emptying", {A::CatalogueFilled, A::BatchLoaded, A::BatchEmptied, A::BatchLoaded},
         Join(kCatalogue, kBatch), "Add to Batch"},
    };
    for (const ActionCase& c : cases) {
        MainControlStates states;
        for (MainAction action : c.actions) states.Apply(action);
        EXPECT_EQ(EnabledSet(states), c.enabled) << c.label;
        EXPECT_EQ(states.addButtonText(), c.addText) << c.label;
    }
}

TEST(MainControlStates, DefaultButtonIsNeverEnabled) {
    MainControlStates states;
    states.set(IDC_DEFAULT, true);
    for (MainAction action : {MainAction::CatalogueFilled, MainAction::TestSelected, MainAction::BatchLoaded,
                              MainAction::SubsetSelected, MainAction::TestAddedToBatch}) {
        states.Apply(action);
    }
    EXPECT_FALSE(states.enabled(IDC_DEFAULT));
}

TEST(MainControlStates, SetChangesOneKnownControl) {
    MainControlStates states;
    states.set(IDC_RUN, true);
    EXPECT_EQ(EnabledSet(states), Join(kAlways, {IDC_RUN}));
    states.set(IDC_EXIT, false);
    EXPECT_EQ(EnabledSet(states), (std::set<int>{IDC_OPTIONS, IDC_RUN}));
    states.set(4242, true);  // not a control of the dialog
    EXPECT_FALSE(states.enabled(4242));
    EXPECT_EQ(EnabledSet(states), (std::set<int>{IDC_OPTIONS, IDC_RUN}));
}

TEST(MainControlStates, IdsCoverEveryControlOnce) {
    const auto& ids = MainControlStates::Ids();
    std::set<int> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique, (std::set<int>{1000, 1002, 1003, 1004, 1005, 1006, 1010, 1011, 1013, 1032, 1033, 1034, 1035, 1037}));
    EXPECT_EQ(ids.front(), IDC_CATALOGUE_TREE);
}

}  // namespace
