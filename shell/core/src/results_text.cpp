#include "results_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace ossiant {

std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string DecimalText(int32_t value) {
    return std::to_string(value);
}

std::string TwoDecimalsText(float value) {
    // to_chars never consults the locale, unlike printf.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    if (error != std::errc()) return "0.00";
    return std::string(buffer, end);
}

void DocumentText::Fill(const char* pattern, const std::string& value) {
    const char* percent = std::strchr(pattern, '%');
    if (percent == nullptr) {
        text_ += pattern;
        return;
    }
    // The conversion ends at its letter; flags, precision and "l" come before.
    const char* conversion = percent + 1;
    while (*conversion != '\0' && std::strchr(".0123456789l", *conversion) != nullptr) ++conversion;
    text_.append(pattern, percent);
    text_ += value;
    text_ += *conversion != '\0' ? conversion + 1 : conversion;
}

std::string DocumentText::Finish() const {
    std::string out;
    out.reserve(text_.size() + text_.size() / 16);
    for (char c : text_) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteDocumentFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::vector<const ResultsTest*> TestsInOrder(const ResultsDocument& results) {
    std::vector<const ResultsTest*> tests;
    for (const ResultsCategory& category : results.categories) {
        for (const ResultsSubcategory& subcategory : category.subcategories) {
            for (const ResultsTest& test : subcategory.tests) tests.push_back(&test);
        }
    }
    return tests;
}

size_t WidestSubset(const ResultsDocument& results) {
    size_t widest = 0;
    for (const ResultsTest* test : TestsInOrder(results)) {
        for (const ResultsSubset& subset : test->subsets) widest = std::max(widest, subset.entries.size());
    }
    return widest;
}

}  // namespace ossiant
