// LibreOffice Calc opens the workbooks and finds the expected cells. Calc is
// a large install; where it is missing the tests are skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "core/results.h"
#include "results_scenarios.h"
#include "temp_folder.h"

using namespace ossiant;
using namespace resultstest;

namespace {

using Grid = std::vector<std::vector<std::string>>;

bool CalcInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/soffice").c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Comma-separated cells, double quotes around cells that need them. Empty
// cells at the end of a row and empty rows at the end are dropped, so the
// grid does not depend on how far Calc pads its used area.
Grid ParseCsv(const std::string& csv) {
    Grid grid;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    auto endRow = [&]() {
        row.push_back(cell);
        cell.clear();
        while (!row.empty() && row.back().empty()) row.pop_back();
        grid.push_back(row);
        row.clear();
    };
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell.clear();
        } else if (c == '\n') {
            endRow();
        } else if (c != '\r') {
            cell += c;
        }
    }
    if (!cell.empty() || !row.empty()) endRow();
    while (!grid.empty() && grid.back().empty()) grid.pop_back();
    return grid;
}

// Writes the workbook, lets Calc convert it (its first sheet) to CSV and
// returns the cells.
Grid CellsAsCalcReadsThem(const ResultsDocument& results) {
    fixture::TempFolder folder;
    const std::string workbook = folder.At("results.xls");
    EXPECT_TRUE(WriteExcelResults(workbook, results));
    // Its own profile, so no other LibreOffice instance or user setting is involved.
    const std::string command = "LC_ALL=C.UTF-8 LANG=C.UTF-8 timeout 180 soffice -env:UserInstallation=file://" +
                                folder.At("profile") + " --headless --convert-to csv --outdir '" + folder.path() +
                                "' '" + workbook + "' >'" + folder.At("soffice.log") + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << fixture::ReadTextFile(folder.At("soffice.log"));
    const std::string csv = fixture::ReadTextFile(folder.At("results.csv"));
    EXPECT_FALSE(csv.empty()) << "no CSV: " << fixture::ReadTextFile(folder.At("soffice.log"));
    return ParseCsv(csv);
}

class CalcConversion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CalcInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
};

TEST_F(CalcConversion, PassedSingleRunGivesParametersStatusAndResults) {
    FixtureModules modules;
    const Grid expected = {
        {"D3D Ossiant v1.0.4.9 ( Public Beta 3 )"},
        {},
        {"Alpha"},
        {},
        {"Count", "3"},
        {"Scale", "1.50"},
        {"Mode", "Fast"},
        {},
        {"Status", "Passed"},
        {},
        {"FPS", "61.26"},
        {"Drift", "-12"},
        {"Note", "Stable"},
        {"Screenshot", "Open File"},
    };
    EXPECT_EQ(CellsAsCalcReadsThem(PassedSingleRun(modules)), expected);
}

TEST_F(CalcConversion, InterruptedBatchGivesOneRowPerSubsetOnTheFirstSheet) {
    FixtureModules modules;
    Batch batch;
    BuildInterruptedBatch(modules, batch);
    const Grid expected = {
        {"D3D Ossiant v1.0.4.9 ( Public Beta 3 )"},
        {},
        {},
        {"Alpha"},
        {},
        {"      ", "Count", "Scale", "Mode", "Status", "FPS", "Drift", "Note", "Screenshot"},
        {"Subset #0", "3", "1.50", "Fast", "Passed", "61.26", "-12", "Stable", "Open File"},
        {"Subset #1", "4", "1.50", "Fast", "Interrupted"},
        {"Subset #2", "5", "1.50", "Fast", "Skipped"},
        {},
        {},
        {"Beta"},
        {},
        {"      ", "Triangles", "Sorting", "Status", "FPS"},
        {"Subset #0", "200", "Front to back", "Skipped"},
    };
    EXPECT_EQ(CellsAsCalcReadsThem(ResultsFromBatch(batch)), expected);
}

TEST_F(CalcConversion, MarkupCharactersArriveAsText) {
    const std::string name = "Fish & Chips <Ltd> \"best\", since 1900";
    const Grid expected = {
        {"D3D Ossiant v1.0.4.9 ( Public Beta 3 )"},
        {},
        {name},
        {},
        {"A&B", "x<y>"},
        {},
        {"Status", "Passed"},
        {},
        {"Say", "\"1\" & <2>"},
        {"Shot", "Open File"},
    };
    EXPECT_EQ(CellsAsCalcReadsThem(SingleRun(name, TEST_PASSED,
                                             {Parameter("A&B", "x<y>"),
                                              Result(ParameterType::STRING, "Say", "\"1\" & <2>"),
                                              Result(ParameterType::URL, "Shot", "file:///tmp/a&b.bmp")})),
              expected);
}

}  // namespace
