// The test's five entries in the parameter/result list, its About record,
// its settings page in the settings window, and the device checks of a run.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <cstring>
#include <vector>

#include "window_driving.h"
#include "occludra_page.h"
#include "occludra_test_support.h"
#include "settings/settings_window.h"

namespace occtest {
namespace {

using occludra::COccludraPropertyPage;
using occludra::COccludraTest;

// Five module entries followed by the framework's fourteen.
constexpr int32_t kListLength = 19;

// Zeroes the buffer so that fields GetParameters does not write stay zero. The count goes in as
// the buffer size. EXPECT rather than ASSERT lets the caller go on with whatever was filled.
std::vector<TestParameter> List(COccludraTest& test) {
    std::vector<TestParameter> list(kListLength);
    std::memset(list.data(), 0, list.size() * sizeof(TestParameter));
    int32_t count = kListLength;
    EXPECT_EQ(test.GetParameters(list.data(), &count), 0);
    return list;
}

TEST(OccludraEntries, AFreshModuleReportsItsDefaultsFirst) {
    COccludraTest test;
    int32_t count = 0;
    ASSERT_EQ(test.GetParameters(nullptr, &count), 0);
    EXPECT_EQ(count, kListLength);
    std::vector<TestParameter> list = List(test);
    struct Expected {
        const char* name;
        int32_t value;
        const char* text;
    };
    const Expected expected[] = {
        {"Geometry Level", 1, "Medium"},
        {"Sorting Profile", 2, "Front To Back"},
        {"Shading Profile", 1, "Fixed Color + Texture"},
        {"Shader Profile", 1, "Vertex Shaders 1.1"},
        {"Compiler Profile", 0, "Microsoft Shader Compiler (Shader Assembler)"},
    };
    // Only the first five entries belong to the module, and each reports its caption equal to its
    // name and its text for the current value.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(list[i].kind, ParameterKind::PARAMETER);
        EXPECT_EQ(list[i].type, ParameterType::INT);
        EXPECT_STREQ(list[i].name, expected[i].name);
        EXPECT_STREQ(list[i].caption, expected[i].name);
        EXPECT_STREQ(list[i].text, expected[i].text);
        EXPECT_EQ(list[i].intValue, expected[i].value);
    }
    // Then the framework's fourteen.
    EXPECT_STREQ(list[5].name, "Adapter");
    EXPECT_STREQ(list[18].name, "Logging (sec.)");
}

// Values outside an entry's range are not rejected. They are stored as given and read back with
// the text "Unknown", for example geometry 3 or -1, and compiler 4 or -7.
TEST(OccludraEntries, EveryValueHasItsTextAndOthersReadUnknown) {
    struct Case {
        size_t entry;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Low"},
        {0, 2, "High"},
        {0, 3, "Unknown"},
        {0, -1, "Unknown"},
        {1, 0, "Unsorted"},
        {1, 1, "Back to Front"},
        {1, 3, "Unknown"},
        {2, 0, "Fixed Color"},
        {2, 2, "Unknown"},
        {3, 0, "Fixed-Function Pipeline"},
        {3, 2, "Vertex Shaders 2.0"},
        {3, 3, "Unknown"},
        {4, 1, "Microsoft Shader Compiler (HLSL)"},
        {4, 2, "nVidia Shader Compiler (Shader Assembler)"},
        {4, 3, "nVidia Shader Compiler (Cg)"},
        {4, 4, "Unknown"},
        {4, -7, "Unknown"},
    };
    COccludraTest test;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " value " << c.value);
        // Each case starts from a fresh read, so only the one entry under test differs from the
        // defaults.
        std::vector<TestParameter> list = List(test);
        list[c.entry].intValue = c.value;
        ASSERT_EQ(test.SetParameters(list.data(), kListLength), 0);
        // Stored as they come.
        const int32_t stored[] = {test.geometryLevel, test.sortingProfile, test.shadingProfile, test.shaderProfile,
                                  test.compilerProfile};
        EXPECT_EQ(stored[c.entry], c.value);
        list = List(test);
        EXPECT_EQ(list[c.entry].intValue, c.value);
        EXPECT_STREQ(list[c.entry].text, c.text);
        // Back to the defaults for the next case.
        list[0].intValue = 1;
        list[1].intValue = 2;
        list[2].intValue = 1;
        list[3].intValue = 1;
        list[4].intValue = 0;
        ASSERT_EQ(test.SetParameters(list.data(), kListLength), 0);
    }
}

// The 42.5 sentinel in floatValue must survive in all five module entries, which shows
// GetParameters leaves that field alone.
TEST(OccludraEntries, OnlyTheIntValueOfAnEntryIsWritten) {
    COccludraTest test;
    std::vector<TestParameter> list(kListLength);
    std::memset(list.data(), 0, list.size() * sizeof(TestParameter));
    for (TestParameter& entry : list) entry.floatValue = 42.5f;
    int32_t count = kListLength;
    ASSERT_EQ(test.GetParameters(list.data(), &count), 0);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list[i].floatValue, 42.5f) << i;
}

