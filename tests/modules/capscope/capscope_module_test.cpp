// The test object and its settings window on this machine's runtime: the
// ITest operations, the tree of the real adapter, the Save button and the
// report as libxml2 and LibreOffice Calc read it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework_message.h"
#include "caps_pictures.h"
#include "caps_report.h"
#include "caps_tree.h"
#include "capscope_test.h"
#include "format_queries.h"
#include "temp_folder.h"

using capscope::CCapsDialog;
using capscope::CCapscopeTest;

namespace {

// Runs the capscope test object against this machine's Direct3D runtime inside a wxWidgets host
// frame. Before each test the fixture sends framework messages into messages_, gives the module a
// temporary folder and shows a host frame. TearDown removes the save chooser, destroys the module
// before its host, pumps events so deferred deletion runs, and unhooks messages last. Tree and
// report checks compare the dialog and the file against BuildCapsTree and CapsReportText run over
// the module's own enumeration with a live Direct3DQueries check, so the expectations hold on any
// machine.
void Pump(int passes = 10) {
    for (int i = 0; i < passes; ++i) {
        // Several passes are needed because handling one event can queue more. Windows removed
        // with Destroy are only deleted during idle processing, and Yield(true) yields only when
        // no yield is already running.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // The stream copies the whole file in binary mode, so CRLF line endings reach the comparison
    // untouched.
    bytes << file.rdbuf();
    return bytes.str();
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A '\r' goes before every '\n', so expected text matches a file written with CRLF
        // endings. Text that already has "\r\n" would get a second '\r'.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The selected image is kept apart from the normal one so the comparison also covers the icon the
// control shows for a selected item.
struct Item {
    std::string text;
    int image;
    int selectedImage;
    bool expanded;
    int depth;
};

void FlattenTree(wxTreeCtrl* tree, const wxTreeItemId& parent, int depth, std::vector<Item>& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        // The control's root item itself is never listed, only what lies below it. The caps root
        // therefore appears as the first entry at depth 0, lining up with FlattenNode.
        out.push_back({tree->GetItemText(child).utf8_string(), tree->GetItemImage(child),
                       tree->GetItemImage(child, wxTreeItemIcon_Selected), tree->IsExpanded(child), depth});
        FlattenTree(tree, child, depth + 1, out);
    }
}

void FlattenNode(const capscope::CapsNode& node, int depth, std::vector<Item>& out) {
    // A CapsNode has one image, so it fills both image fields, and the dialog must show the same
    // icon when an item is selected.
    out.push_back({node.text, node.image, node.image, node.expanded, depth});
    for (const capscope::CapsNode& child : node.children) FlattenNode(child, depth + 1, out);
}

std::string Describe(const std::vector<Item>& items) {
    std::string text;
    for (const Item& item : items) {
        // One line per item: indent, text, then "normal/selected" image indices and " +" when
        // expanded.
        text += std::string(static_cast<size_t>(item.depth) * 2, ' ') + item.text + " [" +
                std::to_string(item.image) + "/" + std::to_string(item.selectedImage) + "]" +
                (item.expanded ? " +" : "") + "\n";
    }
    return text;
}

class CapscopeModule : public testing::Test {
protected:
    void SetUp() override {
        // Each message is recorded as "text|caption", so an empty message with an empty caption
        // shows up as "|".
        ossiant::framework::SetFrameworkMessageHook([this](const std::string& text, const std::string& caption) {
            messages_.push_back(text + "|" + caption);
        });
        test_ = std::make_unique<CCapscopeTest>();
        // The banner file and the suggested Reports folder are both looked up under this folder,
        // as the Save and banner tests show.
        test_->SetModuleFolder(folder_.path());
        host_ = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(0, 0), wxSize(900, 700));
        // A frame stretches a lone child over its client area; the shell's
        // dialog has many children.
        new wxButton(host_, wxID_ANY, "Other", wxPoint(600, 600));
        // A shown, raised top-level frame gives ShowSettings a parent. Without any top-level
        // window the call fails.
        host_->Show();
        host_->Raise();
        Pump();
    }

    void TearDown() override {
        // The chooser lambdas capture locals of the test by reference, so clearing it first keeps
        // a late Save from reaching them after the test has ended.
        CCapsDialog::SetSaveChooser(nullptr);
        test_.reset();
        // Tests that destroy the host themselves set host_ to null, so it is not destroyed twice.
        if (host_ != nullptr) host_->Destroy();
        Pump(3);
        ossiant::framework::SetFrameworkMessageHook(nullptr);
    }

    CCapsDialog* ShowDialog() {
        // The last two arguments act as right and bottom edges: 440 - 10 gives the width 430 and
        // 442 - 20 the height 422 that the rect test expects.
        EXPECT_EQ(test_->ShowSettings(10, 20, 440, 442), 0);
        Pump(3);
        return test_->dialog();
    }

    void ClickSave(CCapsDialog* dialog) {
        // The click is sent straight to the button's handler instead of through the mouse, so it
        // works without user input. As a command event it reaches the dialog's Save handler by
        // propagation.
        wxCommandEvent click(wxEVT_BUTTON, CCapsDialog::IDC_SAVE);
        click.SetEventObject(dialog->saveButton());
        dialog->saveButton()->GetEventHandler()->ProcessEvent(click);
    }

    const ossiant::framework::D3DEnumeration& Enumeration() const { return test_->settingsEnumeration(); }

    fixture::TempFolder folder_;
    std::unique_ptr<CCapscopeTest> test_;
    wxFrame* host_ = nullptr;
    std::vector<std::string> messages_;
};

}  // namespace

