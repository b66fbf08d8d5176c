#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/results.h"
#include "results_scenarios.h"
#include "temp_folder.h"

using namespace ossiant;
using namespace resultstest;

namespace {

TEST(StatusWord, NamesTheKnownStatusesAndSkippedOnlyForBatchSubsets) {
    const struct {
        HRESULT status;
        const char* single;
        const char* subset;
    } cases[] = {
        {E_FAIL, "Failed", "Failed"},
        {TEST_PASSED, "Passed", "Passed"},
        {TEST_INTERRUPTED, "Interrupted", "Interrupted"},
        {0, nullptr, "Skipped"},
        {E_INVALIDARG, nullptr, nullptr},
        {1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        const char* single = StatusWord(c.status, false);
        const char* subset = StatusWord(c.status, true);
        EXPECT_EQ(single ? std::string(single) : "<none>", c.single ? c.single : "<none>");
        EXPECT_EQ(subset ? std::string(subset) : "<none>", c.subset ? c.subset : "<none>");
    }
}

TEST(EscapeMarkup, EscapesTheFourMarkupCharactersAndNothingElse) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Pixel Shading", "Pixel Shading"},
        {"A & B", "A &amp; B"},
        {"<b>", "&lt;b&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&amp;", "&amp;amp;"},
        {"it's\tfile:///tmp/x.bmp", "it's\tfile:///tmp/x.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeMarkup(c.text), c.escaped) << c.text;
}

// The value cell of a single run's FLOAT result in the HTML page.
std::string FloatCell(float value) {
    std::string html = HtmlResultsText(SingleRun("T", TEST_PASSED, {Result(ParameterType::FLOAT, "F", "", value)}));
    const std::string open = "<td class = xl2526871>F</td>\r\n\t\t<td class = xl2726871>";
    size_t at = html.find(open);
    if (at == std::string::npos) return "<no cell>";
    at += open.size();
    return html.substr(at, html.find("</td>", at) - at);
}

const struct {
    float value;
    const char* text;
} kFloatCases[] = {
    {0.0f, "0.00"},          {1.5f, "1.50"},       {61.256f, "61.26"},         {0.125f, "0.12"},
    {2.675f, "2.67"},        {-0.004f, "-0.00"},   {-12.5f, "-12.50"},         {1234567.0f, "1234567.00"},
    {1e10f, "10000000000.00"},
};

TEST(ResultsNumbers, FloatsHaveTwoDecimalsAsPrintfRoundsThem) {
    for (const auto& c : kFloatCases) EXPECT_EQ(FloatCell(c.value), c.text) << c.value;
}

TEST(ResultsNumbers, IntsAreSignedDecimal) {
    const struct {
        int32_t value;
        const char* cell;
    } cases[] = {{0, "<td class = xl2726871>0</td>"},
                 {-2147483647 - 1, "<td class = xl2726871>-2147483648</td>"},
                 {2147483647, "<td class = xl2726871>2147483647</td>"}};
    for (const auto& c : cases) {
        std::string html =
            HtmlResultsText(SingleRun("T", TEST_PASSED, {Result(ParameterType::INT, "I", "", 0.0f, c.value)}));
        EXPECT_NE(html.find(c.cell), std::string::npos) << c.value;
    }
}

// A process whose locale writes decimal commas still writes points.
TEST(ResultsNumbers, DecimalPointDoesNotFollowTheLocale) {
    fixture::TempFolder locales;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + locales.At("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
    const char* previousPath = std::getenv("LOCPATH");
    const std::string savedPath = previousPath ? previousPath : "";
    setenv("LOCPATH", locales.path().c_str(), 1);
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    char printed[32];
    std::snprintf(printed, sizeof(printed), "%.2f", 1.5);
    std::vector<std::string> cells;
    std::string xml;
    if (switched) {
        for (const auto& c : kFloatCases) cells.push_back(FloatCell(c.value));
        xml = ExcelResultsText(SingleRun("T", TEST_PASSED, {Result(ParameterType::FLOAT, "F", "", 61.256f)}));
    }
    std::setlocale(LC_ALL, "C");
    if (previousPath) setenv("LOCPATH", savedPath.c_str(), 1);
    else unsetenv("LOCPATH");

    if (!switched) GTEST_SKIP() << "the de_DE locale cannot be selected";
    ASSERT_STREQ(printed, "1,50") << "the locale did not take effect";
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], kFloatCases[i].text);
    EXPECT_NE(xml.find("<Data ss:Type=\"Number\">61.26</Data>"), std::string::npos);
}

TEST(ResultsLineEnds, EveryLineEndIsCarriageReturnLineFeed) {
    FixtureModules modules;
    Batch batch;
    BuildInterruptedBatch(modules, batch);
    const ResultsDocument results = ResultsFromBatch(batch);
    // A text holding a line end is written as it would be on Windows, too.
    const ResultsDocument single = SingleRun("Two\nlines", TEST_PASSED, {Parameter("P", "a\nb")});
    for (const std::string& text : {HtmlResultsText(results), ExcelResultsText(results), HtmlResultsText(single),
                                    ExcelResultsText(single)}) {
        size_t lineEnds = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            ++lineEnds;
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line end at " << i;
            ASSERT_FALSE(i > 1 && text[i - 2] == '\r') << "doubled carriage return at " << i;
        }
        EXPECT_GT(lineEnds, 0u);
    }
}

}  // namespace
