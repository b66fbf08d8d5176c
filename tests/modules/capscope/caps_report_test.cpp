// The Excel report from records the tests fill, against the document
// written out here line by line.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <fstream>
#include <sstream>
#include <string>

#include "caps_records.h"
#include "caps_report.h"
#include "temp_folder.h"

using ossiant::framework::D3DEnumeration;

namespace {

// --- the document, as the report's template gives it -----------------------

const std::string kRowOpen = "       <Row>\n";
const std::string kBoldRowOpen = "       <Row ss:StyleID=\"bold\">\n";
const std::string kRowClose = "       </Row>\n";

std::string EmptyRow() { return kRowOpen + kRowClose; }
std::string Heading(const std::string& title) {
    return EmptyRow() + kBoldRowOpen + "\t\t  <Cell><Data ss:Type=\"String\">" + title + "</Data></Cell>\n" +
           kRowClose + EmptyRow();
}
std::string Label(const std::string& label) {
    return "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">" + label + "</Data></Cell>\n";
}
std::string Text(const std::string& value) {
    return "\t\t<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">" + value + "</Data></Cell>\n";
}
std::string Number(const std::string& value) {
    return "\t\t<Cell ss:StyleID=\"s21\"><Data ss:Type=\"Number\">" + value + "</Data></Cell>\n";
}
std::string PairRow(const std::string& label, const std::string& cell) { return kRowOpen + Label(label) + cell + kRowClose; }
std::string Feature(const std::string& text) { return PairRow("", Text(text)); }
std::string Blank() { return PairRow("", Text("")); }

const std::string kHead =
    "<?xml version=\"1.0\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    "  xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
    "  xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
    "  xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    "  xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
    "  <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
    "    <WindowHeight>10230</WindowHeight>\n"
    "    <WindowWidth>17115</WindowWidth>\n"
    "    <WindowTopX>0</WindowTopX>\n"
    "    <WindowTopY>75</WindowTopY>\n"
    "    <ProtectStructure>False</ProtectStructure>\n"
    "    <ProtectWindows>False</ProtectWindows>\n"
    "  </ExcelWorkbook>\n"
    "  <Styles>\n"
    "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\n"
    "  <Alignment ss:Vertical=\"Bottom\"/>\n"
    "  <Borders/>\n"
    "  <Font/>\n"
    "  <Interior/>\n"
    "  <NumberFormat/>\n"
    "  <Protection/>\n"
    "  </Style>\n"
    "  <Style ss:ID=\"bold\">\n"
    "  <Font ss:Bold=\"1\"/>\n"
    "  </Style>\n"
    "  <Style ss:ID=\"italic\">\n"
    "  <Font ss:Italic=\"1\"/>\n"
    "  </Style>\n"
    "  <Style ss:ID=\"bar\">\n"
    "  <Font ss:Italic=\"1\"/>\n"
    "  <Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/>\n"
    "  </Style>\n"
    "  <Style ss:ID=\"left\">\n"
    "  <Alignment ss:Horizontal=\"Left\"/>\n"
    "  </Style>\n"
    "  <Style ss:ID=\"s21\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#339933\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  <Style ss:ID=\"s22\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#0000FF\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  <Style ss:ID=\"s23\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#3366FF\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#D0D0D0\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  <Style ss:ID=\"s24\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#000000\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#E0A0A0\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  <Style ss:ID=\"s25\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#000000\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#E08080\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  <Style ss:ID=\"s26\">\n"
    "  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
    "  <Font ss:Color=\"#F0F0F0\" ss:Bold=\"1\"/>\n"
    "  <Interior ss:Color=\"#808080\" ss:Pattern=\"Solid\"/>  </Style>\n"
    "  </Styles>\n";

std::string SheetOpen() {
    return "  <Worksheet ss:Name=\"Direct3D 9.0 Caps\">\n"
           "     <Table ss:ExpandedColumnCount=\"256\" ss:ExpandedRowCount=\"256\" x:FullColumns=\"1\" "
           "x:FullRows=\"1\">\n"
           "       <Column ss:AutoFitWidth=\"0\" ss:Width=\"150\"/>\n"
           "       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"300\" ss:Span=\"240\"/>\n" +
           kBoldRowOpen + "\t\t  <Cell><Data ss:Type=\"String\">D3D Ossiant v1.0.4.9 ( Public Beta 3 )</Data></Cell>\n" +
           kRowClose + EmptyRow();
}
std::string SheetClose() { return EmptyRow() + "     </Table>\n  </Worksheet>\n"; }
std::string AdapterRows(const std::string& description) {
    return Heading("General Info") + PairRow("Adapter ", Text(description + " "));
}

// The rich device of caps_records.cpp with the answers {D24X8, A8B8G8R8,
// R16F, DXT1}.
std::string RichDeviceRows() {
    return Heading("3D Capabilities") + Feature("Hardware rasterization") + Feature("Hardware TCL") +
           Feature("Pure Device") + Blank() + PairRow("Max Active Lights", Text("Unlimited")) +
           PairRow("Max Primitive Count", Number("1048575")) + PairRow("Max Vertex Index", Number("16777215")) +
           PairRow("Max Streams", Number("16")) + PairRow("Max Vertex Blend Matrixes", Number("4")) +
           PairRow("Point Sprites (Max Size)", Number("64.0")) + PairRow("User Clip Planes (Max Planes)", Number("6")) +
           Blank() + Feature("Depth Bias") + Feature("Hidden Surface Removal") + Feature("W-Buffer") +
           Feature("Scissor Test") + Feature("Two-Sided Stencil") + Feature("Hardware Shadow Buffers") +
           Heading("Textures") + PairRow("Max Texture Size", Text("4096x2048")) +
           PairRow("Multi Texturing (Max Textures)", Number("8")) + Blank() + Feature("Mip Mapping") +
           Feature("Bilinear Texture Filtering") + Feature("Trilinear Texture Filtering") +
           Feature("Anisotropic Texture Filtering (Max: 16)") + Feature("Pyramidal Texture Filtering") +
           Feature("Gaussian Quad Texture Filtering") + Feature("Cube Mapping") + Feature("3D Textures") +
           Feature("Projected Textures") + Feature("Floating Point Textures") + Feature("Compressed Textures") +
           Heading("Fog") + Feature("Fog Table") + Feature("Vertex Fog") + Feature("Range-Based Fog") +
           Feature("W-Based Fog") + Feature("Z-Based Fog") + Heading("Hardware Shaders") +
           PairRow("Max VS version", Text("3.0")) + PairRow("Max VS instruction count", Number("65536")) +
           PairRow("Max VS constants", Number("256")) + PairRow("VS.2.0 static flow contol", Text("Max depth: 4")) +
           PairRow("VS.2.0 dynamic flow contol", Text("Max depth: 24")) +
           PairRow("VS.2.0 temporary registers", Number("32")) + PairRow("VS.3.0 instruction slots", Number("512")) +
           EmptyRow() + PairRow("Max PS version", Text("3.0")) + PairRow("Max PS instruction count", Text("Unlimited")) +
           PairRow("Max PS.1.x value", Number("3.400000e+38")) +
           PairRow("PS.2.0 dynamic flow contol", Text("Max Depth: 24")) +
           PairRow("PS.2.0 temporary registers", Number("32")) + PairRow("PS.2.0 instruction slots", Number("512")) +
           PairRow("PS.3.0 instruction slots", Number("4096")) + Heading("High-Order Surfaces") +
           Feature("N Patches (with adaptive tesselation)") + Feature("RT Patches") +
           Feature("Bezier curves and B-splines") + Feature("Displacement Mapping");
}

// A device with little: point size 1.0, no clip planes, shaders below 2.0.
D3DCAPS9 ModestCaps() {
    D3DCAPS9 caps{};
    caps.MaxActiveLights = 65536;
    caps.MaxPrimitiveCount = 65535;
    caps.MaxVertexIndex = 65534;
    caps.MaxStreams = 1;
    caps.MaxPointSize = 1.0f;
    caps.MaxTextureWidth = 256;
    caps.MaxTextureHeight = 256;
    caps.MaxSimultaneousTextures = 1;
    caps.MaxAnisotropy = 1;
    caps.TextureFilterCaps = 0x200;
    caps.DevCaps2 = 0x8 | 0x4;
    caps.VertexShaderVersion = 0xFFFE0000;
    caps.MaxVShaderInstructionsExecuted = 0;
    caps.MaxVertexShaderConst = 96;
    caps.VS20Caps.NumTemps = 12;
    caps.PixelShaderVersion = 0xFFFF0104;
    caps.MaxPShaderInstructionsExecuted = 28;
    caps.PixelShader1xMaxValue = 65536.0f;
    caps.PS20Caps.NumTemps = 12;
    caps.MaxPixelShader30InstructionSlots = 512;
    return caps;
}

std::string ModestDeviceRows() {
    return Heading("3D Capabilities") + Blank() + PairRow("Max Active Lights", Number("65536")) +
           PairRow("Max Primitive Count", Number("65535")) + PairRow("Max Vertex Index", Number("65534")) +
           PairRow("Max Streams", Number("1")) + PairRow("Max Vertex Blend Matrixes", Number("0")) + Blank() +
           Heading("Textures") + PairRow("Max Texture Size", Text("256x256")) + Blank() +
           Feature("Bilinear Texture Filtering") + Heading("Fog") + Heading("Hardware Shaders") +
           PairRow("Max VS version", Text("0.0")) + PairRow("Max VS instruction count", Number("0")) +
           PairRow("Max VS constants", Number("96")) + EmptyRow() + PairRow("Max PS version", Text("1.4")) +
           PairRow("Max PS instruction count", Number("28")) + PairRow("Max PS.1.x value", Number("65536.0")) +
           Heading("High-Order Surfaces") + Feature("No hardware HOS support");
}

std::string ZeroDeviceRows() {
    return Heading("3D Capabilities") + Blank() + PairRow("Max Active Lights", Number("0")) +
           PairRow("Max Primitive Count", Number("0")) + PairRow("Max Vertex Index", Number("0")) +
           PairRow("Max Streams", Number("0")) + PairRow("Max Vertex Blend Matrixes", Number("0")) + Blank() +
           Heading("Textures") + PairRow("Max Texture Size", Text("0x0")) + Blank() + Heading("Fog") +
           Heading("Hardware Shaders") + EmptyRow() + Feature("No hardware vertex shaders support") +
           Feature("No hardware pixel shaders support") + Heading("High-Order Surfaces") +
           Feature("No hardware HOS support");
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Whether libxml2 reads the bytes as a well-formed document.
bool WellFormed(const std::string& bytes) {
    xmlDocPtr document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "report.xls", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) return false;
    xmlFreeDoc(document);
    return true;
}

// The text of every Data element, in document order.
std::vector<std::string> DataTexts(const std::string& bytes) {
    std::vector<std::string> texts;
    xmlDocPtr document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "report.xls", nullptr,
                                       XML_PARSE_NONET);
    if (document == nullptr) return texts;
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    xmlXPathRegisterNs(context, BAD_CAST "ss", BAD_CAST "urn:schemas-microsoft-com:office:spreadsheet");
    xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST "//ss:Data", context);
    if (found != nullptr && found->nodesetval != nullptr) {
        for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
            xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
            texts.emplace_back(reinterpret_cast<const char*>(content));
            xmlFree(content);
        }
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    xmlFreeDoc(document);
    return texts;
}

