// Shared by the preprocessor tests: running a source and an include
// handler over in-memory files that records how it is used.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "preprocessor/preprocessor.h"

namespace pp_test {

struct Result {
    HRESULT hr = E_FAIL;
    std::string text;
    std::string origins;  // "file(line)" of every output line, space separated
    std::string messages;
    size_t lineCount = 0;  // entries in origins
};

// Runs Preprocess on `source` named "t.vsh".
Result RunSource(const std::string& source, const D3DXMACRO* defines = nullptr, ID3DXInclude* include = nullptr,
           const char* includeDirectory = nullptr);

// The non-empty output lines, joined by '|'.
std::string KeptLines(const std::string& text);

// The text with whitespace outside string and character literals taken out.
std::string WithoutSpaces(const std::string& text);

// Serves fixed files from memory and records every call.
class RecordingInclude final : public ID3DXInclude {
public:
    struct OpenCall {
        D3DXINCLUDE_TYPE type;
        std::string name;
        const void* parentData;
        const void* data;  // null when the open failed
    };

    void Add(const std::string& name, const std::string& text) { files_[name] = text; }

    HRESULT Open(D3DXINCLUDE_TYPE type, LPCSTR name, LPCVOID parentData, LPCVOID* data, UINT* bytes) override;
    HRESULT Close(LPCVOID data) override;

    const std::vector<OpenCall>& opens() const { return opens_; }
    const std::vector<const void*>& closes() const { return closes_; }
    // Whether every successful Open was closed exactly once and nothing
    // else was closed.
    bool Balanced() const;
    // The data pointer handed out for the n-th successful open of `name`.
    const void* DataOf(const std::string& name) const;

private:
    std::map<std::string, std::string> files_;
    std::vector<std::unique_ptr<std::string>> served_;  // one copy per open: a pointer of its own, kept
    std::vector<OpenCall> opens_;
    std::vector<const void*> closes_;
};

}  // namespace pp_test
