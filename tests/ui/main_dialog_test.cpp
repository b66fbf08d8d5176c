// The main dialog against real fixture modules: the catalogue tree, the
// enabling rules, the settings area handed to modules, the information panel.
#include <gtest/gtest.h>
#include <wx/button.h>

#include <memory>
#include <string>
#include <vector>

#include "artwork.h"
#include "core/catalogue_tree.h"
#include "item_info_panel.h"
#include "main_dialog.h"
#include "ui_test_support.h"

using namespace ossiant;

namespace {

std::string Steer(const std::string& category, const std::string& subcategory, const std::string& test) {
    return "category=" + category + "\ncategoryDescription=About " + category + "\nsubcategory=" + subcategory +
           "\nsubcategoryDescription=About " + subcategory + "\ntestName=" + test + "\n";
}

struct ItemShape {
    std::string text;
    int image;
    int depth;
};

// The tree flattened in display order.
void Flatten(wxTreeCtrl* tree, const wxTreeItemId& parent, int depth, std::vector<ItemShape>& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
        out.push_back({tree->GetItemText(child).utf8_string(), tree->GetItemImage(child), depth});
        Flatten(tree, child, depth + 1, out);
    }
}

wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(child) == text) return child;
        wxTreeItemId below = FindItem(tree, child, text);
        if (below.IsOk()) return below;
    }
    return wxTreeItemId();
}

class MainDialogTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<uitest::ShellFolder>(std::vector<uitest::FixtureSpec>{
            {"a.so", Steer("D3D Ossiant", "DX9 Synthetic Tests", "Hidden Surface Removal")},
            {"b.so", Steer("D3D Ossiant", "DX9 Synthetic Tests", "Pixel Shading")},
            {"c.so", Steer("D3D Ossiant", "System", "Direct3D 9.0 Information")},
            {"deeper/d.so", Steer("Another & More", "Extra", "Other Test")},
        });
        folder_->Load(session_);
        dialog_ = new CMainDialog(session_);
        dialog_->Show();
        uitest::Pump();
        for (const TestModule& module : session_.modules) uitest::ClearCallLog(module);
    }

    void TearDown() override {
        dialog_->Destroy();
        uitest::Pump(3);
    }

    void Select(const wxString& text) {
        wxTreeItemId item = FindItem(dialog_->catalogueTree(), dialog_->catalogueTree()->GetRootItem(), text);
        ASSERT_TRUE(item.IsOk()) << text;
        dialog_->catalogueTree()->SelectItem(item);
        uitest::Pump(3);
    }

    bool Enabled(int id) { return dialog_->FindWindow(id)->IsEnabled(); }

    const TestModule& Module(const std::string& name) {
        const TestModule* module = uitest::FindModule(session_, name);
        EXPECT_NE(module, nullptr) << name;
        return *module;
    }

    ShellSession session_;
    std::unique_ptr<uitest::ShellFolder> folder_;
    CMainDialog* dialog_ = nullptr;
};

TEST_F(MainDialogTest, CatalogueTreeShowsCategoriesSortedWithSystemTestsFirst) {
    std::vector<ItemShape> items;
    Flatten(dialog_->catalogueTree(), dialog_->catalogueTree()->GetRootItem(), 0, items);
    std::vector<ItemShape> expected = {
        {"Another & More", kImageFolder, 0},
        {"Extra", kImageFolder, 1},
        {"Other Test", kImageTest, 2},
        {"D3D Ossiant", kImageFolder, 0},
        {"Direct3D 9.0 Information", kImageSystemTest, 1},
        {"DX9 Synthetic Tests", kImageFolder, 1},
        {"Hidden Surface Removal", kImageTest, 2},
        {"Pixel Shading", kImageTest, 2},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].image, expected[i].image) << expected[i].text;
        EXPECT_EQ(items[i].depth, expected[i].depth) << expected[i].text;
    }
    wxTreeItemId category = FindItem(dialog_->catalogueTree(), dialog_->catalogueTree()->GetRootItem(), "D3D Ossiant");
    EXPECT_TRUE(dialog_->catalogueTree()->IsExpanded(category));
    EXPECT_EQ(dialog_->catalogueTree()->GetImageList()->GetImageCount(), 4);
}

