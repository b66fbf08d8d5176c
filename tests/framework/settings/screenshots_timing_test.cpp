// The "ScreenShots" and "Timing" pages: their entries, what they show for
// the stored settings, and what each change writes.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "settings_test_support.h"

using namespace settingstest;

namespace {

// The screenshot page is the sheet's entry at index 2; the window is shown once, on the first
// lookup, from the settings assigned before it.
class ScreenShotsPageTest : public testing::Test, public HostFixture {
protected:
    wxChoice* List(int id) {
        if (!window) ShowWindow();
        window->sheet()->SetSelection(2);
        return Find<wxChoice>(window->screenshotsPage(), id);
    }
};

TEST_F(ScreenShotsPageTest, ListsHoldTheirEntries) {
    EXPECT_EQ(Entries(List(4007)), (std::vector<std::string>{"Enable", "Disable"}));
    EXPECT_EQ(Entries(List(4011)), (std::vector<std::string>{"Frame Buffer Surface", "Render Target Surface"}));
    EXPECT_EQ(Entries(List(4012)), (std::vector<std::string>{"BMP", "DDS"}));
}

struct ShownCase {
    int32_t enabled, source, format;
    int createEntry, sourceEntry, formatEntry;
};

// Create shows entry 0 (Enable) only for the value 1, and entry 1 for any other value; source and
// format select their value as an index, so 5 and -1 select nothing.
TEST_F(ScreenShotsPageTest, SelectionsFollowTheSettings) {
    const ShownCase cases[] = {
        {0, 1, 0, 1, 1, 0},                    // the defaults
        {1, 0, 1, 0, 0, 1},
        {2, 1, 0, 1, 1, 0},                    // only 1 means enabled
        {0, 5, -1, 1, wxNOT_FOUND, wxNOT_FOUND},  // values with no entry
    };
    for (const ShownCase& item : cases) {
        settings.screenshotEnabled = item.enabled;
        settings.screenshotSource = item.source;
        settings.screenshotFormat = item.format;
        EXPECT_EQ(List(4007)->GetSelection(), item.createEntry) << item.enabled;
        EXPECT_EQ(List(4011)->GetSelection(), item.sourceEntry) << item.source;
        EXPECT_EQ(List(4012)->GetSelection(), item.formatEntry) << item.format;
        // Hiding lets the next case's lookup build a new window from the updated settings.
        HideWindow();
    }
}

// The Create list is inverted: entry 0 writes 1, entry 1 writes 0; source and format write the
// entry index itself.
TEST_F(ScreenShotsPageTest, ChoicesWriteTheSettingsAtOnce) {
    Choose(List(4007), 0);
    EXPECT_EQ(settings.screenshotEnabled, 1);
    Choose(List(4007), 1);
    EXPECT_EQ(settings.screenshotEnabled, 0);
    Choose(List(4011), 0);
    EXPECT_EQ(settings.screenshotSource, 0);
    Choose(List(4011), 1);
    EXPECT_EQ(settings.screenshotSource, 1);
    Choose(List(4012), 1);
    EXPECT_EQ(settings.screenshotFormat, 1);
    Choose(List(4012), 0);
    EXPECT_EQ(settings.screenshotFormat, 0);
}

// The timing page is the sheet's entry at index 3.
class TimingPageTest : public testing::Test, public HostFixture {
protected:
    wxTextCtrl* Box(int id) {
        if (!window) ShowWindow();
        window->sheet()->SetSelection(3);
        return Find<wxTextCtrl>(window->timingPage(), id);
    }
};

// 7.5 shows as "7" and 0.9 as "0", but showing writes nothing back, so the fractions stay stored
// until the box is edited.
TEST_F(TimingPageTest, ShowsWholeSecondsAndKeepsTheStoredFractionUntilEdited) {
    settings.testingTime = 7.5f;
    settings.logInterval = 0.9f;
    EXPECT_EQ(Box(4012)->GetValue(), "7");
    EXPECT_EQ(Box(4013)->GetValue(), "0");
    EXPECT_EQ(settings.testingTime, 7.5f);
    EXPECT_EQ(settings.logInterval, 0.9f);
    EXPECT_TRUE(Box(4012)->HasFlag(wxTE_RIGHT));
    EXPECT_TRUE(Box(4013)->HasFlag(wxTE_RIGHT));
}

// Every text change, including Clear and each appended digit, is parsed and stored at once: "1"
// gives 1, appending "2" gives 12, and an empty box gives 0; editing one box leaves the other
// field alone.
TEST_F(TimingPageTest, EveryChangeOfTheTextWritesTheNumberAtOnce) {
    wxTextCtrl* testing = Box(4012);
    testing->Clear();
    EXPECT_EQ(settings.testingTime, 0.0f);
    testing->AppendText("1");
    EXPECT_EQ(settings.testingTime, 1.0f);
    testing->AppendText("2");
    EXPECT_EQ(settings.testingTime, 12.0f);

    wxTextCtrl* log = Box(4013);
    log->SetValue("5");
    EXPECT_EQ(settings.logInterval, 5.0f);
    log->SetValue("");
    EXPECT_EQ(settings.logInterval, 0.0f);
    EXPECT_EQ(settings.testingTime, 12.0f);
}

// The key event is sent straight to the box's validator; a skipped event is one the validator lets
// through, so only digits reach the box.
TEST_F(TimingPageTest, OnlyDigitsCanBeTyped) {
    wxTextCtrl* testing = Box(4012);
    ASSERT_NE(testing->GetValidator(), nullptr);
    struct KeyCase {
        wxChar key;
        bool reachesTheBox;
    };
    const KeyCase keys[] = {{'7', true}, {'0', true}, {'a', false}, {'.', false}, {'-', false}, {' ', false}};
    for (const KeyCase& item : keys) {
        wxKeyEvent press(wxEVT_CHAR);
        press.m_uniChar = item.key;
        press.m_keyCode = item.key;
        press.SetEventObject(testing);
        testing->GetValidator()->ProcessEvent(press);
        EXPECT_EQ(press.GetSkipped(), item.reachesTheBox) << char(item.key);
    }
}

// Parsing skips leading spaces, stops at the first non-numeric character and accepts a fraction:
// "12x" gives 12, "2.5" gives 2.5, "abc" gives 0.
TEST(ReadSeconds, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        float seconds;
    };
    const Case cases[] = {{"7", 7.0f},  {"12", 12.0f},   {"", 0.0f},   {"abc", 0.0f},     {"0015", 15.0f},
                          {"12x", 12.0f}, {"2.5", 2.5f}, {" 3", 3.0f}, {"99999", 99999.0f}};
    for (const Case& item : cases) EXPECT_EQ(ReadSeconds(item.text), item.seconds) << '"' << item.text << '"';
}

// The fraction is cut toward zero, so -1.5 gives "-1", and 1e20 is clamped to the largest 32-bit
// int.
TEST(SecondsText, DropsTheFraction) {
    EXPECT_EQ(SecondsText(7.5f), "7");
    EXPECT_EQ(SecondsText(7.99f), "7");
    EXPECT_EQ(SecondsText(0.0f), "0");
    EXPECT_EQ(SecondsText(-1.5f), "-1");
    EXPECT_EQ(SecondsText(1e20f), "2147483647");
}

}  // namespace
