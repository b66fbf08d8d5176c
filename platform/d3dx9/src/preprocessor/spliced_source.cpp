#include "preprocessor/spliced_source.h"

#include <algorithm>

namespace ossiant::d3dx9 {

SplicedSource::SplicedSource(std::string_view bytes) {
    text_.reserve(bytes.size());
    lineStarts_.push_back(0);
    heads_.push_back(1);
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        if (c == '\\') {
            // A splice joins lines but the next physical line still starts here.
            size_t next = i + 1;
            if (next < n && bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n') ++next;
            if (next < n && bytes[next] == '\n') {
                lineStarts_.push_back(text_.size());
                heads_.push_back(heads_.back());
                i = next + 1;
                continue;
            }
        }
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        text_.push_back(c == '\r' ? ' ' : c);
        if (c == '\n') {
            lineStarts_.push_back(text_.size());
            heads_.push_back(static_cast<uint32_t>(lineStarts_.size()));
        }
        ++i;
    }
    lineCount_ = static_cast<uint32_t>(lineStarts_.size());
    // A file ending in a newline (plain or spliced) has no text on the line after it.
    if (n == 0 || bytes[n - 1] == '\n') --lineCount_;
}

uint32_t SplicedSource::LineOf(size_t offset) const {
    // Several lines may start at one offset (splices); the last of them holds it.
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<uint32_t>(it - lineStarts_.begin());
}

}  // namespace ossiant::d3dx9