TEST_F(CapscopeModule, AboutDescribesTheSystemModule) {
    TestAbout about;
    // Filling the struct with 0x5A bytes makes any string field the call leaves unwritten fail its
    // comparison.
    std::memset(&about, 0x5A, sizeof about);
    ASSERT_EQ(test_->About(&about), 0);
    EXPECT_STREQ(about.categoryName, "D3D Ossiant");
    EXPECT_STREQ(about.categoryDescription, "3D Benchmarking Tools");
    EXPECT_STREQ(about.subcategoryName, "System");
    EXPECT_STREQ(about.subcategoryDescription, "System");
    EXPECT_STREQ(about.testName, "Direct3D 9.0 Information");
    EXPECT_STREQ(about.testDescription, "Direct3D 9.0 Information Module");
    EXPECT_STREQ(about.testGuid, "{7AFFBF2D-D1C1-44a9-A69D-2F59450130E9}");
    EXPECT_EQ(about.version1, 104);
    EXPECT_EQ(about.version2, 104);
    EXPECT_EQ(test_->About(nullptr), E_INVALIDARG);
}

TEST_F(CapscopeModule, OneNullParameter) {
    int32_t count = 0;
    // A null list with a count pointer only reports how many parameters there are, here 1.
    EXPECT_EQ(test_->GetParameters(nullptr, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(test_->GetParameters(nullptr, nullptr), E_INVALIDARG);

    std::vector<TestParameter> list(2);
    std::memset(list.data(), 0, sizeof(TestParameter) * list.size());
    list[0].intValue = 77;
    list[0].floatValue = 1.5f;
    // Every count other than 1, including 0 and negative ones, is rejected without writing to the
    // list.
    for (int32_t wrong : {0, 2, -1}) {
        count = wrong;
        EXPECT_EQ(test_->GetParameters(list.data(), &count), E_INVALIDARG) << wrong;
        EXPECT_EQ(list[0].name[0], '\0');
    }
    EXPECT_EQ(test_->GetParameters(list.data(), nullptr), E_INVALIDARG);
    count = 1;
    ASSERT_EQ(test_->GetParameters(list.data(), &count), 0);
    EXPECT_EQ(list[0].kind, ParameterKind::PARAMETER);
    EXPECT_EQ(list[0].type, ParameterType::STRING);
    EXPECT_STREQ(list[0].name, "NULL Parameter");
    EXPECT_STREQ(list[0].caption, "NULL Parameter");
    EXPECT_STREQ(list[0].text, "NULL Parameter");
    EXPECT_EQ(list[0].intValue, 77);  // the value fields keep what the caller put there
    EXPECT_EQ(list[0].floatValue, 1.5f);
    // Only the first entry is written, so the second stays zeroed.
    EXPECT_EQ(list[1].name[0], '\0');

    // SetParameters accepts only a count of 1 and a non-null list.
    for (int32_t wrong : {0, 2}) EXPECT_EQ(test_->SetParameters(list.data(), wrong), E_INVALIDARG) << wrong;
    EXPECT_EQ(test_->SetParameters(nullptr, 1), E_INVALIDARG);
    EXPECT_EQ(test_->SetParameters(list.data(), 1), 0);
    EXPECT_EQ(test_->UpdateSettings(), 0);
    EXPECT_EQ(test_->Step(), 0);
}

TEST_F(CapscopeModule, SettingsEnumerationListsEveryModeOfThisMachine) {
    const auto& thresholds = Enumeration().thresholds;
    // Zero minimum sizes mean no display mode is filtered out by resolution.
    EXPECT_EQ(thresholds.minFullscreenWidth, 0u);
    EXPECT_EQ(thresholds.minFullscreenHeight, 0u);
    EXPECT_EQ(thresholds.minColorChannelBits, 5u);
    EXPECT_EQ(thresholds.minDepthBits, 24u);  // the rest as every module has them
    ASSERT_FALSE(Enumeration().adapters.empty());

    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    for (const auto& adapter : Enumeration().adapters) {
        UINT reported = 0;
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            reported += direct3d->GetAdapterModeCount(adapter.adapterOrdinal, format);
        EXPECT_GT(reported, 0u);
        EXPECT_EQ(adapter.displayModes.size(), reported);
        bool hardware = false;
        for (const auto& device : adapter.devices) hardware = hardware || device.deviceType == D3DDEVTYPE_HAL;
        EXPECT_TRUE(hardware);
    }
    // The Direct3D object created here is released once the loop is done.
    direct3d->Release();
}

TEST_F(CapscopeModule, SettingsWindowShowsThisMachinesTree) {
    CCapsDialog* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), host_);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetRect(), wxRect(10, 20, 430, 422));
    EXPECT_EQ(dialog->GetId(), CCapsDialog::IDD);
    EXPECT_EQ(dialog->saveButton()->GetLabel(), "Save");
    EXPECT_EQ(dialog->saveButton()->GetId(), CCapsDialog::IDC_SAVE);
    EXPECT_EQ(dialog->tree()->GetId(), CCapsDialog::IDC_TREE);
    EXPECT_TRUE(dialog->tree()->HasFlag(wxTR_HAS_BUTTONS));
    EXPECT_TRUE(dialog->tree()->HasFlag(wxTR_LINES_AT_ROOT));
    ASSERT_NE(dialog->tree()->GetImageList(), nullptr);
    // Sixteen icons, one per image index used by the tree.
    EXPECT_EQ(dialog->tree()->GetImageList()->GetImageCount(), 16);
    // No banner file beside the module: the drawn one.
    EXPECT_EQ(dialog->banner()->GetBitmap().GetWidth(), 390);
    EXPECT_EQ(dialog->banner()->GetBitmap().GetHeight(), 80);

    std::vector<Item> shown;
    FlattenTree(dialog->tree(), dialog->tree()->GetRootItem(), 0, shown);
    std::vector<Item> built;
    capscope::Direct3DQueries queries;
    FlattenNode(capscope::BuildCapsTree(Enumeration(), queries.check()), 0, built);
    // Everything the control shows must equal a tree built from the same enumeration, including
    // icons and expansion.
    EXPECT_EQ(Describe(shown), Describe(built));

    // What this machine has: its adapter, all its modes, its hardware device.
    const auto& adapter = Enumeration().adapters.at(0);
    ASSERT_GT(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Direct3D 9.0 Graphics Adapters");
    EXPECT_EQ(shown[1].text, capscope::AdapterDescription(adapter.identifier));
    EXPECT_FALSE(shown[1].text.empty());
    EXPECT_EQ(shown[2].text, "Display Modes");
    size_t modes = 0;
    size_t at = 3;
    // The modes are the consecutive depth-3 items after "Display Modes". The loop stops at the
    // first other depth, which must be "3D Devices".
    for (; at < shown.size() && shown[at].depth == 3; ++at, ++modes) {
        EXPECT_EQ(shown[at].text, capscope::DisplayModeText(adapter.displayModes[modes]));
    }
    EXPECT_EQ(modes, adapter.displayModes.size());
    ASSERT_LT(at + 1, shown.size());
    EXPECT_EQ(shown[at].text, "3D Devices");
    EXPECT_EQ(shown[at + 1].text, "Hardware device");
    EXPECT_TRUE(shown[at + 1].expanded);
}

