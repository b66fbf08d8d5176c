// The batch tree of the main dialog against real fixture modules: adding,
// selecting, modifying, renaming, deleting, saving and loading subsets.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/batch_model.h"
#include "item_info_panel.h"
#include "main_dialog.h"
#include "message_box.h"
#include "rename_subset_dialog.h"
#include "ui_test_support.h"

using namespace ossiant;

namespace {

std::string Steer(const std::string& subcategory, const std::string& test) {
    return "category=D3D Ossiant\ncategoryDescription=3D Benchmarking Tools\nsubcategory=" + subcategory +
           "\nsubcategoryDescription=Set of " + subcategory + "\ntestName=" + test +
           "\nparameter=INT|Level|1\nparameter=STRING|Mode|Fast\nresult=FLOAT|FPS|60\n";
}

// Items of a tree as "depth:text" lines, in display order.
void Outline(wxTreeCtrl* tree, const wxTreeItemId& parent, int depth, std::vector<std::string>& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
        out.push_back(std::to_string(depth) + ":" + tree->GetItemText(child).utf8_string());
        Outline(tree, child, depth + 1, out);
    }
}

wxTreeItemId Find(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(child) == text) return child;
        wxTreeItemId below = Find(tree, child, text);
        if (below.IsOk()) return below;
    }
    return wxTreeItemId();
}

struct Message {
    std::string text;
    std::string caption;
    long style;
};

class BatchUiTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<uitest::ShellFolder>(std::vector<uitest::FixtureSpec>{
            {"a.so", Steer("DX9 Synthetic Tests", "Hidden Surface Removal")},
            {"b.so", Steer("DX9 Experimental Tests", "State Profiler")},
        });
        folder_->Load(session_);
        SetMessageBoxHook([this](const wxString& text, const wxString& caption, long style) {
            messages_.push_back({text.utf8_string(), caption.utf8_string(), style});
            return wxOK;
        });
        dialog_ = new CMainDialog(session_);
        dialog_->Show();
        uitest::Pump();
    }

    void TearDown() override {
        SetMessageBoxHook(nullptr);
        dialog_->Destroy();
        uitest::Pump(3);
    }

    wxTreeCtrl* Batch() { return dialog_->batchTree(); }
    wxTreeCtrl* Catalogue() { return dialog_->catalogueTree(); }

    void SelectTest(const wxString& name) {
        wxTreeItemId item = Find(Catalogue(), Catalogue()->GetRootItem(), name);
        ASSERT_TRUE(item.IsOk()) << name;
        Catalogue()->SelectItem(item);
        uitest::Pump(2);
    }

    void SelectBatchItem(const wxString& text) {
        wxTreeItemId item = Find(Batch(), Batch()->GetRootItem(), text);
        ASSERT_TRUE(item.IsOk()) << text;
        Batch()->SelectItem(item);
        uitest::Pump(2);
    }

    void AddTest(const wxString& name, int times = 1) {
        SelectTest(name);
        for (int i = 0; i < times; ++i) dialog_->AddToBatch();
    }

    std::vector<std::string> BatchOutline() {
        std::vector<std::string> out;
        Outline(Batch(), Batch()->GetRootItem(), 0, out);
        return out;
    }

    bool Enabled(int id) { return dialog_->FindWindow(id)->IsEnabled(); }
    const TestModule& Module(const std::string& name) { return *uitest::FindModule(session_, name); }

    ShellSession session_;
    std::unique_ptr<uitest::ShellFolder> folder_;
    CMainDialog* dialog_ = nullptr;
    std::vector<Message> messages_;
};

