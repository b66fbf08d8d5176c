/*
 * Runs the preprocessor through a DirectiveDriver into a cleared output and turns every way it can
 * end into an HRESULT. On any failure the text and origins are emptied again, so callers never see
 * a half-finished result. Where maps an output line back to its file and line through origins.
 */
#include "preprocessor/preprocessor.h"

#include <new>

#include "preprocessor/directive_driver.h"

namespace ossiant::d3dx9 {

std::string PreprocessedSource::Where(uint32_t outputLine) const {
    if (outputLine == 0 || outputLine > origins.size()) {
        return (origins.empty() ? std::string() : origins.front().file) + "(0)";
    }
    const SourceOrigin& origin = origins[outputLine - 1];
    return origin.file + "(" + std::to_string(origin.line) + ")";
}

HRESULT Preprocess(std::string_view source, std::string_view fileName, const D3DXMACRO* defines,
                   ID3DXInclude* include, const char* includeDirectory, PreprocessedSource& output,
                   std::string& messages) {
    output.text.clear();
    output.origins.clear();
    try {
        DirectiveDriver driver(include, includeDirectory, output, messages);
        // The caller's macros are defined before the source runs, so the source can test or
        // redefine them. A false from either step ends in E_FAIL.
        if (driver.DefineMacros(defines, fileName) && driver.Run(source, fileName)) return S_OK;
        output.text.clear();
        output.origins.clear();
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        output.text.clear();
        output.origins.clear();
        return E_OUTOFMEMORY;
    } catch (...) {
        output.text.clear();
        output.origins.clear();
        messages += std::string(fileName) + "(0): error: internal preprocessor failure\n";
        return E_FAIL;
    }
}

}  // namespace ossiant::d3dx9