TEST(OccludraEntries, AboutDescribesTheHiddenSurfaceRemovalTest) {
    COccludraTest test;
    TestAbout about;
    ASSERT_EQ(test.About(&about), 0);
    EXPECT_STREQ(about.categoryName, "D3D Ossiant");
    EXPECT_STREQ(about.subcategoryName, "DX9 Synthetic Tests");
    EXPECT_STREQ(about.testName, "Hidden Surface Removal");
    EXPECT_STREQ(about.testGuid, "{435CC326-7CDA-4f7b-9A67-CBD812E8789F}");
    EXPECT_STREQ(about.testDescription,
                 "With this module you can test:\n\nefficiency of HSR algorithms with:\ndifferent types of triangle "
                 "sorting,\ndifferent triangle count,\ndifferent types of shading.");
    EXPECT_EQ(about.version1, 104);
    EXPECT_EQ(about.version2, 104);
    EXPECT_EQ(test.identity().filePrefix, "Occludra");
    EXPECT_EQ(test.identity().splashPicture, "Occludra_SplashScreen.jpg");
    EXPECT_FALSE(test.identity().messageWhenSettingsFail);
}

// As the table shows, profiles 0, 1 and 2 need a vertex shader version of at least 0, 1.1 and 2.0,
// and profiles 3 and -1 always fail. Software processing ignores DevCaps. Mixed and hardware
// processing need hardware transform and lighting, while pure hardware needs it together with the
// pure-device cap. For example, version 1.1 with software processing and profile 2 gives E_FAIL.
TEST(OccludraDeviceChecks, VertexShaderVersionAndVertexProcessingDecideTheRun) {
    using ossiant::framework::HARDWARE_VP;
    using ossiant::framework::MIXED_VP;
    using ossiant::framework::PURE_HARDWARE_VP;
    using ossiant::framework::SOFTWARE_VP;
    using ossiant::framework::VertexProcessingType;
    constexpr DWORD kTnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    constexpr DWORD kPure = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    struct Case {
        DWORD vertexShaderVersion;
        DWORD devCaps;
        VertexProcessingType processing;
        int32_t shaderProfile;
        HRESULT expected;
    };
    const Case cases[] = {
        {0, 0, SOFTWARE_VP, 0, S_OK},
        {0, 0, SOFTWARE_VP, 1, E_FAIL},
        {D3DVS_VERSION(1, 1), 0, SOFTWARE_VP, 1, S_OK},
        {D3DVS_VERSION(1, 1), 0, SOFTWARE_VP, 2, E_FAIL},
        {D3DVS_VERSION(2, 0), 0, SOFTWARE_VP, 2, S_OK},
        {D3DVS_VERSION(3, 0), kPure, SOFTWARE_VP, 2, S_OK},
        {D3DVS_VERSION(3, 0), 0, MIXED_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), kTnl, MIXED_VP, 0, S_OK},
        {D3DVS_VERSION(3, 0), 0, HARDWARE_VP, 1, E_FAIL},
        {D3DVS_VERSION(3, 0), kTnl, HARDWARE_VP, 1, S_OK},
        {D3DVS_VERSION(3, 0), kTnl, PURE_HARDWARE_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), D3DDEVCAPS_PUREDEVICE, PURE_HARDWARE_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), kPure, PURE_HARDWARE_VP, 2, S_OK},
        {D3DVS_VERSION(3, 0), kPure, HARDWARE_VP, 3, E_FAIL},
        {D3DVS_VERSION(3, 0), kPure, HARDWARE_VP, -1, E_FAIL},
    };
    for (const Case& c : cases) {
        // Versions and caps are printed in hex so they read as tokens and bit masks, and the
        // stream is switched back to decimal for the rest.
        SCOPED_TRACE(testing::Message() << std::hex << "vs " << c.vertexShaderVersion << " caps " << c.devCaps
                                        << std::dec << " processing " << c.processing << " profile "
                                        << c.shaderProfile);
        // The caps start zeroed, so only the two fields set below can affect the check.
        D3DCAPS9 caps{};
        caps.VertexShaderVersion = c.vertexShaderVersion;
        caps.DevCaps = c.devCaps;
        EXPECT_EQ(occludra::CheckDeviceForProfile(caps, c.processing, c.shaderProfile), c.expected);
    }
}

class OccludraPageTest : public OccludraFixture {
protected:
    void SetUp() override {
        OccludraFixture::SetUp();
        host_ = fixture::OpenShellStandIn();
    }
    void TearDown() override {
        test_->HideSettings();
        if (host_ != nullptr) host_->Destroy();
        OccludraFixture::TearDown();
    }

