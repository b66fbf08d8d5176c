#include "workbook_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>

namespace resultstest {
namespace {

constexpr const char kSpreadsheetNs[] = "urn:schemas-microsoft-com:office:spreadsheet";

bool Is(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), kSpreadsheetNs) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                                  reinterpret_cast<const xmlChar*>(kSpreadsheetNs));
    if (value == nullptr) return std::string();
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string Content(const xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    if (value == nullptr) return std::string();
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

WorkbookCell ReadCell(const xmlNode* cell) {
    WorkbookCell out;
    out.href = Attribute(cell, "HRef");
    for (const xmlNode* child = cell->children; child != nullptr; child = child->next) {
        if (!Is(child, "Data")) continue;
        out.type = Attribute(child, "Type");
        out.data = Content(child);
    }
    return out;
}

Worksheet ReadSheet(const xmlNode* sheet) {
    Worksheet out;
    out.name = Attribute(sheet, "Name");
    for (const xmlNode* table = sheet->children; table != nullptr; table = table->next) {
        if (!Is(table, "Table")) continue;
        for (const xmlNode* row = table->children; row != nullptr; row = row->next) {
            if (!Is(row, "Row")) continue;
            std::vector<WorkbookCell>& cells = out.rows.emplace_back();
            for (const xmlNode* cell = row->children; cell != nullptr; cell = cell->next) {
                if (Is(cell, "Cell")) cells.push_back(ReadCell(cell));
            }
        }
    }
    return out;
}

}  // namespace

bool ReadWorkbook(const std::string& xml, std::vector<Worksheet>& sheets, std::string& error) {
    sheets.clear();
    xmlResetLastError();
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "results.xls", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) {
        const xmlError* last = xmlGetLastError();
        error = last && last->message ? last->message : "not well-formed";
        return false;
    }
    const xmlNode* root = xmlDocGetRootElement(document);
    bool isWorkbook = root != nullptr && Is(root, "Workbook");
    if (isWorkbook) {
        for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
            if (Is(child, "Worksheet")) sheets.push_back(ReadSheet(child));
        }
    } else {
        error = "the root element is not a Workbook";
    }
    xmlFreeDoc(document);
    return isWorkbook;
}

}  // namespace resultstest
