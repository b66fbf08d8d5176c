// The shell's smaller windows: options, message dialog, links, and the
// start-up path that ends in the message dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/options.h"
#include "host/options_store.h"
#include "core/batch_model.h"
#include "item_info_panel.h"
#include "main_dialog.h"
#include "message_dialog.h"
#include "options_dialog.h"
#include "shell_app.h"
#include "splash_dialog.h"
#include "ui_test_support.h"
#include "web_link.h"

using namespace ossiant;

namespace {

void Choose(wxChoice* choice, int index) {
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

void Click(wxCheckBox* box) {
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(box->GetValue());
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
}

class OptionsDialogTest : public testing::Test {
protected:
    OptionsDialogTest() : folder_({}) {}
    uitest::ShellFolder folder_;
    ShellOptions options_;
};

TEST_F(OptionsDialogTest, ShowsTheCurrentValues) {
    options_ = {1, 0, 0, 1};
    COptionsDialog dialog(nullptr, options_, folder_.optionsPath());
    EXPECT_EQ(dialog.resultsFormat()->GetSelection(), 1);
    EXPECT_EQ(dialog.resultsFormat()->GetString(0), "HTML file format (*.html)");
    EXPECT_EQ(dialog.resultsFormat()->GetString(1), "MS Excel 2002 (XML) file format (*.xls)");
    EXPECT_EQ(dialog.reportsFormat()->GetSelection(), 0);
    EXPECT_FALSE(dialog.reportsFormat()->IsEnabled());
    EXPECT_FALSE(dialog.showSplash()->GetValue());
    EXPECT_TRUE(dialog.showTestSplash()->GetValue());
    EXPECT_EQ(dialog.GetTitle(), "Options");
}

TEST_F(OptionsDialogTest, AResultsFormatOutsideTheChoicesSelectsNothing) {
    options_.ResultsFormat = 2;
    COptionsDialog dialog(nullptr, options_, folder_.optionsPath());
    EXPECT_EQ(dialog.resultsFormat()->GetSelection(), wxNOT_FOUND);
}

TEST_F(OptionsDialogTest, ChangesApplyAtOnceAndOnlyOkStoresThem) {
    {
        COptionsDialog dialog(nullptr, options_, folder_.optionsPath());
        Choose(dialog.resultsFormat(), 1);
        Click(dialog.showTestSplash());
        // Left with "Cancel": nothing stored, the values stay changed.
    }
    EXPECT_EQ(options_.ResultsFormat, 1);
    EXPECT_EQ(options_.ShowTestSplashScreen, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_.optionsPath()));

    COptionsDialog dialog(nullptr, options_, folder_.optionsPath());
    Click(dialog.showSplash());
    EXPECT_TRUE(dialog.Confirm());
    ShellOptions stored = ReadOptions(host::OptionsStore(folder_.optionsPath()));
    EXPECT_EQ(stored.ResultsFormat, 1);
    EXPECT_EQ(stored.ReportsFormat, 0);
    EXPECT_EQ(stored.ShowSplashScreen, 0);
    EXPECT_EQ(stored.ShowTestSplashScreen, 0);
}

TEST_F(OptionsDialogTest, TickingACheckBoxTwiceLeavesItsValue) {
    COptionsDialog dialog(nullptr, options_, folder_.optionsPath());
    Click(dialog.showSplash());
    Click(dialog.showSplash());
    EXPECT_EQ(options_.ShowSplashScreen, 1);
}

TEST(MessageDialogTest, ContinueFollowsItsFlag) {
    for (bool enabled : {true, false}) {
        CMessageDialog dialog(enabled, "Some text");
        EXPECT_EQ(dialog.continueButton()->IsEnabled(), enabled);
        EXPECT_EQ(dialog.continueButton()->GetLabel(), "Continue");
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), "Exit");
        EXPECT_EQ(dialog.messageText()->GetValue(), "Some text");
        EXPECT_FALSE(dialog.messageText()->IsEditable());
        EXPECT_EQ(dialog.GetTitle(), "Ossiant");
    }
}

// The modal message dialogs start-up showed, each answered in turn.
struct SeenDialog {
    bool continueEnabled = true;
    wxString text;
};

// Polls on a timer (not with deferred calls, which a Yield inside start-up
// would run over and over) until a modal message dialog is open.
void AnswerMessageDialogsLater(std::vector<SeenDialog>& seen, std::vector<int> answers) {
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER, [timer, &seen, answers](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CMessageDialog*>(window);
            if (!dialog || !dialog->IsModal()) continue;
            timer->Stop();
            seen.push_back({dialog->continueButton()->IsEnabled(), dialog->messageText()->GetValue()});
            dialog->EndModal(answers.empty() ? wxID_CANCEL : answers.front());
            if (answers.size() > 1) {
                AnswerMessageDialogsLater(seen, std::vector<int>(answers.begin() + 1, answers.end()));
            }
            wxTheApp->CallAfter([timer] { delete timer; });
            return;
        }
    });
    timer->Start(20);
}

