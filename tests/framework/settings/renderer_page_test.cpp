// The "DX9 Renderer" page over a hand-made enumeration: what the lists
// show, which entry they select, and what each choice writes.
#include <gtest/gtest.h>

#include "settings_test_support.h"

using namespace settingstest;

namespace {

// Each test gets a fresh HostFixture, so its settings and two-adapter enumeration start new, and
// the window is built from whatever the test assigned before its first List or Radio call.
class RendererPageTest : public testing::Test, public HostFixture {
protected:
    // Shows the window and makes the renderer page.
    CDX9RendererPropertyPage* Page() {
        // The window is created only when none exists, so settings changed after the first lookup
        // are not read again until the window is shown anew, as
        // TheResolutionListSelectsByTheAskedModeNotByTheStoredIndex does.
        if (!window) ShowWindow();
        // The renderer page is the sheet's entry at index 1; selecting it on every call keeps
        // lookups working after a test switches tabs.
        window->sheet()->SetSelection(1);
        return window->rendererPage();
    }
    // Lookup is scoped to the renderer page because ids such as 4007, 4011, 4012 and 4013 are
    // reused by controls on the screenshot and timing pages.
    wxChoice* List(int id) { return Find<wxChoice>(Page(), id); }
    wxRadioButton* Radio(int id) { return Find<wxRadioButton>(Page(), id); }
};

TEST_F(RendererPageTest, ListsShowTheAdaptersAndTheFirstAdaptersDeviceModesAndCombination) {
    EXPECT_EQ(Entries(List(4006)), (std::vector<std::string>{"Primary Display Adapter", "Secondary Display Adapter"}));
    // Device types come from adapters[0].devices, so the REF device appears even though only HAL
    // has a rich combination.
    EXPECT_EQ(Entries(List(4007)), (std::vector<std::string>{"Hardware", "Reference rasterizer"}));
    EXPECT_EQ(Entries(List(4010)), (std::vector<std::string>{"640x480 (60Hz)", "800x600 (60Hz)", "800x600 (75Hz)",
                                                             "1024x768 (60Hz)", "1024x768 (85Hz)"}));
    // Only the first combination of the HAL device feeds these lists; the second, software-only
    // combination adds nothing.
    EXPECT_EQ(Entries(List(4011)), (std::vector<std::string>{"Pure Hardware Vertex Processing",
                                                             "Hardware Vertex Processing", "Software Vertex Processing"}));
    EXPECT_EQ(Entries(List(4012)), (std::vector<std::string>{"None", "Non Maskable", "2 samples", "4 samples"}));
    // Qualities are listed as the raw numbers {1, 4, 2, 1}, one per multisample type and in the
    // same order, not as a count per type.
    EXPECT_EQ(Entries(List(4013)), (std::vector<std::string>{"1", "4", "2", "1"}));

    // Defaults: first entries, windowed, the 640 x 480 at 60 Hz mode.
    for (int id : {4006, 4007, 4010, 4011, 4012, 4013}) EXPECT_EQ(List(id)->GetSelection(), 0) << id;
    EXPECT_TRUE(Radio(4008)->GetValue());
    EXPECT_FALSE(Radio(4009)->GetValue());
    EXPECT_EQ(Radio(4008)->GetLabel(), "Windowed");
    EXPECT_EQ(Radio(4009)->GetLabel(), "Fullscreen");
    // While windowed the resolution list is disabled; the quality list is disabled here as well,
    // even with entries.
    EXPECT_FALSE(List(4010)->IsEnabled());
    EXPECT_FALSE(List(4013)->IsEnabled());
    EXPECT_TRUE(List(4006)->IsEnabled());
}

// Covers enum values the fixed enumeration never holds (SW device, mixed processing, 16 samples),
// so the text functions are checked beyond what the lists show.
TEST_F(RendererPageTest, EveryTextOfTheLists) {
    EXPECT_EQ(DeviceTypeText(D3DDEVTYPE_HAL), "Hardware");
    EXPECT_EQ(DeviceTypeText(D3DDEVTYPE_REF), "Reference rasterizer");
    EXPECT_EQ(DeviceTypeText(D3DDEVTYPE_SW), "Software device");
    EXPECT_EQ(VertexProcessingText(SOFTWARE_VP), "Software Vertex Processing");
    EXPECT_EQ(VertexProcessingText(MIXED_VP), "Mixed Vertex Processing");
    EXPECT_EQ(VertexProcessingText(HARDWARE_VP), "Hardware Vertex Processing");
    EXPECT_EQ(VertexProcessingText(PURE_HARDWARE_VP), "Pure Hardware Vertex Processing");
    EXPECT_EQ(MultisampleTypeText(D3DMULTISAMPLE_NONE), "None");
    EXPECT_EQ(MultisampleTypeText(D3DMULTISAMPLE_NONMASKABLE), "Non Maskable");
    EXPECT_EQ(MultisampleTypeText(D3DMULTISAMPLE_2_SAMPLES), "2 samples");
    EXPECT_EQ(MultisampleTypeText(D3DMULTISAMPLE_16_SAMPLES), "16 samples");
    // Modes format as width x height with the refresh rate in parentheses: 1600, 1200, 100 gives
    // "1600x1200 (100Hz)".
    EXPECT_EQ(DisplayModeText(Mode(1600, 1200, 100)), "1600x1200 (100Hz)");
}

// Adapter index 1 moves only the adapter selection; the device, mode and combination lists stay
// those of adapters[0], which has five modes against the second adapter's one.
TEST_F(RendererPageTest, TheListsShowTheFirstAdapterWhicheverAdapterIsSelected) {
    settings.adapterIndex = 1;
    EXPECT_EQ(List(4006)->GetSelection(), 1);
    EXPECT_EQ(Entries(List(4007)), (std::vector<std::string>{"Hardware", "Reference rasterizer"}));
    EXPECT_EQ(List(4010)->GetCount(), 5u);
    EXPECT_EQ(List(4011)->GetCount(), 3u);

    // Choosing a resolution with the second adapter selected still stores
    // the first adapter's mode.
    Click(Radio(4009));
    // Entry 4 of the first adapter's list is 1024x768 at 85 Hz, which is what lands in the
    // settings.
    Choose(List(4010), 4);
    EXPECT_EQ(settings.displayWidth, 1024);
    EXPECT_EQ(settings.refreshRate, 85);
}

// An index past the end (5 against three vertex-processing entries) or negative (-1 for the
// adapter) leaves its list with no selection.
TEST_F(RendererPageTest, StoredIndicesSelectTheirEntriesAndIndicesWithoutAnEntrySelectNothing) {
    settings.deviceIndex = 1;
    settings.vertexProcessingIndex = 5;
    settings.multisampleTypeIndex = 2;
    settings.multisampleQualityIndex = 1;
    settings.adapterIndex = -1;
    EXPECT_EQ(List(4007)->GetSelection(), 1);
    EXPECT_EQ(List(4011)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(List(4012)->GetSelection(), 2);
    EXPECT_EQ(List(4013)->GetSelection(), 1);
    EXPECT_EQ(List(4006)->GetSelection(), wxNOT_FOUND);
    // Showing writes nothing back.
    EXPECT_EQ(settings.vertexProcessingIndex, 5);
    EXPECT_EQ(settings.adapterIndex, -1);
}

// field is a pointer to member, so one loop can check a different TestSettings field for each
// control.
struct ChoiceCase {
    int id;
    int entry;
    int32_t TestSettings::*field;
};

TEST_F(RendererPageTest, ChoosingAnEntryWritesItsIndexAtOnce) {
    // The final case goes back to adapter 0, showing a lower index is written as readily as a
    // higher one.
    const ChoiceCase cases[] = {
        {4006, 1, &TestSettings::adapterIndex},
        {4007, 1, &TestSettings::deviceIndex},
        {4011, 2, &TestSettings::vertexProcessingIndex},
        {4012, 3, &TestSettings::multisampleTypeIndex},
        {4006, 0, &TestSettings::adapterIndex},
    };
    for (const ChoiceCase& item : cases) {
        Choose(List(item.id), item.entry);
        EXPECT_EQ(settings.*item.field, item.entry) << "control " << item.id;
    }
    // The quality list is for show only.
    EXPECT_EQ(settings.multisampleQualityIndex, 0);
}

// The stored mode 800x600 at 75 Hz matches entry 2 exactly, which the ASSERT checks before any
// click.
TEST_F(RendererPageTest, FullscreenEnablesTheResolutionsAndStoresTheSelectedMode) {
    settings.displayWidth = 800;
    settings.displayHeight = 600;
    settings.refreshRate = 75;
    ASSERT_EQ(List(4010)->GetSelection(), 2);
    // Switching to fullscreen writes the selected entry's index and its width, height and rate;
    // here they equal what was stored, so only the index changes visibly.
    Click(Radio(4009));
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(List(4010)->IsEnabled());
    EXPECT_EQ(settings.displayModeIndex, 2);
    EXPECT_EQ(settings.displayWidth, 800);
    EXPECT_EQ(settings.displayHeight, 600);
    EXPECT_EQ(settings.refreshRate, 75);

    // Entry 3 is 1024x768 at 60 Hz; choosing it rewrites all four mode fields together.
    Choose(List(4010), 3);
    EXPECT_EQ(settings.displayModeIndex, 3);
    EXPECT_EQ(settings.displayWidth, 1024);
    EXPECT_EQ(settings.displayHeight, 768);
    EXPECT_EQ(settings.refreshRate, 60);

    Click(Radio(4008));
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_FALSE(List(4010)->IsEnabled());
    // The full-screen mode asked for is kept for the next full-screen run.
    EXPECT_EQ(settings.displayWidth, 1024);
    EXPECT_EQ(settings.displayModeIndex, 3);
}

TEST_F(RendererPageTest, AFullscreenSettingShowsAnEnabledResolutionList) {
    settings.fullscreen = true;
    EXPECT_TRUE(Radio(4009)->GetValue());
    EXPECT_FALSE(Radio(4008)->GetValue());
    EXPECT_TRUE(List(4010)->IsEnabled());
}

struct ResolutionCase {
    const char* what;
    int32_t width, height, refresh;
    int expected;
};

// Modes as the enumeration sorts them: 640x480@60, 800x600@60, 800x600@75,
// 1024x768@60, 1024x768@85.
const ResolutionCase kResolutionCases[] = {
    {"equal mode", 800, 600, 75, 2},
    {"equal mode, first of its size", 1024, 768, 60, 3},
    {"no equal mode: last of the size with a lower rate", 800, 600, 70, 1},
    {"several lower rates: the last of them", 1024, 768, 100, 4},
    {"only higher rates: the last of the size", 1024, 768, 50, 4},
    {"size not listed: the first entry", 1280, 1024, 60, 0},
    {"width matches, height does not: the first entry", 800, 768, 60, 0},
};

// The rule is tested without a window, against the first adapter's five modes; for 800x600 at 70
// Hz the candidates are entries 1 (60 Hz) and 2 (75 Hz), and the last lower rate, entry 1, wins.
TEST(ResolutionRule, PicksTheEntryForTheAskedMode) {
    std::vector<D3DDISPLAYMODE> modes = TwoAdapters().adapters[0].displayModes;
    for (const ResolutionCase& item : kResolutionCases) {
        EXPECT_EQ(ChooseDisplayMode(modes, item.width, item.height, item.refresh), item.expected) << item.what;
    }
    // An empty mode list yields -1 rather than 0.
    EXPECT_EQ(ChooseDisplayMode({}, 640, 480, 60), -1);
}

// displayModeIndex is set to 1 for every case, yet the selection follows the width, height and
// rate; the window is reshown each time because the page reads settings only when built.
TEST_F(RendererPageTest, TheResolutionListSelectsByTheAskedModeNotByTheStoredIndex) {
    for (const ResolutionCase& item : kResolutionCases) {
        settings.displayWidth = item.width;
        settings.displayHeight = item.height;
        settings.refreshRate = item.refresh;
        settings.displayModeIndex = 1;
        ShowWindow();
        EXPECT_EQ(List(4010)->GetSelection(), item.expected) << item.what;
        HideWindow();
    }
}

// A separate name for tests that alter the enumeration before the page is built.
class EmptyRendererPageTest : public RendererPageTest {};

TEST_F(EmptyRendererPageTest, NoAdaptersGiveEmptyListsAndChoicesChangeNothingElse) {
    // Clearing the adapters before the first lookup means the page is built from an empty
    // enumeration.
    enumeration.adapters.clear();
    settings.fullscreen = false;
    for (int id : {4006, 4007, 4010, 4011, 4012, 4013}) {
        EXPECT_EQ(List(id)->GetCount(), 0u) << id;
        EXPECT_EQ(List(id)->GetSelection(), wxNOT_FOUND) << id;
    }
    // With no modes to take from, going fullscreen sets only the flag; the mode fields keep their
    // starting values.
    Click(Radio(4009));
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_EQ(settings.displayModeIndex, 0);
    EXPECT_EQ(settings.displayWidth, 640);
    EXPECT_EQ(settings.displayHeight, 480);
    EXPECT_EQ(settings.refreshRate, 60);
    // Re-reading the settings into the page still finds nothing to select in an empty list.
    window->UpdateSettings();
    EXPECT_EQ(List(4010)->GetSelection(), wxNOT_FOUND);
}

TEST_F(EmptyRendererPageTest, AnAdapterWithoutDevicesOrCombinationsListsOnlyWhatItHas) {
    enumeration.adapters.resize(1);
    // Only the HAL device's combinations are emptied: the device and mode lists, which come from
    // the adapter, stay full, while the lists fed by the first combination become empty.
    enumeration.adapters[0].devices[0].combos.clear();
    EXPECT_EQ(List(4006)->GetCount(), 1u);
    EXPECT_EQ(List(4007)->GetCount(), 2u);
    EXPECT_EQ(List(4010)->GetCount(), 5u);
    EXPECT_EQ(List(4011)->GetCount(), 0u);
    EXPECT_EQ(List(4012)->GetCount(), 0u);
}

// A binding without settings still builds the lists empty; the fullscreen click and UpdateSettings
// must pass without a toolkit assertion, which the test main turns into a failure.
TEST(RendererPageWithoutSettings, ShowsEmptyListsAndIgnoresChoices) {
    HostFixture host;
    SettingsBinding binding;
    binding.enumeration = &host.enumeration;
    binding.createTestPage = [] { return new ProbePage(); };
    host.window = CTestSettingsDialog::Show(host.frame, HostFixture::Area(), binding);
    ASSERT_NE(host.window, nullptr);
    host.window->sheet()->SetSelection(1);
    wxChoice* adapters = Find<wxChoice>(host.window->rendererPage(), 4006);
    ASSERT_NE(adapters, nullptr);
    EXPECT_EQ(adapters->GetCount(), 0u);
    Click(Find<wxRadioButton>(host.window->rendererPage(), 4009));
    host.window->UpdateSettings();
    // Index 3 is the timing page, whose testing-time box is empty when there are no settings to
    // show.
    host.window->sheet()->SetSelection(3);
    EXPECT_EQ(Find<wxTextCtrl>(host.window->timingPage(), 4012)->GetValue(), "");
}

}  // namespace