TEST_F(CapscopeModule, ShowAndHideKeepOneWindow) {
    ASSERT_NE(ShowDialog(), nullptr);
    // A second ShowSettings must reuse the window instead of opening another.
    ASSERT_NE(ShowDialog(), nullptr);
    Pump(3);
    int windows = 0;
    // Counts the host's children that are capscope dialogs, which must be exactly one.
    for (wxWindow* child : host_->GetChildren()) windows += wxDynamicCast(child, CCapsDialog) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(test_->HideSettings(), 0);
    Pump(3);
    EXPECT_EQ(test_->dialog(), nullptr);
    EXPECT_EQ(host_->FindWindow(CCapsDialog::IDC_TREE), nullptr);
    // Hiding again when nothing is shown still succeeds.
    EXPECT_EQ(test_->HideSettings(), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CapscopeModule, HostDestroyedFirstLeavesNothingToHide) {
    ASSERT_NE(ShowDialog(), nullptr);
    // Destroying the host also takes the dialog, since it is a child of the host. The module must
    // notice this and drop its pointer.
    host_->Destroy();
    host_ = nullptr;
    Pump(5);
    EXPECT_EQ(test_->dialog(), nullptr);
    EXPECT_EQ(test_->HideSettings(), 0);
}

TEST_F(CapscopeModule, WithoutAnyWindowShowSettingsFailsWithAnEmptyMessage) {
    host_->Destroy();
    host_ = nullptr;
    Pump(5);
    ASSERT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(test_->ShowSettings(0, 0, 430, 422), E_FAIL);
    // The failure shows exactly one framework message, with empty text and an empty caption.
    EXPECT_EQ(messages_, std::vector<std::string>{"|"});
    EXPECT_EQ(test_->dialog(), nullptr);
}

TEST_F(CapscopeModule, SaveAsksForAFileAndWritesTheReport) {
    CCapsDialog* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string saves = folder_.At("saves");
    std::filesystem::create_directories(saves);

    struct Case {
        std::optional<CCapsDialog::SaveChoice> choice;
        const char* written;  // null: nothing
    } cases[] = {
        {CCapsDialog::SaveChoice{saves, "caps"}, "caps.xls"},
        {CCapsDialog::SaveChoice{saves, "caps.report"}, "caps.report"},
        {CCapsDialog::SaveChoice{saves, "v1.2 caps"}, "v1.2 caps"},
        {std::nullopt, nullptr},
    };
    capscope::Direct3DQueries queries;
    // The report text is built from the same enumeration and queries, and is written to the file
    // with CRLF line endings.
    const std::string expected = WithCrLf(capscope::CapsReportText(&Enumeration(), queries.check()));
    for (const Case& c : cases) {
        // The folder is emptied before each case, so the listing shows only this case's file.
        std::filesystem::remove_all(saves);
        std::filesystem::create_directories(saves);
        std::vector<CCapsDialog::SaveRequest> requests;
        CCapsDialog::SetSaveChooser([&](wxWindow* owner, const CCapsDialog::SaveRequest& request) {
            EXPECT_EQ(owner, dialog);
            requests.push_back(request);
            return c.choice;
        });
        ClickSave(dialog);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Save Report As Excel Table (XML format)");
        EXPECT_EQ(requests[0].wildcard, "Excel Table (XML format) (.xls)|*.xls");
        EXPECT_EQ(requests[0].defaultFolder, folder_.path() + "/Reports");
        EXPECT_TRUE(requests[0].style & wxFD_SAVE);
        // A save without an overwrite prompt replaces an existing file of the same name without
        // asking.
        EXPECT_FALSE(requests[0].style & wxFD_OVERWRITE_PROMPT);

        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(saves))
            files.push_back(entry.path().filename().string());
        if (c.written == nullptr) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files, std::vector<std::string>{c.written});
        EXPECT_EQ(ReadBytes(saves + "/" + c.written), expected);
    }
    // The default folder is only suggested, never made.
    EXPECT_FALSE(std::filesystem::exists(folder_.At("Reports")));
}

