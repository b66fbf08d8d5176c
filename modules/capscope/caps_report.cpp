/*
 * Builds the capability report as one XML spreadsheet string and writes it to disk. ReportBuilder
 * appends to its text in document order: Head writes the fixed preamble and the styles, then
 * Worksheet writes one table whose rows come from Adapter, Section and Items. Those walk
 * DeviceSections with the same ItemShows and GroupShows rules as the tree, but keep only hardware
 * devices. Every label and value passes through EscapeXml, which uses Utf8Length to keep
 * well-formed UTF-8 and turn anything else into '?'. CapsReportText closes the workbook, and
 * WriteCapsReport turns each "\n" into "\r\n" before writing.
 */
#include "caps_report.h"

#include <cstdio>
#include <memory>

#include "caps_tree.h"

namespace capscope {
namespace {

using ossiant::framework::AdapterInfo;
using ossiant::framework::D3DEnumeration;
using ossiant::framework::DeviceInfo;

// Fixed preamble written as it stands, before the generated cell styles. It ends inside the open
// Styles element, which Head closes after adding kCellStyles.
constexpr const char* kHead =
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
    "  </Style>\n";

// The six cell styles: centred, a coloured bold font on a coloured ground.
struct CellStyle {
    const char* id;
    const char* font;
    const char* interior;
};
// Font and ground colour for each style id. Pair uses s22 for labels and s21 for values; the other
// four ids are declared in the styles but no row in this file refers to them.
constexpr CellStyle kCellStyles[] = {
    {"s21", "#339933", "#D0D0D0"}, {"s22", "#0000FF", "#D0D0D0"}, {"s23", "#3366FF", "#D0D0D0"},
    {"s24", "#000000", "#E0A0A0"}, {"s25", "#000000", "#E08080"}, {"s26", "#F0F0F0", "#808080"},
};

constexpr const char* kRowOpen = "       <Row>\n";
constexpr const char* kBoldRowOpen = "       <Row ss:StyleID=\"bold\">\n";
constexpr const char* kRowClose = "       </Row>\n";

// Accumulates the document in text, and each method appends in call order, so calls must follow
// document order: Head first, then Worksheet, then the caller's closing tag.
class ReportBuilder {
public:
    std::string text;

    void Head() {
        text += kHead;
        for (const CellStyle& style : kCellStyles) {
            text += "  <Style ss:ID=\"";
            text += style.id;
            text += "\">\n  <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n  <Font ss:Color=\"";
            text += style.font;
            text += "\" ss:Bold=\"1\"/>\n  <Interior ss:Color=\"";
            text += style.interior;
            // The interior line has no end of its own: the style closes on it.
            text += "\" ss:Pattern=\"Solid\"/>  </Style>\n";
        }
        text += "  </Styles>\n";
    }

    void EmptyRow() {
        text += kRowOpen;
        text += kRowClose;
    }

    // A bold row with one string cell; the title is escaped so markup characters in it stay
    // character data.
    void BoldRow(const std::string& title) {
        text += kBoldRowOpen;
        text += "\t\t  <Cell><Data ss:Type=\"String\">" + EscapeXml(title) + "</Data></Cell>\n";
        text += kRowClose;
    }

    void Heading(const std::string& title) {
        EmptyRow();
        BoldRow(title);
        EmptyRow();
    }

    // A two-cell row with the label styled s22 and the value s21. The value cell is typed Number
    // only when number is set: value "8" with number true gives a Number cell holding 8, while
    // without the flag it stays a string even if it looks numeric.
    void Pair(const std::string& label, const std::string& value, bool number) {
        text += kRowOpen;
        text += "\t\t<Cell ss:StyleID=\"s22\"><Data ss:Type=\"String\">" + EscapeXml(label) + "</Data></Cell>\n";
        text += std::string("\t\t<Cell ss:StyleID=\"s21\"><Data ss:Type=\"") + (number ? "Number" : "String") +
                "\">" + EscapeXml(value) + "</Data></Cell>\n";
        text += kRowClose;
    }

    void Feature(const std::string& feature) { Pair("", feature, false); }
    void BlankRow() { Pair("", "", false); }

    // The rows of the items that show; true when at least one did.
    bool Items(std::span<const CapsItem> items, const DeviceInfo& device, DWORD groupVersion, const FormatCheck& check) {
        bool written = false;
        for (const CapsItem& item : items) {
            if (item.blankRowBefore) BlankRow();
            if (item.row == ReportRow::None || !ItemShows(item, device.caps, groupVersion, check, device)) continue;
            if (item.row == ReportRow::Feature) {
                Feature(ReportText(item, device.caps));
            } else {
                // FormatValue gives both the text and whether it is numeric. Fill puts that text
                // into the item's cell pattern, and the cell is typed Number only when the item
                // asks for a number and the value really is one.
                const ValueText value = FormatValue(item.value, device.caps);
                Pair(ReportText(item, device.caps), Fill(item.cell, value.text),
                     item.cellType == CellType::Number && value.number);
            }
            written = true;
        }
        return written;
    }

