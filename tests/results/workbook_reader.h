// Reads an Excel 2002 XML workbook with libxml2, the way any consumer of
// the document would: a document that is not well-formed XML is refused.
#pragma once

#include <string>
#include <vector>

namespace resultstest {

struct WorkbookCell {
    std::string type;  // ss:Type of its Data, "" without Data
    std::string data;  // the Data text as parsed (entities resolved)
    std::string href;  // ss:HRef, "" without
};

struct Worksheet {
    std::string name;
    std::vector<std::vector<WorkbookCell>> rows;
};

// False, with libxml2's message in `error`, if the text is not well-formed
// or not a workbook.
bool ReadWorkbook(const std::string& xml, std::vector<Worksheet>& sheets, std::string& error);

}  // namespace resultstest
