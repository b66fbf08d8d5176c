// Top-level declarations: structs, parameters with their semantics,
// annotations and initial values, and HLSL functions kept as text.
#include <cstring>

#include "effect/parameter_store.h"
#include "effect/parser_core.h"

namespace ossiant::d3dx9 {
namespace {

// kDefaultMajority leaves the choice to the D3DXSHADER_PACKMATRIX_ROWMAJOR flag, and the other two
// values override that flag for one declaration.
enum Majority { kDefaultMajority, kRowMajor, kColumnMajor };

struct ScalarName {
    const char* name;
    D3DXPARAMETER_TYPE type;
};
// half and double are kept as float, as the effect runtime treats them.
constexpr ScalarName kScalars[] = {{"bool", D3DXPT_BOOL},   {"int", D3DXPT_INT},     {"uint", D3DXPT_INT},
                                   {"dword", D3DXPT_INT},   {"half", D3DXPT_FLOAT},  {"float", D3DXPT_FLOAT},
                                   {"double", D3DXPT_FLOAT}};

struct ObjectName {
    const char* name;
    D3DXPARAMETER_TYPE type;
};
// ParseType matches these names ignoring case, so "Texture2D" and "sampler2d" are both accepted.
constexpr ObjectName kObjects[] = {
    {"string", D3DXPT_STRING},           {"texture", D3DXPT_TEXTURE},         {"texture1D", D3DXPT_TEXTURE1D},
    {"texture2D", D3DXPT_TEXTURE2D},     {"texture3D", D3DXPT_TEXTURE3D},     {"textureCUBE", D3DXPT_TEXTURECUBE},
    {"sampler", D3DXPT_SAMPLER},         {"sampler1D", D3DXPT_SAMPLER1D},     {"sampler2D", D3DXPT_SAMPLER2D},
    {"sampler3D", D3DXPT_SAMPLER3D},     {"samplerCUBE", D3DXPT_SAMPLERCUBE}, {"VertexShader", D3DXPT_VERTEXSHADER},
    {"PixelShader", D3DXPT_PIXELSHADER},
};

// Qualifiers that change nothing the effect keeps.
constexpr const char* kIgnoredQualifiers[] = {"uniform", "extern", "volatile", "inline", "precise", "const",
                                              "linear", "centroid", "nointerpolation", "noperspective", "sample"};

// Accepts a single digit from 1 to 4 at `at` and moves past it. Any other character leaves both
// `at` and `value` unchanged and returns false.
bool ParseDimension(std::string_view text, size_t& at, uint32_t& value) {
    if (at >= text.size() || text[at] < '1' || text[at] > '4') return false;
    value = static_cast<uint32_t>(text[at] - '0');
    ++at;
    return true;
}

// "float", "float3", "int2x4": the scalar type and its shape.
bool ParseNumericTypeName(std::string_view text, FxTypeSpec& type) {
    // Each scalar name is tried as a prefix of the text. Once a prefix matches, a bad suffix
    // returns false instead of trying later names. "float4x3" matches "float", reads 4, 'x' and 3,
    // and gives a matrix of 4 rows and 3 columns.
    for (const ScalarName& scalar : kScalars) {
        const size_t length = std::strlen(scalar.name);
        if (text.substr(0, length) != scalar.name) continue;
        size_t at = length;
        FxTypeSpec result;
        result.type = scalar.type;
        // A bare name is a scalar: class SCALAR with 1 row and 1 column.
        if (at == text.size()) {
            type = result;
            return true;
        }
        uint32_t first = 0;
        if (!ParseDimension(text, at, first)) return false;
        if (at == text.size()) {
            // A single digit makes a vector with that many columns and one row: "int3" gives 1x3.
            result.cls = D3DXPC_VECTOR;
            result.columns = first;
            type = result;
            return true;
        }
        uint32_t second = 0;
        // Requires 'x', a second digit, and nothing after it, so both "float4x" and "float4x4a"
        // are rejected.
        if (text[at] != 'x' || !ParseDimension(text, ++at, second) || at != text.size()) return false;
        // Every matrix starts as column-major, and ApplyMajority later settles the final class.
        result.cls = D3DXPC_MATRIX_COLUMNS;
        result.rows = first;
        result.columns = second;
        type = result;
        return true;
    }
    return false;
}

// Only matrices change. The compile flag sets the default, and an explicit row_major or
// column_major overrides it.
void ApplyMajority(FxTypeSpec& type, int majority, DWORD flags) {
    if (type.cls != D3DXPC_MATRIX_ROWS && type.cls != D3DXPC_MATRIX_COLUMNS) return;
    bool rowMajor = (flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) != 0;
    if (majority == kRowMajor) rowMajor = true;
    if (majority == kColumnMajor) rowMajor = false;
    type.cls = rowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A trailing backslash with nothing after it is kept as a literal character.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
    }
    return out;
}

}  // namespace

