// Techniques, passes and the state assignments of passes and of
// sampler_state blocks.
#include <cmath>

#include "effect/parameter_store.h"
#include "effect/parser_core.h"

namespace ossiant::d3dx9 {
namespace {

// True for every StateKind from VertexConstantF through PixelConstantB inclusive, so it depends on
// the shader-constant register kinds being declared next to each other in the enum; a kind added
// between them would also count as a constant state.
bool IsConstantKind(StateKind kind) {
    return kind >= StateKind::VertexConstantF && kind <= StateKind::PixelConstantB;
}

}  // namespace

// Reads the optional name and annotations, then one pass per 'pass' keyword until the closing
// brace. The finished technique is appended to effect_.techniques only after its closing brace has
// been read.
void EffectParser::ParseTechnique() {
    TechniqueRecord technique;
    // The first token, the keyword that led here, is consumed; its line becomes the technique's
    // line.
    technique.line = Next().line;
    if (Peek().kind == FxTokenKind::Identifier) technique.name = std::string(Next().text);
    if (IsPunct('<')) ParseAnnotations(technique.annotations);
    Expect('{', "'{' after the technique name");
    while (!Accept('}')) {
        // Only 'pass', in any letter case, may appear inside a technique body. At end of input the
        // message says "end of file" instead of quoting an empty token.
        if (!IsWordIgnoringCase("pass"))
            Fail("expected 'pass' but found " +
                 (Peek().kind == FxTokenKind::End ? std::string("end of file") : "'" + std::string(Peek().text) + "'"));
        Next();
        PassRecord pass;
        if (Peek().kind == FxTokenKind::Identifier) pass.name = std::string(Next().text);
        // The handle name starts as a copy of the name, so an unnamed pass has an empty handle
        // name here.
        pass.handleName = pass.name;
        if (IsPunct('<')) ParseAnnotations(pass.annotations);
        ParsePass(pass);
        technique.passes.push_back(std::move(pass));
    }
    effect_.techniques.push_back(std::move(technique));
}

// Reads state assignments into the pass until its closing brace.
void EffectParser::ParsePass(PassRecord& pass) {
    Expect('{', "'{' after the pass name");
    while (!Accept('}')) {
        // Accept('}') never matches the end token, so without this check a missing brace would
        // keep asking ParseStateAssignment to parse past the end.
        if (Peek().kind == FxTokenKind::End) Fail("missing '}' after the pass");
        ParseStateAssignment(pass.states, false);
    }
}

// samplerBlock chooses the table the name is looked up in: states allowed inside sampler_state or
// states allowed in a pass. The table entry supplies the kind, value type, device state number and
// register count. Then come an optional [index], '=', the value and ';', and the assignment is
// appended to states.
void EffectParser::ParseStateAssignment(std::vector<StateAssignment>& states, bool samplerBlock) {
    // The line is taken before the name is consumed, so errors point at the state name.
    const uint32_t line = Peek().line;
    const std::string name(ExpectIdentifier("a state name"));
    const StateInfo* info = samplerBlock ? FindSamplerBlockState(name) : FindPassState(name);
    if (info == nullptr)
        FailAt(line, "unknown state '" + name + "'" + (samplerBlock ? " in sampler_state" : ""));
    StateAssignment assignment;
    assignment.kind = info->kind;
    assignment.value = info->value;
    assignment.state = info->state;
    assignment.registerCount = info->registerCount;
    assignment.line = line;
    if (Accept('[')) {
        const double index = ParseConstant(0);
        // The negated comparison also rejects NaN. With an indexLimit of 8, "[3]" gives index 3,
        // while "[2.5]", "[-1]" and "[8]" are rejected.
        if (!(index >= 0.0) || index != std::floor(index) || index >= info->indexLimit)
            FailAt(line, "index of " + name + " must be a whole number below " + std::to_string(info->indexLimit));
        assignment.index = static_cast<uint32_t>(index);
        Expect(']', "']'");
    }
    Expect('=', "'='");
    ParseStateValue(*info, assignment);
    Expect(';', "';' after the state value");
    states.push_back(std::move(assignment));
}

// Object-valued states (shader, texture, sampler) and numeric states are parsed by separate paths.
// The source field records which form was found, and ApplyState and ResolveShader later read the
// value through that form.
void EffectParser::ParseStateValue(const StateInfo& info, StateAssignment& assignment) {
    const uint32_t line = Peek().line;
    const std::string stateName = info.name;
    if (info.value == ValueKind::Shader || info.value == ValueKind::Texture || info.value == ValueKind::Sampler) {
        // NULL is not accepted for sampler states: for them it falls through and is looked up as a
        // parameter name.
        if (IsWordIgnoringCase("NULL") && info.value != ValueKind::Sampler) {
            Next();
            assignment.source = ValueSource::Null;
            return;
        }
        // Only the PixelShader kind counts as pixel, so any other shader-valued state is checked
        // as a vertex shader.
        const bool pixel = info.kind == StateKind::PixelShader;
        // "asm" is matched only in these two spellings and "compile" only in lower case.
        if (info.value == ValueKind::Shader && (IsWord("asm") || IsWord("ASM") || IsWord("compile"))) {
            assignment.source = ValueSource::Shader;
            assignment.shader = ParseShaderExpression(pixel, line);
            return;
        }
        if (info.value == ValueKind::Sampler && IsWordIgnoringCase("sampler_state")) {
            assignment.source = ValueSource::SamplerBlock;
            assignment.samplerBlock = ParseSamplerBlock();
            return;
        }
        if (!ParseParameterReference(assignment)) FailAt(line, "expected a parameter for " + stateName);
        const ParameterNode& node = effect_.nodes[assignment.parameter];
        bool fits = false;
        if (info.value == ValueKind::Shader)
            fits = node.type == (pixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER);
        else if (info.value == ValueKind::Texture)
            fits = IsTextureType(node.type);
        else
            fits = IsSamplerType(node.type);
        if (!fits) FailAt(line, "'" + node.handleName + "' cannot be assigned to " + stateName);
        // A constant index or member access has already narrowed the reference to one node, so an
        // array here means no element was picked. IndexedArray, where a parameter picks the
        // element, is the one exception.
        if (assignment.source != ValueSource::IndexedArray && node.elements > 0)
            FailAt(line, "'" + node.handleName + "' is an array: pick an element for " + stateName);
        return;
    }

    // Numeric states: a parameter reference, a value name, or numbers.
    const bool bareParameter = Peek().kind == FxTokenKind::Identifier && FindParameter(Peek().text) != kNoIndex;
    uint32_t named = 0;
    const bool isValueName = Peek().kind == FxTokenKind::Identifier && FindValueName(info, Peek().text, named);
    const bool parenthesisedParameter =
        IsPunct('(') && Peek(1).kind == FxTokenKind::Identifier && FindParameter(Peek(1).text) != kNoIndex;
    if (IsPunct('<') || parenthesisedParameter || (bareParameter && !isValueName)) {
        if (!ParseParameterReference(assignment)) FailAt(line, "expected a parameter for " + stateName);
        if (assignment.source == ValueSource::IndexedArray)
            FailAt(line, "only shaders can be picked from an array by a parameter");
        const ParameterNode& node = effect_.nodes[assignment.parameter];
        // Struct parameters are allowed only for shader-constant states, where they fill
        // registers.
        const bool numeric = IsNumericType(node.type) || (node.cls == D3DXPC_STRUCT && IsConstantKind(info.kind));
        if (!numeric) FailAt(line, "'" + node.handleName + "' cannot be assigned to " + stateName);
        return;
    }
    assignment.source = ValueSource::Literal;
    if (info.value == ValueKind::Dword || info.value == ValueKind::Bool) {
        // Value names and numbers, joined with '|'.
        uint32_t value = 0;
        // Each term is ORed into the result, so "1 | 4" gives 5. Negative numbers go through
        // int64, so -1 becomes 0xFFFFFFFF. Positive numbers are truncated and capped at
        // 4294967295.
        for (;;) {
            uint32_t term = 0;
            if (Peek().kind == FxTokenKind::Identifier && FindValueName(info, Peek().text, term)) {
                Next();
            } else if (Peek().kind == FxTokenKind::Identifier) {
                Fail("unknown value '" + std::string(Peek().text) + "' for " + stateName);
            } else {
                const double number = ParseConstant(0);
                term = number < 0 ? static_cast<uint32_t>(static_cast<int64_t>(number))
                                  : static_cast<uint32_t>(std::fmin(number, 4294967295.0));
            }
            value |= term;
            if (!Accept('|')) break;
        }
        assignment.literal.push_back(value);
        return;
    }
    // An identifier is allowed here only before '(' or as true or false; any other name is an
    // unknown value for this state.
    if (Peek().kind == FxTokenKind::Identifier && !IsPunct('(', 1) && !IsWord("true") && !IsWord("false"))
        Fail("unknown value '" + std::string(Peek().text) + "' for " + stateName);
    ParseNumbers(assignment.literal, 0);
    const size_t count = assignment.literal.size();
    // Float takes exactly 1 number, Color 1, 3 or 4, and Matrix 16. Every other value kind takes
    // at least one.
    const bool fits = info.value == ValueKind::Float    ? count == 1
                      : info.value == ValueKind::Color  ? (count == 1 || count == 3 || count == 4)
                      : info.value == ValueKind::Matrix ? count == 16
                      : count >= 1;
    if (!fits) FailAt(line, "wrong number of values (" + std::to_string(count) + ") for " + stateName);
    // Vector4 states are capped at 4 numbers, except for lights, materials, clip planes and
    // constant registers, which take any count of one or more.
    if (info.value == ValueKind::Vector4 && info.kind != StateKind::Light && info.kind != StateKind::Material &&
        info.kind != StateKind::ClipPlane && !IsConstantKind(info.kind) && count > 4)
        FailAt(line, "too many values for " + stateName);
}

// Returns false without consuming anything when no '<' or '(' was opened and no identifier
// follows. Otherwise it walks [index] and .member steps, at most kMaxEffectNesting of them, and
// ends with assignment.parameter on the node reached.
bool EffectParser::ParseParameterReference(StateAssignment& assignment) {
    const bool angle = Accept('<');
    // A reference can be wrapped in angle brackets or in parentheses, but not in both.
    const bool parenthesis = !angle && Accept('(');
    if (Peek().kind != FxTokenKind::Identifier) {
        if (angle || parenthesis) Fail("expected a parameter name");
        return false;
    }
    const uint32_t line = Peek().line;
    const std::string name(Next().text);
    uint32_t node = FindParameter(name);
    if (node == kNoIndex) FailAt(line, "unknown parameter '" + name + "'");
    assignment.source = ValueSource::Parameter;
    for (int steps = 0; steps < kMaxEffectNesting; ++steps) {
        if (Accept('[')) {
            const ParameterNode& array = effect_.nodes[node];
            if (array.elementNodes.empty()) FailAt(line, "'" + array.handleName + "' is not an array");
            // "[name]" with ']' right after the name is an index chosen by a parameter. It ends
            // the walk with assignment.parameter still on the array, and the element is chosen
            // only when the state is applied.
            if (Peek().kind == FxTokenKind::Identifier && IsPunct(']', 1)) {
                const std::string indexName(Next().text);
                const uint32_t index = FindParameter(indexName);
                if (index == kNoIndex) FailAt(line, "unknown parameter '" + indexName + "'");
                const ParameterNode& indexNode = effect_.nodes[index];
                if (!IsNumericType(indexNode.type) || indexNode.wordCount != 1)
                    FailAt(line, "'" + indexName + "' must be a scalar to index an array");
                Expect(']', "']'");
                assignment.source = ValueSource::IndexedArray;
                assignment.indexParameter = index;
                break;
            }
            const double index = ParseConstant(0);
            // For an array of 3 elements, [2] picks elementNodes[2], while [3], [-1] and [1.5] are
            // rejected.
            if (!(index >= 0.0) || index >= array.elementNodes.size() || index != std::floor(index))
                FailAt(line, "index out of range for '" + array.handleName + "'");
            node = array.elementNodes[static_cast<size_t>(index)];
            Expect(']', "']'");
        } else if (Accept('.')) {
            const std::string member(ExpectIdentifier("a member name"));
            uint32_t found = kNoIndex;
            for (uint32_t child : effect_.nodes[node].members)
                if (effect_.nodes[child].name == member) found = child;
            if (found == kNoIndex) FailAt(line, "'" + effect_.nodes[node].handleName + "' has no member " + member);
            node = found;
        } else {
            break;
        }
    }
    assignment.parameter = node;
    if (angle) Expect('>', "'>'");
    if (parenthesis) Expect(')', "')'");
    return true;
}

}  // namespace ossiant::d3dx9
