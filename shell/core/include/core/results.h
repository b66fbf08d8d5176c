// The results of a single run or of a batch run, as the result browser
// shows them and the result documents (HTML page, Excel 2002 XML workbook)
// write them. One model is taken from the run; both writers and the
// browser's tree read only the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/batch.h"
#include "ossiant/ITest.h"

namespace ossiant {

enum class ResultsMode : int32_t {
    None = 0,       // nothing ran: the documents hold only their head
    SingleRun = 1,  // one test run with the values of its settings window
    Batch = 2,      // every subset of the batch
};

// One entry of a parameter/result list, its texts copied out of the fixed
// buffers. Kinds and types are kept as the module wrote them; entries of an
// unknown kind are neither parameters nor results and are not shown.
struct ResultEntry {
    ParameterKind kind = ParameterKind::PARAMETER;
    ParameterType type = ParameterType::INT;
    std::string name;
    std::string text;
    float floatValue = 0.0f;
    int32_t intValue = 0;

    bool IsParameter() const { return kind == ParameterKind::PARAMETER; }
    bool IsResult() const { return kind == ParameterKind::RESULT; }
};

ResultEntry ResultEntryFrom(const TestParameter& parameter);

struct ResultsSubset {
    std::string name;
    std::vector<ResultEntry> entries;
    HRESULT status = 0;               // 0: did not run ("Skipped")
    const Subset* source = nullptr;   // the batch node it was taken from
};

struct ResultsTest {
    std::string name;
    std::vector<ResultsSubset> subsets;  // oldest first
    const BatchTest* source = nullptr;
};

struct ResultsSubcategory {
    std::string name;
    std::vector<ResultsTest> tests;  // oldest first
    const BatchSubCategory* source = nullptr;
};

struct ResultsCategory {
    std::string name;
    std::vector<ResultsSubcategory> subcategories;  // oldest first
    const BatchCategory* source = nullptr;
};

struct ResultsDocument {
    ResultsMode mode = ResultsMode::None;

    // Single run: the test's description and current entries, and the status.
    std::string categoryName;
    std::string subcategoryName;
    std::string testName;
    std::vector<ResultEntry> entries;
    HRESULT status = 0;

    // Batch: every level in the order its nodes were created.
    std::vector<ResultsCategory> categories;
};

// Entry lists longer than this are not believed: a module reporting more is
// treated as reporting none, rather than making the shell allocate without
// bound.
constexpr int32_t kMaxResultEntries = 4096;

// The results of a single run, fetched afresh from the test: About, then
// GetParameters for the count and again for a list of that many entries
// whose kind and type are zeroed. A failing call leaves the names empty or
// the list empty. A null test gives a single-run document without names
// or entries.
ResultsDocument ResultsFromSingleRun(ITest* test, HRESULT status);

// The results of a batch: every category, subcategory, test and subset,
// oldest first, each subset with its stored entries and status.
ResultsDocument ResultsFromBatch(const Batch& batch);

// "Failed" (E_FAIL), "Passed" (TEST_PASSED), "Interrupted"
// (TEST_INTERRUPTED), for a batch subset "Skipped" (0); null for any other
// status, which then gets no status text.
const char* StatusWord(HRESULT status, bool batchSubset);

// Escapes "&", "<", ">" and "\"" so that any text can stand in element
// content and in double-quoted attribute values.
std::string EscapeMarkup(const std::string& text);

// Write the HTML page or the Excel XML workbook, with "\r\n" line ends.
// False if the file cannot be created (nothing is written then) or the
// writing fails.
bool WriteHtmlResults(const std::string& path, const ResultsDocument& results);
bool WriteExcelResults(const std::string& path, const ResultsDocument& results);

// The same documents as text, for callers that do not write a file.
std::string HtmlResultsText(const ResultsDocument& results);
std::string ExcelResultsText(const ResultsDocument& results);

}  // namespace ossiant