void EffectParser::ParseTopLevel() {
    // A stray ';' at top level is accepted and skipped.
    if (Accept(';')) return;
    if (IsWordIgnoringCase("technique")) {
        ParseTechnique();
        return;
    }
    if (IsWord("technique10") || IsWord("technique11")) Fail("only Direct3D 9 techniques are supported");
    // Requires the form "struct Name {"; any other use of `struct` falls through to the
    // declaration path.
    if (IsWord("struct") && Peek(1).kind == FxTokenKind::Identifier && IsPunct('{', 2)) {
        ParseStruct();
        return;
    }
    bool isStatic = false;
    bool shared = false;
    int majority = kDefaultMajority;
    // Qualifiers may appear in any order and may repeat. The first identifier that is not a
    // qualifier is taken as the type. When both row_major and column_major appear, the last one
    // wins.
    for (;;) {
        if (Peek().kind != FxTokenKind::Identifier) break;
        const std::string_view word = Peek().text;
        bool ignored = false;
        for (const char* qualifier : kIgnoredQualifiers) ignored = ignored || word == qualifier;
        if (word == "static") {
            isStatic = true;
        } else if (word == "shared") {
            shared = true;
        } else if (word == "row_major") {
            majority = kRowMajor;
        } else if (word == "column_major") {
            majority = kColumnMajor;
        } else if (!ignored) {
            break;
        }
        Next();
    }
    ParseDeclaration(isStatic, shared, majority);
}

bool EffectParser::ParseType(FxTypeSpec& type) {
    const FxToken& token = Peek();
    if (token.kind != FxTokenKind::Identifier) return false;
    const std::string_view text = token.text;
    // Struct names are checked first and case-sensitively, so a struct takes precedence over an
    // object or numeric type with the same spelling.
    for (uint32_t i = 0; i < structs_.size(); ++i) {
        if (structs_[i].name == text) {
            Next();
            type = FxTypeSpec{D3DXPC_STRUCT, D3DXPT_VOID, 1, 1, i};
            return true;
        }
    }
    if (text == "void") {
        Next();
        type = FxTypeSpec{};
        return true;
    }
    for (const ObjectName& object : kObjects) {
        if (EqualsIgnoringCase(text, object.name)) {
            Next();
            // Objects get 0 rows and 0 columns, and BuildNode gives them an object slot instead of
            // words.
            type = FxTypeSpec{D3DXPC_OBJECT, object.type, 0, 0, kNoIndex};
            return true;
        }
    }
    // A bare `vector` is a float4 and a bare `matrix` is a float4x4. The template form replaces
    // both the scalar type and the dimensions.
    if (text == "vector" || text == "matrix") {
        const bool matrix = text == "matrix";
        Next();
        type = FxTypeSpec{matrix ? D3DXPC_MATRIX_COLUMNS : D3DXPC_VECTOR, D3DXPT_FLOAT, matrix ? 4u : 1u, 4u, kNoIndex};
        if (!Accept('<')) return true;
        FxTypeSpec scalar;
        // Only scalar names are allowed inside the angle brackets, so vector<float2, 2> fails.
        if (Peek().kind != FxTokenKind::Identifier || !ParseNumericTypeName(Peek().text, scalar) ||
            scalar.cls != D3DXPC_SCALAR)
            Fail("expected a scalar type in " + std::string(matrix ? "matrix<>" : "vector<>"));
        Next();
        type.type = scalar.type;
        const auto dimension = [&]() {
            Expect(',', "','");
            const FxToken& size = Next();
            // Each dimension must be an integer token from 1 to 4, so "vector<float, 2.0>" fails
            // because the token is a float.
            if (size.kind != FxTokenKind::Number || size.number < 1 || size.number > 4 || size.isFloat)
                FailAt(size.line, "dimensions must be 1 to 4");
            return static_cast<uint32_t>(size.number);
        };
        // matrix<T, R, C> reads the rows first and then the columns.
        if (matrix) {
            type.rows = dimension();
            type.columns = dimension();
        } else {
            type.columns = dimension();
        }
        Expect('>', "'>'");
        return true;
    }
    FxTypeSpec numeric;
    // Any other identifier must be a numeric name such as "float3x3". If it is not, nothing is
    // consumed and false is returned.
    if (!ParseNumericTypeName(text, numeric)) return false;
    Next();
    type = numeric;
    return true;
}

