// Runs a source and the files it includes through the directives, keeping
// the conditional state per file and the macro table across them, and
// writes text lines with their origins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "d3dx9/shader.h"
#include "preprocessor/file_include.h"
#include "preprocessor/hide_sets.h"
#include "preprocessor/macro_expander.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/output_writer.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

class DirectiveDriver final : private ExpansionContext {
public:
    static constexpr size_t kMaxIncludeDepth = 64;
    static constexpr size_t kMaxIncludes = 16384;                  // #include directives run in all
    static constexpr size_t kMaxSourceBytes = size_t{64} << 20;    // per file
    static constexpr size_t kMaxOutputBytes = size_t{64} << 20;

    DirectiveDriver(ID3DXInclude* include, const char* includeDirectory, PreprocessedSource& output,
                    std::string& messages);

    // Adds the caller's macros; false after reporting a bad one.
    bool DefineMacros(const D3DXMACRO* defines, std::string_view fileName);
    // Preprocesses the main source; false after reporting an error.
    bool Run(std::string_view source, std::string_view fileName);

private:
    struct FileState;
    class FileTokenSource;

    bool ProcessFile(std::string_view bytes, const std::string& name, const void* data);
    bool Directive(FileTokenSource& source, const Token& hash);
    bool ConditionalDirective(const std::string& name, const std::vector<Token>& args, uint32_t line);
    bool Define(const std::vector<Token>& args, uint32_t line);
    bool Include(const std::vector<Token>& args, uint32_t line, uint32_t endLine);
    bool LineDirective(const std::vector<Token>& args, uint32_t line, uint32_t endLine);
    bool EvaluateCondition(const std::vector<Token>& args, uint32_t line, bool& value);
    bool EmitText(const std::vector<Token>& tokens);
    void EnsureLine(uint32_t line);
    bool Active() const;

    // ExpansionContext
    uint32_t PresumedLine(uint32_t physicalLine) const override;
    std::string PresumedFile() const override;
    void Error(uint32_t physicalLine, const std::string& text) override;
    void Warning(uint32_t physicalLine, const std::string& text) override;
    std::string Where(uint32_t physicalLine) const;

    ID3DXInclude* include_;
    std::unique_ptr<FileInclude> fileInclude_;
    OutputWriter writer_;
    std::string& messages_;
    MacroTable macros_;
    HideSets hideSets_;
    MacroExpander expander_;
    std::vector<FileState*> files_;
    size_t includes_ = 0;
    std::string defineListName_;  // the file named in errors about the caller's macros
};

}  // namespace ossiant::d3dx9
