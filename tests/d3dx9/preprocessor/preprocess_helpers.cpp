/*
 * Implements the shared test helpers. RunSource runs a source named "t.vsh" through Preprocess and
 * flattens the per-line origins into one string. KeptLines and WithoutSpaces reduce output text to
 * a form that is easy to compare. RecordingInclude serves in-memory files and logs every Open and
 * Close, so a test can check afterwards how the two were paired. Each successful Open copies the
 * file into a new heap string that stays in served_ for the handler's lifetime, so every open
 * hands out a pointer of its own.
 */
#include "preprocess_helpers.h"

#include <algorithm>
#include <deque>

namespace pp_test {

Result RunSource(const std::string& source, const D3DXMACRO* defines, ID3DXInclude* include,
           const char* includeDirectory) {
    Result result;
    ossiant::d3dx9::PreprocessedSource out;
    result.hr = ossiant::d3dx9::Preprocess(source, "t.vsh", defines, include, includeDirectory, out,
                                           result.messages);
    result.text = out.text;
    // lineCount is the number of origin entries, not a count of newlines in text.
    result.lineCount = out.origins.size();
    // Where takes 1-based line numbers. Three output lines give "t.vsh(1) t.vsh(2) t.vsh(3)", with
    // spaces only between entries.
    for (uint32_t line = 1; line <= out.origins.size(); ++line) {
        if (line > 1) result.origins += ' ';
        result.origins += out.Where(line);
    }
    return result;
}

std::string KeptLines(const std::string& text) {
    std::string kept;
    size_t start = 0;
    // The loop runs while start <= size, so a trailing newline yields one final empty line and an
    // empty text yields one empty line; both are dropped. A line counts as content if it has any
    // character other than ' ', so a tab-only line is kept. Leading spaces stay: "a\n\n b\n" gives
    // "a| b".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string::npos) {
            if (!kept.empty()) kept += '|';
            kept += line;
        }
        // Once end reaches text.size(), start moves past it and the loop stops.
        start = end + 1;
    }
    return kept;
}

std::string WithoutSpaces(const std::string& text) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside a literal every character is copied. A backslash also copies the character after
        // it, so an escaped quote does not end the literal: "x = 'a b'" becomes "x='a b'".
        if (quote != 0) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[++i]);
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        // Only spaces and tabs are dropped; newlines are kept.
        if (c == ' ' || c == '\t') continue;
        if (c == '"' || c == '\'') quote = c;
        out.push_back(c);
    }
    return out;
}

HRESULT RecordingInclude::Open(D3DXINCLUDE_TYPE type, LPCSTR name, LPCVOID parentData, LPCVOID* data,
                               UINT* bytes) {
    // The call is recorded even when the name is unknown. Its data stays null, which Balanced and
    // DataOf skip.
    OpenCall call{type, name, parentData, nullptr};
    auto it = files_.find(name);
    if (it == files_.end()) {
        opens_.push_back(call);
        return E_FAIL;
    }
    // A fresh copy per open means the same file opened twice gets two distinct pointers, so each
    // Close can be matched to one open.
    served_.push_back(std::make_unique<std::string>(it->second));
    call.data = served_.back()->data();
    opens_.push_back(call);
    *data = call.data;
    *bytes = static_cast<UINT>(served_.back()->size());
    return S_OK;
}

HRESULT RecordingInclude::Close(LPCVOID data) {
    // Close accepts any pointer without checking. A double or unknown close only shows up later in
    // Balanced.
    closes_.push_back(data);
    return S_OK;
}

// Compares the two as sorted multisets, so the order of closes does not matter. A double close
// adds an extra entry and a missing close leaves one out; either makes the vectors unequal.
bool RecordingInclude::Balanced() const {
    std::vector<const void*> opened;
    for (const OpenCall& call : opens_) {
        if (call.data != nullptr) opened.push_back(call.data);
    }
    std::vector<const void*> closed = closes_;
    std::sort(opened.begin(), opened.end());
    std::sort(closed.begin(), closed.end());
    return opened == closed;
}

// Returns the pointer from the earliest successful open with this name, or null if none succeeded.
const void* RecordingInclude::DataOf(const std::string& name) const {
    for (const OpenCall& call : opens_) {
        if (call.name == name && call.data != nullptr) return call.data;
    }
    return nullptr;
}

}  // namespace pp_test
