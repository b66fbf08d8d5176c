// The test's nine entries in the parameter/result list, its About record,
// its settings page (lists, check boxes and how UpdateSettings moves them)
// and the device checks of a run.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "window_driving.h"
#include "settings/settings_window.h"
#include "togglon_page.h"
#include "togglon_test_support.h"

namespace togtest {
namespace {

using togglon::CTogglonPropertyPage;
using togglon::CTogglonTest;

// Nine test entries (0 to 8) come first, then the framework's fourteen (9 to 22), so every list
// passed to GetParameters or SetParameters must hold exactly 9 + 14 = 23 entries.
constexpr int32_t kListLength = 23;

// Builds a 23-entry list, zeroed, with each text preset to presetText, and lets GetParameters fill
// it. An entry whose text GetParameters does not write keeps the preset, which is how callers
// detect untouched texts. The list is returned even when the call fails; the EXPECT only records
// the failure.
std::vector<TestParameter> List(CTogglonTest& test, const char* presetText = "") {
    std::vector<TestParameter> list(kListLength);
    std::memset(list.data(), 0, list.size() * sizeof(TestParameter));
    // "%s" keeps presetText from being read as a format, and snprintf truncates to the text buffer
    // with a terminating null.
    for (TestParameter& entry : list) std::snprintf(entry.text, sizeof entry.text, "%s", presetText);
    int32_t count = kListLength;
    EXPECT_EQ(test.GetParameters(list.data(), &count), 0);
    return list;
}

// Checks a fresh module. A size query comes first, then each of the nine entries by position:
// kind, type, name, caption (the same string as the name), text and value. After that come a few
// framework entries and the size checks.
TEST(TogglonEntries, AFreshModuleReportsItsDefaultsFirst) {
    CTogglonTest test;
    int32_t count = 0;
    // A null list with count 0 only asks for the length; the call writes 23 back into count.
    ASSERT_EQ(test.GetParameters(nullptr, &count), 0);
    EXPECT_EQ(count, kListLength);
    const std::vector<TestParameter> list = List(test);
    struct Expected {
        const char* name;
        ParameterType type;
        int32_t value;
        const char* text;
    };
    // Ordered as the module reports them; position matters because SetParameters reads entries by
    // index.
    const Expected expected[] = {
        {"Geometry Level", ParameterType::INT, 0, "Low"},
        {"Number of Changes", ParameterType::INT, 100, "100"},
        {"Change States", ParameterType::INT, 0, "OFF"},
        {"Change Textures", ParameterType::INT, 1, "ON"},
        {"Change Vertex Buffers", ParameterType::INT, 1, "ON"},
        {"Change Vertex Shaders", ParameterType::INT, 1, "ON"},
        {"Change Pixel Shaders", ParameterType::INT, 1, "ON"},
        {"Shader Profile", ParameterType::INT, 0, "Vertex Shaders 1.1, Pixel Shaders 1.1"},
        {"Compiler Profile", ParameterType::FLOAT, 0, "Microsoft Shader Compiler (Shader Assembler)"},
    };
    // Only the nine test entries are compared here; entries 9 to 22 are the framework's.
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(list[i].kind, ParameterKind::PARAMETER);
        EXPECT_EQ(list[i].type, expected[i].type);
        EXPECT_STREQ(list[i].name, expected[i].name);
        EXPECT_STREQ(list[i].caption, expected[i].name);
        EXPECT_STREQ(list[i].text, expected[i].text);
        // The compiler profile is the one FLOAT entry, so its value is in floatValue (checked
        // below), not intValue.
        if (expected[i].type == ParameterType::INT) {
            EXPECT_EQ(list[i].intValue, expected[i].value);
        }
    }
    // Default compiler profile 1, reported as 1.0f; the float round trip is traced in the
    // truncation test.
    EXPECT_EQ(list[8].floatValue, 1.0f);
    // Then the framework's fourteen.
    EXPECT_STREQ(list[9].name, "Adapter");
    EXPECT_STREQ(list[21].name, "Testing Time (sec.)");
    // Entry 21 is the framework's testing time, 10 seconds on a fresh module.
    EXPECT_EQ(list[21].floatValue, 10.0f);
    EXPECT_STREQ(list[22].name, "Logging (sec.)");