class CapscopeReport : public testing::Test {
protected:
    fixture::TempFolder folder_;
    std::string Write(const D3DEnumeration* enumeration, const capscope::FormatCheck& check) {
        const std::string path = folder_.At("report.xls");
        EXPECT_EQ(capscope::WriteCapsReport(path.c_str(), enumeration, check), 0);
        return ReadBytes(path);
    }
};

}  // namespace

TEST_F(CapscopeReport, HardwareDevicesAndReferenceOnlyAdapter) {
    D3DEnumeration enumeration;
    enumeration.adapters.push_back(capstest::Adapter(
        0, "Rich Adapter", {{640, 480, 60, D3DFMT_X1R5G5B5}},
        {capstest::Device(D3DDEVTYPE_HAL, capstest::RichCaps()), capstest::Device(D3DDEVTYPE_REF, capstest::RichCaps()),
         capstest::Device(D3DDEVTYPE_SW, capstest::RichCaps())}));
    enumeration.adapters.push_back(capstest::Adapter(
        1, "Reference Only", {{800, 600, 60, D3DFMT_X8R8G8B8}}, {capstest::Device(D3DDEVTYPE_REF, capstest::RichCaps(), 1)}));
    capstest::FormatAnswers answers({D3DFMT_D24X8, D3DFMT_A8B8G8R8, D3DFMT_R16F, D3DFMT_DXT1});

    const std::string expected = kHead + SheetOpen() + AdapterRows("Rich Adapter") + RichDeviceRows() +
                                 AdapterRows("Reference Only") + SheetClose() + "</Workbook>\n";
    const std::string bytes = Write(&enumeration, answers.Check());
    EXPECT_EQ(bytes, WithCrLf(expected));
    EXPECT_TRUE(WellFormed(bytes));
}

