// The C preprocessor that shader assembly and effect sources go through:
// object- and function-like macros (with # and ##), the caller's macro
// list, #include through an ID3DXInclude, conditionals with #if
// expressions and defined(), #undef, #error, #line; #pragma is kept out of
// the output. The output keeps one text line per entry of `origins`, so
// later stages report errors as "file(line)" of the original source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "d3dx9/shader.h"

namespace ossiant::d3dx9 {

struct SourceOrigin {
    std::string file;  // as named to the preprocessor or in #include (or #line)
    uint32_t line = 0;  // 1-based
};

struct PreprocessedSource {
    std::string text;                  // lines separated by '\n' (none after the last)
    std::vector<SourceOrigin> origins;  // origins[n]: where output line n + 1 came from

    // "file(line)" for an output line (1-based); "file(0)" when out of range.
    std::string Where(uint32_t outputLine) const;
};

// Preprocesses `source`, named `fileName` in messages. `defines` (optional)
// ends with a null Name; each entry acts as "#define Name Definition"
// before the source (so a Name may carry parameters, "F(x)"), and a null
// Definition defines the name as empty, as D3DX does. #include asks `include`; with none, includes fail
// with an error unless `includeDirectory` is given, in which case
// #include "x" opens x there (relative to the including file's directory
// for nested includes). On failure returns E_FAIL (or E_OUTOFMEMORY) and
// appends "file(line): error: ..." lines to `messages`; warnings are
// appended as "file(line): warning: ..." lines on success too.
// Directive lines and lines of skipped groups stay as empty lines; an
// included file's lines come right after the #include line. A macro call
// spanning lines is replaced on its first line, and text joined by
// backslash-newline stays on the line it starts on; a comment spanning
// lines keeps its line breaks. __LINE__ and __FILE__ are predefined.
HRESULT Preprocess(std::string_view source, std::string_view fileName, const D3DXMACRO* defines,
                   ID3DXInclude* include, const char* includeDirectory, PreprocessedSource& output,
                   std::string& messages);

}  // namespace ossiant::d3dx9
