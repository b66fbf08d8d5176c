// The results as an HTML page laid out the way a spreadsheet exports one.
#include <algorithm>
#include <climits>

#include "core/results.h"
#include "results_text.h"

namespace ossiant {
namespace {

constexpr const char kRowOpen[] = "       <tr>\n";
constexpr const char kRowClose[] = "       </tr>\n";
constexpr const char kBannerCell[] = "\t\t  <td class=xl2326871>D3D Ossiant v1.0.4.9 ( Public Beta 3 )</td>\n";
constexpr const char kTitleCell[] = "\t\t  <td class=xl2326871>%s</td>\n";

struct ClassRule {
    const char* name;
    const char* colour;
    const char* weight;
    const char* decoration;  // one or two lines
    const char* alignment;
    const char* background;
    const char* pattern;
};

constexpr ClassRule kClassRules[] = {
    {"xl1526871", "color:windowtext;\n", "font-weight:400;\n", "text-decoration:none;\n", "text-align:general;\n",
     "mso-background-source:auto;\n", "mso-pattern:auto;\n"},
    {"xl2326871", "color:windowtext;\n", "font-weight:700;\n", "text-decoration:none;\n", "text-align:general;\n",
     "mso-background-source:auto;\n", "mso-pattern:auto;\n"},
    {"xl2426871", "color:blue;\n", "font-weight:700;\n", "text-decoration:none;\n", "text-align:center;\n",
     "background:silver;\n", "mso-pattern:auto none;\n"},
    {"xl2526871", "color:#339966;\n", "font-weight:700;\n", "text-decoration:none;\n", "text-align:center;\n",
     "background:silver;\n", "mso-pattern:auto none;\n"},
    {"xl2626871", "color:black;\n", "font-weight:700;\n", "text-decoration:none;\n", "text-align:center;\n",
     "background:#FF99CC;\n", "mso-pattern:auto none;\n"},
    {"xl2726871", "color:black;\n", "font-weight:700;\n", "text-underline-style:single;\n", "text-align:center;\n",
     "background:#FF8080;\n", "mso-pattern:auto none;\n"},
    {"xl2726872", "color:blue;\n", "font-weight:700;\n", "text-decoration:underline;\ntext-underline-style:single;\n",
     "text-align:center;\n", "background:#FF8080;\n", "mso-pattern:auto none;\n"},
};

void SpacerRow(DocumentText& out) {
    out.Put(kRowOpen);
    out.Put("\t\t  <td>&nbsp;&nbsp;</td>\n");
    out.Put(kRowClose);
}

void Head(DocumentText& out) {
    out.Put("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
            "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\nxmlns=\"");
    out.Put("http://www.w3.org/TR/REC-html40");
    out.Put("\">\n");
    out.Put("<head>\n");
    out.Put("<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n");
    out.Put("<meta name=ProgId content=Excel.Sheet>\n");
    out.Put("<meta name=Generator content=\"Microsoft Excel 10\">\n");
    out.Put("<style id=\"Results_Styles\">\n");
    out.Put("<!--table\n");
    out.Put("{mso-displayed-decimal-separator:\"\\,\";\n");
    out.Put("mso-displayed-thousand-separator:\" \";}\n");
    for (const ClassRule& rule : kClassRules) {
        out.Put(".");
        out.Put(rule.name);
        out.Put("\n");
        out.Put("{padding-top:1px;\n");
        out.Put("padding-right:1px;\n");
        out.Put("padding-left:1px;\n");
        out.Put("mso-ignore:padding;\n");
        out.Put(rule.colour);
        out.Put("font-size:10.0pt;\n");
        out.Put(rule.weight);
        out.Put("font-style:normal;\n");
        out.Put(rule.decoration);
        out.Put("font-family:Arial;\n");
        out.Put("mso-generic-font-family:auto;\n");
        out.Put("mso-font-charset:0;\n");
        out.Put("mso-number-format:General;\n");
        out.Put(rule.alignment);
        out.Put("vertical-align:bottom;\n");
        out.Put(rule.background);
        out.Put(rule.pattern);
        out.Put("white-space:nowrap;}\n");
    }
    out.Put("-->\n");
    out.Put("</style>\n");
    out.Put("</head>\n");
    out.Put("<body>\n");
}

// A status cell of the given class prefix, or nothing for a status
// without a word.
void StatusCell(DocumentText& out, const char* pattern, HRESULT status, bool batchSubset) {
    if (const char* word = StatusWord(status, batchSubset)) out.PutText(pattern, word);
}

void SingleRunResultCell(DocumentText& out, const ResultEntry& entry) {
    switch (entry.type) {
    case ParameterType::INT: out.PutInt("\t\t<td class = xl2726871>%ld</td>\n", entry.intValue); break;
    case ParameterType::FLOAT: out.PutFloat("\t\t<td class = xl2726871>%.2f</td>\n", entry.floatValue); break;
    case ParameterType::STRING: out.PutText("\t\t<td class = xl2726871>%s</td>\n", entry.text); break;
    case ParameterType::URL:
        out.PutText("\t\t<td class = xl2726872><a href= \"%s\">Open File</a></td>\n", entry.text);
        break;
    default: break;
    }
}

void BatchResultCell(DocumentText& out, const ResultEntry& entry) {
    switch (entry.type) {
    case ParameterType::INT:
        out.PutInt("\t\t<td class = xl2626871><Data ss:Type=\"Number\">%ld</Data></td>\n", entry.intValue);
        break;
    case ParameterType::FLOAT:
        out.PutFloat("\t\t<td class = xl2626871><Data ss:Type=\"Number\">%.2f</Data></td>\n", entry.floatValue);
        break;
    case ParameterType::STRING: out.PutText("\t\t<td class = xl2626871>%s</td>\n", entry.text); break;
    case ParameterType::URL:
        out.PutText("\t\t<td class = xl2726872><a href= \"%s\">Open File</a></td>\n", entry.text);
        break;
    default: break;
    }
}

void SingleRunBody(DocumentText& out, const ResultsDocument& results) {
    out.Put("<div id=\"Results\" align=center x:publishsource=\"Excel\">\n");
    out.Put("<table x:str border=0 cellpadding=0 cellspacing=0 width=1729 style='border-collapse: "
            "collapse;table-layout:fixed;width:1300pt'>\n");
    out.Put("<col width=150 span=13 style='mso-width-source:userset;mso-width-alt:4864; width:150pt'>\n");
    out.Put(kRowOpen);
    out.Put(kBannerCell);
    out.Put(kRowClose);
    SpacerRow(out);
    out.Put(kRowOpen);
    out.PutText(kTitleCell, results.testName);
    out.Put(kRowClose);
    SpacerRow(out);
    for (const ResultEntry& entry : results.entries) {
        if (!entry.IsParameter()) continue;
        out.Put(kRowOpen);
        out.PutText("\t\t<td class = xl2526871>%s</td>\n", entry.name);
        out.PutText("\t\t<td class = xl2626871>%s</td>\n", entry.text);
        out.Put(kRowClose);
    }
    SpacerRow(out);
    out.Put(kRowOpen);
    out.Put("\t\t<td class = xl2526871>Status</td>\n");
    StatusCell(out, "\t\t<td class = xl2726871>%s</td>\n", results.status, false);
    out.Put(kRowClose);
    SpacerRow(out);
    if (results.status == TEST_PASSED) {
        for (const ResultEntry& entry : results.entries) {
            if (!entry.IsResult()) continue;
            out.Put(kRowOpen);
            out.PutText("\t\t<td class = xl2526871>%s</td>\n", entry.name);
            SingleRunResultCell(out, entry);
            out.Put(kRowClose);
        }
    }
    out.Put("</table>\n");
    out.Put("</div\n>");
    out.Put("</body\n>");
}

void BatchHeaderRow(DocumentText& out, const ResultsSubset& oldest) {
    out.Put(kRowOpen);
    out.Put("\t\t<td class=xl2426871>      </td>\n");
    for (const ResultEntry& entry : oldest.entries) {
        if (entry.IsParameter()) out.PutText("\t\t<td class=xl2426871>%s</td>\n", entry.name);
    }
    out.Put("\t\t<td class=xl2426871>Status</td>\n");
    for (const ResultEntry& entry : oldest.entries) {
        if (entry.IsResult()) out.PutText("\t\t<td class = xl2426871>%s</td>\n", entry.name);
    }
    out.Put(kRowClose);
}

void BatchSubsetRow(DocumentText& out, const ResultsSubset& subset) {
    out.Put(kRowOpen);
    out.PutText("\t\t<td class = xl2526871>%s</td>\n", subset.name);
    for (const ResultEntry& entry : subset.entries) {
        if (entry.IsParameter()) out.PutText("\t\t<td class = xl2626871>%s</td>\n", entry.text);
    }
    StatusCell(out, "\t\t<td class = xl2626871>%s</td>\n", subset.status, true);
    if (subset.status == TEST_PASSED) {
        for (const ResultEntry& entry : subset.entries) {
            if (entry.IsResult()) BatchResultCell(out, entry);
        }
    }
    out.Put(kRowClose);
}

void BatchBody(DocumentText& out, const ResultsDocument& results) {
    // One column per entry of the widest subset plus the name column.
    const size_t widest = std::min<size_t>(WidestSubset(results), INT_MAX / 150 - 1);
    out.Put("<div id=\"Results\" align=center x:publishsource=\"Excel\">");
    out.PutInt("<table x:str border=0 cellpadding=0 cellspacing=0 style='border-collapse: "
               "collapse;table-layout:fixed; width:%ipt'>",
               static_cast<int32_t>(widest * 150 + 150));
    out.Put("<col width=150 span=13 style='mso-width-source:userset;mso-width-alt:4864; width:150pt'>");
    out.Put(kRowOpen);
    out.Put(kBannerCell);
    out.Put(kRowClose);
    SpacerRow(out);
    for (const ResultsTest* test : TestsInOrder(results)) {
        SpacerRow(out);
        out.Put(kRowOpen);
        out.PutText(kTitleCell, test->name);
        out.Put(kRowClose);
        SpacerRow(out);
        if (!test->subsets.empty()) BatchHeaderRow(out, test->subsets.front());
        for (const ResultsSubset& subset : test->subsets) BatchSubsetRow(out, subset);
        SpacerRow(out);
    }
    out.Put("</table>\n");
    out.Put("</div>\n");
    out.Put("</body>\n");
}

}  // namespace

std::string HtmlResultsText(const ResultsDocument& results) {
    DocumentText out;
    Head(out);
    if (results.mode == ResultsMode::SingleRun) SingleRunBody(out, results);
    else if (results.mode == ResultsMode::Batch) BatchBody(out, results);
    return out.Finish();
}

bool WriteHtmlResults(const std::string& path, const ResultsDocument& results) {
    return WriteDocumentFile(path, HtmlResultsText(results));
}

}  // namespace ossiant