    std::vector<TestParameter> wrong(kListLength);
    // A count one short of 23 is refused with E_INVALIDARG, and so is SetParameters with 24; both
    // sizes must match exactly.
    count = kListLength - 1;
    EXPECT_EQ(test.GetParameters(wrong.data(), &count), E_INVALIDARG);
    EXPECT_EQ(test.SetParameters(list.data(), kListLength + 1), E_INVALIDARG);
}

// Each case changes one INT entry of the defaults, sets the list, and checks two things: the value
// is stored verbatim in its own field only, and it comes back with the expected text.
TEST(TogglonEntries, SetParametersReadsByPositionAndTextsFollowTheValues) {
    struct Case {
        size_t entry;
        int32_t value;
        const char* text;  // null: the text the caller's entry held
    };
    // Null text means GetParameters leaves the caller's text alone. For example, geometry level 3
    // or -1 and change counts 500 or 0 have no matching name. Switches read "ON" for any non-zero
    // value (7 and -3 included), and the shader profile text is the same for 5 as for 0.
    const Case cases[] = {
        {0, 1, "Medium"}, {0, 2, "Hight"},   {0, 3, nullptr},     {0, -1, nullptr},   {1, 1000, "1000"},
        {1, 10000, "10000"}, {1, 500, nullptr}, {1, 0, nullptr},   {2, 1, "ON"},       {2, 7, "ON"},
        {3, 0, "OFF"},     {4, 0, "OFF"},     {5, 0, "OFF"},       {6, 0, "OFF"},      {6, -3, "ON"},
        {7, 5, "Vertex Shaders 1.1, Pixel Shaders 1.1"},
    };
    CTogglonTest test;
    // Member pointers in entry order 0 to 7, so fields[f] is the member written from entry f;
    // entry 8 is the FLOAT compiler profile and is left out.
    const int32_t CTogglonTest::*fields[] = {
        &CTogglonTest::geometryLevel,       &CTogglonTest::numberOfChanges,     &CTogglonTest::changeRenderStates,
        &CTogglonTest::changeTextures,      &CTogglonTest::changeVertexBuffers, &CTogglonTest::changeVertexShaders,
        &CTogglonTest::changePixelShaders,  &CTogglonTest::shaderProfile};
    const std::vector<TestParameter> defaults = List(test);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " value " << c.value);
        // A fresh copy of the defaults with one value changed, so any other field that moves fails
        // the loop below.
        std::vector<TestParameter> list = defaults;
        list[c.entry].intValue = c.value;
        ASSERT_EQ(test.SetParameters(list.data(), kListLength), 0);
        // Stored unchanged, and only in its own field.
        for (size_t f = 0; f < 8; ++f)
            EXPECT_EQ(test.*fields[f], f == c.entry ? c.value : defaults[f].intValue) << "field " << f;
        // The preset "as it was" reveals entries whose text GetParameters did not overwrite.
        list = List(test, "as it was");
        EXPECT_EQ(list[c.entry].intValue, c.value);
        EXPECT_STREQ(list[c.entry].text, c.text != nullptr ? c.text : "as it was");
        // Puts the defaults back so each case starts from the same state.
        ASSERT_EQ(test.SetParameters(defaults.data(), kListLength), 0);
    }
}

