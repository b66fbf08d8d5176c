// The test's settings window as the shell shows it: embedded in the shell's
// window through ShowSettings, with the sheet's four pages in order and the
// renderer page listing this machine's adapter.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <cstring>

#include "app_test_support.h"
#include "window_driving.h"
#include "settings/settings_window.h"

namespace apptest {
namespace {

using ossiant::framework::CTestSettingsDialog;

// Fixture that adds a top-level frame opened by fixture::OpenShellStandIn as the shell's window,
// so ShowSettings has a parent to embed into.
class SettingsEmbeddingTest : public ProbeFixture {
protected:
    // The base fixture is set up first, then the host frame is opened, then pending events are
    // pumped so the frame and its tree control exist before any test calls ShowSettings.
    void SetUp() override {
        ProbeFixture::SetUp();
        host_ = fixture::OpenShellStandIn();
        // The shell's window has other children beside the settings area.
        new wxTreeCtrl(host_, wxID_ANY, wxPoint(0, 0), wxSize(200, 400));
        Pump();
    }
    // Settings are hidden before the host is destroyed, so the embedded dialog goes while its
    // parent still exists; host_ is null when a test has already destroyed the frame itself.
    void TearDown() override {
        probe_->HideSettings();
        if (host_ != nullptr) host_->Destroy();
        ProbeFixture::TearDown();
    }

    // Looks a control up among the page's children by id; the dynamic_cast gives null when nothing
    // has that id or it is not a wxChoice, which the callers assert against.
    wxChoice* Choice(wxWindow* page, int id) { return dynamic_cast<wxChoice*>(page->FindWindow(id)); }

    // Destroyed through wxWindow::Destroy in TearDown rather than deleted.
    wxFrame* host_ = nullptr;
};

TEST_F(SettingsEmbeddingTest, ShowSettingsEmbedsTheWindowWithFourPagesInOrder) {
    // The last two arguments act as right and bottom edges: 650 - 220 = 430 wide and 432 - 10 =
    // 422 high, as the size check below expects.
    ASSERT_EQ(probe_->ShowSettings(220, 10, 650, 432), 0);
    CTestSettingsDialog* dialog = CTestSettingsDialog::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), host_);
    EXPECT_EQ(dialog->GetPosition(), wxPoint(220, 10));
    EXPECT_EQ(dialog->GetSize(), wxSize(430, 422));

    auto* sheet = dialog->sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 4u);
    const char* captions[] = {"Probe", "DX9 Renderer", "ScreenShots", "Timing"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sheet->GetPageText(i), captions[i]) << i;

    // The test page reads and writes the test object.
    wxChoice* triangles = Choice(sheet->GetPage(0), probe::CProbePropertyPage::kTrianglesList);
    ASSERT_NE(triangles, nullptr);
    // List index is the triangle count minus one: index 2 starts selected, picking index 4 gives a
    // count of 5, and a parameter value of 2 selects index 1.
    EXPECT_EQ(triangles->GetSelection(), 2);
    fixture::PickChoice(triangles, 4);
    EXPECT_EQ(probe_->triangleCount, 5);

    // SetParameters while shown moves the selections.
    std::vector<TestParameter> list(15);
    // Capacity in, count written out; 15 entries leave room for every parameter the probe reports.
    int32_t count = 15;
    ASSERT_EQ(probe_->GetParameters(list.data(), &count), 0);
    list[0].intValue = 2;
    ASSERT_EQ(probe_->SetParameters(list.data(), count), 0);
    EXPECT_EQ(triangles->GetSelection(), 1);

    ASSERT_EQ(probe_->HideSettings(), 0);
    Pump();
    EXPECT_EQ(CTestSettingsDialog::current(), nullptr);
}

TEST_F(SettingsEmbeddingTest, RendererPageListsThisMachinesAdapterAndHardwareDevice) {
    ASSERT_EQ(probe_->ShowSettings(220, 10, 650, 432), 0);
    auto* sheet = CTestSettingsDialog::current()->sheet();
    sheet->SetSelection(1);
    Pump();
    wxWindow* renderer = sheet->GetPage(1);
    wxChoice* adapters = Choice(renderer, 4006);
    wxChoice* devices = Choice(renderer, 4007);
    wxChoice* modes = Choice(renderer, 4010);
    wxChoice* processing = Choice(renderer, 4011);
    ASSERT_TRUE(adapters && devices && modes && processing);
    const auto& enumeration = probe_->settingsEnumeration();
    ASSERT_FALSE(enumeration.adapters.empty());
    EXPECT_EQ(adapters->GetCount(), enumeration.adapters.size());
    EXPECT_EQ(adapters->GetString(0), wxString(enumeration.adapters[0].identifier.Description));
    EXPECT_EQ(devices->GetString(0), "Hardware");
    EXPECT_GE(modes->GetCount(), 1u);
    EXPECT_FALSE(modes->IsEnabled());
    EXPECT_TRUE(processing->GetString(0).EndsWith("Vertex Processing"));

    // A device list change writes into the object at once.
    devices->SetSelection(0);
    // Picks the last vertex processing entry, so the check shows the index written to the settings
    // is the list position.
    const int last = static_cast<int>(processing->GetCount()) - 1;
    fixture::PickChoice(processing, last);
    EXPECT_EQ(probe_->settings.vertexProcessingIndex, last);
}

TEST_F(SettingsEmbeddingTest, WithoutAParentWindowShowSettingsFailsWithAnEmptyMessage) {
    // With the host gone no top-level window is left, so ShowSettings finds no parent to embed
    // into.
    host_->Destroy();
    host_ = nullptr;
    Pump();
    ASSERT_EQ(wxTopLevelWindows.GetCount(), 0u);
    EXPECT_EQ(probe_->ShowSettings(0, 0, 100, 100), E_FAIL);
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], "");
    EXPECT_EQ(messages_.captions[0], "");
}

}  // namespace
}  // namespace apptest
