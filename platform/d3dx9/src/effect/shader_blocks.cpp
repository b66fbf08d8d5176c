// Shader programs inside effects: asm { } blocks through the assembler
// (errors keep the effect file's name and line) and `compile` expressions
// through the registered HLSL compiler.
#include <new>

#include "assembler/assembler.h"
#include "effect/hlsl_hook.h"
#include "effect/parser_core.h"

namespace ossiant::d3dx9 {
namespace {

// A version token says which kind of program it starts.
bool IsPixelVersion(DWORD version) { return (version & 0xFFFF0000u) == 0xFFFF0000u; }
// In Direct3D 9 shader bytecode the high word of the version token is 0xFFFF for pixel programs
// and 0xFFFE for vertex programs.
bool IsVertexVersion(DWORD version) { return (version & 0xFFFF0000u) == 0xFFFE0000u; }

// Makes every non-empty chunk end with a newline, so the next chunk starts on its own line.
void AppendMessages(std::string& messages, const std::string& more) {
    messages += more;
    if (!more.empty() && more.back() != '\n') messages += '\n';
}

}  // namespace

// Both producers append a new ShaderProgram to effect_.shaders and return its index. The program
// is then checked against the kind the state expects, and errors are reported at the state's line.
uint32_t EffectParser::ParseShaderExpression(bool pixel, uint32_t line) {
    uint32_t shader = kNoIndex;
    if (IsWord("asm") || IsWord("ASM"))
        shader = AssembleBlock();
    else if (IsWord("compile"))
        shader = CompileExpression();
    else
        Fail("expected asm { } or compile");
    if (effect_.shaders[shader].pixel != pixel)
        FailAt(line, pixel ? "a vertex shader cannot be used as a pixel shader"
                           : "a pixel shader cannot be used as a vertex shader");
    return shader;
}

// Copies the raw text between the braces, assembles it, and stores the resulting tokens as a new
// program, kept only if they start with a version token.
uint32_t EffectParser::AssembleBlock() {
    Next();  // asm
    if (!IsPunct('{')) Fail("expected '{' after asm");
    const FxToken open = Peek();
    SkipBalanced('{', '}');
    // After SkipBalanced, the last consumed token is read as the closing brace.
    const FxToken& close = tokens_[position_ - 1];

    // The block as a source of its own whose lines keep their places in the
    // effect, so the assembler's messages name the effect file and line.
    PreprocessedSource block;
    // endOffset of '{' is just past the brace and offset of '}' is at it, so the text holds only
    // the block body.
    block.text = source_.text.substr(open.endOffset, close.offset - open.endOffset);
    uint32_t line = open.line;
    block.origins.push_back(line - 1 < source_.origins.size() ? source_.origins[line - 1] : SourceOrigin{"", line});
    for (char c : block.text) {
        if (c != '\n') continue;
        ++line;
        block.origins.push_back(line - 1 < source_.origins.size() ? source_.origins[line - 1]
                                                                  : SourceOrigin{"", line});
    }
    std::vector<DWORD> tokens;
    std::string messages;
    const HRESULT hr = AssembleProgram(block, flags_, tokens, messages);
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) {
        AppendMessages(messages_, messages);
        // When the assembler produced messages, they go to messages_ and the failure carries an
        // empty text; otherwise a fixed message is used.
        FailAt(open.line, messages.empty() ? "the asm block does not assemble" : "");
    }
    if (tokens.empty() || !(IsPixelVersion(tokens[0]) || IsVertexVersion(tokens[0])))
        FailAt(open.line, "the asm block does not start with a shader version");
    ShaderProgram program;
    program.pixel = IsPixelVersion(tokens[0]);
    program.tokens = std::move(tokens);
    program.line = open.line;
    effect_.shaders.push_back(std::move(program));
    return static_cast<uint32_t>(effect_.shaders.size() - 1);
}

// Reads "compile profile function", plus an optional parenthesised argument list passed on as raw
// text. The registered HLSL compiler does the work. Its tokens and its constant table are stored,
// and ApplyState later uses the table to load registers and sampler stages.
uint32_t EffectParser::CompileExpression() {
    const uint32_t line = Next().line;  // compile
    const std::string profile(ExpectIdentifier("a shader profile"));
    const std::string function(ExpectIdentifier("a function name"));
    std::string_view arguments;
    if (IsPunct('(')) {
        const FxToken open = Peek();
        SkipBalanced('(', ')');
        const FxToken& close = tokens_[position_ - 1];
        arguments = std::string_view(source_.text).substr(open.endOffset, close.offset - open.endOffset);
    }
    HlslCompiler* compiler = RegisteredHlslCompiler();
    if (compiler == nullptr)
        FailAt(line, "HLSL compilation is not available (compile " + profile + " " + function + ")");
    HlslCompileRequest request;
    request.source = &source_;
    request.function = function;
    request.profile = profile;
    request.arguments = arguments;
    request.flags = flags_;
    request.line = line;
    HlslCompileResult result;
    std::string messages;
    const HRESULT hr = compiler->Compile(request, result, messages);
    // Running out of memory becomes std::bad_alloc. Other failures are reported through messages_
    // as for asm blocks.
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) {
        AppendMessages(messages_, messages);
        FailAt(line, messages.empty() ? "could not compile " + function + " for " + profile : "");
    }
    if (result.tokens.empty() || !(IsPixelVersion(result.tokens[0]) || IsVertexVersion(result.tokens[0])))
        FailAt(line, "the compiler returned no shader for " + function);
    ShaderProgram program;
    program.pixel = IsPixelVersion(result.tokens[0]);
    program.tokens = std::move(result.tokens);
    program.constants = std::move(result.constants);
    program.line = line;
    effect_.shaders.push_back(std::move(program));
    return static_cast<uint32_t>(effect_.shaders.size() - 1);
}

}  // namespace ossiant::d3dx9