// The compiler profile is taken from floatValue, truncated toward zero (2.9 stores 2, -1.5 stores
// -1), and intValue is ignored (99 with 1.0 stores 1). It is reported back as the float of the
// stored int. NaN and 1e20, which no int32_t holds, are expected to store 1.
TEST(TogglonEntries, TheCompilerProfileComesFromTheFloatValueTruncated) {
    struct Case {
        float floatValue;
        int32_t intValue;
        int32_t stored;
        float reported;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Cases run in order on one object; the NaN case follows the 0.0 case, so its stored 1 does
    // not come from the previous value.
    const Case cases[] = {{1.0f, 99, 1, 1.0f}, {2.9f, 0, 2, 2.0f},  {-1.5f, 4, -1, -1.0f},
                          {0.0f, 1, 0, 0.0f},  {nan, 5, 1, 1.0f},   {1e20f, 0, 1, 1.0f}};
    CTogglonTest test;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floatValue);
        std::vector<TestParameter> list = List(test);
        list[8].floatValue = c.floatValue;
        list[8].intValue = c.intValue;
        ASSERT_EQ(test.SetParameters(list.data(), kListLength), 0);
        EXPECT_EQ(test.compilerProfile, c.stored);
        list = List(test);
        EXPECT_EQ(list[8].floatValue, c.reported);
        // The text is the same whatever the stored value, even -1.
        EXPECT_STREQ(list[8].text, "Microsoft Shader Compiler (Shader Assembler)");
    }
}

// Checks the fixed About record, the identity strings used for file and picture names and the
// sheet caption, the caption, and the starting set.
TEST(TogglonEntries, AboutDescribesTheStateProfiler) {
    CTogglonTest test;
    TestAbout about;
    ASSERT_EQ(test.About(&about), 0);
    EXPECT_STREQ(about.categoryName, "D3D Ossiant");
    EXPECT_STREQ(about.categoryDescription, "3D Benchmarking Tools");
    EXPECT_STREQ(about.subcategoryName, "DX9 Experimental Tests");
    EXPECT_STREQ(about.subcategoryDescription, "Set of DX9 experimental tests");
    EXPECT_STREQ(about.testName, "State Profiler");
    EXPECT_STREQ(about.testGuid, "{82492D9C-615E-43f2-8DE9-90A5C0EA8904}");
    EXPECT_STREQ(about.testDescription,
                 "With this module you can test:\n\nefficiency of changing of:\nrender states,\nvertex and pixel "
                 "shaders,\nvertex buffers");
    EXPECT_EQ(about.version1, 104);
    EXPECT_EQ(about.version2, 104);
    EXPECT_EQ(test.identity().filePrefix, "Togglon");
    EXPECT_EQ(test.identity().sheetCaption, "TogglonDlg");
    EXPECT_EQ(test.identity().splashPicture, "Togglon_SplashScreen.jpg");
    EXPECT_EQ(test.identity().bannerPicture, "Togglon_Banner.bmp");
    EXPECT_TRUE(test.identity().messageWhenSettingsFail);
    // The caption joins categoryName and testName with " : ".
    EXPECT_EQ(test.caption(), "D3D Ossiant : State Profiler");
    EXPECT_EQ(test.activeSet, 0);
}

