// The built Capscope plug-in loaded by the shell beside two other tests: it
// is listed first under its category and, selected, shows its capability
// tree in the settings area while "Run" and "Add to Batch" stay disabled.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/catalogue_tree.h"
#include "core/main_controls.h"
#include "core/shell_session.h"
#include "main_dialog.h"
#include "window_pictures.h"

using namespace ossiant;

namespace {

// Thin wrapper over the fixture pump. The default of ten passes settles a freshly shown dialog,
// and callers pass fewer after a selection or in teardown.
void Pump(int passes = 10) { fixture::PumpWindowEvents(passes); }

// Builds the ".steer" text written beside each fixture copy, so two copies of one binary differ
// only in this text. For example, Steer("A", "B", "C") yields
// "category=A\ncategoryDescription=About A\nsubcategory=B\nsubcategoryDescription=About
// B\ntestName=C\n".
std::string Steer(const std::string& category, const std::string& subcategory, const std::string& test) {
    return "category=" + category + "\ncategoryDescription=About " + category + "\nsubcategory=" + subcategory +
           "\nsubcategoryDescription=About " + subcategory + "\ntestName=" + test + "\n";
}

// Scans only the direct children of parent, in tree order, and returns the first exact text match.
// If nothing matches, or parent has no children, it returns an invalid id, so callers must check
// IsOk before using the result.
wxTreeItemId FindChild(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(child) == text) return child;
    }
    return wxTreeItemId();
}

// Collects direct children only, in display order and as UTF-8, so tests can compare the exact
// ordering. It returns an empty vector when there are no children.
std::vector<std::string> ChildTexts(wxTreeCtrl* tree, const wxTreeItemId& parent) {
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        texts.push_back(tree->GetItemText(child).utf8_string());
    }
    return texts;
}

// Each test gets its own temporary install: Modules with the plug-in and two fixture modules,
// config for the options file, and lib linked to the platform libraries. The fixture then
// discovers and groups the modules and opens the main dialog on that session.
class CapscopeInShell : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. A null
        // result aborts SetUp before anything is created.
        char pattern[] = "/tmp/ossiant-capscope-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        const std::filesystem::path modules = root_ / "Modules";
        std::filesystem::create_directories(modules);
        std::filesystem::create_directories(root_ / "config");
        // The plug-in finds the platform libraries in "lib" beside "Modules".
        std::filesystem::create_directory_symlink(OSSIANT_PLATFORM_LIB_DIR, root_ / "lib");
        // Together with the two fixture copies below, this gives the three modules the first test
        // asserts.
        std::filesystem::copy_file(CAPSCOPE_PLUGIN, modules / "Capscope.so");
        const struct {
            const char* file;
            std::string steer;
        } fixtures[] = {
            {"Occludra.so", Steer("D3D Ossiant", "DX9 Synthetic Tests", "Hidden Surface Removal")},
            {"Zeta.so", Steer("D3D Ossiant", "DX9 Synthetic Tests", "Pixel Shading")},
        };
        for (const auto& item : fixtures) {
            std::filesystem::copy_file(FIXTURE_MODULE_PATH, modules / item.file);
            // The temporary stream is closed at the end of this statement, so each .steer file is
            // complete before DiscoverModules reads the directory.
            std::ofstream((modules / item.file).string() + ".steer") << item.steer;
        }

        session_.executableDirectory = root_.string();
        session_.optionsPath = (root_ / "config" / "Options").string();
        // The order matters: discovery fills session_.modules, GroupTests builds the categories
        // from them, and only then is the dialog built on the finished session.
        DiscoverModules(modules.string(), session_.modules, [](const TestModule&) {});
        GroupTests(session_.modules, session_.categories);
        dialog_ = new CMainDialog(session_);
        dialog_->Show();
        // Lets layout and startup events run before any test inspects the catalogue or the
        // buttons.
        Pump();
    }

    void TearDown() override {
        // Destroy defers deletion to the event loop, so the pump below has to run before the
        // directory is removed. The null check covers a SetUp that stopped before the dialog
        // existed.
        if (dialog_ != nullptr) dialog_->Destroy();
        Pump(3);
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    wxTreeCtrl* Catalogue() const { return dialog_->catalogueTree(); }

    // First looks for the test directly under the category, where the plug-in's entry sits. If it
    // is not there, the helper falls back into the "DX9 Synthetic Tests" subcategory that holds
    // the two fixture tests. A failed ASSERT only returns from this helper, not from the calling
    // test.
    void Select(const wxString& category, const wxString& test) {
        wxTreeItemId parent = FindChild(Catalogue(), Catalogue()->GetRootItem(), category);
        ASSERT_TRUE(parent.IsOk()) << category;
        wxTreeItemId item = FindChild(Catalogue(), parent, test);
        if (!item.IsOk()) {
            wxTreeItemId sub = FindChild(Catalogue(), parent, "DX9 Synthetic Tests");
            if (sub.IsOk()) item = FindChild(Catalogue(), sub, test);
        }
        ASSERT_TRUE(item.IsOk()) << test;
        Catalogue()->SelectItem(item);
        Pump(3);
    }

    // The id must exist on the dialog, because the found window is dereferenced without a check.
    bool Enabled(int id) const { return dialog_->FindWindow(id)->IsEnabled(); }
    // Searches dialog_ and its descendants by window name. It returns null when the window no
    // longer exists, and a later check relies on that.
    wxWindow* CapsWindow() const { return wxWindow::FindWindowByName("CCapsDialog", dialog_); }

    std::filesystem::path root_;
    ShellSession session_;
    CMainDialog* dialog_ = nullptr;
};

}  // namespace