TEST_F(CapscopeReport, ModestAndEmptyDevicesWithoutDirect3DObject) {
    D3DEnumeration enumeration;
    enumeration.adapters.push_back(
        capstest::Adapter(0, "Modest", {}, {capstest::Device(D3DDEVTYPE_HAL, ModestCaps())}));
    enumeration.adapters.push_back(
        capstest::Adapter(1, "Empty", {}, {capstest::Device(D3DDEVTYPE_HAL, capstest::ZeroCaps(), 1)}));

    // The blank row follows "Max Vertex Blend Matrixes" at once; the query
    // rows are missing without a Direct3D object.
    const std::string expected = kHead + SheetOpen() + AdapterRows("Modest") + ModestDeviceRows() +
                                 AdapterRows("Empty") + ZeroDeviceRows() + SheetClose() + "</Workbook>\n";
    const std::string bytes = Write(&enumeration, {});
    EXPECT_EQ(bytes, WithCrLf(expected));
    EXPECT_TRUE(WellFormed(bytes));
}

TEST_F(CapscopeReport, EmptyEnumerationAndNoTestObject) {
    D3DEnumeration empty;
    EXPECT_EQ(Write(&empty, {}), WithCrLf(kHead + SheetOpen() + SheetClose() + "</Workbook>\n"));
    EXPECT_EQ(Write(nullptr, {}), WithCrLf(kHead + "</Workbook>\n"));
}