// CheckDevice takes the caps, the vertex processing type and the shader profile. Profile 0 (and 7)
// get no version check; profile 1 needs vertex shaders 1.1, profile 2 needs 2.0. Mixed and
// hardware processing need hardware transform and lighting; pure hardware needs that bit and the
// pure-device bit together. Software processing needs neither.
TEST(TogglonDeviceChecks, VertexShaderVersionAndVertexProcessingDecideTheRun) {
    using ossiant::framework::HARDWARE_VP;
    using ossiant::framework::MIXED_VP;
    using ossiant::framework::PURE_HARDWARE_VP;
    using ossiant::framework::SOFTWARE_VP;
    using ossiant::framework::VertexProcessingType;
    constexpr DWORD kTnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    // Either bit alone fails pure hardware processing, as the two cases before the last show.
    constexpr DWORD kPure = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    struct Case {
        DWORD vertexShaderVersion;
        DWORD devCaps;
        VertexProcessingType processing;
        int32_t shaderProfile;
        HRESULT expected;
    };
    const Case cases[] = {
        {0, 0, SOFTWARE_VP, 0, S_OK},  // profile 0 has no version check
        {0, 0, SOFTWARE_VP, 1, E_FAIL},
        {D3DVS_VERSION(1, 1), 0, SOFTWARE_VP, 1, S_OK},
        {D3DVS_VERSION(1, 1), 0, SOFTWARE_VP, 2, E_FAIL},
        {D3DVS_VERSION(2, 0), 0, SOFTWARE_VP, 2, S_OK},
        {0, 0, SOFTWARE_VP, 7, S_OK},
        {D3DVS_VERSION(3, 0), 0, MIXED_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), kTnl, MIXED_VP, 0, S_OK},
        {D3DVS_VERSION(3, 0), 0, HARDWARE_VP, 1, E_FAIL},
        {D3DVS_VERSION(3, 0), kTnl, HARDWARE_VP, 1, S_OK},
        {D3DVS_VERSION(3, 0), kTnl, PURE_HARDWARE_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), D3DDEVCAPS_PUREDEVICE, PURE_HARDWARE_VP, 0, E_FAIL},
        {D3DVS_VERSION(3, 0), kPure, PURE_HARDWARE_VP, 2, S_OK},
    };
    for (const Case& c : cases) {
        // Version and caps print in hex so D3DVS_VERSION values read plainly in a failure;
        // std::dec switches back for the rest.
        SCOPED_TRACE(testing::Message() << std::hex << "vs " << c.vertexShaderVersion << " caps " << c.devCaps
                                        << std::dec << " processing " << c.processing << " profile "
                                        << c.shaderProfile);
        // Every other caps field is zero, so only the two fields set below decide the result.
        D3DCAPS9 caps{};
        caps.VertexShaderVersion = c.vertexShaderVersion;
        caps.DevCaps = c.devCaps;
        EXPECT_EQ(togglon::CheckDevice(caps, c.processing, c.shaderProfile), c.expected);
    }
}

// Adds a host frame so the settings dialog has a parent window; without any top-level window,
// ShowSettings fails (last test).
class TogglonPageTest : public TogglonFixture {
protected:
    void SetUp() override {
        TogglonFixture::SetUp();
        host_ = fixture::OpenShellStandIn();
    }
    void TearDown() override {
        // Runs whether or not the test showed the page; its status is not checked here.
        test_->HideSettings();
        // host_ is null when the test destroyed the frame itself.
        if (host_ != nullptr) host_->Destroy();
        TogglonFixture::TearDown();
    }

    // Returns null on any failure so the caller's ASSERT_NE stops the test. The dialog is found
    // through current(), its sheet must carry the identity's caption, and dynamic_cast yields null
    // if the test page is some other class.
    CTogglonPropertyPage* ShowPage() {
        if (test_->ShowSettings(220, 10, 650, 432) != 0) return nullptr;
        auto* dialog = ossiant::framework::CTestSettingsDialog::current();
        if (dialog == nullptr) return nullptr;
        EXPECT_EQ(dialog->sheet()->caption(), "TogglonDlg");
        return dynamic_cast<CTogglonPropertyPage*>(dialog->testPage());
    }

    static void Pick(wxChoice* list, int index) { fixture::PickChoice(list, index); }

    // A click as the user makes it: the box toggles, then the event runs.
    static void Click(wxCheckBox* box) {
        // The value flips before the event, as in a real click; the event's int carries the new
        // state.
        box->SetValue(!box->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetInt(box->GetValue() ? 1 : 0);
        click.SetEventObject(box);
        // Processed synchronously, so the handler has run by the time Click returns.
        box->ProcessWindowEvent(click);
    }

    wxFrame* host_ = nullptr;
};

// The list's strings in order, for comparison with an expected vector.
std::vector<std::string> Items(wxChoice* list) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).ToStdString());
    return items;
}