    // Returns null if ShowSettings returns nonzero, if no settings dialog is current, or if the
    // test page is not the Occludra page. It also checks the sheet caption along the way.
    COccludraPropertyPage* ShowPage() {
        if (test_->ShowSettings(220, 10, 650, 432) != 0) return nullptr;
        auto* dialog = ossiant::framework::CTestSettingsDialog::current();
        if (dialog == nullptr) return nullptr;
        EXPECT_EQ(dialog->sheet()->caption(), "OccludraDlg");
        return dynamic_cast<COccludraPropertyPage*>(dialog->testPage());
    }

    static void Pick(wxChoice* list, int index) { fixture::PickChoice(list, index); }

    wxFrame* host_ = nullptr;
};

// Returns the list's items in display order, so they can be compared with expected vectors.
std::vector<std::string> Items(wxChoice* list) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).ToStdString());
    return items;
}

TEST_F(OccludraPageTest, ThePageListsTheChoicesAndShowsTheSettings) {
    COccludraPropertyPage* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(COccludraPropertyPage::current(), page);
    EXPECT_EQ(page->caption(), "Hidden Surface Removal");
    EXPECT_EQ(page->dialogId(), 4005);
    EXPECT_EQ(page->dialogUnits(), wxSize(248, 139));
    ASSERT_TRUE(page->initialised());

    struct Expected {
        int id;
        std::vector<std::string> items;
        int selection;
    };
    const Expected expected[] = {
        {4003, {"Low", "Medium", "High"}, 1},
        {4004, {"Unsorted", "Back to Front", "Front to Back"}, 2},
        {4007, {"Fixed Color", "Fixed Color + Texture"}, 1},
        {4005, {"Fixed-Function Pipeline", "Vertex Shaders 1.1", "Vertex Shaders 2.0"}, 1},
        {4006, {"Microsoft Shader Compiler (Shader Assembler)"}, 0},
    };
    // The expected selections match the entry defaults: 1, 2, 1, 1 and 0.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        auto* list = dynamic_cast<wxChoice*>(page->FindWindow(e.id));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Items(list), e.items);
        EXPECT_EQ(list->GetSelection(), e.selection);
    }
    // The labels and section titles.
    std::vector<std::string> texts;
    // Only the page's direct children are searched for labels.
    for (wxWindow* child : page->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) texts.push_back(label->GetLabel().ToStdString());
    for (const char* text : {"Geometry, shading and sorting", "Geometry Profile:", "Sorting Profile:",
                             "Shading Profile:", "Shaders", "Shader Profile:", "Compiler Profile:"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST_F(OccludraPageTest, SelectionsWriteIntoTheTestAndParametersMoveTheSelections) {
    COccludraPropertyPage* page = ShowPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        wxChoice* list;
        int index;
        int32_t* field;
    };
    const Case cases[] = {
        {page->geometryList(), 2, &test_->geometryLevel},
        {page->geometryList(), 0, &test_->geometryLevel},
        {page->sortingList(), 1, &test_->sortingProfile},
        {page->shadingList(), 0, &test_->shadingProfile},
        {page->shaderList(), 2, &test_->shaderProfile},
        {page->shaderList(), 0, &test_->shaderProfile},
    };
    // Each pick writes the chosen index straight into the matching test field.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list->GetId() << " " << c.index);
        Pick(c.list, c.index);
        EXPECT_EQ(*c.field, c.index);
    }
    // The compiler list has no handler.
    Pick(page->compilerList(), 0);
    EXPECT_EQ(test_->compilerProfile, 0);

    // SetParameters while shown: the lists follow; values outside the
    // lists clear the selection, and the compiler list stays on its item.
    std::vector<TestParameter> list = List(*test_);
    list[0].intValue = 1;
    list[1].intValue = 7;
    list[2].intValue = 1;
    list[3].intValue = 1;
    list[4].intValue = 3;
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(page->geometryList()->GetSelection(), 1);
    EXPECT_EQ(page->sortingList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->shadingList()->GetSelection(), 1);
    EXPECT_EQ(page->shaderList()->GetSelection(), 1);
    EXPECT_EQ(page->compilerList()->GetSelection(), 0);
    EXPECT_EQ(test_->compilerProfile, 3);

    ASSERT_EQ(test_->HideSettings(), 0);
    Pump();
    // Hiding the settings and pumping events clears the current page.
    EXPECT_EQ(COccludraPropertyPage::current(), nullptr);
}

TEST_F(OccludraPageTest, WithoutAParentWindowShowSettingsFailsWithoutAMessage) {
    host_->Destroy();
    host_ = nullptr;
    Pump();
    // With no top-level window left, nothing can act as the parent, so ShowSettings must fail
    // without adding a message.
    ASSERT_EQ(wxTopLevelWindows.GetCount(), 0u);
    EXPECT_EQ(test_->ShowSettings(0, 0, 100, 100), E_FAIL);
    EXPECT_TRUE(messages_.texts.empty());
}

}  // namespace
}  // namespace occtest
