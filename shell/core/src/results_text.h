// Pieces both result documents are made of: fixed literals, escaped texts
// and numbers put into them, and the file writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/results.h"

namespace ossiant {

// "%ld" of a signed 32-bit value; "%.2f" always with a point, whatever the
// process's locale.
std::string DecimalText(int32_t value);
std::string TwoDecimalsText(float value);

// A document built from literals with at most one printf-style placeholder
// ("%s", "%i", "%ld", "%.2f") each.
class DocumentText {
public:
    void Put(const char* literal) { text_ += literal; }
    // The placeholder becomes the text, escaped.
    void PutText(const char* pattern, const std::string& text) { Fill(pattern, EscapeMarkup(text)); }
    void PutInt(const char* pattern, int32_t value) { Fill(pattern, DecimalText(value)); }
    void PutFloat(const char* pattern, float value) { Fill(pattern, TwoDecimalsText(value)); }

    // The document as it goes to disk: every "\n" becomes "\r\n".
    std::string Finish() const;

private:
    void Fill(const char* pattern, const std::string& value);

    std::string text_;
};

// Creates (or truncates) the file and writes the text as it is. False if the
// file cannot be created or written.
bool WriteDocumentFile(const std::string& path, const std::string& text);

// Every test of a batch document: categories, subcategories, tests, oldest
// first.
std::vector<const ResultsTest*> TestsInOrder(const ResultsDocument& results);

// The largest entry count of all subsets of a batch document (0 if none).
size_t WidestSubset(const ResultsDocument& results);

}  // namespace ossiant
