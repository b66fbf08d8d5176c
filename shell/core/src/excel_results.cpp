// The results as an Excel 2002 XML workbook: one sheet for a single run;
// for a batch a sheet by test with one row per subset, and a "Results only"
// sheet with one column per subset.
#include "core/results.h"
#include "results_text.h"

namespace ossiant {
namespace {

constexpr const char kRowOpen[] = "       <Row>\n";
constexpr const char kBoldRowOpen[] = "       <Row ss:StyleID=\"bold\">\n";
constexpr const char kRowClose[] = "       </Row>\n";
constexpr const char kTableStart[] =
    "     <Table ss:ExpandedColumnCount=\"256\" ss:ExpandedRowCount=\"256\" x:FullColumns=\"1\" x:FullRows=\"1\">\n";

constexpr const char kBanner[] = "\t\t  <Cell><Data ss:Type=\"String\">D3D Ossiant v1.0.4.9 ( Public Beta 3 )</Data></Cell>\n";
constexpr const char kShortBanner[] = "\t\t  <Cell><Data ss:Type=\"String\">D3D Ossiant v.1.0.4.9</Data></Cell>\n";
constexpr const char kPlain[] = "\t\t  <Cell><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kS21Text[] = "\t\t<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kS21StatusHead[] = "\t\t<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">Status</Data></Cell>\n";
constexpr const char kS22Text[] = "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kS22Blank6[] = "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">      </Data></Cell>\n";
constexpr const char kS22Blank5[] = "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">     </Data></Cell>\n";
constexpr const char kS22StatusHead[] = "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">Status</Data></Cell>\n";
constexpr const char kS24Text[] = "\t\t<Cell ss:StyleID=\"s24\"><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kS24Int[] = "\t\t<Cell ss:StyleID=\"s24\"><Data ss:Type=\"Number\">%ld</Data></Cell>\n";
constexpr const char kS24Float[] = "\t\t<Cell ss:StyleID=\"s24\"><Data ss:Type=\"Number\">%.2f</Data></Cell>\n";
constexpr const char kS25Int[] = "\t\t<Cell ss:StyleID=\"s25\"><Data ss:Type=\"Number\">%ld</Data></Cell>\n";
constexpr const char kS25Float[] = "\t\t<Cell ss:StyleID=\"s25\"><Data ss:Type=\"Number\">%.2f</Data></Cell>\n";
constexpr const char kS25Text[] = "\t\t<Cell ss:StyleID=\"s25\"><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kS26Text[] = "\t\t<Cell ss:StyleID=\"s26\"><Data ss:Type=\"String\">%s</Data></Cell>\n";
constexpr const char kLink[] = "\t\t<Cell ss:StyleID=\"s27\" ss:HRef=\"%s\"><Data ss:Type=\"String\">Open File</Data></Cell>\n";
constexpr const char kEmptyCell[] = "\t\t<Cell></Cell>\n";

struct ColouredStyle {
    const char* opening;
    const char* font;
    const char* interior;  // no line end: the style's closing follows on its line
};

constexpr ColouredStyle kColouredStyles[] = {
    {"  <Style ss:ID=\"s21\">\n", "  <Font ss:Color=\"#339933\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s22\">\n", "  <Font ss:Color=\"#0000FF\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s23\">\n", "  <Font ss:Color=\"#3366FF\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s24\">\n", "  <Font ss:Color=\"#000000\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#E0A0A0\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s25\">\n", "  <Font ss:Color=\"#000000\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#E08080\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s26\">\n", "  <Font ss:Color=\"#F0F0F0\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#808080\" ss:Pattern=\"Solid\"/>"},
    {"  <Style ss:ID=\"s27\">\n", "  <Font ss:Color=\"#0000FF\" ss:Underline=\"Single\" ss:Bold=\"1\"/>\n",
     "  <Interior ss:Color=\"#E08080\" ss:Pattern=\"Solid\"/>"},
};

void Gap(DocumentText& out) {
    out.Put(kRowClose);
    out.Put(kRowOpen);
    out.Put(kRowClose);
}

void EmptyRow(DocumentText& out) {
    out.Put(kRowOpen);
    out.Put(kRowClose);
}

void SheetStart(DocumentText& out, const char* name, const char* firstWidth, const char* otherWidth) {
    out.PutText("  <Worksheet ss:Name=\"%s\">\n", name);
    out.Put(kTableStart);
    out.PutText("       <Column ss:AutoFitWidth=\"0\" ss:Width=\"%s\"/>\n", firstWidth);
    out.PutText("       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"%s\" ss:Span=\"240\"/>\n", otherWidth);
}

void SheetEnd(DocumentText& out) {
    out.Put("     </Table>\n");
    out.Put("  </Worksheet>\n");
}

void Head(DocumentText& out) {
    out.Put("<?xml version=\"1.0\"?>\n");
    out.Put("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n");
    out.Put("  xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n");
    out.Put("  xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n");
    out.Put("  xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n");
    out.Put("  xmlns:html=\"");
    out.Put("http://www.w3.org/TR/REC-html40");
    out.Put("\">\n");
    out.Put("  <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\n");
    out.Put("    <WindowHeight>10230</WindowHeight>\n");
    out.Put("    <WindowWidth>17115</WindowWidth>\n");
    out.Put("    <WindowTopX>0</WindowTopX>\n");
    out.Put("    <WindowTopY>75</WindowTopY>\n");
    out.Put("    <ProtectStructure>False</ProtectStructure>\n");
    out.Put("    <ProtectWindows>False</ProtectWindows>\n");
    out.Put("  </ExcelWorkbook>\n");
    out.Put("  <Styles>\n");
    out.Put("  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\n");
    out.Put("  <Alignment ss:Vertical=\"Bottom\"/>\n");
    out.Put("  <Borders/>\n");
    out.Put("  <Font/>\n");
    out.Put("  <Interior/>\n");
    out.Put("  <NumberFormat/>\n");
    out.Put("  <Protection/>\n");
    out.Put("  </Style>\n");
    out.Put("  <Style ss:ID=\"bold\">\n");
    out.Put("  <Font ss:Bold=\"1\"/>\n");
    out.Put("  </Style>\n");
    out.Put("  <Style ss:ID=\"italic\">\n");
    out.Put("  <Font ss:Italic=\"1\"/>\n");
    out.Put("  </Style>\n");
    out.Put("  <Style ss:ID=\"bar\">\n");
    out.Put("  <Font ss:Italic=\"1\"/>\n");
    out.Put("  <Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/>\n");
    out.Put("  </Style>\n");
    out.Put("  <Style ss:ID=\"left\">\n");
    out.Put("  <Alignment ss:Horizontal=\"Left\"/>\n");
    out.Put("  </Style>\n");
    for (const ColouredStyle& style : kColouredStyles) {
        out.Put(style.opening);
        out.Put("  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n");
        out.Put(style.font);
        out.Put(style.interior);
        out.Put("  </Style>\n");
    }
    out.Put("  </Styles>\n");
}

// The value cell of a single run's result.
void SingleRunValueCell(DocumentText& out, const ResultEntry& entry) {
    switch (entry.type) {
    case ParameterType::INT: out.PutInt(kS25Int, entry.intValue); break;
    case ParameterType::FLOAT: out.PutFloat(kS25Float, entry.floatValue); break;
    case ParameterType::STRING: out.PutText(kS25Text, entry.text); break;
    case ParameterType::URL: out.PutText(kLink, entry.text); break;
    default: break;
    }
}

// The value cell of a batch subset's result.
void BatchValueCell(DocumentText& out, const ResultEntry& entry) {
    switch (entry.type) {
    case ParameterType::INT: out.PutInt(kS24Int, entry.intValue); break;
    case ParameterType::FLOAT: out.PutFloat(kS24Float, entry.floatValue); break;
    case ParameterType::STRING: out.PutText(kS24Text, entry.text); break;
    case ParameterType::URL: out.PutText(kLink, entry.text); break;
    default: break;
    }
}

void StatusCell(DocumentText& out, HRESULT status, bool batchSubset) {
    if (const char* word = StatusWord(status, batchSubset)) out.PutText(kS24Text, word);
}

void SingleRunBody(DocumentText& out, const ResultsDocument& results) {
    SheetStart(out, "Parameters and results", "150", "300");
    out.Put(kBoldRowOpen);
    out.Put(kBanner);
    Gap(out);
    out.Put(kBoldRowOpen);
    out.PutText(kPlain, results.testName);
    Gap(out);
    for (const ResultEntry& entry : results.entries) {
        if (!entry.IsParameter()) continue;
        out.Put(kBoldRowOpen);
        out.PutText(kS21Text, entry.name);
        out.PutText(kS24Text, entry.text);
        out.Put(kRowClose);
    }
    EmptyRow(out);
    out.Put(kBoldRowOpen);
    out.Put(kS21StatusHead);
    StatusCell(out, results.status, false);
    Gap(out);
    if (results.status == TEST_PASSED) {
        for (const ResultEntry& entry : results.entries) {
            if (!entry.IsResult()) continue;
            out.Put(kBoldRowOpen);
            out.PutText(kS26Text, entry.name);
            SingleRunValueCell(out, entry);
            out.Put(kRowClose);
        }
    }
    SheetEnd(out);
}

void TestTitle(DocumentText& out, const ResultsTest& test) {
    EmptyRow(out);
    out.Put(kBoldRowOpen);
    out.PutText(kPlain, test.name);
    Gap(out);
}

void ParametersAndResultsSheet(DocumentText& out, const std::vector<const ResultsTest*>& tests) {
    SheetStart(out, "Parameters and results", "100", "170");
    out.Put(kBoldRowOpen);
    out.Put(kBanner);
    Gap(out);
    for (const ResultsTest* test : tests) {
        TestTitle(out, *test);
        if (!test->subsets.empty()) {
            const ResultsSubset& oldest = test->subsets.front();
            out.Put(kRowOpen);
            out.Put(kS22Blank6);
            for (const ResultEntry& entry : oldest.entries) {
                if (entry.IsParameter()) out.PutText(kS22Text, entry.name);
            }
            out.Put(kS22StatusHead);
            for (const ResultEntry& entry : oldest.entries) {
                if (entry.IsResult()) out.PutText(kS22Text, entry.name);
            }
            out.Put(kRowClose);
        }
        for (const ResultsSubset& subset : test->subsets) {
            out.Put(kBoldRowOpen);
            out.PutText(kS21Text, subset.name);
            for (const ResultEntry& entry : subset.entries) {
                if (entry.IsParameter()) out.PutText(kS24Text, entry.text);
            }
            StatusCell(out, subset.status, true);
            if (subset.status == TEST_PASSED) {
                for (const ResultEntry& entry : subset.entries) {
                    if (entry.IsResult()) BatchValueCell(out, entry);
                }
            }
            out.Put(kRowClose);
        }
        EmptyRow(out);
    }
    SheetEnd(out);
}

void ResultsOnlySheet(DocumentText& out, const std::vector<const ResultsTest*>& tests) {
    SheetStart(out, "Results only", "100", "100");
    out.Put(kBoldRowOpen);
    out.Put(kShortBanner);
    Gap(out);
    for (const ResultsTest* test : tests) {
        TestTitle(out, *test);
        out.Put(kRowOpen);
        out.Put(kS22Blank5);
        for (const ResultsSubset& subset : test->subsets) out.PutText(kS22Text, subset.name);
        out.Put(kRowClose);
        if (test->subsets.empty()) continue;
        out.Put(kBoldRowOpen);
        out.Put(kS21StatusHead);
        for (const ResultsSubset& subset : test->subsets) StatusCell(out, subset.status, true);
        out.Put(kRowClose);
        // Results are matched across subsets by their position in the list.
        const std::vector<ResultEntry>& oldest = test->subsets.front().entries;
        for (size_t k = 0; k < oldest.size(); ++k) {
            if (!oldest[k].IsResult()) continue;
            out.Put(kBoldRowOpen);
            out.PutText(kS21Text, oldest[k].name);
            for (const ResultsSubset& subset : test->subsets) {
                // A subset with a shorter list keeps its column with an empty cell.
                if (subset.status == TEST_PASSED && k < subset.entries.size()) {
                    BatchValueCell(out, subset.entries[k]);
                } else {
                    out.Put(kEmptyCell);
                }
            }
            out.Put(kRowClose);
        }
    }
    SheetEnd(out);
}

void BatchBody(DocumentText& out, const ResultsDocument& results) {
    const std::vector<const ResultsTest*> tests = TestsInOrder(results);
    ParametersAndResultsSheet(out, tests);
    ResultsOnlySheet(out, tests);
}

}  // namespace

std::string ExcelResultsText(const ResultsDocument& results) {
    DocumentText out;
    Head(out);
    if (results.mode == ResultsMode::SingleRun) SingleRunBody(out, results);
    else if (results.mode == ResultsMode::Batch) BatchBody(out, results);
    out.Put("</Workbook>\n");
    return out.Finish();
}

bool WriteExcelResults(const std::string& path, const ResultsDocument& results) {
    return WriteDocumentFile(path, ExcelResultsText(results));
}

}  // namespace ossiant