TEST_F(MainDialogTest, ControlsAfterStartUp) {
    struct Case {
        int id;
        bool enabled;
    } cases[] = {
        {IDC_CATALOGUE_TREE, true}, {IDC_LOAD_BATCH, true},  {IDC_EXIT, true},       {IDC_OPTIONS, true},
        {IDC_RUN, false},           {IDC_ADD_TO_BATCH, false}, {IDC_DEFAULT, false},  {IDC_RUN_BATCH, false},
        {IDC_SAVE_BATCH, false},    {IDC_DELETE, false},     {IDC_DELETE_ALL, false}, {IDC_ADD_BATCH, false},
        {IDC_RENAME, false},        {IDC_BATCH_TREE, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.enabled) << c.id;
}

TEST_F(MainDialogTest, ControlsCarryTheirTextsAndToolTips) {
    struct Case {
        int id;
        const char* label;
        const char* tip;
    } cases[] = {
        {IDC_EXIT, "Exit", "Exit D3D Ossiant"},
        {IDC_RUN, "Run", "Run selected test"},
        {IDC_ADD_TO_BATCH, "Add to Batch", "Add(Update) selected test to batch"},
        {IDC_DEFAULT, "Default", ""},
        {IDC_RUN_BATCH, "Run Batch", "Run selected batch"},
        {IDC_SAVE_BATCH, "Save...", "Save batch file"},
        {IDC_DELETE, "Delete", "Delete selected item(s) from batch"},
        {IDC_DELETE_ALL, "Delete All", "Delete all tests from batch"},
        {IDC_LOAD_BATCH, "Load...", "Load batch file"},
        {IDC_OPTIONS, "Options...", "D3D Ossiant options"},
        {IDC_ADD_BATCH, "Add...", "Add another batch file to current batch"},
        {IDC_RENAME, "Rename...", "Rename selected subset"},
        {IDC_CATALOGUE_TREE, nullptr, "Available test modules"},
        {IDC_BATCH_TREE, nullptr, "Modules, selected for batch run"},
    };
    for (const Case& c : cases) {
        wxWindow* control = dialog_->FindWindow(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        if (c.label) {
            EXPECT_EQ(control->GetLabel(), c.label) << c.id;
        }
        EXPECT_EQ(control->GetToolTipText(), c.tip) << c.id;
    }
}

TEST_F(MainDialogTest, SelectingATestShowsItsSettingsInTheSettingsArea) {
    Select("Pixel Shading");
    EXPECT_TRUE(Enabled(IDC_RUN));
    EXPECT_TRUE(Enabled(IDC_ADD_TO_BATCH));
    EXPECT_EQ(dialog_->FindWindow(IDC_ADD_TO_BATCH)->GetLabel(), "Add to Batch");

    AreaRect area = dialog_->SettingsArea();
    EXPECT_EQ(area.width(), 430);
    EXPECT_EQ(area.height(), 422);
    wxRect tree = dialog_->catalogueTree()->GetRect();
    EXPECT_EQ(area.left, tree.x + tree.width + 3);
    EXPECT_EQ(area.top, tree.y - 2);
    // The whole area lies inside the dialog.
    wxSize client = dialog_->GetClientSize();
    EXPECT_LE(area.right, client.x);
    EXPECT_LE(area.bottom, client.y);

    std::string expected = "ShowSettings " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
                           std::to_string(area.right) + " " + std::to_string(area.bottom) + "\n";
    EXPECT_EQ(uitest::CallLog(Module("Pixel Shading")), expected);
    EXPECT_EQ(dialog_->shownTest(), Module("Pixel Shading").test);
    EXPECT_EQ(dialog_->infoPanel(), nullptr);
}

TEST_F(MainDialogTest, SystemTestShowsSettingsButCannotRunOrBeBatched) {
    Select("Pixel Shading");
    Select("Direct3D 9.0 Information");
    EXPECT_FALSE(Enabled(IDC_RUN));
    EXPECT_FALSE(Enabled(IDC_ADD_TO_BATCH));
    std::string previous = uitest::CallLog(Module("Pixel Shading"));
    EXPECT_NE(previous.find("ShowSettings"), std::string::npos);
    EXPECT_NE(previous.find("HideSettings"), std::string::npos);
    EXPECT_NE(uitest::CallLog(Module("Direct3D 9.0 Information")).find("ShowSettings"), std::string::npos);
}

TEST_F(MainDialogTest, SelectingACategoryAfterATestHidesTheTestFirstAndShowsThePanel) {
    Select("Hidden Surface Removal");
    ASSERT_NE(dialog_->shownTest(), nullptr);
    Select("Another & More");

    std::string log = uitest::CallLog(Module("Hidden Surface Removal"));
    size_t shown = log.find("ShowSettings");
    size_t hidden = log.find("HideSettings");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(hidden, std::string::npos);
    EXPECT_LT(shown, hidden);
    EXPECT_EQ(dialog_->shownTest(), nullptr);
    EXPECT_FALSE(Enabled(IDC_RUN));
    EXPECT_FALSE(Enabled(IDC_ADD_TO_BATCH));

    CItemInfoPanel* panel = dialog_->infoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->itemName(), "Another & More");
    EXPECT_EQ(panel->itemDescription(), "About Another & More");
    AreaRect area = dialog_->SettingsArea();
    EXPECT_EQ(panel->GetRect(), wxRect(area.left, area.top, area.width(), area.height()));
}

TEST_F(MainDialogTest, SubcategoryShowsItsOwnTextsAndReplacesTheOldPanel) {
    Select("D3D Ossiant");
    CItemInfoPanel* first = dialog_->infoPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->itemName(), "D3D Ossiant");
    Select("DX9 Synthetic Tests");
    ASSERT_NE(dialog_->infoPanel(), nullptr);
    EXPECT_EQ(dialog_->infoPanel()->itemName(), "DX9 Synthetic Tests");
    EXPECT_EQ(dialog_->infoPanel()->itemDescription(), "About DX9 Synthetic Tests");
    int panels = 0;
    for (wxWindow* child : dialog_->GetChildren()) panels += dynamic_cast<CItemInfoPanel*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1);
}

TEST_F(MainDialogTest, ClickOnTheSelectedTestShowsItsSettingsAgain) {
    Select("Pixel Shading");
    uitest::ClearCallLog(Module("Pixel Shading"));
    dialog_->OnCatalogueSelection();  // what the click handler runs
    std::string log = uitest::CallLog(Module("Pixel Shading"));
    EXPECT_EQ(log.rfind("HideSettings\nShowSettings ", 0), 0u) << log;
}

}  // namespace

namespace {

// A picture of the main window for people to look at; it must have
// reached the screen painted.
TEST_F(MainDialogTest, ScreenshotOfTheMainWindow) {
    Select("D3D Ossiant");
    EXPECT_GT(uitest::CaptureWindow(dialog_, "main_window"), 50);
}

}  // namespace