TEST_F(BatchUiTest, AddingATestThreeTimesNamesItsSubsetsInOrder) {
    AddTest("Hidden Surface Removal", 3);
    std::vector<std::string> expected = {
        "0:D3D Ossiant", "1:DX9 Synthetic Tests", "2:Hidden Surface Removal",
        "3:Subset #0",   "3:Subset #1",           "3:Subset #2",
    };
    EXPECT_EQ(BatchOutline(), expected);
    for (int id : {IDC_SAVE_BATCH, IDC_DELETE, IDC_DELETE_ALL, IDC_RUN_BATCH, IDC_ADD_BATCH, IDC_BATCH_TREE}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_TRUE(messages_.empty());
    // Each subset copied the module's values.
    Subset* oldest = session_.batch.categories.oldest()->subcategories.oldest()->tests.oldest()->subsets.oldest();
    ASSERT_EQ(oldest->entryCount, 3);
    EXPECT_STREQ(oldest->entries[0].name, "Level");
    EXPECT_STREQ(oldest->about->testName, "Hidden Surface Removal");
}

TEST_F(BatchUiTest, SelectingASubsetAppliesItsValuesAndShowsTheSettings) {
    AddTest("Hidden Surface Removal");
    const TestModule& module = Module("Hidden Surface Removal");
    uitest::ClearCallLog(module);
    SelectBatchItem("Subset #0");
    std::string log = uitest::CallLog(module);
    size_t set = log.find("SetParameters");
    size_t show = log.find("ShowSettings");
    ASSERT_NE(set, std::string::npos) << log;
    ASSERT_NE(show, std::string::npos) << log;
    EXPECT_LT(set, show);
    EXPECT_EQ(dialog_->FindWindow(IDC_ADD_TO_BATCH)->GetLabel(), "Modify");
    EXPECT_TRUE(Enabled(IDC_ADD_TO_BATCH));
    EXPECT_TRUE(Enabled(IDC_RENAME));
    EXPECT_TRUE(Enabled(IDC_RUN));
    EXPECT_EQ(dialog_->shownTest(), module.test);

    dialog_->OnBatchSelection(true);  // a click on the same subset
    EXPECT_FALSE(Enabled(IDC_RUN));
    EXPECT_TRUE(Enabled(IDC_RENAME));

    SelectBatchItem("Hidden Surface Removal");  // a batch test: the panel with its texts
    EXPECT_FALSE(Enabled(IDC_RENAME));
    EXPECT_FALSE(Enabled(IDC_ADD_TO_BATCH));
    ASSERT_NE(dialog_->infoPanel(), nullptr);
    EXPECT_EQ(dialog_->infoPanel()->itemName(), "Hidden Surface Removal");
}

TEST_F(BatchUiTest, ModifyTakesTheModulesCurrentValuesIntoTheSubset) {
    AddTest("State Profiler");
    SelectBatchItem("Subset #0");
    const TestModule& module = Module("State Profiler");
    uitest::ClearCallLog(module);
    dialog_->AddToBatch();  // the button reads "Modify" now
    EXPECT_NE(uitest::CallLog(module).find("GetParameters"), std::string::npos);
    EXPECT_EQ(BatchOutline().size(), 4u);  // no new subset
}

TEST_F(BatchUiTest, DeletingASubsetRelabelsTheRestButKeepsTheirNames) {
    AddTest("Hidden Surface Removal", 3);
    SelectBatchItem("Subset #1");
    dialog_->DeleteSelected();
    uitest::Pump(2);
    std::vector<std::string> outline = BatchOutline();
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[3], "3:Subset #0");
    EXPECT_EQ(outline[4], "3:Subset #1");
    std::vector<Subset*> subsets = SubsetsInRunOrder(session_.batch);
    ASSERT_EQ(subsets.size(), 2u);
    EXPECT_EQ(subsets[0]->name, "Subset #0");
    EXPECT_EQ(subsets[1]->name, "Subset #2");
}

TEST_F(BatchUiTest, DeletingTheOnlySubsetEmptiesTheBatch) {
    AddTest("State Profiler");
    SelectBatchItem("Subset #0");
    dialog_->DeleteSelected();
    uitest::Pump(2);
    EXPECT_TRUE(session_.batch.categories.empty());
    EXPECT_TRUE(BatchOutline().empty());
    for (int id : {IDC_SAVE_BATCH, IDC_DELETE, IDC_DELETE_ALL, IDC_ADD_BATCH, IDC_RUN_BATCH, IDC_RENAME, IDC_BATCH_TREE}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Catalogue()->GetSelection().IsOk());
}

TEST_F(BatchUiTest, DeleteAllEmptiesEverything) {
    AddTest("State Profiler", 2);
    AddTest("Hidden Surface Removal");
    dialog_->DeleteAll();
    EXPECT_TRUE(session_.batch.categories.empty());
    EXPECT_TRUE(BatchOutline().empty());
    EXPECT_FALSE(Enabled(IDC_RUN_BATCH));
    EXPECT_NE(dialog_->infoPanel(), nullptr);
}

