// Translation phases 1-2: a file's bytes with every backslash-newline
// removed, keeping where each physical line starts so that tokens still
// know their original line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ossiant::d3dx9 {

class SplicedSource {
public:
    // "\r\n" counts as one newline; a lone '\r' is whitespace.
    explicit SplicedSource(std::string_view bytes);

    const std::string& text() const { return text_; }
    // The 1-based physical line of an offset into text().
    uint32_t LineOf(size_t offset) const;
    // The physical line where the logical line holding `offset` starts:
    // text joined by splices stays on the line it started on.
    uint32_t LogicalLineOf(size_t offset) const { return heads_[LineOf(offset) - 1]; }
    // Physical lines holding any text (a final newline opens no new line).
    uint32_t LineCount() const { return lineCount_; }

private:
    std::string text_;
    std::vector<size_t> lineStarts_;  // offset in text_ where physical line n + 1 starts
    std::vector<uint32_t> heads_;      // per physical line: the line its logical line starts on
    uint32_t lineCount_ = 0;
};

}  // namespace ossiant::d3dx9