TEST_F(CapscopeModule, SaveIntoAFolderThatCannotBeWrittenChangesNothing) {
    CCapsDialog* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    CCapsDialog::SetSaveChooser([&](wxWindow*, const CCapsDialog::SaveRequest&) {
        return std::optional<CCapsDialog::SaveChoice>(CCapsDialog::SaveChoice{folder_.At("no/such/folder"), "caps"});
    });
    ClickSave(dialog);
    // A failed write keeps the dialog open and shows no message.
    EXPECT_EQ(test_->dialog(), dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CapscopeModule, BannerFileBesideTheModuleIsShown) {
    wxImage picture(390, 80);
    picture.SetRGB(wxRect(0, 0, 390, 80), 200, 10, 20);
    // A solid 390x80 picture saved under the file name the dialog looks for in the module folder.
    ASSERT_TRUE(picture.SaveFile(folder_.At("Capscope_Banner.bmp"), wxBITMAP_TYPE_BMP));
    CCapsDialog* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    const wxImage shown = dialog->banner()->GetBitmap().ConvertToImage();
    ASSERT_EQ(shown.GetWidth(), 390);
    // Sampling one pixel shows the loaded file, not the drawn banner, is displayed.
    EXPECT_EQ(shown.GetRed(100, 40), 200);
    EXPECT_EQ(shown.GetGreen(100, 40), 10);
}

TEST(CapscopePictures, SixteenDistinctMaskedIcons) {
    std::set<std::string> seen;
    for (int index = 0; index < capscope::kImageCount; ++index) {
        const wxImage icon = capscope::TreeIcon(index);
        ASSERT_TRUE(icon.IsOk()) << index;
        EXPECT_EQ(icon.GetWidth(), 16) << index;
        EXPECT_EQ(icon.GetHeight(), 16) << index;
        ASSERT_TRUE(icon.HasMask()) << index;
        int drawn = 0, clear = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A pixel counts as clear when it has the mask colour. Each icon needs some clear
                // pixels and more than 20 drawn ones.
                const bool masked = icon.GetRed(x, y) == icon.GetMaskRed() && icon.GetGreen(x, y) == icon.GetMaskGreen() &&
                                    icon.GetBlue(x, y) == icon.GetMaskBlue();
                (masked ? clear : drawn)++;
            }
        }
        EXPECT_GT(drawn, 20) << index;
        EXPECT_GT(clear, 0) << index;
        // The raw 16x16 RGB bytes serve as a key, so two identical icons would collapse into one
        // entry.
        seen.insert(std::string(reinterpret_cast<const char*>(icon.GetData()), 16 * 16 * 3));
    }
    // This expects kImageCount to be 16, the number of distinct icons required.
    EXPECT_EQ(seen.size(), 16u);
    const wxBitmap banner = capscope::DrawnBanner();
    EXPECT_EQ(banner.GetWidth(), 390);
    EXPECT_EQ(banner.GetHeight(), 80);
}

