// The settings window as the shell sees it: embedded in the host window,
// banner and sheet, pages made on first selection, UpdateSettings, and the
// module-wide page pointers across hide and show.
#include <gtest/gtest.h>

#include "settings_test_support.h"

using namespace settingstest;

namespace {

class SettingsWindowTest : public testing::Test, public HostFixture {};

TEST_F(SettingsWindowTest, EmbedsAsAChildOfTheHostAtTheArea) {
    // ASSERT stops the test here if ShowWindow returns null, because every check below goes
    // through the fixture's `window` member.
    ASSERT_NE(ShowWindow(true, TestBanner()), nullptr);
    EXPECT_EQ(window->GetParent(), frame);
    EXPECT_FALSE(window->IsTopLevel());
    EXPECT_TRUE(window->IsShown());
    // The window must sit exactly on Area(), the 430 x 422 rectangle at (250, 20) that the fixture
    // gives as the shell's settings area.
    EXPECT_EQ(window->GetRect(), Area());
    EXPECT_EQ(CTestSettingsDialog::current(), window);

    // Laid out in the host's dialog units, the window fits the area.
    wxSize designed = window->ConvertDialogToPixels(wxSize(275, 245));
    // The 275 x 245 dialog-unit design, converted with the window's own font, must fit inside 430
    // x 422 pixels, or controls laid out in dialog units would run past the area.
    EXPECT_LE(designed.x, Area().width);
    EXPECT_LE(designed.y, Area().height);

    // The banner control is placed and sized in dialog units, at (7, 7) and 261 x 49, while its
    // bitmap keeps the picture's own 390 x 80 pixels, so the control and the picture are checked
    // separately.
    wxGenericStaticBitmap* banner = window->banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetParent(), window);
    EXPECT_EQ(banner->GetPosition(), window->ConvertDialogToPixels(wxPoint(7, 7)));
    EXPECT_EQ(banner->GetSize(), window->ConvertDialogToPixels(wxSize(261, 49)));
    EXPECT_EQ(banner->GetBitmap().GetSize(), wxSize(390, 80));

    CMyPropertySheet* sheet = window->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetParent(), window);
    EXPECT_TRUE(sheet->IsShown());
    // Unlike the banner, the sheet's position is compared in plain pixels, at (10, 100).
    EXPECT_EQ(sheet->GetPosition(), wxPoint(10, 100));
    EXPECT_EQ(sheet->caption(), "OccludraDlg");
    // Below the banner and inside the window, with room for every page.
    EXPECT_GE(sheet->GetPosition().y, banner->GetRect().GetBottom());
    // Contains checks all four edges of the sheet against the client area; the streamed right and
    // bottom edges are printed only when it fails, to show how far the sheet reaches.
    EXPECT_TRUE(wxRect(window->GetClientSize()).Contains(sheet->GetRect())) << "sheet " << sheet->GetRect().GetRight()
                                                                           << "," << sheet->GetRect().GetBottom();
}

TEST_F(SettingsWindowTest, TheSheetHoldsTheFourPagesInOrderWithTheTestPageSelected) {
    ASSERT_NE(ShowWindow(), nullptr);
    CMyPropertySheet* sheet = window->sheet();
    ASSERT_EQ(sheet->GetPageCount(), 4u);
    const char* captions[] = {"Probe", "DX9 Renderer", "ScreenShots", "Timing"};
    const int dialogs[] = {4005, 4004, 4006, 4007};
    // Each page is checked three ways: the tab label, the page's own caption and its dialog id, so
    // a tab whose label disagrees with its page fails.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet->GetPageText(i), captions[i]);
        EXPECT_EQ(sheet->page(i)->caption(), captions[i]);
        EXPECT_EQ(sheet->page(i)->dialogId(), dialogs[i]);
    }
    EXPECT_EQ(sheet->page(0), probe);
    EXPECT_EQ(sheet->page(1), window->rendererPage());
    EXPECT_EQ(sheet->page(2), window->screenshotsPage());
    EXPECT_EQ(sheet->page(3), window->timingPage());
    EXPECT_EQ(sheet->GetSelection(), 0);
    // The probe's check box exists only because page 0 is the selected page; a later test shows
    // that unselected pages have no controls yet.
    EXPECT_NE(probe->FindWindow(ProbePage::IDC_PROBE), nullptr);
    // The page is a page of the sheet, sized by it.
    EXPECT_EQ(probe->GetParent(), sheet);
    // Only the width is compared: kPageWidth dialog units, converted with the page's own font; the
    // height of 0 plays no part.
    EXPECT_GE(probe->GetSize().x, probe->ConvertDialogToPixels(wxSize(CPropertyPageBase::kPageWidth, 0)).x);
}