// The plug-in's entry must be the first child of the category, ahead of the subcategory, and must
// carry the system-test image.
TEST_F(CapscopeInShell, ListedFirstDirectlyUnderItsCategory) {
    ASSERT_EQ(session_.modules.size(), 3u);
    const wxTreeItemId category = FindChild(Catalogue(), Catalogue()->GetRootItem(), "D3D Ossiant");
    ASSERT_TRUE(category.IsOk());
    EXPECT_EQ(ChildTexts(Catalogue(), category),
              (std::vector<std::string>{"Direct3D 9.0 Information", "DX9 Synthetic Tests"}));
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = Catalogue()->GetFirstChild(category, cookie);
    EXPECT_EQ(Catalogue()->GetItemImage(first), kImageSystemTest);
}

TEST_F(CapscopeInShell, SelectedItShowsTheCapabilityTreeWithRunAndBatchDisabled) {
    // Selecting a fixture test first shows that Run starts out enabled. The disabled state checked
    // next therefore comes from the plug-in's selection.
    Select("D3D Ossiant", "Hidden Surface Removal");
    EXPECT_TRUE(Enabled(IDC_RUN));
    Select("D3D Ossiant", "Direct3D 9.0 Information");
    EXPECT_FALSE(Enabled(IDC_RUN));
    EXPECT_FALSE(Enabled(IDC_ADD_TO_BATCH));

    wxWindow* caps = CapsWindow();
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->GetParent(), dialog_);
    EXPECT_TRUE(caps->IsShown());
    const AreaRect area = dialog_->SettingsArea();
    // The capability window must fill exactly the dialog's settings area, with AreaRect converted
    // through its width and height.
    EXPECT_EQ(caps->GetRect(), wxRect(area.left, area.top, area.width(), area.height()));

    // wxDynamicCast yields null if the window with this id is missing or is not a tree control.
    auto* tree = wxDynamicCast(caps->FindWindow(4009), wxTreeCtrl);
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId root = FindChild(tree, tree->GetRootItem(), "Direct3D 9.0 Graphics Adapters");
    ASSERT_TRUE(root.IsOk());
    EXPECT_TRUE(tree->IsExpanded(root));
    wxTreeItemIdValue cookie;
    const wxTreeItemId adapter = tree->GetFirstChild(root, cookie);
    ASSERT_TRUE(adapter.IsOk());
    EXPECT_FALSE(tree->GetItemText(adapter).empty());
    EXPECT_EQ(ChildTexts(tree, adapter), (std::vector<std::string>{"Display Modes", "3D Devices"}));
    EXPECT_FALSE(ChildTexts(tree, FindChild(tree, adapter, "Display Modes")).empty());
    const std::vector<std::string> devices = ChildTexts(tree, FindChild(tree, adapter, "3D Devices"));
    EXPECT_NE(std::find(devices.begin(), devices.end(), "Hardware device"), devices.end());
    EXPECT_GE(fixture::CaptureWindowPicture(caps, OSSIANT_SCREENSHOT_DIR, "capscope_settings"), 3);

    // Another test hides it again.
    Select("D3D Ossiant", "Pixel Shading");
    // Another selection removes the window rather than just hiding it, since the lookup by name
    // now finds nothing.
    EXPECT_EQ(CapsWindow(), nullptr);
    EXPECT_TRUE(Enabled(IDC_RUN));
    EXPECT_TRUE(Enabled(IDC_ADD_TO_BATCH));
}