void EffectParser::ParseStruct() {
    Next();  // struct
    FxStructDefinition definition;
    definition.name = std::string(ExpectIdentifier("a struct name"));
    Expect('{', "'{'");
    while (!Accept('}')) {
        int majority = kDefaultMajority;
        // Only the matrix majority is kept from a member's qualifiers. `static` and `shared` are
        // not in the ignored list, so they end the loop and fail below as an unknown type.
        while (Peek().kind == FxTokenKind::Identifier) {
            const std::string_view word = Peek().text;
            bool ignored = false;
            for (const char* qualifier : kIgnoredQualifiers) ignored = ignored || word == qualifier;
            if (word == "row_major") majority = kRowMajor;
            else if (word == "column_major") majority = kColumnMajor;
            else if (!ignored) break;
            Next();
        }
        FxTypeSpec type;
        if (!ParseType(type)) Fail("unknown type '" + std::string(Peek().text) + "' in struct " + definition.name);
        // Objects and plain void are rejected. A struct type also has type VOID, but its class
        // STRUCT lets it through.
        if (type.cls == D3DXPC_OBJECT || (type.type == D3DXPT_VOID && type.cls != D3DXPC_STRUCT))
            Fail("struct members must be numbers, vectors, matrices or structs");
        ApplyMajority(type, majority, flags_);
        // One line may declare several members of the same type, as in "float a, b[2] : S;".
        for (;;) {
            FxStructMember member;
            member.type = type;
            member.name = std::string(ExpectIdentifier("a member name"));
            if (Accept('[')) {
                const FxToken& size = Next();
                if (size.kind != FxTokenKind::Number || size.number < 1 || size.number > kMaxArrayElements)
                    FailAt(size.line, "array size must be 1 to 65536");
                member.elements = static_cast<uint32_t>(size.number);
                Expect(']', "']'");
            }
            // Only a single identifier is accepted as a member's semantic.
            if (Accept(':')) member.semantic = std::string(ExpectIdentifier("a semantic"));
            definition.members.push_back(std::move(member));
            if (Accept(',')) continue;
            Expect(';', "';'");
            break;
        }
    }
    // The closing brace of a struct must be followed by ';'.
    Expect(';', "';' after the struct");
    // The struct is recorded only after its whole body has parsed. A member therefore cannot use
    // the struct being defined, and a struct that fails to parse is never registered.
    structs_.push_back(std::move(definition));
}