TEST_F(SettingsWindowTest, WithoutATestPageTheFrameworkPagesStandAloneAndUpdateDoesNothing) {
    ASSERT_NE(ShowWindow(false), nullptr);
    CMyPropertySheet* sheet = window->sheet();
    ASSERT_EQ(sheet->GetPageCount(), 3u);
    EXPECT_EQ(sheet->GetPageText(0), "DX9 Renderer");
    EXPECT_EQ(window->testPage(), nullptr);
    EXPECT_TRUE(window->rendererPage()->initialised());

    // If UpdateSettings moved values, adapterIndex 1 would select entry 1 of control 4006, as it
    // does with a test page. Staying at 0 shows that without a test page nothing is moved, even on
    // a page already built.
    settings.adapterIndex = 1;
    window->UpdateSettings();
    EXPECT_EQ(Find<wxChoice>(window->rendererPage(), 4006)->GetSelection(), 0);
}

TEST_F(SettingsWindowTest, WithoutABannerThePictureIsEmpty) {
    ASSERT_NE(ShowWindow(true, wxBitmap()), nullptr);
    ASSERT_NE(window->banner(), nullptr);
    // A default wxBitmap is not Ok. The banner control still exists but holds no picture, and the
    // sheet still gets all four pages.
    EXPECT_FALSE(window->banner()->GetBitmap().IsOk());
    EXPECT_EQ(window->sheet()->GetPageCount(), 4u);
}

TEST_F(SettingsWindowTest, APageMakesItsControlsOnlyWhenFirstSelected) {
    ASSERT_NE(ShowWindow(), nullptr);
    CMyPropertySheet* sheet = window->sheet();
    // Index 0 is the selected probe page; pages 1 to 3 start with no children at all.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(sheet->page(i)->initialised()) << i;
        EXPECT_TRUE(sheet->page(i)->GetChildren().empty()) << i;
    }
    // UpdateSettings finds nothing to move on a page not yet made.
    window->UpdateSettings();
    EXPECT_FALSE(window->rendererPage()->initialised());
    EXPECT_EQ(window->rendererPage()->FindWindow(4006), nullptr);

    // In wx, SetSelection sends page-change events and ChangeSelection does not. Since both must
    // build the page, building cannot depend on those events alone.
    sheet->SetSelection(1);
    EXPECT_TRUE(window->rendererPage()->initialised());
    EXPECT_NE(window->rendererPage()->FindWindow(4006), nullptr);
    sheet->ChangeSelection(2);
    EXPECT_TRUE(window->screenshotsPage()->initialised());
    EXPECT_FALSE(window->timingPage()->initialised());

    // Selecting again does not build a second set of controls.
    size_t children = window->rendererPage()->GetChildren().size();
    sheet->SetSelection(1);
    EXPECT_EQ(window->rendererPage()->GetChildren().size(), children);
}

TEST_F(SettingsWindowTest, ATabPickedWithTheMouseMakesItsPage) {
    ASSERT_NE(ShowWindow(), nullptr);
    // PickTab goes through the user's click path instead of SetSelection. Only the picked page is
    // built, so the screenshots page between them stays unmade.
    PickTab(window->sheet(), 3);
    ASSERT_EQ(window->sheet()->GetSelection(), 3);
    EXPECT_TRUE(window->timingPage()->initialised());
    EXPECT_NE(window->timingPage()->FindWindow(4012), nullptr);
    EXPECT_FALSE(window->screenshotsPage()->initialised());
}

