// The capability report: the hardware devices of the settings enumeration
// as an Excel 2002 XML spreadsheet, with "\r\n" line ends.
#pragma once

#include <string>

#include "caps_items.h"
#include "enumeration/enumeration.h"
#include "ossiant/hresult.h"

namespace capscope {

// The document with "\n" line ends. Without an enumeration (no test object)
// the workbook holds its styles and no worksheet.
std::string CapsReportText(const ossiant::framework::D3DEnumeration* enumeration, const FormatCheck& check);

// Writes the document to `path`, replacing any file there: E_INVALIDARG for
// a null path, E_FAIL when the file cannot be written, otherwise 0.
HRESULT WriteCapsReport(const char* path, const ossiant::framework::D3DEnumeration* enumeration,
                        const FormatCheck& check);

// Text as XML character data: markup characters become references, bytes
// that are not UTF-8 or not allowed in XML become "?".
std::string EscapeXml(const std::string& text);

// The name the report is saved under: a name without any "." gets ".xls".
std::string ReportFileName(const std::string& chosenName);

}  // namespace capscope
