#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/results.h"
#include "expected_documents.h"
#include "results_scenarios.h"
#include "temp_folder.h"
#include "workbook_reader.h"

using namespace ossiant;
using namespace resultstest;

namespace {

std::string WrittenXml(const ResultsDocument& results) {
    fixture::TempFolder folder;
    const std::string path = folder.At("results.xls");
    EXPECT_TRUE(WriteExcelResults(path, results));
    return fixture::ReadTextFile(path);
}

std::vector<Worksheet> ParsedWorkbook(const std::string& xml) {
    std::vector<Worksheet> sheets;
    std::string error;
    EXPECT_TRUE(ReadWorkbook(xml, sheets, error)) << error;
    return sheets;
}

struct RunCase {
    const char* name;
    std::function<ResultsDocument(FixtureModules&)> run;
    std::function<std::string()> expected;
    std::vector<std::string> sheetNames;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class ExcelRunDocument : public ::testing::TestWithParam<RunCase> {};

TEST_P(ExcelRunDocument, IsTheFixedLayoutFilledWithTheRun) {
    FixtureModules modules;
    EXPECT_EQ(WrittenXml(GetParam().run(modules)), GetParam().expected());
}

TEST_P(ExcelRunDocument, IsAWellFormedWorkbook) {
    FixtureModules modules;
    std::vector<std::string> names;
    for (const Worksheet& sheet : ParsedWorkbook(WrittenXml(GetParam().run(modules)))) names.push_back(sheet.name);
    EXPECT_EQ(names, GetParam().sheetNames);
}

ResultsDocument BatchRun(FixtureModules& modules) {
    Batch batch;
    BuildInterruptedBatch(modules, batch);
    return ResultsFromBatch(batch);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ExcelRunDocument,
    ::testing::Values(RunCase{"PassedSingleRun", PassedSingleRun, ExpectedExcelPassedSingleRun,
                              {"Parameters and results"}},
                      RunCase{"InterruptedSingleRun", InterruptedSingleRun, ExpectedExcelInterruptedSingleRun,
                              {"Parameters and results"}},
                      RunCase{"InterruptedBatch", BatchRun, ExpectedExcelInterruptedBatch,
                              {"Parameters and results", "Results only"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(ExcelResults, WithoutARunHoldsOnlyTheHeadAndTheEnd) {
    const std::string xml = WrittenXml(ResultsDocument{});
    EXPECT_EQ(xml, ExpectedExcelHead() + "</Workbook>\r\n");
    EXPECT_TRUE(ParsedWorkbook(xml).empty());
}

TEST(ExcelResults, StatusCellCarriesTheWordOrIsLeftOut) {
    const struct {
        HRESULT status;
        const char* singleWord;  // null: no cell
        const char* batchWord;
    } cases[] = {
        {E_FAIL, "Failed", "Failed"},
        {TEST_PASSED, "Passed", "Passed"},
        {TEST_INTERRUPTED, "Interrupted", "Interrupted"},
        {0, nullptr, "Skipped"},
        {static_cast<HRESULT>(0x80000001), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        // Single run: row 2 is the test name, row 4 the parameter, row 6 the status.
        std::vector<Worksheet> single = ParsedWorkbook(WrittenXml(SingleRun("T", c.status, {Parameter("P", "v")})));
        ASSERT_EQ(single.size(), 1u);
        ASSERT_GT(single[0].rows.size(), 6u);
        const std::vector<WorkbookCell>& statusRow = single[0].rows[6];
        ASSERT_FALSE(statusRow.empty());
        EXPECT_EQ(statusRow[0].data, "Status");
        if (c.singleWord) {
            ASSERT_EQ(statusRow.size(), 2u);
            EXPECT_EQ(statusRow[1].data, c.singleWord);
        } else {
            EXPECT_EQ(statusRow.size(), 1u);
        }

        std::vector<Worksheet> batch =
            ParsedWorkbook(WrittenXml(BatchOf({TestOf("T", {MakeSubset("S", c.status, {Parameter("P", "v")})})})));
        ASSERT_EQ(batch.size(), 2u);
        // First sheet: banner, gap, empty, title, gap, header, subset row.
        ASSERT_GT(batch[0].rows.size(), 6u);
        const std::vector<WorkbookCell>& subsetRow = batch[0].rows[6];
        ASSERT_GE(subsetRow.size(), 2u);
        EXPECT_EQ(subsetRow[0].data, "S");
        EXPECT_EQ(subsetRow[1].data, "v");
        // "Results only": banner, gap, empty, title, gap, names, statuses.
        ASSERT_GT(batch[1].rows.size(), 6u);
        const std::vector<WorkbookCell>& statuses = batch[1].rows[6];
        if (c.batchWord) {
            ASSERT_EQ(subsetRow.size(), 3u);
            EXPECT_EQ(subsetRow[2].data, c.batchWord);
            ASSERT_EQ(statuses.size(), 2u);
            EXPECT_EQ(statuses[1].data, c.batchWord);
        } else {
            EXPECT_EQ(subsetRow.size(), 2u);
            EXPECT_EQ(statuses.size(), 1u);
        }
    }
}

TEST(ExcelResults, ResultsOnlyMatchesResultsByPositionAndKeepsShortSubsetsAligned) {
    const ResultsDocument results = BatchOf({TestOf(
        "T", {MakeSubset("Full", TEST_PASSED,
                         {Parameter("P", "1"), Result(ParameterType::FLOAT, "FPS", "", 12.5f),
                          Result(ParameterType::INT, "Frames", "", 0.0f, 250)}),
              // Its own entry at FPS's position is what counts, whatever its name.
              MakeSubset("Renamed", TEST_PASSED,
                         {Parameter("P", "2"), Result(ParameterType::FLOAT, "Other", "", 7.0f),
                          Result(ParameterType::INT, "Frames", "", 0.0f, -3)}),
              // A list shorter than the oldest subset's: its cells stay empty.
              MakeSubset("Short", TEST_PASSED, {Parameter("P", "3")})})});
    std::vector<Worksheet> sheets = ParsedWorkbook(WrittenXml(results));
    ASSERT_EQ(sheets.size(), 2u);
    const auto& rows = sheets[1].rows;
    ASSERT_EQ(rows.size(), 9u);
    auto texts = [](const std::vector<WorkbookCell>& row) {
        std::vector<std::string> out;
        for (const WorkbookCell& cell : row) out.push_back(cell.data);
        return out;
    };
    EXPECT_EQ(texts(rows[5]), (std::vector<std::string>{"     ", "Full", "Renamed", "Short"}));
    EXPECT_EQ(texts(rows[6]), (std::vector<std::string>{"Status", "Passed", "Passed", "Passed"}));
    EXPECT_EQ(texts(rows[7]), (std::vector<std::string>{"FPS", "12.50", "7.00", ""}));
    EXPECT_EQ(texts(rows[8]), (std::vector<std::string>{"Frames", "250", "-3", ""}));
    EXPECT_EQ(rows[7][1].type, "Number");
    EXPECT_EQ(rows[7][3].type, "");
}

TEST(ExcelResults, TestWithoutResultsGetsOnlyItsTitleHeaderSubsetAndStatusRows) {
    const ResultsDocument results =
        BatchOf({TestOf("T", {MakeSubset("S0", TEST_PASSED, {Parameter("P", "1")}),
                              MakeSubset("S1", E_FAIL, {Parameter("P", "2")})})});
    std::vector<Worksheet> sheets = ParsedWorkbook(WrittenXml(results));
    ASSERT_EQ(sheets.size(), 2u);
    // Banner, gap, empty, title, gap, header, two subsets, empty.
    EXPECT_EQ(sheets[0].rows.size(), 9u);
    // Banner, gap, empty, title, gap, names, statuses.
    EXPECT_EQ(sheets[1].rows.size(), 7u);
}

TEST(ExcelResults, MarkupCharactersInTextsAreEscaped) {
    const ResultsDocument single =
        SingleRun("Fish & Chips <Ltd>", TEST_PASSED,
                  {Parameter("A&B", "x<y"), Result(ParameterType::URL, "Shot", "file:///tmp/a&b \"c\".bmp")});
    const std::string xml = WrittenXml(single);
    EXPECT_NE(xml.find("<Data ss:Type=\"String\">Fish &amp; Chips &lt;Ltd&gt;</Data>"), std::string::npos);
    EXPECT_NE(xml.find("ss:HRef=\"file:///tmp/a&amp;b &quot;c&quot;.bmp\""), std::string::npos);
    std::vector<Worksheet> sheets = ParsedWorkbook(xml);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_GT(sheets[0].rows.size(), 8u);
    EXPECT_EQ(sheets[0].rows[2][0].data, "Fish & Chips <Ltd>");
    EXPECT_EQ(sheets[0].rows[4][0].data, "A&B");
    EXPECT_EQ(sheets[0].rows[4][1].data, "x<y");
    EXPECT_EQ(sheets[0].rows[8][1].href, "file:///tmp/a&b \"c\".bmp");

    const ResultsDocument batch = BatchOf({TestOf(
        "R&D", {MakeSubset("S<1>", TEST_PASSED,
                           {Parameter("N&M", "v&w"), Result(ParameterType::STRING, "R<", "q&\"")})})});
    std::vector<Worksheet> batchSheets = ParsedWorkbook(WrittenXml(batch));
    ASSERT_EQ(batchSheets.size(), 2u);
    EXPECT_EQ(batchSheets[0].rows[3][0].data, "R&D");
    EXPECT_EQ(batchSheets[0].rows[5][1].data, "N&M");
    EXPECT_EQ(batchSheets[0].rows[5][3].data, "R<");
    EXPECT_EQ(batchSheets[0].rows[6][0].data, "S<1>");
    EXPECT_EQ(batchSheets[0].rows[6][3].data, "q&\"");
    EXPECT_EQ(batchSheets[1].rows[5][1].data, "S<1>");
}

TEST(ExcelResults, FileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    fixture::TempFolder folder;
    EXPECT_FALSE(WriteExcelResults(folder.At("missing/results.xls"), SingleRun("T", TEST_PASSED, {})));
    EXPECT_FALSE(std::filesystem::exists(folder.At("missing")));
}

}  // namespace
