#include "expected_documents.h"

#include <initializer_list>

namespace resultstest {
namespace {

std::string Join(std::initializer_list<const char*> pieces) {
    std::string text;
    for (const char* piece : pieces) text += piece;
    return text;
}

// ---- HTML ----

const std::string kTr = "       <tr>\n";
const std::string kTrEnd = "       </tr>\n";
const std::string kSpacer = kTr + "\t\t  <td>&nbsp;&nbsp;</td>\n" + kTrEnd;
const std::string kHtmlBannerRow = kTr + "\t\t  <td class=xl2326871>D3D Ossiant v1.0.4.9 ( Public Beta 3 )</td>\n" + kTrEnd;

// The eighteen lines of a class rule; the six that vary are given.
std::string ClassRule(const char* name, const char* colour, const char* weight, const char* decoration,
                      const char* alignment, const char* background, const char* pattern) {
    return std::string(".") + name + "\n" +
           Join({"{padding-top:1px;\n", "padding-right:1px;\n", "padding-left:1px;\n", "mso-ignore:padding;\n"}) +
           colour + "font-size:10.0pt;\n" + weight + "font-style:normal;\n" + decoration +
           Join({"font-family:Arial;\n", "mso-generic-font-family:auto;\n", "mso-font-charset:0;\n",
                 "mso-number-format:General;\n"}) +
           alignment + "vertical-align:bottom;\n" + background + pattern + "white-space:nowrap;}\n";
}

std::string HtmlSingleRunTop() {
    return Join({"<div id=\"Results\" align=center x:publishsource=\"Excel\">\n",
                 "<table x:str border=0 cellpadding=0 cellspacing=0 width=1729 style='border-collapse: "
                 "collapse;table-layout:fixed;width:1300pt'>\n",
                 "<col width=150 span=13 style='mso-width-source:userset;mso-width-alt:4864; width:150pt'>\n"}) +
           kHtmlBannerRow + kSpacer + kTr + "\t\t  <td class=xl2326871>Alpha</td>\n" + kTrEnd + kSpacer +
           kTr + "\t\t<td class = xl2526871>Count</td>\n" + "\t\t<td class = xl2626871>3</td>\n" + kTrEnd +
           kTr + "\t\t<td class = xl2526871>Scale</td>\n" + "\t\t<td class = xl2626871>1.50</td>\n" + kTrEnd +
           kTr + "\t\t<td class = xl2526871>Mode</td>\n" + "\t\t<td class = xl2626871>Fast</td>\n" + kTrEnd +
           kSpacer;
}

const char kHtmlSingleRunEnd[] = "</table>\n</div\n></body\n>";

// ---- Excel ----

const std::string kRow = "       <Row>\n";
const std::string kBoldRow = "       <Row ss:StyleID=\"bold\">\n";
const std::string kRowEnd = "       </Row>\n";
const std::string kEmptyRow = kRow + kRowEnd;
const std::string kGap = kRowEnd + kRow + kRowEnd;
const std::string kTableStart =
    "     <Table ss:ExpandedColumnCount=\"256\" ss:ExpandedRowCount=\"256\" x:FullColumns=\"1\" x:FullRows=\"1\">\n";
const std::string kSheetEnd = "     </Table>\n  </Worksheet>\n";

std::string ColouredStyle(const char* id, const char* fontColour, const char* interiorColour) {
    return std::string("  <Style ss:ID=\"") + id + "\">\n" +
           "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n" + "  <Font ss:Color=\"" + fontColour +
           "\" ss:Bold=\"1\"/>\n" + "  <Interior ss:Color=\"" + interiorColour + "\" ss:Pattern=\"Solid\"/>" +
           "  </Style>\n";
}

std::string Cell(const char* style, const char* type, const std::string& value) {
    return std::string("\t\t<Cell ss:StyleID=\"") + style + "\"><Data ss:Type=\"" + type + "\">" + value +
           "</Data></Cell>\n";
}

std::string PlainCell(const std::string& value) {
    return "\t\t  <Cell><Data ss:Type=\"String\">" + value + "</Data></Cell>\n";
}

std::string LinkCell(const std::string& target) {
    return "\t\t<Cell ss:StyleID=\"s27\" ss:HRef=\"" + target + "\"><Data ss:Type=\"String\">Open File</Data></Cell>\n";
}

const char kEmptyCell[] = "\t\t<Cell></Cell>\n";
const std::string kBannerRow =
    kBoldRow + "\t\t  <Cell><Data ss:Type=\"String\">D3D Ossiant v1.0.4.9 ( Public Beta 3 )</Data></Cell>\n" + kGap;

std::string ExcelSingleRunTop() {
    return std::string("  <Worksheet ss:Name=\"Parameters and results\">\n") + kTableStart +
           "       <Column ss:AutoFitWidth=\"0\" ss:Width=\"150\"/>\n" +
           "       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"300\" ss:Span=\"240\"/>\n" + kBannerRow +
           kBoldRow + PlainCell("Alpha") + kGap +
           kBoldRow + Cell("s21", "String", "Count") + Cell("s24", "String", "3") + kRowEnd +
           kBoldRow + Cell("s21", "String", "Scale") + Cell("s24", "String", "1.50") + kRowEnd +
           kBoldRow + Cell("s21", "String", "Mode") + Cell("s24", "String", "Fast") + kRowEnd +
           kEmptyRow;
}

std::string ExcelTestTitle(const char* name) {
    return kEmptyRow + kBoldRow + PlainCell(name) + kGap;
}

}  // namespace

std::string OnDisk(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

std::string ExpectedHtmlHead() {
    return OnDisk(
        Join({"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n",
              "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n",
              "xmlns=\"http://www.w3.org/TR/REC-html40\">\n",
              "<head>\n",
              "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n",
              "<meta name=ProgId content=Excel.Sheet>\n",
              "<meta name=Generator content=\"Microsoft Excel 10\">\n",
              "<style id=\"Results_Styles\">\n",
              "<!--table\n",
              "{mso-displayed-decimal-separator:\"\\,\";\n",
              "mso-displayed-thousand-separator:\" \";}\n"}) +
        ClassRule("xl1526871", "color:windowtext;\n", "font-weight:400;\n", "text-decoration:none;\n",
                  "text-align:general;\n", "mso-background-source:auto;\n", "mso-pattern:auto;\n") +
        ClassRule("xl2326871", "color:windowtext;\n", "font-weight:700;\n", "text-decoration:none;\n",
                  "text-align:general;\n", "mso-background-source:auto;\n", "mso-pattern:auto;\n") +
        ClassRule("xl2426871", "color:blue;\n", "font-weight:700;\n", "text-decoration:none;\n",
                  "text-align:center;\n", "background:silver;\n", "mso-pattern:auto none;\n") +
        ClassRule("xl2526871", "color:#339966;\n", "font-weight:700;\n", "text-decoration:none;\n",
                  "text-align:center;\n", "background:silver;\n", "mso-pattern:auto none;\n") +
        ClassRule("xl2626871", "color:black;\n", "font-weight:700;\n", "text-decoration:none;\n",
                  "text-align:center;\n", "background:#FF99CC;\n", "mso-pattern:auto none;\n") +
        ClassRule("xl2726871", "color:black;\n", "font-weight:700;\n", "text-underline-style:single;\n",
                  "text-align:center;\n", "background:#FF8080;\n", "mso-pattern:auto none;\n") +
        ClassRule("xl2726872", "color:blue;\n", "font-weight:700;\n",
                  "text-decoration:underline;\ntext-underline-style:single;\n", "text-align:center;\n",
                  "background:#FF8080;\n", "mso-pattern:auto none;\n") +
        Join({"-->\n", "</style>\n", "</head>\n", "<body>\n"}));
}

std::string ExpectedHtmlPassedSingleRun() {
    return ExpectedHtmlHead() +
           OnDisk(HtmlSingleRunTop() +
                  kTr + "\t\t<td class = xl2526871>Status</td>\n" + "\t\t<td class = xl2726871>Passed</td>\n" + kTrEnd +
                  kSpacer +
                  kTr + "\t\t<td class = xl2526871>FPS</td>\n" + "\t\t<td class = xl2726871>61.26</td>\n" + kTrEnd +
                  kTr + "\t\t<td class = xl2526871>Drift</td>\n" + "\t\t<td class = xl2726871>-12</td>\n" + kTrEnd +
                  kTr + "\t\t<td class = xl2526871>Note</td>\n" + "\t\t<td class = xl2726871>Stable</td>\n" + kTrEnd +
                  kTr + "\t\t<td class = xl2526871>Screenshot</td>\n" +
                  "\t\t<td class = xl2726872><a href= \"file:///tmp/x.bmp\">Open File</a></td>\n" + kTrEnd +
                  kHtmlSingleRunEnd);
}

std::string ExpectedHtmlInterruptedSingleRun() {
    return ExpectedHtmlHead() +
           OnDisk(HtmlSingleRunTop() +
                  kTr + "\t\t<td class = xl2526871>Status</td>\n" + "\t\t<td class = xl2726871>Interrupted</td>\n" +
                  kTrEnd + kSpacer + kHtmlSingleRunEnd);
}

std::string ExpectedHtmlInterruptedBatch() {
    const std::string alphaParameters = "\t\t<td class = xl2626871>1.50</td>\n"
                                        "\t\t<td class = xl2626871>Fast</td>\n";
    return ExpectedHtmlHead() +
           OnDisk(
               // Seven entries in the widest subset: 7 x 150 + 150.
               std::string("<div id=\"Results\" align=center x:publishsource=\"Excel\">") +
               "<table x:str border=0 cellpadding=0 cellspacing=0 style='border-collapse: "
               "collapse;table-layout:fixed; width:1200pt'>" +
               "<col width=150 span=13 style='mso-width-source:userset;mso-width-alt:4864; width:150pt'>" +
               kHtmlBannerRow + kSpacer +
               // Alpha
               kSpacer + kTr + "\t\t  <td class=xl2326871>Alpha</td>\n" + kTrEnd + kSpacer +
               kTr + "\t\t<td class=xl2426871>      </td>\n" + "\t\t<td class=xl2426871>Count</td>\n" +
               "\t\t<td class=xl2426871>Scale</td>\n" + "\t\t<td class=xl2426871>Mode</td>\n" +
               "\t\t<td class=xl2426871>Status</td>\n" + "\t\t<td class = xl2426871>FPS</td>\n" +
               "\t\t<td class = xl2426871>Drift</td>\n" + "\t\t<td class = xl2426871>Note</td>\n" +
               "\t\t<td class = xl2426871>Screenshot</td>\n" + kTrEnd +
               kTr + "\t\t<td class = xl2526871>Subset #0</td>\n" + "\t\t<td class = xl2626871>3</td>\n" +
               alphaParameters + "\t\t<td class = xl2626871>Passed</td>\n" +
               "\t\t<td class = xl2626871><Data ss:Type=\"Number\">61.26</Data></td>\n" +
               "\t\t<td class = xl2626871><Data ss:Type=\"Number\">-12</Data></td>\n" +
               "\t\t<td class = xl2626871>Stable</td>\n" +
               "\t\t<td class = xl2726872><a href= \"file:///tmp/x.bmp\">Open File</a></td>\n" + kTrEnd +
               kTr + "\t\t<td class = xl2526871>Subset #1</td>\n" + "\t\t<td class = xl2626871>4</td>\n" +
               alphaParameters + "\t\t<td class = xl2626871>Interrupted</td>\n" + kTrEnd +
               kTr + "\t\t<td class = xl2526871>Subset #2</td>\n" + "\t\t<td class = xl2626871>5</td>\n" +
               alphaParameters + "\t\t<td class = xl2626871>Skipped</td>\n" + kTrEnd +
               kSpacer +
               // Beta
               kSpacer + kTr + "\t\t  <td class=xl2326871>Beta</td>\n" + kTrEnd + kSpacer +
               kTr + "\t\t<td class=xl2426871>      </td>\n" + "\t\t<td class=xl2426871>Triangles</td>\n" +
               "\t\t<td class=xl2426871>Sorting</td>\n" + "\t\t<td class=xl2426871>Status</td>\n" +
               "\t\t<td class = xl2426871>FPS</td>\n" + kTrEnd +
               kTr + "\t\t<td class = xl2526871>Subset #0</td>\n" + "\t\t<td class = xl2626871>200</td>\n" +
               "\t\t<td class = xl2626871>Front to back</td>\n" + "\t\t<td class = xl2626871>Skipped</td>\n" + kTrEnd +
               kSpacer +
               "</table>\n</div>\n</body>\n");
}

std::string ExpectedExcelHead() {
    return OnDisk(
        Join({"<?xml version=\"1.0\"?>\n",
              "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n",
              "  xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n",
              "  xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n",
              "  xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n",
              "  xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n",
              "  <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\n",
              "    <WindowHeight>10230</WindowHeight>\n",
              "    <WindowWidth>17115</WindowWidth>\n",
              "    <WindowTopX>0</WindowTopX>\n",
              "    <WindowTopY>75</WindowTopY>\n",
              "    <ProtectStructure>False</ProtectStructure>\n",
              "    <ProtectWindows>False</ProtectWindows>\n",
              "  </ExcelWorkbook>\n",
              "  <Styles>\n",
              "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\n",
              "  <Alignment ss:Vertical=\"Bottom\"/>\n",
              "  <Borders/>\n",
              "  <Font/>\n",
              "  <Interior/>\n",
              "  <NumberFormat/>\n",
              "  <Protection/>\n",
              "  </Style>\n",
              "  <Style ss:ID=\"bold\">\n",
              "  <Font ss:Bold=\"1\"/>\n",
              "  </Style>\n",
              "  <Style ss:ID=\"italic\">\n",
              "  <Font ss:Italic=\"1\"/>\n",
              "  </Style>\n",
              "  <Style ss:ID=\"bar\">\n",
              "  <Font ss:Italic=\"1\"/>\n",
              "  <Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/>\n",
              "  </Style>\n",
              "  <Style ss:ID=\"left\">\n",
              "  <Alignment ss:Horizontal=\"Left\"/>\n",
              "  </Style>\n"}) +
        ColouredStyle("s21", "#339933", "#D0D0D0") + ColouredStyle("s22", "#0000FF", "#D0D0D0") +
        ColouredStyle("s23", "#3366FF", "#D0D0D0") + ColouredStyle("s24", "#000000", "#E0A0A0") +
        ColouredStyle("s25", "#000000", "#E08080") + ColouredStyle("s26", "#F0F0F0", "#808080") +
        // s27's font line also underlines.
        "  <Style ss:ID=\"s27\">\n" + "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n" +
        "  <Font ss:Color=\"#0000FF\" ss:Underline=\"Single\" ss:Bold=\"1\"/>\n" +
        "  <Interior ss:Color=\"#E08080\" ss:Pattern=\"Solid\"/>  </Style>\n" + "  </Styles>\n");
}

std::string ExpectedExcelPassedSingleRun() {
    return ExpectedExcelHead() +
           OnDisk(ExcelSingleRunTop() +
                  kBoldRow + Cell("s21", "String", "Status") + Cell("s24", "String", "Passed") + kGap +
                  kBoldRow + Cell("s26", "String", "FPS") + Cell("s25", "Number", "61.26") + kRowEnd +
                  kBoldRow + Cell("s26", "String", "Drift") + Cell("s25", "Number", "-12") + kRowEnd +
                  kBoldRow + Cell("s26", "String", "Note") + Cell("s25", "String", "Stable") + kRowEnd +
                  kBoldRow + Cell("s26", "String", "Screenshot") + LinkCell("file:///tmp/x.bmp") + kRowEnd +
                  kSheetEnd + "</Workbook>\n");
}

std::string ExpectedExcelInterruptedSingleRun() {
    return ExpectedExcelHead() +
           OnDisk(ExcelSingleRunTop() +
                  kBoldRow + Cell("s21", "String", "Status") + Cell("s24", "String", "Interrupted") + kGap +
                  kSheetEnd + "</Workbook>\n");
}

std::string ExpectedExcelInterruptedBatch() {
    const std::string alphaParameters = Cell("s24", "String", "1.50") + Cell("s24", "String", "Fast");
    const std::string firstSheet =
        std::string("  <Worksheet ss:Name=\"Parameters and results\">\n") + kTableStart +
        "       <Column ss:AutoFitWidth=\"0\" ss:Width=\"100\"/>\n" +
        "       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"170\" ss:Span=\"240\"/>\n" + kBannerRow +
        // Alpha
        ExcelTestTitle("Alpha") +
        kRow + Cell("s22", "String", "      ") + Cell("s22", "String", "Count") + Cell("s22", "String", "Scale") +
        Cell("s22", "String", "Mode") + Cell("s22", "String", "Status") + Cell("s22", "String", "FPS") +
        Cell("s22", "String", "Drift") + Cell("s22", "String", "Note") + Cell("s22", "String", "Screenshot") +
        kRowEnd +
        kBoldRow + Cell("s21", "String", "Subset #0") + Cell("s24", "String", "3") + alphaParameters +
        Cell("s24", "String", "Passed") + Cell("s24", "Number", "61.26") + Cell("s24", "Number", "-12") +
        Cell("s24", "String", "Stable") + LinkCell("file:///tmp/x.bmp") + kRowEnd +
        kBoldRow + Cell("s21", "String", "Subset #1") + Cell("s24", "String", "4") + alphaParameters +
        Cell("s24", "String", "Interrupted") + kRowEnd +
        kBoldRow + Cell("s21", "String", "Subset #2") + Cell("s24", "String", "5") + alphaParameters +
        Cell("s24", "String", "Skipped") + kRowEnd +
        kEmptyRow +
        // Beta
        ExcelTestTitle("Beta") +
        kRow + Cell("s22", "String", "      ") + Cell("s22", "String", "Triangles") +
        Cell("s22", "String", "Sorting") + Cell("s22", "String", "Status") + Cell("s22", "String", "FPS") + kRowEnd +
        kBoldRow + Cell("s21", "String", "Subset #0") + Cell("s24", "String", "200") +
        Cell("s24", "String", "Front to back") + Cell("s24", "String", "Skipped") + kRowEnd +
        kEmptyRow + kSheetEnd;
    const std::string secondSheet =
        std::string("  <Worksheet ss:Name=\"Results only\">\n") + kTableStart +
        "       <Column ss:AutoFitWidth=\"0\" ss:Width=\"100\"/>\n" +
        "       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"100\" ss:Span=\"240\"/>\n" + kBoldRow +
        "\t\t  <Cell><Data ss:Type=\"String\">D3D Ossiant v.1.0.4.9</Data></Cell>\n" + kGap +
        // Alpha: one column per subset, only the passed one has values.
        ExcelTestTitle("Alpha") +
        kRow + Cell("s22", "String", "     ") + Cell("s22", "String", "Subset #0") +
        Cell("s22", "String", "Subset #1") + Cell("s22", "String", "Subset #2") + kRowEnd +
        kBoldRow + Cell("s21", "String", "Status") + Cell("s24", "String", "Passed") +
        Cell("s24", "String", "Interrupted") + Cell("s24", "String", "Skipped") + kRowEnd +
        kBoldRow + Cell("s21", "String", "FPS") + Cell("s24", "Number", "61.26") + kEmptyCell + kEmptyCell + kRowEnd +
        kBoldRow + Cell("s21", "String", "Drift") + Cell("s24", "Number", "-12") + kEmptyCell + kEmptyCell + kRowEnd +
        kBoldRow + Cell("s21", "String", "Note") + Cell("s24", "String", "Stable") + kEmptyCell + kEmptyCell + kRowEnd +
        kBoldRow + Cell("s21", "String", "Screenshot") + LinkCell("file:///tmp/x.bmp") + kEmptyCell + kEmptyCell +
        kRowEnd +
        // Beta
        ExcelTestTitle("Beta") +
        kRow + Cell("s22", "String", "     ") + Cell("s22", "String", "Subset #0") + kRowEnd +
        kBoldRow + Cell("s21", "String", "Status") + Cell("s24", "String", "Skipped") + kRowEnd +
        kBoldRow + Cell("s21", "String", "FPS") + kEmptyCell + kRowEnd +
        kSheetEnd;
    return ExpectedExcelHead() + OnDisk(firstSheet + secondSheet + "</Workbook>\n");
}

}  // namespace resultstest