TEST_F(TogglonPageTest, ThePageListsTheChoicesAndShowsTheSettings) {
    // Set before the page exists, so the checks below show the page reading the module's fields
    // when it opens.
    test_->changeRenderStates = 1;
    test_->changeTextures = 0;
    test_->numberOfChanges = 10000;
    CTogglonPropertyPage* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CTogglonPropertyPage::current(), page);
    EXPECT_EQ(page->caption(), "State Profiler");
    EXPECT_EQ(page->dialogId(), 4005);
    EXPECT_EQ(page->dialogUnits(), wxSize(248, 172));
    ASSERT_TRUE(page->initialised());

    struct ExpectedList {
        int id;
        std::vector<std::string> items;
        int selection;
    };
    // numberOfChanges 10000 selects item 2; geometry level 0 selects "Low".
    const ExpectedList lists[] = {
        {4003, {"Low", "Medium", "High"}, 0},
        {4004, {"100", "1000", "10000"}, 2},
        {4005, {"Vertex Shaders 1.1, Pixel Shaders 1.1"}, 0},
        {4006, {"Microsoft Shader Compiler (Shader Assembler)"}, 0},
    };
    for (const ExpectedList& e : lists) {
        SCOPED_TRACE(e.id);
        // A null cast means the id is missing or names another kind of control.
        auto* list = dynamic_cast<wxChoice*>(page->FindWindow(e.id));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Items(list), e.items);
        EXPECT_EQ(list->GetSelection(), e.selection);
    }
    struct ExpectedBox {
        int id;
        const char* label;
        bool ticked;
    };
    const ExpectedBox boxes[] = {{4009, "Change Vertex Shaders", true},
                                 {4010, "Change Pixel Shaders", true},
                                 {4011, "Change Render States", true},
                                 {4012, "Change Textures", false},
                                 {4013, "Change Vertex Buffers", true}};
    for (const ExpectedBox& e : boxes) {
        SCOPED_TRACE(e.label);
        auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(e.id));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel().ToStdString(), e.label);
        EXPECT_EQ(box->GetValue(), e.ticked);
    }
    std::vector<std::string> texts;
    // Only direct children are searched, and only the presence of each label is checked, not order
    // or count.
    for (wxWindow* child : page->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) texts.push_back(label->GetLabel().ToStdString());
    for (const char* text : {"Geometry and number of changes", "Geometry Profile:", "Number of Changes:",
                             "Profiling parameters", "Shaders", "Shader Profile:", "Compiler Profile:"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

// Picking maps the index to a value. Geometry and shader profile take the index as is, and the
// changes list maps 0, 1, 2 to 100, 1000, 10000. Each box click inverts its flag.
TEST_F(TogglonPageTest, ListsWriteTheirChoiceAndBoxesInvertTheirFlag) {
    CTogglonPropertyPage* page = ShowPage();
    ASSERT_NE(page, nullptr);
    struct ListCase {
        wxChoice* list;
        int index;
        int32_t* field;
        int32_t expected;
    };
    const ListCase lists[] = {
        {page->geometryList(), 2, &test_->geometryLevel, 2},  {page->geometryList(), 1, &test_->geometryLevel, 1},
        {page->changesList(), 1, &test_->numberOfChanges, 1000}, {page->changesList(), 2, &test_->numberOfChanges, 10000},
        {page->changesList(), 0, &test_->numberOfChanges, 100}, {page->shaderList(), 0, &test_->shaderProfile, 0},
    };
    for (const ListCase& c : lists) {
        SCOPED_TRACE(testing::Message() << c.list->GetId() << " " << c.index);
        Pick(c.list, c.index);
        EXPECT_EQ(*c.field, c.expected);
    }
    // The compiler list has no handler.
    test_->compilerProfile = 5;
    Pick(page->compilerList(), 0);
    EXPECT_EQ(test_->compilerProfile, 5);

    struct BoxCase {
        wxCheckBox* box;
        int32_t* flag;
    };
    const BoxCase boxes[] = {{page->vertexShadersBox(), &test_->changeVertexShaders},
                             {page->pixelShadersBox(), &test_->changePixelShaders},
                             {page->renderStatesBox(), &test_->changeRenderStates},
                             {page->texturesBox(), &test_->changeTextures},
                             {page->vertexBuffersBox(), &test_->changeVertexBuffers}};
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.box->GetId());
        const int32_t before = *c.flag;
        Click(c.box);
        // Two clicks return the flag to its starting value.
        EXPECT_EQ(*c.flag, before == 0 ? 1 : 0);
        Click(c.box);
        EXPECT_EQ(*c.flag, before == 0 ? 0 : 1);
        // A flag of any non-zero value inverts to 0: the handler does not
        // read the box.
        *c.flag = 5;
        Click(c.box);
        EXPECT_EQ(*c.flag, 0);
        *c.flag = before;
    }
}

