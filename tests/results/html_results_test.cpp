#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/results.h"
#include "expected_documents.h"
#include "results_scenarios.h"
#include "temp_folder.h"

using namespace ossiant;
using namespace resultstest;

namespace {

std::string WrittenHtml(const ResultsDocument& results) {
    fixture::TempFolder folder;
    const std::string path = folder.At("results.html");
    EXPECT_TRUE(WriteHtmlResults(path, results));
    return fixture::ReadTextFile(path);
}

struct RunCase {
    const char* name;
    std::function<ResultsDocument(FixtureModules&)> run;
    std::function<std::string()> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class HtmlRunDocument : public ::testing::TestWithParam<RunCase> {};

TEST_P(HtmlRunDocument, IsTheFixedLayoutFilledWithTheRun) {
    FixtureModules modules;
    EXPECT_EQ(WrittenHtml(GetParam().run(modules)), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HtmlRunDocument,
    ::testing::Values(RunCase{"PassedSingleRun", PassedSingleRun, ExpectedHtmlPassedSingleRun},
                      RunCase{"InterruptedSingleRun", InterruptedSingleRun, ExpectedHtmlInterruptedSingleRun},
                      RunCase{"InterruptedBatch",
                              [](FixtureModules& modules) {
                                  Batch batch;
                                  BuildInterruptedBatch(modules, batch);
                                  return ResultsFromBatch(batch);
                              },
                              ExpectedHtmlInterruptedBatch}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(HtmlResults, WithoutARunHoldsOnlyTheHead) {
    EXPECT_EQ(WrittenHtml(ResultsDocument{}), ExpectedHtmlHead());
}

TEST(HtmlResults, BatchTableIsAsWideAsItsWidestSubset) {
    std::vector<ResultEntry> wide;
    for (int i = 0; i < 21; ++i) wide.push_back(Parameter("P" + std::to_string(i), "0"));
    const struct {
        const char* name;
        ResultsDocument results;
        const char* width;
    } cases[] = {
        {"21 entries beside 2", BatchOf({TestOf("Narrow", {MakeSubset("Subset #0", 0, {Parameter("A", "1"),
                                                                                          Parameter("B", "2")})}),
                                         TestOf("Wide", {MakeSubset("Subset #0", 0, wide)})}),
         "width:3300pt'>"},
        {"no entries", BatchOf({TestOf("Empty", {MakeSubset("Subset #0", 0, {})})}), "width:150pt'>"},
        {"no tests", BatchOf({}), "width:150pt'>"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(WrittenHtml(c.results).find(c.width), std::string::npos) << c.name;
    }
}

// The status row of a single run and the status cell of a batch subset.
TEST(HtmlResults, StatusCellCarriesTheWordOrIsLeftOut) {
    const struct {
        HRESULT status;
        const char* singleCell;  // null: no cell
        const char* batchCell;
    } cases[] = {
        {E_FAIL, "<td class = xl2726871>Failed</td>", "<td class = xl2626871>Failed</td>"},
        {TEST_PASSED, "<td class = xl2726871>Passed</td>", "<td class = xl2626871>Passed</td>"},
        {TEST_INTERRUPTED, "<td class = xl2726871>Interrupted</td>", "<td class = xl2626871>Interrupted</td>"},
        {0, nullptr, "<td class = xl2626871>Skipped</td>"},
        {static_cast<HRESULT>(0x80000001), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        const std::string single = WrittenHtml(SingleRun("T", c.status, {Parameter("P", "v")}));
        const std::string statusRow = "\t\t<td class = xl2526871>Status</td>\r\n";
        const size_t at = single.find(statusRow);
        ASSERT_NE(at, std::string::npos);
        const std::string afterStatus = single.substr(at + statusRow.size());
        if (c.singleCell) {
            EXPECT_EQ(afterStatus.rfind(std::string("\t\t") + c.singleCell + "\r\n       </tr>", 0), 0u);
        } else {
            EXPECT_EQ(afterStatus.rfind("       </tr>\r\n", 0), 0u);
        }

        const std::string batch = WrittenHtml(BatchOf({TestOf("T", {MakeSubset("S", c.status, {Parameter("P", "v")})})}));
        const std::string subsetRow =
            "\t\t<td class = xl2526871>S</td>\r\n\t\t<td class = xl2626871>v</td>\r\n";
        const size_t subsetAt = batch.find(subsetRow);
        ASSERT_NE(subsetAt, std::string::npos);
        const std::string afterParameters = batch.substr(subsetAt + subsetRow.size());
        if (c.batchCell) {
            EXPECT_EQ(afterParameters.rfind(std::string("\t\t") + c.batchCell + "\r\n       </tr>", 0), 0u);
        } else {
            EXPECT_EQ(afterParameters.rfind("       </tr>\r\n", 0), 0u);
        }
    }
}

TEST(HtmlResults, ResultOfUnknownTypeGetsItsNameButNoValueCell) {
    const std::string single = WrittenHtml(SingleRun("T", TEST_PASSED, {Result(static_cast<ParameterType>(9), "Odd", "x")}));
    EXPECT_NE(single.find("       <tr>\r\n\t\t<td class = xl2526871>Odd</td>\r\n       </tr>\r\n"), std::string::npos);
    EXPECT_EQ(single.find(">x<"), std::string::npos);
}

TEST(HtmlResults, EntriesOfNeitherKindAreNotListed) {
    ResultEntry stray = Parameter("Stray", "s");
    stray.kind = static_cast<ParameterKind>(0);
    const std::string single = WrittenHtml(SingleRun("T", TEST_PASSED, {stray}));
    EXPECT_EQ(single.find("Stray"), std::string::npos);
}

TEST(HtmlResults, MarkupCharactersInTextsAreEscaped) {
    const ResultsDocument single =
        SingleRun("Fish & Chips <Ltd>", TEST_PASSED,
                  {Parameter("A&B", "x<y"), Result(ParameterType::URL, "Shot", "file:///tmp/a&b \"c\".bmp"),
                   Result(ParameterType::STRING, "Say", "1 > 0")});
    const std::string html = WrittenHtml(single);
    for (const char* escaped : {"<td class=xl2326871>Fish &amp; Chips &lt;Ltd&gt;</td>", "<td class = xl2526871>A&amp;B</td>",
                                "<td class = xl2626871>x&lt;y</td>",
                                "<a href= \"file:///tmp/a&amp;b &quot;c&quot;.bmp\">Open File</a>",
                                "<td class = xl2726871>1 &gt; 0</td>"}) {
        EXPECT_NE(html.find(escaped), std::string::npos) << escaped;
    }
    for (const char* raw : {"Fish & Chips", "<Ltd>", "A&B", "x<y", "a&b", "\"c\""}) {
        EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    }

    const std::string batch = WrittenHtml(
        BatchOf({TestOf("R&D", {MakeSubset("S<1>", TEST_PASSED, {Parameter("N&M", "v&w"),
                                                                   Result(ParameterType::STRING, "R<", "q&")})})}));
    for (const char* escaped : {"<td class=xl2326871>R&amp;D</td>", "<td class=xl2426871>N&amp;M</td>",
                                "<td class = xl2426871>R&lt;</td>", "<td class = xl2526871>S&lt;1&gt;</td>",
                                "<td class = xl2626871>v&amp;w</td>", "<td class = xl2626871>q&amp;</td>"}) {
        EXPECT_NE(batch.find(escaped), std::string::npos) << escaped;
    }
}

TEST(HtmlResults, FileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    fixture::TempFolder folder;
    const std::string path = folder.At("missing/results.html");
    EXPECT_FALSE(WriteHtmlResults(path, SingleRun("T", TEST_PASSED, {})));
    EXPECT_FALSE(std::filesystem::exists(folder.At("missing")));
}

TEST(HtmlResults, AnExistingFileIsReplacedWhole) {
    fixture::TempFolder folder;
    const std::string path = folder.At("results.html");
    ASSERT_TRUE(fixture::WriteTextFile(path, std::string(200000, 'z')));
    ASSERT_TRUE(WriteHtmlResults(path, ResultsDocument{}));
    EXPECT_EQ(fixture::ReadTextFile(path), ExpectedHtmlHead());
}

}  // namespace