TEST_F(BatchUiTest, RenameRefusesNamesABatchFileCannotCarry) {
    struct Case {
        const char* name;
        bool accepted;
        const char* message;
        bool warning;
    } cases[] = {
        {"Fast run", true, nullptr, false},
        {"", true, nullptr, false},
        {"tab\there", false, kSubsetNameEscapeMessage, true},
        {"a/b", false, kSubsetNameEscapeMessage, true},
        {"a\\b", false, kSubsetNameEscapeMessage, true},
        {"caf\xc3\xa9", false, kSubsetNameEscapeMessage, true},
        {"quote\"d", false, kSubsetNameEscapeMessage, true},
        {"star*", false, kSubsetNameStarMessage, false},
    };
    for (const Case& c : cases) {
        std::string name = "Subset #0";
        messages_.clear();
        CRenameSubsetDialog rename(dialog_, name);
        EXPECT_EQ(rename.GetTitle(), "Rename subset");
        EXPECT_EQ(rename.nameField()->GetValue(), "Subset #0");
        rename.nameField()->SetValue(wxString::FromUTF8(c.name));
        EXPECT_EQ(rename.Confirm(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(name, c.name);
            EXPECT_TRUE(messages_.empty());
        } else {
            EXPECT_EQ(name, "Subset #0") << c.name;
            ASSERT_EQ(messages_.size(), 1u) << c.name;
            EXPECT_EQ(messages_[0].text, c.message) << c.name;
            EXPECT_EQ(messages_[0].caption, "Rename subset");
            EXPECT_EQ((messages_[0].style & wxICON_WARNING) != 0, c.warning) << c.name;
        }
    }
}

TEST_F(BatchUiTest, SavedBatchLoadsBackTheSameTree) {
    AddTest("State Profiler", 2);
    AddTest("Hidden Surface Removal");
    std::vector<std::string> before = BatchOutline();
    std::string path = (folder_->root() / "saved.ovb").string();
    ASSERT_TRUE(dialog_->SaveBatch(path));
    dialog_->DeleteAll();
    ASSERT_TRUE(dialog_->LoadBatch(path));
    EXPECT_EQ(BatchOutline(), before);
    EXPECT_TRUE(Enabled(IDC_ADD_BATCH));
    EXPECT_TRUE(Enabled(IDC_RUN_BATCH));
    EXPECT_TRUE(Batch()->GetSelection().IsOk());  // the first root item of the batch tree

    // "Add..." of the same file doubles the subsets under the same tests.
    ASSERT_TRUE(dialog_->MergeBatch(path));
    EXPECT_EQ(SubsetsInRunOrder(session_.batch).size(), 6u);
}

TEST_F(BatchUiTest, FailedAddLeavesTheBatchAsItWas) {
    AddTest("State Profiler", 2);
    std::vector<std::string> before = BatchOutline();
    std::string broken = (folder_->root() / "broken.ovb").string();
    std::ofstream(broken) << "OssiantBatch\n{\n\tVersion 104\n\n\tBatchCategoriesList 1\n\t{\n\t\tBatchCat";
    EXPECT_FALSE(dialog_->MergeBatch(broken));
    EXPECT_EQ(BatchOutline(), before);
    EXPECT_TRUE(Enabled(IDC_RUN_BATCH));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(BatchUiTest, OldVersionIsRefusedWithItsMessageAndEmptiesOnLoad) {
    AddTest("State Profiler");
    std::string old = (folder_->root() / "old.ovb").string();
    std::ofstream(old) << "OssiantBatch\n{\n\tVersion 103\n\n\tBatchCategoriesList 0\n\t{\n\t}\n}\n";
    EXPECT_FALSE(dialog_->LoadBatch(old));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "ERROR: BATCH: wrong file version: 103\n");
    EXPECT_EQ(messages_[0].caption, "Ossiant: Error");
    EXPECT_TRUE(session_.batch.categories.empty());
    EXPECT_FALSE(Enabled(IDC_BATCH_TREE));
}

// A picture of the main window with a batch, for people to look at.
TEST_F(BatchUiTest, ScreenshotWithABatch) {
    AddTest("State Profiler", 2);
    AddTest("Hidden Surface Removal");
    SelectBatchItem("State Profiler");
    EXPECT_GT(uitest::CaptureWindow(dialog_, "main_window_batch"), 50);
}

}  // namespace