void EffectParser::ParseDeclaration(bool isStatic, bool shared, int majority) {
    const uint32_t line = Peek().line;
    // The saved function text starts at the type token, so for "static float f() {...}" it begins
    // at "float", without the qualifiers.
    const uint32_t start = Peek().offset;
    FxTypeSpec type;
    if (!ParseType(type)) {
        if (Peek().kind == FxTokenKind::End) Fail("unexpected end of file");
        Fail("unknown type or keyword " +
             (Peek().kind == FxTokenKind::String ? std::string("(a string)") : "'" + std::string(Peek().text) + "'"));
    }
    ApplyMajority(type, majority, flags_);
    for (;;) {
        const std::string name(ExpectIdentifier("a name"));
        // A '(' after the name makes this a function whatever the type, including void.
        if (IsPunct('(')) {
            // A function: kept as text for the HLSL compiler.
            SkipBalanced('(', ')');
            // An optional return semantic, and a parenthesised part after it, are skipped.
            if (Accept(':')) {
                ExpectIdentifier("a semantic");
                if (IsPunct('(')) SkipBalanced('(', ')');
            }
            // A prototype without a body is skipped and not recorded.
            if (Accept(';')) return;
            if (!IsPunct('{')) Fail("expected a function body");
            SkipBalanced('{', '}');
            // The last consumed token is the matching '}', so the saved text runs from the return
            // type through the closing brace.
            const uint32_t end = tokens_[position_ - 1].endOffset;
            effect_.functions.push_back(FunctionRecord{name, source_.text.substr(start, end - start), line});
            return;
        }
        if (type.type == D3DXPT_VOID && type.cls != D3DXPC_STRUCT) Fail("'void' is only the type of a function");
        uint32_t elements = 0;
        if (Accept('[')) {
            const FxToken& size = Next();
            if (size.kind != FxTokenKind::Number || size.isFloat || size.number < 1 || size.number > kMaxArrayElements)
                FailAt(size.line, "array size must be 1 to 65536");
            elements = static_cast<uint32_t>(size.number);
            Expect(']', "']'");
            if (IsPunct('[')) Fail("arrays of arrays are not supported");
        }
        std::string semantic;
        if (Accept(':')) {
            const std::string_view word = ExpectIdentifier("a semantic");
            // A register(...) binding is skipped and leaves no semantic. Any other identifier is
            // kept as the semantic.
            if (word == "register" && IsPunct('('))
                SkipBalanced('(', ')');
            else
                semantic = std::string(word);
        }
        // Statics never enter parameterNames_, so their names may repeat. A non-static name that
        // matches an earlier non-static one is an error.
        if (!isStatic && FindParameter(name) != kNoIndex) Fail("redefinition of '" + name + "'");
        // The node and all its descendants are built before the annotations and the initializer
        // are parsed, so both see the storage already laid out.
        const uint32_t node = BuildNode(type, elements, name, name, kNoIndex, line);
        effect_.nodes[node].semantic = semantic;
        if (shared) effect_.nodes[node].flags |= D3DX_PARAMETER_SHARED;
        if (IsPunct('<')) {
            std::vector<uint32_t> annotations;
            ParseAnnotations(annotations);
            effect_.nodes[node].annotations = std::move(annotations);
        }
        if (Accept('=')) ParseInitializer(node);
        // Static globals belong to the HLSL code, not to the parameters.
        if (!isStatic) {
            // Static declarations still get nodes and storage, but they are not listed as
            // parameters and cannot be found by name.
            effect_.parameters.push_back(node);
            parameterNames_[name] = node;
        }
        if (Accept(',')) continue;
        Expect(';', "';'");
        return;
    }
}