TEST_F(TogglonPageTest, UpdateSettingsMovesEveryControlToItsValue) {
    CTogglonPropertyPage* page = ShowPage();
    ASSERT_NE(page, nullptr);
    // "1000" picked on the page is shown again after SetParameters.
    Pick(page->changesList(), 1);
    std::vector<TestParameter> list = List(*test_);
    list[0].intValue = 2;
    list[2].intValue = 1;  // render states
    list[3].intValue = 0;  // textures
    list[4].intValue = 0;  // vertex buffers
    // Any non-zero value ticks the box, the same as 1.
    list[5].intValue = 3;  // vertex shaders, any non-zero
    list[6].intValue = 0;  // pixel shaders
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(page->geometryList()->GetSelection(), 2);
    EXPECT_EQ(page->changesList()->GetSelection(), 1);
    EXPECT_TRUE(page->renderStatesBox()->GetValue());
    EXPECT_FALSE(page->texturesBox()->GetValue());
    EXPECT_FALSE(page->vertexBuffersBox()->GetValue());
    EXPECT_TRUE(page->vertexShadersBox()->GetValue());
    EXPECT_FALSE(page->pixelShadersBox()->GetValue());
    EXPECT_EQ(page->compilerList()->GetSelection(), 0);
    // The text reported for level 2 follows the stored value.
    EXPECT_STREQ(List(*test_)[0].text, "Hight");

    // A count the list does not offer keeps the list where it was; 10000
    // selects the third item.
    list = List(*test_);
    list[1].intValue = 500;
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(test_->numberOfChanges, 500);
    EXPECT_EQ(page->changesList()->GetSelection(), 1);
    list[1].intValue = 10000;
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(page->changesList()->GetSelection(), 2);
    // A geometry level outside the list clears its selection.
    list[0].intValue = 5;
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(page->geometryList()->GetSelection(), wxNOT_FOUND);

    ASSERT_EQ(test_->HideSettings(), 0);
    // Pump lets the deferred destruction finish, after which current() is null.
    Pump();
    EXPECT_EQ(CTogglonPropertyPage::current(), nullptr);
    // Without the page, SetParameters still stores.
    list[0].intValue = 1;
    // SetParameters still stores while no page exists to update.
    ASSERT_EQ(test_->SetParameters(list.data(), kListLength), 0);
    EXPECT_EQ(test_->geometryLevel, 1);
}

TEST_F(TogglonPageTest, WithoutAParentWindowShowSettingsFailsAfterAnEmptyMessage) {
    host_->Destroy();
    host_ = nullptr;
    // wxWidgets defers destroying top-level windows, so the event pump must run before counting
    // them.
    Pump();
    ASSERT_EQ(wxTopLevelWindows.GetCount(), 0u);
    EXPECT_EQ(test_->ShowSettings(0, 0, 100, 100), E_FAIL);
    // The failure records exactly one message, and its text is empty.
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], "");
}

}  // namespace
}  // namespace togtest