    // Section items are tested with group version 0, while each group's items get the version read
    // from the caps through the group's member pointer. The written flag records whether any item
    // or shown group produced rows, so the fallback line appears only for a section that showed
    // nothing. Groups that do not show are listed by their missing text after all the shown
    // groups, not in their own place.
    void Section(const CapsSection& section, const DeviceInfo& device, const FormatCheck& check) {
        Heading(section.title);
        bool written = Items(section.items, device, 0, check);
        bool first = true;
        for (const ShaderGroup& group : section.groups) {
            if (!first) EmptyRow();
            first = false;
            if (!GroupShows(group, device.caps)) continue;
            Pair(group.reportLabel, GroupVersionText(group, device.caps), false);
            Items(group.items, device, device.caps.*group.version, check);
            written = true;
        }
        for (const ShaderGroup& group : section.groups) {
            if (!GroupShows(group, device.caps)) Feature(group.missing);
        }
        if (section.fallback != nullptr && !written) Feature(section.fallback);
    }

    // The heading and the adapter description come first, then every device section for each
    // hardware device. An adapter without a HAL device reports only its description.
    void Adapter(const AdapterInfo& adapter, const FormatCheck& check) {
        Heading("General Info");
        Pair("Adapter ", AdapterDescription(adapter.identifier) + " ", false);
        for (const DeviceInfo& device : adapter.devices) {
            // Only hardware devices are reported.
            if (device.deviceType != D3DDEVTYPE_HAL) continue;
            for (const CapsSection& section : DeviceSections()) Section(section, device, check);
        }
    }

    // One worksheet holds all adapters in enumeration order. The table declares 256 columns and
    // rows; the first column is 150 wide, and the second column definition, which spans further
    // columns, sets a width of 300.
    void Worksheet(const D3DEnumeration& enumeration, const FormatCheck& check) {
        text += "  <Worksheet ss:Name=\"Direct3D 9.0 Caps\">\n";
        text += "     <Table ss:ExpandedColumnCount=\"256\" ss:ExpandedRowCount=\"256\" x:FullColumns=\"1\" "
                "x:FullRows=\"1\">\n";
        text += "       <Column ss:AutoFitWidth=\"0\" ss:Width=\"150\"/>\n";
        text += "       <Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"300\" ss:Span=\"240\"/>\n";
        BoldRow("D3D Ossiant v1.0.4.9 ( Public Beta 3 )");
        EmptyRow();
        for (const AdapterInfo& adapter : enumeration.adapters) Adapter(adapter, check);
        EmptyRow();
        text += "     </Table>\n";
        text += "  </Worksheet>\n";
    }
};

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not a
// well-formed one.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned int value = 0;
    // Lead bytes follow UTF-8: C2 to DF start 2 bytes, E0 to EF start 3 and F0 to F4 start 4. C0,
    // C1, F5 and above, and a lone continuation byte 80 to BF, all fall to the final branch and
    // return 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the string
    // returns 0 instead of reading past it.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates, values past Unicode and the two
    // non-characters XML refuses.
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: E0 80 80 decodes to 0, below 0x800, the least 3-byte value, so it is rejected; ED
    // A0 80 decodes to 0xD800, a surrogate, and is rejected too.
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF ||
        value == 0xFFFE || value == 0xFFFF) {
        return 0;
    }
    return length;
}

}  // namespace

// Walks the input byte by byte. The five markup characters become entity references, and control
// bytes other than tab, newline and carriage return become '?'. Otherwise a whole UTF-8 sequence
// is copied, or, when it is malformed, only its first byte becomes '?' and scanning resumes at the
// next byte. Example: "a<b" followed by byte 0x01 gives "a&lt;b?".
std::string EscapeXml(const std::string& text) {
    std::string out;
    // Reserving the input size covers text with nothing to replace; each reference makes the
    // string grow as needed.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        switch (c) {
            case '&': out += "&amp;"; ++at; continue;
            case '<': out += "&lt;"; ++at; continue;
            case '>': out += "&gt;"; ++at; continue;
            case '"': out += "&quot;"; ++at; continue;
            case '\'': out += "&apos;"; ++at; continue;
            default: break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += '?';
            ++at;
            continue;
        }
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}

std::string CapsReportText(const D3DEnumeration* enumeration, const FormatCheck& check) {
    ReportBuilder report;
    report.Head();
    if (enumeration != nullptr) report.Worksheet(*enumeration, check);
    report.text += "</Workbook>\n";
    return report.text;
}

HRESULT WriteCapsReport(const char* path, const D3DEnumeration* enumeration, const FormatCheck& check) {
    if (path == nullptr) return E_INVALIDARG;
    const std::string text = CapsReportText(enumeration, check);
    // "wb" truncates any existing file. Binary mode keeps stdio from translating line ends, so the
    // "\r\n" built below is written exactly.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file) return E_FAIL;
    // The file is text in the Windows manner: every line ends in "\r\n".
    std::string disk;
    // The reserve guesses one carriage return per sixteen bytes; more lines simply grow the
    // string.
    disk.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') disk += '\r';
        disk += c;
    }
    const bool written = std::fwrite(disk.data(), 1, disk.size(), file.get()) == disk.size();
    // release hands the handle over so fclose runs exactly once. Its result, which reports
    // failures in flushing buffered data, counts toward success.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? 0 : E_FAIL;
}

std::string ReportFileName(const std::string& chosenName) {
    // Any dot counts, even one in a folder part: "C:\out.d\report" is returned unchanged, while
    // "report" becomes "report.xls".
    if (chosenName.find('.') == std::string::npos) return chosenName + ".xls";
    return chosenName;
}

}  // namespace capscope