uint32_t EffectParser::BuildNode(const FxTypeSpec& type, uint32_t elements, const std::string& name,
                           const std::string& handleName, uint32_t parent, uint32_t line, int depth) {
    // Depth counts both array levels and nested structs, so a chain of structs nested more than 32
    // deep fails.
    if (depth > kMaxEffectNesting) Fail("types nested too deeply");
    if (effect_.nodes.size() >= kMaxNodes) Fail("too many parameters");
    // The index is taken before any child exists, so a parent always comes before its descendants
    // in `nodes`.
    const uint32_t index = static_cast<uint32_t>(effect_.nodes.size());
    {
        // The local node is moved into the table inside its own scope, before the recursion below.
        // Adding children can grow `nodes` and invalidate references into it.
        ParameterNode node;
        node.name = name;
        node.handleName = handleName;
        node.cls = type.cls;
        node.type = type.type;
        node.rows = type.rows;
        node.columns = type.columns;
        node.elements = elements;
        node.parent = parent;
        node.line = line;
        effect_.nodes.push_back(std::move(node));
    }
    // Both start offsets are taken before the children are built, so each node's ranges cover all
    // of its descendants' words and objects in one contiguous run.
    const size_t wordStart = effect_.words.size();
    const size_t objectStart = effect_.objects.size();
    if (elements > 0) {
        for (uint32_t i = 0; i < elements; ++i) {
            const uint32_t child =
                BuildNode(type, 0, "", handleName + "[" + std::to_string(i) + "]", index, line, depth + 1);
            effect_.nodes[index].elementNodes.push_back(child);
        }
    } else if (type.cls == D3DXPC_STRUCT) {
        if (type.structIndex >= structs_.size()) Fail("unknown struct");
        const std::vector<FxStructMember> members = structs_[type.structIndex].members;
        for (const FxStructMember& member : members) {
            const uint32_t child = BuildNode(member.type, member.elements, member.name,
                                             handleName + "." + member.name, index, line, depth + 1);
            effect_.nodes[child].semantic = member.semantic;
            effect_.nodes[index].members.push_back(child);
        }
    } else if (IsNumericType(type.type)) {
        // A numeric leaf gets rows * columns zeroed words: 16 for a float4x4 and 3 for a float3.
        const size_t count = static_cast<size_t>(type.rows) * type.columns;
        if (effect_.words.size() + count > kMaxValueWords) Fail("parameters too large");
        effect_.words.resize(effect_.words.size() + count, 0);
    } else {
        if (effect_.objects.size() >= kMaxNodes) Fail("too many parameters");
        // Each string, texture, sampler or shader leaf gets exactly one object slot.
        effect_.objects.emplace_back();
    }
    // The reference is taken again after the recursion, because `nodes` may have moved in the
    // meantime.
    ParameterNode& node = effect_.nodes[index];
    node.wordOffset = static_cast<uint32_t>(wordStart);
    node.wordCount = static_cast<uint32_t>(effect_.words.size() - wordStart);
    node.objectOffset = static_cast<uint32_t>(objectStart);
    node.objectCount = static_cast<uint32_t>(effect_.objects.size() - objectStart);
    return index;
}

void EffectParser::ParseAnnotations(std::vector<uint32_t>& annotations) {
    Expect('<', "'<'");
    // Each annotation has the form "type name[n] = value;", and the value is required.
    while (!Accept('>')) {
        const uint32_t line = Peek().line;
        FxTypeSpec type;
        if (!ParseType(type) || type.type == D3DXPT_VOID)
            Fail("expected an annotation type but found '" + std::string(Peek().text) + "'");
        // Annotations accept no qualifiers, so only the compile flag decides their matrix
        // majority.
        ApplyMajority(type, kDefaultMajority, flags_);
        const std::string name(ExpectIdentifier("an annotation name"));
        uint32_t elements = 0;
        if (Accept('[')) {
            const FxToken& size = Next();
            if (size.kind != FxTokenKind::Number || size.isFloat || size.number < 1 || size.number > kMaxArrayElements)
                FailAt(size.line, "array size must be 1 to 65536");
            elements = static_cast<uint32_t>(size.number);
            Expect(']', "']'");
        }
        // An annotation has no parent. It is reached only through the annotations list that owns
        // it.
        const uint32_t node = BuildNode(type, elements, name, name, kNoIndex, line);
        effect_.nodes[node].annotation = true;
        effect_.nodes[node].flags |= D3DX_PARAMETER_ANNOTATION;
        Expect('=', "'=' (annotations need a value)");
        ParseInitializer(node);
        Expect(';', "';'");
        annotations.push_back(node);
    }
}