TEST_F(CapscopeReport, MarkupInTheAdapterDescriptionIsEscaped) {
    const std::string description = "R&D <Fast> \"GPU\" 'x' \xC3\xA9 \x01\xFF";
    D3DEnumeration enumeration;
    enumeration.adapters.push_back(
        capstest::Adapter(0, description.c_str(), {}, {capstest::Device(D3DDEVTYPE_HAL, capstest::ZeroCaps())}));
    const std::string bytes = Write(&enumeration, {});
    ASSERT_TRUE(WellFormed(bytes));
    const std::vector<std::string> texts = DataTexts(bytes);
    // Banner, "General Info", "Adapter ", then the description.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[3], "R&D <Fast> \"GPU\" 'x' \xC3\xA9 ?? ");
    EXPECT_NE(bytes.find("R&amp;D &lt;Fast&gt; &quot;GPU&quot; &apos;x&apos;"), std::string::npos);
}

TEST_F(CapscopeReport, FileErrorsAndReplacement) {
    D3DEnumeration empty;
    EXPECT_EQ(capscope::WriteCapsReport(nullptr, &empty, {}), E_INVALIDARG);
    EXPECT_EQ(capscope::WriteCapsReport(folder_.At("missing/report.xls").c_str(), &empty, {}), E_FAIL);
    EXPECT_EQ(capscope::WriteCapsReport(folder_.path().c_str(), &empty, {}), E_FAIL);  // a folder

    const std::string path = folder_.At("old.xls");
    ASSERT_TRUE(fixture::WriteTextFile(path, std::string(100000, 'x')));
    ASSERT_EQ(capscope::WriteCapsReport(path.c_str(), &empty, {}), 0);
    EXPECT_EQ(ReadBytes(path), WithCrLf(kHead + SheetOpen() + SheetClose() + "</Workbook>\n"));
}

TEST(CapscopeReportName, DotlessNamesGetXls) {
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"caps", "caps.xls"},         {"caps.xls", "caps.xls"}, {"caps.xml", "caps.xml"},
        {"my.report", "my.report"},   {"caps.", "caps."},       {".hidden", ".hidden"},
        {"a.b.c", "a.b.c"},           {"My Caps", "My Caps.xls"},
    };
    for (const Case& c : cases) EXPECT_EQ(capscope::ReportFileName(c.typed), c.saved) << c.typed;
}

TEST(CapscopeReportEscape, MarkupControlAndBrokenBytes) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a&b", "a&amp;b"},
        {"<tag>", "&lt;tag&gt;"},
        {"\"q\" 'a'", "&quot;q&quot; &apos;a&apos;"},
        {"tab\tand\nline", "tab\tand\nline"},
        {"bell\x07", "bell?"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
        {"cut \xC3", "cut ?"},
        {"latin \xE9t\xE9", "latin ?t?"},
        {"overlong \xC0\xAF", "overlong ??"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
    };
    for (const Case& c : cases) EXPECT_EQ(capscope::EscapeXml(c.in), c.out) << c.in;
}