TEST_F(CapscopeModule, ReportOfThisMachineIsWellFormedAndCalcReadsIt) {
    const std::string path = folder_.At("caps.xls");
    capscope::Direct3DQueries queries;
    ASSERT_EQ(capscope::WriteCapsReport(path.c_str(), &Enumeration(), queries.check()), 0);
    const std::string bytes = ReadBytes(path);
    xmlDocPtr document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "caps.xls", nullptr,
                                       XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    xmlFreeDoc(document);

    const auto& adapter = Enumeration().adapters.at(0);
    const D3DCAPS9* caps = nullptr;
    for (const auto& device : adapter.devices)
        if (device.deviceType == D3DDEVTYPE_HAL) caps = &device.caps;
    ASSERT_NE(caps, nullptr);

    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const std::string out = folder_.At("csv");
    // A separate profile folder keeps the conversion away from the user's own office profile, and
    // timeout bounds a conversion that hangs.
    const std::string command = "timeout 300 soffice -env:UserInstallation=file://" + folder_.At("profile") +
                                " --headless --convert-to csv --outdir '" + out + "' '" + path + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream csv(out + "/caps.csv");
    ASSERT_TRUE(csv.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        // A trailing '\r' is stripped so lines compare the same whatever ending the converter
        // writes.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_EQ(lines.at(0), "D3D Ossiant v1.0.4.9 ( Public Beta 3 ),");
    // Section headings are read back with an empty second cell, hence the trailing comma.
    EXPECT_TRUE(has("General Info,"));
    EXPECT_TRUE(has("3D Capabilities,"));
    EXPECT_TRUE(has("Max Primitive Count," + std::to_string(caps->MaxPrimitiveCount)));
    EXPECT_TRUE(has("Max Texture Size," + std::to_string(caps->MaxTextureWidth) + "x" +
                    std::to_string(caps->MaxTextureHeight)));
    EXPECT_TRUE(has("Max Streams," + std::to_string(caps->MaxStreams)));
    EXPECT_TRUE(has("High-Order Surfaces,"));
}

TEST_F(CapscopeModule, CreateRunsTheFramesWindowAndDestroyEndsIt) {
    ASSERT_EQ(test_->Create(), 0);
    ASSERT_NE(test_->window(), nullptr);
    EXPECT_EQ(test_->caption(), "D3D Ossiant : Direct3D Information");
    EXPECT_EQ(test_->Step(), 0);
    EXPECT_EQ(test_->Destroy(), 0);
    EXPECT_EQ(test_->window(), nullptr);
    // Pumping lets the window destroyed by Destroy be deleted before TearDown runs.
    Pump(3);
}