void EffectParser::ParseInitializer(uint32_t node) {
    const ParameterNode& n = effect_.nodes[node];
    // Numbers and structs read one flat list of values, and the nesting of braces does not matter.
    if (IsNumericType(n.type) || n.cls == D3DXPC_STRUCT) {
        const uint32_t line = Peek().line;
        std::vector<double> values;
        ParseNumbers(values, 0);
        // The numeric leaves in storage order, each with its own type.
        std::vector<uint32_t> leaves;
        // Walks the tree depth first with an explicit stack. Children are pushed in reverse so
        // that they pop in declaration order, which puts the leaves in the same order as their
        // words.
        std::vector<uint32_t> pending{node};
        while (!pending.empty()) {
            const uint32_t at = pending.back();
            pending.pop_back();
            const ParameterNode& p = effect_.nodes[at];
            const std::vector<uint32_t>& children = !p.elementNodes.empty() ? p.elementNodes : p.members;
            // Any node without elements or members counts as a leaf, including object leaves. An
            // object leaf has wordCount 0, so it takes no values.
            if (children.empty()) {
                leaves.push_back(at);
            } else {
                for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i]);
            }
        }
        const ParameterNode& whole = effect_.nodes[node];
        // A single value fills every word of a non-struct: "float4x4 m = 0;" sets all 16 words to
        // zero. A struct always needs the exact count.
        const bool splat = values.size() == 1 && whole.cls != D3DXPC_STRUCT;
        // Otherwise the count must match exactly: "float3 v = {1, 2};" fails, reporting that it
        // needs 3 initial values but has 2.
        if (!splat && values.size() != whole.wordCount)
            FailAt(line, "'" + whole.handleName + "' needs " + std::to_string(whole.wordCount) +
                             " initial values but has " + std::to_string(values.size()));
        size_t next = 0;
        for (uint32_t leaf : leaves) {
            const ParameterNode& p = effect_.nodes[leaf];
            for (uint32_t i = 0; i < p.wordCount; ++i) {
                const double value = splat ? values[0] : values[next++];
                // Each value is converted with its own leaf's type. For a struct { int i; float f;
                // } initialised with {2.7, 2.7}, i stores 2 and f stores the float 2.7.
                effect_.words[p.wordOffset + i] = WordFromDouble(p.type, value);
            }
        }
        return;
    }
    if (n.type == D3DXPT_STRING) {
        ParseStrings(node);
    } else if (IsSamplerType(n.type)) {
        ParseSamplerInitializer(node);
    } else if (IsShaderType(n.type)) {
        ParseShaderInitializer(node);
    } else if (IsTextureType(n.type) && IsWordIgnoringCase("NULL")) {
        Next();
    } else {
        Fail("'" + n.handleName + "' cannot have an initial value");
    }
}

void EffectParser::ParseNumbers(std::vector<double>& values, int depth) {
    if (depth > kMaxEffectNesting) Fail("initial value nested too deeply");
    if (values.size() > kMaxValueWords) Fail("initial value too large");
    // Braces are flattened, so {{1,2},{3,4}} gives the same list as {1,2,3,4}. A trailing comma
    // before '}' is accepted.
    if (Accept('{')) {
        while (!Accept('}')) {
            ParseNumbers(values, depth + 1);
            if (!Accept(',')) {
                Expect('}', "'}' or ','");
                break;
            }
        }
        return;
    }
    // An identifier followed by '(' is tried as a constructor, and its arguments are flattened
    // too. float4(float2(1, 2), 3, 4) gives four values, and the total is checked only by the
    // caller.
    if (Peek().kind == FxTokenKind::Identifier && IsPunct('(', 1)) {
        FxTypeSpec type;
        // When the identifier names no type, it falls through to ParseConstant, which fails on it.
        if (ParseType(type)) {
            if (!IsNumericType(type.type)) Fail("only numeric types can be constructed");
            Expect('(', "'('");
            while (!Accept(')')) {
                ParseNumbers(values, depth + 1);
                if (!Accept(',')) {
                    Expect(')', "')' or ','");
                    break;
                }
            }
            return;
        }
    }
    values.push_back(ParseConstant(depth + 1));
}

