// The parser's shared state, split over the files that parse declarations
// (parser_declarations.cpp), techniques (parser_techniques.cpp) and shader
// blocks (shader_blocks.cpp). Errors unwind to the top-level loop as a
// EffectParseError, which records the message and skips to the next declaration.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "effect/effect_description.h"
#include "effect/lexer.h"
#include "effect/state_tables.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

// Bounds on what untrusted text may ask for.
inline constexpr int kMaxEffectNesting = 32;
inline constexpr uint32_t kMaxArrayElements = 65536;
inline constexpr size_t kMaxValueWords = size_t{1} << 22;
inline constexpr size_t kMaxNodes = size_t{1} << 18;
inline constexpr int kMaxEffectErrors = 64;

struct EffectParseError {
    uint32_t line;
    std::string message;
};

struct FxTypeSpec {
    D3DXPARAMETER_CLASS cls = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_VOID;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t structIndex = kNoIndex;
};

struct FxStructMember {
    std::string name;
    std::string semantic;
    FxTypeSpec type;
    uint32_t elements = 0;
};

struct FxStructDefinition {
    std::string name;
    std::vector<FxStructMember> members;
};

class EffectParser {
public:
    EffectParser(const PreprocessedSource& source, DWORD flags, EffectDescription& effect, std::string& messages);
    // Returns the number of errors reported.
    int Run();

    // Shared helpers (parser_core.cpp).
    const FxToken& Peek(size_t ahead = 0) const;
    const FxToken& Next();
    bool IsPunct(char c, size_t ahead = 0) const;
    bool IsWord(std::string_view word, size_t ahead = 0) const;  // case-sensitive identifier
    bool IsWordIgnoringCase(std::string_view word, size_t ahead = 0) const;
    void Expect(char c, const char* what);
    bool Accept(char c);
    std::string_view ExpectIdentifier(const char* what);
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(uint32_t line, const std::string& message) const;
    void SkipBalanced(char open, char close);  // at `open`; leaves after the matching `close`
    uint32_t FindParameter(std::string_view name) const;

    // Declarations (parser_declarations.cpp).
    void ParseTopLevel();
    bool ParseType(FxTypeSpec& type);  // false when the next tokens name no type
    void ParseStruct();
    void ParseDeclaration(bool isStatic, bool shared, int majority);
    uint32_t BuildNode(const FxTypeSpec& type, uint32_t elements, const std::string& name,
                       const std::string& handleName, uint32_t parent, uint32_t line, int depth = 0);
    void ParseAnnotations(std::vector<uint32_t>& annotations);
    void ParseInitializer(uint32_t node);
    void ParseNumbers(std::vector<double>& values, int depth);
    double ParseConstant(int depth);
    // "{ e0, e1, ... }" (a trailing comma allowed), each element read by
    // `parseElement`, for the initialisers of arrays of objects.
    void ParseElementList(std::vector<uint32_t> elements, void (EffectParser::*parseElement)(uint32_t));
    void ParseStrings(uint32_t node);
    void ParseSamplerInitializer(uint32_t node);
    void ParseShaderInitializer(uint32_t node);
    uint32_t ParseSamplerBlock();

    // Techniques and passes (parser_techniques.cpp).
    void ParseTechnique();
    void ParsePass(PassRecord& pass);
    void ParseStateAssignment(std::vector<StateAssignment>& states, bool samplerBlock);
    void ParseStateValue(const StateInfo& info, StateAssignment& assignment);
    bool ParseParameterReference(StateAssignment& assignment);

    // Shader blocks (shader_blocks.cpp): at `asm` / `compile`.
    uint32_t ParseShaderExpression(bool pixel, uint32_t line);
    uint32_t AssembleBlock();
    uint32_t CompileExpression();

    const PreprocessedSource& source_;
    DWORD flags_;
    EffectDescription& effect_;
    std::string& messages_;
    std::vector<FxToken> tokens_;
    size_t position_ = 0;
    std::vector<FxStructDefinition> structs_;
    std::map<std::string, uint32_t> parameterNames_;
};

}  // namespace ossiant::d3dx9
