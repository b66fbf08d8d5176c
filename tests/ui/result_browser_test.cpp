// The result browser: its tree for a single run and for a batch, and
// saving in the chosen format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "message_box.h"
#include "result_browser_dialog.h"
#include "ui_test_support.h"

using namespace ossiant;

namespace {

ResultEntry Entry(ParameterKind kind, ParameterType type, const char* name, const char* text) {
    ResultEntry entry;
    entry.kind = kind;
    entry.type = type;
    entry.name = name;
    entry.text = text;
    return entry;
}

std::vector<ResultEntry> Entries() {
    return {
        Entry(ParameterKind::PARAMETER, ParameterType::INT, "Level", "1"),
        Entry(ParameterKind::RESULT, ParameterType::FLOAT, "FPS", "60.00 frames / second"),
        Entry(ParameterKind::PARAMETER, ParameterType::STRING, "Mode", "Fast"),
    };
}

// "depth:text" per item, "*" after bold items.
void Outline(wxTreeCtrl* tree, const wxTreeItemId& parent, int depth, std::vector<std::string>& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
        out.push_back(std::to_string(depth) + ":" + tree->GetItemText(child).utf8_string() +
                      (tree->IsBold(child) ? "*" : ""));
        EXPECT_TRUE(!tree->ItemHasChildren(child) || tree->IsExpanded(child)) << tree->GetItemText(child);
        Outline(tree, child, depth + 1, out);
    }
}

std::vector<std::string> OutlineOf(CResultBrowserDialog& browser) {
    std::vector<std::string> out;
    Outline(browser.tree(), browser.tree()->GetRootItem(), 0, out);
    return out;
}

ResultsDocument SingleRun(HRESULT status) {
    ResultsDocument results;
    results.mode = ResultsMode::SingleRun;
    results.categoryName = "D3D Ossiant";
    results.subcategoryName = "DX9 Synthetic Tests";
    results.testName = "Hidden Surface Removal";
    results.entries = Entries();
    results.status = status;
    return results;
}

class ResultBrowserTest : public testing::Test {
protected:
    ResultBrowserTest() : folder_({}) {}
    uitest::ShellFolder folder_;
    ShellOptions options_;
};

TEST_F(ResultBrowserTest, SingleRunShowsResultsOnlyWhenPassed) {
    struct Case {
        HRESULT status;
        std::vector<std::string> outline;
    } cases[] = {
        {TEST_PASSED,
         {"0:D3D Ossiant", "1:DX9 Synthetic Tests", "2:Hidden Surface Removal", "3:Level : 1", "3:Mode : Fast",
          "3:Status : Passed*", "3:FPS : 60.00 frames / second"}},
        {TEST_INTERRUPTED,
         {"0:D3D Ossiant", "1:DX9 Synthetic Tests", "2:Hidden Surface Removal", "3:Level : 1", "3:Mode : Fast",
          "3:Status : Interrupted*"}},
        {E_FAIL,
         {"0:D3D Ossiant", "1:DX9 Synthetic Tests", "2:Hidden Surface Removal", "3:Level : 1", "3:Mode : Fast",
          "3:Status : Failed*"}},
    };
    for (const Case& c : cases) {
        CResultBrowserDialog browser(nullptr, SingleRun(c.status), options_, folder_.optionsPath(), folder_.root().string());
        EXPECT_EQ(browser.GetTitle(), "Result Browser");
        EXPECT_EQ(OutlineOf(browser), c.outline);
    }
}

TEST_F(ResultBrowserTest, BatchShowsEverySubsetWithSkippedOnes) {
    ResultsDocument results;
    results.mode = ResultsMode::Batch;
    ResultsTest test{"State Profiler", {}, nullptr};
    test.subsets.push_back({"Subset #0", Entries(), TEST_PASSED, nullptr});
    test.subsets.push_back({"Subset #1", Entries(), TEST_INTERRUPTED, nullptr});
    test.subsets.push_back({"Subset #2", Entries(), 0, nullptr});
    ResultsSubcategory subcategory{"DX9 Experimental Tests", {test}, nullptr};
    results.categories.push_back({"D3D Ossiant", {subcategory}, nullptr});

    CResultBrowserDialog browser(nullptr, results, options_, folder_.optionsPath(), folder_.root().string());
    std::vector<std::string> expected = {
        "0:D3D Ossiant", "1:DX9 Experimental Tests", "2:State Profiler",
        "3:Subset #0",   "4:Level : 1",              "4:Mode : Fast", "4:Status : Passed*", "4:FPS : 60.00 frames / second",
        "3:Subset #1",   "4:Level : 1",              "4:Mode : Fast", "4:Status : Interrupted*",
        "3:Subset #2",   "4:Level : 1",              "4:Mode : Fast", "4:Status : Skipped*",
    };
    EXPECT_EQ(OutlineOf(browser), expected);

    browser.Show();
    EXPECT_GT(uitest::CaptureWindow(&browser, "result_browser"), 50);
}

TEST_F(ResultBrowserTest, SaveFollowsTheResultsFormat) {
    std::vector<std::string> messages;
    SetMessageBoxHook([&messages](const wxString& text, const wxString& caption, long) {
        messages.push_back(text.utf8_string() + "|" + caption.utf8_string());
        return wxOK;
    });
    std::string base = (folder_.root() / "results").string();
    struct Case {
        int32_t format;
        std::string expected;  // empty: nothing written
    } cases[] = {
        {0, base + ".html"},
        {1, base + ".xls"},
        {2, ""},
    };
    for (const Case& c : cases) {
        options_.ResultsFormat = c.format;
        CResultBrowserDialog browser(nullptr, SingleRun(TEST_PASSED), options_, folder_.optionsPath(),
                                     folder_.root().string());
        EXPECT_EQ(browser.SaveAs(base), c.expected) << c.format;
        if (!c.expected.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.expected)) << c.expected;
        }
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "ERROR: RESULT BROWSER: Unknown file format.|Ossiant");

    // A name with a dot anywhere is used as it is.
    options_.ResultsFormat = 0;
    CResultBrowserDialog browser(nullptr, SingleRun(TEST_PASSED), options_, folder_.optionsPath(), folder_.root().string());
    std::string dotted = (folder_.root() / "run.v2" / "out").string();
    std::filesystem::create_directories(folder_.root() / "run.v2");
    EXPECT_EQ(browser.SaveAs(dotted), dotted);
    SetMessageBoxHook(nullptr);
}

}  // namespace