double EffectParser::ParseConstant(int depth) {
    // additive := term (('+' | '-') term)*, term := unary (('*' | '/') unary)*
    struct Expression {
        EffectParser& p;
        double Unary(int level) {
            if (level > kMaxEffectNesting) p.Fail("expression nested too deeply");
            // Signs nest, so "--2" gives 2. Each level counts toward the nesting limit.
            if (p.Accept('-')) return -Unary(level + 1);
            if (p.Accept('+')) return Unary(level + 1);
            if (p.Accept('(')) {
                const double value = Additive(level + 1);
                p.Expect(')', "')'");
                return value;
            }
            const FxToken& token = p.Peek();
            if (token.kind == FxTokenKind::Number) return p.Next().number;
            // Only these exact spellings are booleans, so "True" is reported as an error.
            if (p.IsWord("true") || p.IsWord("TRUE")) {
                p.Next();
                return 1.0;
            }
            if (p.IsWord("false") || p.IsWord("FALSE")) {
                p.Next();
                return 0.0;
            }
            if (token.kind == FxTokenKind::End) p.Fail("expected a value but found end of file");
            p.Fail("expected a value but found " +
                   (token.kind == FxTokenKind::String ? std::string("a string") : "'" + std::string(token.text) + "'"));
        }
        double Term(int level) {
            double value = Unary(level);
            for (;;) {
                // Evaluates left to right, so "8 / 2 / 2" gives 2. Division follows IEEE double
                // rules, so 1 / 0 gives infinity.
                if (p.Accept('*')) value *= Unary(level);
                else if (p.Accept('/')) value /= Unary(level);
                else return value;
            }
        }
        double Additive(int level) {
            double value = Term(level);
            for (;;) {
                // Multiplication binds tighter than addition, so "1 - 2 * 3 + 4" gives -1.
                if (p.Accept('+')) value += Term(level);
                else if (p.Accept('-')) value -= Term(level);
                else return value;
            }
        }
    };
    Expression expression{*this};
    return expression.Additive(depth);
}

void EffectParser::ParseElementList(std::vector<uint32_t> elements, void (EffectParser::*parseElement)(uint32_t)) {
    // A copy: parsing an element may grow the node table under `elements`.
    Expect('{', "'{'");
    // The list must have exactly one entry per element. With too few entries, the ',' expected
    // after the last one finds '}' and fails. With too many, the final Expect finds the extra
    // entry instead of '}'.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) Expect(',', "','");
        (this->*parseElement)(elements[i]);
    }
    Accept(',');
    Expect('}', "'}'");
}

void EffectParser::ParseStrings(uint32_t node) {
    const ParameterNode& n = effect_.nodes[node];
    if (!n.elementNodes.empty()) {
        // A string array takes { "a", "b" }, one literal per element, checked by the same parser.
        ParseElementList(n.elementNodes, &EffectParser::ParseStrings);
        return;
    }
    if (Peek().kind != FxTokenKind::String) Fail("expected a string");
    std::string text;
    while (Peek().kind == FxTokenKind::String) text += Unescape(Next().text);
    effect_.objects[effect_.nodes[node].objectOffset].text = std::move(text);
}

void EffectParser::ParseSamplerInitializer(uint32_t node) {
    const ParameterNode& n = effect_.nodes[node];
    if (!n.elementNodes.empty()) {
        ParseElementList(n.elementNodes, &EffectParser::ParseSamplerInitializer);
        return;
    }
    if (!IsWordIgnoringCase("sampler_state")) Fail("expected sampler_state");
    // The sampler's state list is stored in effect_.samplers, and the object keeps its index.
    const uint32_t block = ParseSamplerBlock();
    effect_.objects[effect_.nodes[node].objectOffset].sampler = block;
}

uint32_t EffectParser::ParseSamplerBlock() {
    Next();  // sampler_state
    Expect('{', "'{'");
    std::vector<StateAssignment> states;
    while (!Accept('}')) {
        // Stops at the end of the text with an error instead of looping there.
        if (Peek().kind == FxTokenKind::End) Fail("missing '}' after sampler_state");
        ParseStateAssignment(states, true);
    }
    effect_.samplers.push_back(std::move(states));
    return static_cast<uint32_t>(effect_.samplers.size() - 1);
}

void EffectParser::ParseShaderInitializer(uint32_t node) {
    const ParameterNode& n = effect_.nodes[node];
    // Read before the array check, since element nodes share the array's type.
    const bool pixel = n.type == D3DXPT_PIXELSHADER;
    if (!n.elementNodes.empty()) {
        ParseElementList(n.elementNodes, &EffectParser::ParseShaderInitializer);
        return;
    }
    uint32_t shader = kNoIndex;
    // NULL leaves the index at kNoIndex, which records that there is no shader.
    if (IsWordIgnoringCase("NULL")) {
        Next();
    } else {
        shader = ParseShaderExpression(pixel, Peek().line);
    }
    effect_.objects[effect_.nodes[node].objectOffset].shader = shader;
}

}  // namespace ossiant::d3dx9