TEST_F(SettingsWindowTest, UpdateSettingsMovesTheShownPagesToTheSettings) {
    // Set before show, so the timing page, built afterwards, starts by showing 10.
    settings.testingTime = 10.0f;
    ASSERT_NE(ShowWindow(), nullptr);
    CMyPropertySheet* sheet = window->sheet();
    // Every page is selected once so that all are built, then page 0 is shown again;
    // UpdateSettings must reach pages that are not on screen.
    sheet->SetSelection(1);
    sheet->SetSelection(2);
    sheet->SetSelection(3);
    sheet->SetSelection(0);
    // UpdateControls may already have run while the window was shown. Counting from here measures
    // only the one call made by UpdateSettings below.
    int updatesBefore = probe->updates;

    settings.adapterIndex = 1;
    settings.deviceIndex = 1;
    settings.displayModeIndex = 3;
    settings.fullscreen = true;
    settings.vertexProcessingIndex = 2;
    settings.multisampleTypeIndex = 3;
    settings.screenshotEnabled = 1;
    settings.screenshotSource = 0;
    settings.screenshotFormat = 1;
    settings.testingTime = 25.0f;
    window->UpdateSettings();

    EXPECT_EQ(probe->updates, updatesBefore + 1);
    CDX9RendererPropertyPage* renderer = window->rendererPage();
    EXPECT_EQ(Find<wxChoice>(renderer, 4006)->GetSelection(), 1);
    EXPECT_EQ(Find<wxChoice>(renderer, 4007)->GetSelection(), 1);
    EXPECT_EQ(Find<wxChoice>(renderer, 4010)->GetSelection(), 3);
    EXPECT_TRUE(Find<wxChoice>(renderer, 4010)->IsEnabled());
    EXPECT_EQ(Find<wxChoice>(renderer, 4011)->GetSelection(), 2);
    EXPECT_EQ(Find<wxChoice>(renderer, 4012)->GetSelection(), 3);
    EXPECT_TRUE(Find<wxRadioButton>(renderer, 4009)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(renderer, 4008)->GetValue());
    CScreenShotsPropertyPage* shots = window->screenshotsPage();
    EXPECT_EQ(Find<wxChoice>(shots, 4007)->GetSelection(), 0);
    EXPECT_EQ(Find<wxChoice>(shots, 4011)->GetSelection(), 0);
    EXPECT_EQ(Find<wxChoice>(shots, 4012)->GetSelection(), 1);
    // The timing page keeps what it showed when it was made.
    EXPECT_EQ(Find<wxTextCtrl>(window->timingPage(), 4012)->GetValue(), "10");

    // Back to windowed: the resolution list is disabled again; an index
    // with no entry leaves the list without a selection.
    settings.fullscreen = false;
    // Index 9 has no entry in list 4010, so the selection is cleared to wxNOT_FOUND instead of
    // staying at 3.
    settings.displayModeIndex = 9;
    window->UpdateSettings();
    EXPECT_FALSE(Find<wxChoice>(renderer, 4010)->IsEnabled());
    EXPECT_EQ(Find<wxChoice>(renderer, 4010)->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(Find<wxRadioButton>(renderer, 4008)->GetValue());
    // UpdateSettings only shows: the settings are as they were set.
    EXPECT_EQ(settings.displayModeIndex, 9);
    EXPECT_EQ(settings.testingTime, 25.0f);
}

TEST_F(SettingsWindowTest, APageFirstSelectedAfterAChangeShowsTheNewValues) {
    ASSERT_NE(ShowWindow(), nullptr);
    settings.testingTime = 42.9f;
    settings.logInterval = 3.0f;
    settings.screenshotFormat = 1;
    settings.adapterIndex = 1;
    window->UpdateSettings();  // nothing to move yet on these pages

    // A page built on its first selection reads the settings as they are at that moment, so
    // changes made while it was unbuilt still appear.
    window->sheet()->SetSelection(3);
    // 42.9 is shown as "42": the page writes the time as a whole number by dropping the fraction,
    // not by rounding.
    EXPECT_EQ(Find<wxTextCtrl>(window->timingPage(), 4012)->GetValue(), "42");
    EXPECT_EQ(Find<wxTextCtrl>(window->timingPage(), 4013)->GetValue(), "3");
    window->sheet()->SetSelection(2);
    EXPECT_EQ(Find<wxChoice>(window->screenshotsPage(), 4012)->GetSelection(), 1);
    window->sheet()->SetSelection(1);
    EXPECT_EQ(Find<wxChoice>(window->rendererPage(), 4006)->GetSelection(), 1);
}

TEST_F(SettingsWindowTest, HidingClearsThePagePointersAndShowingAgainRebuildsFromTheSettings) {
    // The page pointers are module-wide: null before any window exists, and set to the live pages
    // once the window is shown.
    EXPECT_EQ(CDX9RendererPropertyPage::current(), nullptr);
    ASSERT_NE(ShowWindow(), nullptr);
    EXPECT_EQ(CDX9RendererPropertyPage::current(), window->rendererPage());
    EXPECT_EQ(CScreenShotsPropertyPage::current(), window->screenshotsPage());
    EXPECT_EQ(CTimingPropertyPage::current(), window->timingPage());
    window->sheet()->SetSelection(3);
    // The typed 30 has reached settings.testingTime by the time HideWindow returns (checked
    // below).
    Find<wxTextCtrl>(window->timingPage(), 4012)->SetValue("30");

    HideWindow();
    EXPECT_EQ(CTestSettingsDialog::current(), nullptr);
    EXPECT_EQ(CDX9RendererPropertyPage::current(), nullptr);
    EXPECT_EQ(CScreenShotsPropertyPage::current(), nullptr);
    EXPECT_EQ(CTimingPropertyPage::current(), nullptr);
    EXPECT_EQ(frame->GetChildren().size(), 1u);  // the tree

    // The settings survive the window; a new window starts from them.
    EXPECT_EQ(settings.testingTime, 30.0f);
    settings.screenshotEnabled = 1;
    ASSERT_NE(ShowWindow(), nullptr);
    // A new window starts on the first page with the other pages unbuilt, whatever the old window
    // had shown.
    EXPECT_EQ(window->sheet()->GetSelection(), 0);
    EXPECT_FALSE(window->timingPage()->initialised());
    window->sheet()->SetSelection(3);
    EXPECT_EQ(Find<wxTextCtrl>(window->timingPage(), 4012)->GetValue(), "30");
    window->sheet()->SetSelection(2);
    EXPECT_EQ(Find<wxChoice>(window->screenshotsPage(), 4007)->GetSelection(), 0);
    // The module-wide pointer now names the new window's page, not the destroyed one.
    EXPECT_EQ(CTimingPropertyPage::current(), window->timingPage());
}

TEST_F(SettingsWindowTest, ThePictureOfTheWindowShowsBannerAndPages) {
    // Fullscreen is set so that the renderer picture shows the resolution list enabled.
    settings.fullscreen = true;
    ASSERT_NE(ShowWindow(true, TestBanner()), nullptr);
    // More than 8 distinct colours means real drawing, not a blank or flat window; a failed
    // capture returns -1 and fails too.
    EXPECT_GT(CaptureWindow(window, "settings_window_test_page"), 8);
    window->sheet()->SetSelection(1);
    EXPECT_GT(CaptureWindow(window, "settings_window_renderer"), 8);
    window->sheet()->SetSelection(2);
    EXPECT_GT(CaptureWindow(window, "settings_window_screenshots"), 8);
    window->sheet()->SetSelection(3);
    EXPECT_GT(CaptureWindow(window, "settings_window_timing"), 8);
}

}  // namespace