// A DirectX version source that reports a fixed answer.
class FixedDirectXSource : public IDirectXVersionSource {
public:
    FixedDirectXSource(bool known, uint32_t major, uint32_t minor, char letter)
        : known_(known), major_(major), minor_(minor), letter_(letter) {}
    bool Query(uint32_t& major, uint32_t& minor, char& letter) override {
        major = major_;
        minor = minor_;
        letter = letter_;
        return known_;
    }

private:
    bool known_;
    uint32_t major_, minor_;
    char letter_;
};

class StartUpTest : public testing::Test {
protected:
    StartUpTest() : folder_({}) {
        setenv("XDG_CONFIG_HOME", (folder_.root() / "config-home").c_str(), 1);
    }
    ~StartUpTest() override {
        unsetenv("XDG_CONFIG_HOME");
        app().SetDirectXSource(std::make_unique<UndeterminedDirectXSource>());
    }
    CShellApp& app() { return static_cast<CShellApp&>(*wxTheApp); }
    uitest::ShellFolder folder_;
};

TEST_F(StartUpTest, WithNoModulesTheMessageDialogEndsTheProgram) {
    std::vector<SeenDialog> seen;
    AnswerMessageDialogsLater(seen, {wxID_CANCEL});
    EXPECT_FALSE(app().StartUp("-batchfile missing.ovb", folder_.root().string()));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].continueEnabled);
    EXPECT_EQ(seen[0].text, CShellApp::kNoModulesText);
    EXPECT_EQ(app().mainDialog(), nullptr);
}

TEST_F(StartUpTest, OldDirectXWarnsAndContinueGoesOn) {
    app().SetDirectXSource(std::make_unique<FixedDirectXSource>(true, 8, 1, 'b'));
    std::vector<SeenDialog> seen;
    AnswerMessageDialogsLater(seen, {wxID_OK, wxID_CANCEL});
    EXPECT_FALSE(app().StartUp("", folder_.root().string()));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].continueEnabled);
    EXPECT_EQ(seen[0].text, CShellApp::kOldDirectXText);
    EXPECT_EQ(seen[1].text, CShellApp::kNoModulesText);  // went on to the module check
}

TEST_F(StartUpTest, OldDirectXExitEndsAtOnce) {
    app().SetDirectXSource(std::make_unique<FixedDirectXSource>(true, 8, 1, 'b'));
    std::vector<SeenDialog> seen;
    AnswerMessageDialogsLater(seen, {wxID_CANCEL, wxID_CANCEL});
    EXPECT_FALSE(app().StartUp("", folder_.root().string()));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, CShellApp::kOldDirectXText);
}

TEST_F(StartUpTest, CurrentOrUnknownDirectXGivesNoWarning) {
    for (bool known : {true, false}) {
        app().SetDirectXSource(std::make_unique<FixedDirectXSource>(known, 9, 0, 'c'));
        std::vector<SeenDialog> seen;
        AnswerMessageDialogsLater(seen, {wxID_CANCEL});
        EXPECT_FALSE(app().StartUp("", folder_.root().string()));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, CShellApp::kNoModulesText);
    }
}

TEST_F(StartUpTest, WithModulesTheMainWindowOpensWithTheDefaultBatch) {
    uitest::ShellFolder folder(
        std::vector<uitest::FixtureSpec>{{"a.so", "testName=Pixel Shading\nsubcategory=DX9 Synthetic Tests\n"}});
    std::filesystem::create_directories(folder.root() / "Batches");
    std::ofstream(folder.root() / "Batches" / "Default.ovb")
        << "OssiantBatch { Version 104 BatchCategoriesList 1 { BatchCategory { \"c\" \"\" BatchSubCategoriesList 1 {"
           " BatchSubCategory { \"s\" \"\" BatchTestsList 1 { BatchTest { \"t\" \"\" SubsetsList 1 { Subset {"
           " Name \"Saved run\" TestAbout { \"D3D Ossiant\" \"\" \"DX9 Synthetic Tests\" \"\" \"Pixel Shading\""
           " \"\" \"\" \"104\" \"104\" } TestParametersList 0 { } } } } } } } } } }\n";
    ASSERT_TRUE(app().StartUp("", folder.root().string()));
    CMainDialog* dialog = app().mainDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app().GetTopWindow(), dialog);
    EXPECT_EQ(app().session().startupBatchPath, (folder.root() / "Batches" / "Default.ovb").string());
    wxTreeCtrl* batch = dialog->batchTree();
    ASSERT_TRUE(batch->GetSelection().IsOk());
    EXPECT_EQ(batch->GetItemText(batch->GetSelection()), "D3D Ossiant");
    EXPECT_TRUE(dialog->FindWindow(IDC_ADD_BATCH)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(IDC_RUN_BATCH)->IsEnabled());
    EXPECT_EQ(SubsetsInRunOrder(app().session().batch).size(), 1u);
    dialog->Destroy();
    uitest::Pump(3);
    EXPECT_EQ(app().mainDialog(), nullptr);
}

class WebLinkTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "links");
        panel_ = new CItemInfoPanel(frame_, nullptr);
        frame_->SetClientSize(panel_->GetSize());
        frame_->Show();
        uitest::Pump();
    }
    void TearDown() override {
        CWebLink::SetOpener(nullptr);
        frame_->Destroy();
        uitest::Pump(3);
    }
    CWebLink* Link(int id) { return dynamic_cast<CWebLink*>(panel_->FindWindow(id)); }

    wxFrame* frame_ = nullptr;
    CItemInfoPanel* panel_ = nullptr;
};

TEST_F(WebLinkTest, PanelHasNineLinksWithTipsAndDefaultTexts) {
    const int ids[] = {1044, 1045, 1046, 1047, 1048, 1051, 1052, 1053, 1054};
    for (int id : ids) {
        CWebLink* link = Link(id);
        ASSERT_NE(link, nullptr) << id;
        EXPECT_EQ(link->linkColour(), wxColour(0, 0, 255));
        wxString target = link->target();
        ASSERT_FALSE(target.empty());
        wxString address;
        if (target.StartsWith("mailto:", &address)) {
            EXPECT_EQ(link->GetToolTipText(), address) << id;
        } else {
            EXPECT_TRUE(target.StartsWith("https://")) << target;
            EXPECT_EQ(link->GetToolTipText(), target) << id;
        }
    }
    for (int id : {1046, 1047, 1048}) EXPECT_TRUE(Link(id)->target().StartsWith("mailto:")) << id;
    EXPECT_EQ(panel_->itemName(), "Ossiant 3D");
    EXPECT_EQ(panel_->itemDescription(), "3D Benchmarking Suite");
}

TEST_F(WebLinkTest, HoverTakesTheCaptureAndLeavingReleasesIt) {
    CWebLink* link = Link(1051);
    link->MouseMoved(wxPoint(2, 2), false);
    EXPECT_TRUE(link->hovering());
    EXPECT_TRUE(link->HasCapture());
    EXPECT_TRUE(link->GetCursor().IsOk());
    link->MouseMoved(wxPoint(3, 3), false);  // still over it
    EXPECT_TRUE(link->hovering());
    link->MouseMoved(wxPoint(-20, -20), false);
    EXPECT_FALSE(link->hovering());
    EXPECT_FALSE(link->HasCapture());
}

TEST_F(WebLinkTest, MovingOffWithTheButtonDownKeepsTheCapture) {
    CWebLink* link = Link(1052);
    link->MouseMoved(wxPoint(2, 2), false);
    link->MouseMoved(wxPoint(-20, -20), true);
    EXPECT_FALSE(link->hovering());
    EXPECT_TRUE(link->HasCapture());
    link->MouseMoved(wxPoint(-20, -20), false);
    EXPECT_FALSE(link->HasCapture());
    // With the button down and no hover, a move does nothing at all.
    link->MouseMoved(wxPoint(2, 2), true);
    EXPECT_FALSE(link->hovering());
}

TEST_F(WebLinkTest, ClickOpensTheTarget) {
    std::vector<wxString> opened;
    CWebLink::SetOpener([&opened](const wxString& address) {
        opened.push_back(address);
        return true;
    });
    Link(1046)->Click();
    Link(1053)->Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Link(1046)->target());
    EXPECT_EQ(opened[1], Link(1053)->target());
}

TEST_F(WebLinkTest, LinkWithoutTargetOpensItsOwnText) {
    std::vector<wxString> opened;
    CWebLink::SetOpener([&opened](const wxString& address) {
        opened.push_back(address);
        return false;  // a failure only beeps
    });
    auto* link = new CWebLink(panel_, wxID_ANY, "https://example.org/plain", wxEmptyString, wxPoint(0, 0));
    link->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/plain");
}

// Pictures of the smaller windows, for people to look at.
TEST(ScreenshotTest, SplashOptionsAndMessageWindowsReachTheScreenPainted) {
    auto* splash = new CSplashDialog();
    splash->ShowNow();
    EXPECT_GT(uitest::CaptureWindow(splash, "splash"), 50);
    splash->Destroy();

    ShellOptions options;
    auto* dialog = new COptionsDialog(nullptr, options, "/nonexistent/Options");
    dialog->Show();
    EXPECT_GT(uitest::CaptureWindow(dialog, "options_dialog"), 50);
    dialog->Destroy();

    auto* message = new CMessageDialog(false, CShellApp::kNoModulesText);
    message->Show();
    EXPECT_GT(uitest::CaptureWindow(message, "message_dialog"), 50);
    message->Destroy();
    uitest::Pump(3);
}

}  // namespace
