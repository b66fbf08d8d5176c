/*
 * Turns parsed state assignments into Direct3D 9 device calls and saves and restores the device
 * state that a technique touches. ApplyState evaluates an assignment against a StateContext, which
 * holds the effect, parameter words, textures, objects and created shaders. Literal or parameter
 * values become a DWORD, floats, a matrix or register blocks, which go to the matching device
 * setter; sampler_state blocks recurse onto one stage, and binding a compiled shader also loads
 * its constant table. SavedDeviceState::Capture reads the current value of every device slot a
 * technique's passes can change, once per slot, and Restore writes those values back and releases
 * the texture and shader references it held.
 */
#include "effect/state_application.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

#include "effect/parameter_store.h"
#include "effect/state_tables.h"

namespace ossiant::d3dx9 {
namespace {

// Float render states take the float's bit pattern inside a DWORD, so the bits are copied, not
// converted.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Channels are clamped to [0, 1] and rounded. (1, 0.5, 0, 0.25) gives 255, 128, 0 and alpha 64,
// which is 0x40FF8000. With fewer than four values, alpha is 255.
DWORD ColorFromFloats(const float* v, size_t count) {
    const auto channel = [](float f) {
        const float clamped = std::clamp(f, 0.0f, 1.0f);
        return static_cast<DWORD>(std::lround(clamped * 255.0f));
    };
    const DWORD a = count >= 4 ? channel(v[3]) : 255u;
    return (a << 24) | (channel(v[0]) << 16) | (channel(v[1]) << 8) | channel(v[2]);
}

DWORD DwordFromDouble(double value) {
    // NaN gives 0. Negative values go through int64 after being clamped at -2147483648, so -1
    // becomes 0xFFFFFFFF. Positive values are truncated and capped at 4294967295, so 2.7 becomes
    // 2.
    if (!(value == value)) return 0;
    if (value < 0) return static_cast<DWORD>(static_cast<int64_t>(std::max(value, -2147483648.0)));
    return static_cast<DWORD>(std::min(value, 4294967295.0));
}

const ParameterNode* ParameterOf(const StateContext& context, const StateAssignment& state) {
    // Also covers kNoIndex, which is beyond any node count.
    if (state.parameter >= context.effect.nodes.size()) return nullptr;
    return &context.effect.nodes[state.parameter];
}

// The parameter's numeric components as floats, in storage order.
std::vector<float> ParameterFloats(const StateContext& context, const ParameterNode& node) {
    std::vector<float> values;
    for (uint32_t i = 0; i < node.wordCount; ++i) {
        const size_t at = static_cast<size_t>(node.wordOffset) + i;
        // Words past the end of context.words read as 0.
        values.push_back(at < context.words.size() ? WordAsFloat(node.type, context.words[at]) : 0.0f);
    }
    return values;
}

// The value of a numeric state as the DWORD the device takes.
DWORD EvaluateDword(const StateContext& context, const StateAssignment& state) {
    if (state.source == ValueSource::Literal) {
        if (state.literal.empty()) return 0;
        if (state.value == ValueKind::Float) return FloatBits(static_cast<float>(state.literal[0]));
        // One number falls through to DwordFromDouble and is taken as an already packed colour.
        // Three numbers pass a count of 3, so alpha is 255 even though v[3] is filled with 1.
        if (state.value == ValueKind::Color && state.literal.size() >= 3) {
            float v[4];
            for (size_t i = 0; i < 4; ++i) v[i] = i < state.literal.size() ? static_cast<float>(state.literal[i]) : 1.0f;
            return ColorFromFloats(v, state.literal.size());
        }
        if (state.value == ValueKind::Bool) return state.literal[0] != 0.0 ? TRUE : FALSE;
        return DwordFromDouble(state.literal[0]);
    }
    const ParameterNode* node = ParameterOf(context, state);
    // Apart from float colours, only the parameter's first word is used.
    if (node == nullptr || node->wordCount == 0 || node->wordOffset >= context.words.size()) return 0;
    const uint32_t word = context.words[node->wordOffset];
    switch (state.value) {
        case ValueKind::Float: return FloatBits(WordAsFloat(node->type, word));
        case ValueKind::Bool: return WordAsBool(node->type, word) ? TRUE : FALSE;
        case ValueKind::Color:
            // A float3 or float4 parameter is packed like a literal colour. Any other colour
            // parameter supplies its first word as an integer.
            if (node->type == D3DXPT_FLOAT && node->wordCount >= 3) {
                const std::vector<float> values = ParameterFloats(context, *node);
                return ColorFromFloats(values.data(), std::min<size_t>(values.size(), 4));
            }
            return static_cast<DWORD>(WordAsInt(node->type, word));
        default:
            // Float parameters are truncated, so 2.7 sets 2.
            if (node->type == D3DXPT_FLOAT) return DwordFromDouble(WordAsFloat(node->type, word));
            return static_cast<DWORD>(WordAsInt(node->type, word));
    }
}

// Vector and matrix states: the values in order.
std::vector<float> EvaluateFloats(const StateContext& context, const StateAssignment& state) {
    if (state.source == ValueSource::Literal) {
        std::vector<float> values;
        // Literal numbers are narrowed to float; a parameter supplies all its words.
        for (double v : state.literal) values.push_back(static_cast<float>(v));
        return values;
    }
    const ParameterNode* node = ParameterOf(context, state);
    return node != nullptr ? ParameterFloats(context, *node) : std::vector<float>{};
}

D3DMATRIX EvaluateMatrix(const StateContext& context, const StateAssignment& state) {
    // Starts from identity, so entries the source does not cover keep identity values.
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    const std::vector<float> values = EvaluateFloats(context, state);
    uint32_t rows = 4;
    uint32_t columns = 4;
    if (state.source != ValueSource::Literal) {
        if (const ParameterNode* node = ParameterOf(context, state); node != nullptr && node->elements == 0) {
            rows = node->rows;
            columns = node->columns;
        }
    }
    // Parameters keep the matrix as given to SetMatrix: a D3DX row-vector
    // matrix, which is what SetTransform takes.
    for (uint32_t r = 0; r < rows && r < 4; ++r)
        for (uint32_t c = 0; c < columns && c < 4; ++c) {
            // Values are read row by row with the parameter's own column count. A float3x3 fills
            // the upper-left 3x3 from values[r * 3 + c] and keeps row and column 3 from identity.
            // Literals are read as 4x4.
            const size_t at = static_cast<size_t>(r) * columns + c;
            if (at < values.size()) m.m[r][c] = values[at];
        }
    return m;
}

template <typename T>
void FitRegisters(std::vector<T>& values, uint32_t registerCount, size_t perRegister) {
    // Rounds up to whole registers, or forces the declared registerCount when it is non-zero,
    // padding with zeros or truncating. 6 floats with 4 per register give 2 registers and 8
    // floats; with registerCount 1 they are cut to 4. Empty input with no declared count stays
    // empty.
    size_t registers = (values.size() + perRegister - 1) / perRegister;
    if (registerCount != 0) registers = registerCount;
    values.resize(registers * perRegister, T{});
}

std::vector<float> ConstantFloats(const StateContext& context, const StateAssignment& state) {
    std::vector<float> values;
    if (state.source == ValueSource::Literal) {
        for (double v : state.literal) values.push_back(static_cast<float>(v));
    } else if (state.parameter < context.effect.nodes.size()) {
        AppendFloatRegisters(context.effect, context.words, state.parameter, values);
    }
    FitRegisters(values, state.registerCount, 4);
    return values;
}

std::vector<int32_t> ConstantInts(const StateContext& context, const StateAssignment& state) {
    std::vector<int32_t> values;
    if (state.source == ValueSource::Literal) {
        // Literal integers go through DwordFromDouble and are read back as signed, so -3.0 stays
        // -3.
        for (double v : state.literal) values.push_back(static_cast<int32_t>(DwordFromDouble(v)));
    } else if (state.parameter < context.effect.nodes.size()) {
        AppendIntRegisters(context.effect, context.words, state.parameter, values);
    }
    FitRegisters(values, state.registerCount, 4);
    return values;
}

std::vector<BOOL> ConstantBools(const StateContext& context, const StateAssignment& state) {
    std::vector<BOOL> values;
    if (state.source == ValueSource::Literal) {
        for (double v : state.literal) values.push_back(v != 0.0 ? TRUE : FALSE);
    } else if (state.parameter < context.effect.nodes.size()) {
        AppendBoolRegisters(context.effect, context.words, state.parameter, values);
    }
    // Bool registers hold one value each.
    FitRegisters(values, state.registerCount, 1);
    return values;
}

IDirect3DBaseTexture9* ResolveTexture(const StateContext& context, const StateAssignment& state) {
    // NULL and every other non-parameter form give nullptr, which SetTexture takes as unbinding
    // the stage.
    if (state.source != ValueSource::Parameter) return nullptr;
    const ParameterNode* node = ParameterOf(context, state);
    if (node == nullptr || node->objectCount == 0 || node->objectOffset >= context.textures.size()) return nullptr;
    return context.textures[node->objectOffset];
}

// Returns the index into effect.samplers of either the inline block or the block stored in the
// parameter's object slot, or kNoIndex when either is out of range.
uint32_t ResolveSamplerBlock(const StateContext& context, const StateAssignment& state) {
    if (state.source == ValueSource::SamplerBlock)
        return state.samplerBlock < context.effect.samplers.size() ? state.samplerBlock : kNoIndex;
    const ParameterNode* node = ParameterOf(context, state);
    if (node == nullptr || node->objectCount == 0 || node->objectOffset >= context.objects.size()) return kNoIndex;
    const uint32_t block = context.objects[node->objectOffset].sampler;
    return block < context.effect.samplers.size() ? block : kNoIndex;
}

void SetLightField(D3DLIGHT9& light, uint32_t field, const std::vector<float>& v, DWORD dword) {
    // Components missing from v read as 0. Colours with fewer than four values get alpha 1. Only
    // the light type is taken from the DWORD.
    const auto at = [&](size_t i) { return i < v.size() ? v[i] : 0.0f; };
    const auto color = [&](D3DCOLORVALUE& c) { c = {at(0), at(1), at(2), v.size() >= 4 ? at(3) : 1.0f}; };
    const auto vector = [&](D3DVECTOR& d) { d = {at(0), at(1), at(2)}; };
    switch (field) {
        case kLightType: light.Type = static_cast<D3DLIGHTTYPE>(dword); break;
        case kLightDiffuse: color(light.Diffuse); break;
        case kLightSpecular: color(light.Specular); break;
        case kLightAmbient: color(light.Ambient); break;
        case kLightPosition: vector(light.Position); break;
        case kLightDirection: vector(light.Direction); break;
        case kLightRange: light.Range = at(0); break;
        case kLightFalloff: light.Falloff = at(0); break;
        case kLightAttenuation0: light.Attenuation0 = at(0); break;
        case kLightAttenuation1: light.Attenuation1 = at(0); break;
        case kLightAttenuation2: light.Attenuation2 = at(0); break;
        case kLightTheta: light.Theta = at(0); break;
        case kLightPhi: light.Phi = at(0); break;
        default: break;
    }
}

void SetMaterialField(D3DMATERIAL9& material, uint32_t field, const std::vector<float>& v) {
    const auto at = [&](size_t i) { return i < v.size() ? v[i] : 0.0f; };
    // Missing components read as 0 and a missing alpha as 1; Power uses only the first value.
    const D3DCOLORVALUE c{at(0), at(1), at(2), v.size() >= 4 ? at(3) : 1.0f};
    switch (field) {
        case kMaterialDiffuse: material.Diffuse = c; break;
        case kMaterialAmbient: material.Ambient = c; break;
        case kMaterialSpecular: material.Specular = c; break;
        case kMaterialEmissive: material.Emissive = c; break;
        case kMaterialPower: material.Power = at(0); break;
        default: break;
    }
}

// The constant table of a compiled program: each uniform parameter into its
// registers; samplers put their sampler_state on their stage.
HRESULT ApplyCompiledConstants(IDirect3DDevice9* device, const StateContext& context, const ShaderProgram& program) {
    HRESULT result = D3D_OK;
    for (const HlslConstant& constant : program.constants) {
        uint32_t node = kNoIndex;
        // The constant's name is matched first against top-level parameters, where the last match
        // wins, then against the first non-annotation node with that handle name. Constants that
        // match nothing are skipped.
        for (uint32_t top : context.effect.parameters)
            if (context.effect.nodes[top].handleName == constant.name) node = top;
        if (node == kNoIndex) {
            for (uint32_t i = 0; i < context.effect.nodes.size(); ++i)
                if (!context.effect.nodes[i].annotation && context.effect.nodes[i].handleName == constant.name) {
                    node = i;
                    break;
                }
        }
        if (node == kNoIndex) continue;
        StateAssignment state;
        state.source = ValueSource::Parameter;
        state.parameter = node;
        // The constant's register becomes the state index, and its register count sizes the block
        // through FitRegisters when ApplyState routes it to the constant setter.
        state.index = constant.registerIndex;
        state.registerCount = constant.registerCount;
        switch (constant.set) {
            case HlslRegisterSet::Float4: state.kind = program.pixel ? StateKind::PixelConstantF : StateKind::VertexConstantF; break;
            case HlslRegisterSet::Int4: state.kind = program.pixel ? StateKind::PixelConstantI : StateKind::VertexConstantI; break;
            case HlslRegisterSet::Bool: state.kind = program.pixel ? StateKind::PixelConstantB : StateKind::VertexConstantB; break;
            case HlslRegisterSet::Sampler:
                state.kind = StateKind::SamplerObject;
                state.value = ValueKind::Sampler;
                break;
        }
        if (constant.set == HlslRegisterSet::Sampler) {
            const ParameterNode& n = context.effect.nodes[node];
            const std::vector<uint32_t> elements = n.elementNodes.empty() ? std::vector<uint32_t>{node} : n.elementNodes;
            // Elements of a sampler array go to consecutive stages: an array of 4 at register 2
            // with registerCount 2 puts elements 0 and 1 on stages 2 and 3. A registerCount of 0
            // still applies one element.
            for (size_t i = 0; i < elements.size() && i < std::max<uint32_t>(constant.registerCount, 1); ++i) {
                state.parameter = elements[i];
                state.index = constant.registerIndex + static_cast<uint32_t>(i);
                const HRESULT hr = ApplyState(device, context, state);
                // The first failure is kept, and the remaining constants are still applied.
                if (FAILED(hr) && SUCCEEDED(result)) result = hr;
            }
            continue;
        }
        const HRESULT hr = ApplyState(device, context, state);
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
}

}  // namespace

// Returns false when the shader cannot be resolved. NULL returns true with kNoIndex, meaning no
// shader is bound. For IndexedArray the index parameter is read when the state is applied: a value
// of 1 picks elementNodes[1], and a negative or too large value fails.
bool ResolveShader(const StateContext& context, const StateAssignment& state, uint32_t& shader) {
    shader = kNoIndex;
    switch (state.source) {
        case ValueSource::Null: return true;
        case ValueSource::Shader:
            shader = state.shader;
            return true;
        case ValueSource::Parameter: {
            const ParameterNode* node = ParameterOf(context, state);
            if (node == nullptr || node->objectCount == 0 || node->objectOffset >= context.objects.size()) return false;
            shader = context.objects[node->objectOffset].shader;
            return true;
        }
        case ValueSource::IndexedArray: {
            const ParameterNode* array = ParameterOf(context, state);
            if (array == nullptr || state.indexParameter >= context.effect.nodes.size()) return false;
            const ParameterNode& index = context.effect.nodes[state.indexParameter];
            if (index.wordCount == 0 || index.wordOffset >= context.words.size()) return false;
            const int32_t at = WordAsInt(index.type, context.words[index.wordOffset]);
            if (at < 0 || static_cast<size_t>(at) >= array->elementNodes.size()) return false;
            const ParameterNode& element = context.effect.nodes[array->elementNodes[static_cast<size_t>(at)]];
            if (element.objectCount == 0 || element.objectOffset >= context.objects.size()) return false;
            shader = context.objects[element.objectOffset].shader;
            return true;
        }
        default: return false;
    }
}

// True when the value the assignment applies can change with parameter values. A program from
// compile reads parameters through its constant table; an asm program has an empty table, so it
// gives false. Literals and NULL also give false.
bool DependsOnParameters(const StateContext& context, const StateAssignment& state) {
    // Inline sampler_state blocks may name textures set through parameters.
    if (state.source == ValueSource::Parameter || state.source == ValueSource::IndexedArray ||
        state.source == ValueSource::SamplerBlock)
        return true;
    if (state.source == ValueSource::Shader && state.shader < context.effect.shaders.size())
        return !context.effect.shaders[state.shader].constants.empty();
    return false;
}

HRESULT ApplyState(IDirect3DDevice9* device, const StateContext& context, const StateAssignment& state,
                   uint32_t stage) {
    // A stage passed in overrides the assignment's own index; sampler_state assignments use this
    // to land on the stage of the sampler that holds them.
    const uint32_t index = stage != kNoIndex ? stage : state.index;
    switch (state.kind) {
        case StateKind::Render:
            return device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state.state), EvaluateDword(context, state));
        case StateKind::TextureStage:
            return device->SetTextureStageState(index, static_cast<D3DTEXTURESTAGESTATETYPE>(state.state),
                                                EvaluateDword(context, state));
        case StateKind::Sampler:
            return device->SetSamplerState(index, static_cast<D3DSAMPLERSTATETYPE>(state.state),
                                           EvaluateDword(context, state));
        case StateKind::Texture: return device->SetTexture(index, ResolveTexture(context, state));
        case StateKind::SamplerObject: {
            const uint32_t block = ResolveSamplerBlock(context, state);
            // The block's assignments are all applied on this stage, and the first failure is
            // returned.
            if (block == kNoIndex) return D3DERR_INVALIDCALL;
            HRESULT result = D3D_OK;
            for (const StateAssignment& inner : context.effect.samplers[block]) {
                const HRESULT hr = ApplyState(device, context, inner, index);
                if (FAILED(hr) && SUCCEEDED(result)) result = hr;
            }
            return result;
        }
        case StateKind::Transform: {
            const D3DMATRIX m = EvaluateMatrix(context, state);
            // The index is added to the table's base transform, so an indexed transform state
            // picks the n-th transform after that base.
            return device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state.state + state.index), &m);
        }
        case StateKind::VertexShader:
        case StateKind::PixelShader: {
            uint32_t shader = kNoIndex;
            if (!ResolveShader(context, state, shader)) return D3DERR_INVALIDCALL;
            IUnknown* object = nullptr;
            // With kNoIndex from NULL, a null shader is bound. A created shader of the wrong kind
            // is rejected before anything is bound.
            if (shader != kNoIndex) {
                if (shader >= context.shaders.size() || context.shaders[shader] == nullptr) return D3DERR_INVALIDCALL;
                if (context.effect.shaders[shader].pixel != (state.kind == StateKind::PixelShader))
                    return D3DERR_INVALIDCALL;
                object = context.shaders[shader];
            }
            const HRESULT hr = state.kind == StateKind::VertexShader
                                   ? device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(object))
                                   : device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(object));
            // The constant table is loaded only after the program is bound successfully.
            if (FAILED(hr) || shader == kNoIndex) return hr;
            return ApplyCompiledConstants(device, context, context.effect.shaders[shader]);
        }
        case StateKind::VertexConstantF:
        case StateKind::PixelConstantF: {
            const std::vector<float> values = ConstantFloats(context, state);
            // With no values to write, no call is made.
            if (values.empty()) return D3D_OK;
            const UINT count = static_cast<UINT>(values.size() / 4);
            return state.kind == StateKind::VertexConstantF
                       ? device->SetVertexShaderConstantF(state.index, values.data(), count)
                       : device->SetPixelShaderConstantF(state.index, values.data(), count);
        }
        case StateKind::VertexConstantI:
        case StateKind::PixelConstantI: {
            const std::vector<int32_t> values = ConstantInts(context, state);
            if (values.empty()) return D3D_OK;
            const UINT count = static_cast<UINT>(values.size() / 4);
            return state.kind == StateKind::VertexConstantI
                       ? device->SetVertexShaderConstantI(state.index, values.data(), count)
                       : device->SetPixelShaderConstantI(state.index, values.data(), count);
        }
        case StateKind::VertexConstantB:
        case StateKind::PixelConstantB: {
            const std::vector<BOOL> values = ConstantBools(context, state);
            if (values.empty()) return D3D_OK;
            const UINT count = static_cast<UINT>(values.size());
            return state.kind == StateKind::VertexConstantB
                       ? device->SetVertexShaderConstantB(state.index, values.data(), count)
                       : device->SetPixelShaderConstantB(state.index, values.data(), count);
        }
        case StateKind::LightEnable: return device->LightEnable(state.index, EvaluateDword(context, state) != 0);
        case StateKind::Light: {
            D3DLIGHT9 light{};
            // Each assignment changes one field, so the light is read, changed and written back.
            if (FAILED(device->GetLight(state.index, &light))) {
                // A light never set starts as Direct3D's default light.
                light = D3DLIGHT9{};
                light.Type = D3DLIGHT_DIRECTIONAL;
                light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
                light.Direction = {0.0f, 0.0f, 1.0f};
            }
            // Both forms are evaluated; SetLightField uses the DWORD only for the light type.
            SetLightField(light, state.state, EvaluateFloats(context, state), EvaluateDword(context, state));
            return device->SetLight(state.index, &light);
        }
        case StateKind::Material: {
            D3DMATERIAL9 material{};
            // Each assignment changes one field of the device's current material, which is read
            // and written back.
            device->GetMaterial(&material);
            SetMaterialField(material, state.state, EvaluateFloats(context, state));
            return device->SetMaterial(&material);
        }
        case StateKind::ClipPlane: {
            std::vector<float> plane = EvaluateFloats(context, state);
            // Missing plane coefficients are filled with 0.
            plane.resize(4, 0.0f);
            return device->SetClipPlane(state.index, plane.data());
        }
        case StateKind::FVF: return device->SetFVF(EvaluateDword(context, state));
    }
    return D3DERR_INVALIDCALL;
}

SavedDeviceState::~SavedDeviceState() { Clear(); }

void SavedDeviceState::Clear() {
    for (Entry& entry : entries_)
        if (entry.object != nullptr) entry.object->Release();
    entries_.clear();
    seen_.clear();
}

void SavedDeviceState::Add(IDirect3DDevice9* device, Kind kind, uint32_t a, uint32_t b) {
    // Each (kind, a, b) slot is saved once, on its first Add, and later assignments to it add
    // nothing. A slot whose read fails stays in seen_, so it is not read again before Clear.
    if (!seen_.insert({static_cast<uint8_t>(kind), a, b}).second) return;
    Entry entry;
    entry.kind = kind;
    entry.a = a;
    entry.b = b;
    HRESULT hr = D3D_OK;
    switch (kind) {
        case Kind::Render: hr = device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(a), &entry.value); break;
        case Kind::TextureStage:
            hr = device->GetTextureStageState(a, static_cast<D3DTEXTURESTAGESTATETYPE>(b), &entry.value);
            break;
        case Kind::Sampler: hr = device->GetSamplerState(a, static_cast<D3DSAMPLERSTATETYPE>(b), &entry.value); break;
        case Kind::Texture: {
            IDirect3DBaseTexture9* texture = nullptr;
            hr = device->GetTexture(a, &texture);
            entry.object = texture;
            break;
        }
        case Kind::Transform: hr = device->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(a), &entry.matrix); break;
        case Kind::VertexShader: {
            IDirect3DVertexShader9* shader = nullptr;
            hr = device->GetVertexShader(&shader);
            entry.object = shader;
            break;
        }
        case Kind::PixelShader: {
            IDirect3DPixelShader9* shader = nullptr;
            hr = device->GetPixelShader(&shader);
            entry.object = shader;
            break;
        }
        case Kind::VertexF:
        case Kind::PixelF:
            // One register, four values, per entry; AddAssignment adds a block one register at a
            // time.
            entry.floats.resize(4);
            hr = kind == Kind::VertexF ? device->GetVertexShaderConstantF(a, entry.floats.data(), 1)
                                       : device->GetPixelShaderConstantF(a, entry.floats.data(), 1);
            break;
        case Kind::VertexI:
        case Kind::PixelI:
            entry.ints.resize(4);
            hr = kind == Kind::VertexI ? device->GetVertexShaderConstantI(a, entry.ints.data(), 1)
                                       : device->GetPixelShaderConstantI(a, entry.ints.data(), 1);
            break;
        case Kind::VertexB:
        case Kind::PixelB: {
            BOOL value = FALSE;
            hr = kind == Kind::VertexB ? device->GetVertexShaderConstantB(a, &value, 1)
                                       : device->GetPixelShaderConstantB(a, &value, 1);
            entry.value = static_cast<DWORD>(value);
            break;
        }
        case Kind::LightEnable: {
            BOOL enabled = FALSE;
            hr = device->GetLightEnable(a, &enabled);
            entry.value = static_cast<DWORD>(enabled);
            break;
        }
        case Kind::Light: hr = device->GetLight(a, &entry.light); break;
        case Kind::Material: hr = device->GetMaterial(&entry.material); break;
        case Kind::ClipPlane:
            entry.floats.resize(4);
            hr = device->GetClipPlane(a, entry.floats.data());
            break;
        case Kind::FVF: hr = device->GetFVF(&entry.value); break;
    }
    // States the device cannot report (a light never set, a register it
    // does not have) are left alone at End.
    if (FAILED(hr)) {
        // Drops a reference returned even though the call failed.
        if (entry.object != nullptr) entry.object->Release();
        return;
    }
    entries_.push_back(std::move(entry));
}

void SavedDeviceState::AddAssignment(IDirect3DDevice9* device, const StateContext& context,
                                     const StateAssignment& state, DWORD flags, uint32_t stage, int depth) {
    const bool saveShaders = (flags & D3DXFX_DONOTSAVESHADERSTATE) == 0;
    const bool saveSamplers = (flags & D3DXFX_DONOTSAVESAMPLERSTATE) == 0;
    const uint32_t index = stage != kNoIndex ? stage : state.index;
    const auto registers = [&](Kind kind, uint32_t count) {
        // At most 8192 registers are saved per assignment.
        for (uint32_t i = 0; i < count && i < 8192; ++i) Add(device, kind, state.index + i, 0);
    };
    switch (state.kind) {
        case StateKind::Render: Add(device, Kind::Render, state.state, 0); break;
        case StateKind::TextureStage: Add(device, Kind::TextureStage, index, state.state); break;
        case StateKind::Sampler:
            if (saveSamplers) Add(device, Kind::Sampler, index, state.state);
            break;
        case StateKind::Texture: Add(device, Kind::Texture, index, 0); break;
        case StateKind::SamplerObject: {
            const uint32_t block = ResolveSamplerBlock(context, state);
            if (block == kNoIndex || depth > 2) break;
            for (const StateAssignment& inner : context.effect.samplers[block])
                AddAssignment(device, context, inner, flags, index, depth + 1);
            break;
        }
        // Keyed by the same combined transform type that ApplyState sets.
        case StateKind::Transform: Add(device, Kind::Transform, state.state + state.index, 0); break;
        case StateKind::VertexShader:
        case StateKind::PixelShader: {
            if (!saveShaders) break;
            Add(device, state.kind == StateKind::VertexShader ? Kind::VertexShader : Kind::PixelShader, 0, 0);
            // The registers and samplers a compiled program's constants use.
            std::vector<uint32_t> programs;
            if (state.source == ValueSource::Shader) programs.push_back(state.shader);
            if (state.source == ValueSource::Parameter || state.source == ValueSource::IndexedArray) {
                const ParameterNode* node = ParameterOf(context, state);
                const std::vector<uint32_t> candidates =
                    node == nullptr ? std::vector<uint32_t>{}
                    : node->elementNodes.empty() ? std::vector<uint32_t>{state.parameter} : node->elementNodes;
                for (uint32_t candidate : candidates) {
                    const ParameterNode& n = context.effect.nodes[candidate];
                    if (n.objectCount > 0 && n.objectOffset < context.objects.size())
                        programs.push_back(context.objects[n.objectOffset].shader);
                }
            }
            for (uint32_t program : programs) {
                if (program >= context.effect.shaders.size()) continue;
                const ShaderProgram& p = context.effect.shaders[program];
                for (const HlslConstant& constant : p.constants) {
                    const uint32_t count = std::min<uint32_t>(constant.registerCount, 8192);
                    for (uint32_t i = 0; i < count; ++i) {
                        const uint32_t r = constant.registerIndex + i;
                        switch (constant.set) {
                            case HlslRegisterSet::Float4: Add(device, p.pixel ? Kind::PixelF : Kind::VertexF, r, 0); break;
                            case HlslRegisterSet::Int4: Add(device, p.pixel ? Kind::PixelI : Kind::VertexI, r, 0); break;
                            case HlslRegisterSet::Bool: Add(device, p.pixel ? Kind::PixelB : Kind::VertexB, r, 0); break;
                            // A sampler constant saves the texture on its stage; its sampler
                            // states are not saved here.
                            case HlslRegisterSet::Sampler: Add(device, Kind::Texture, r, 0); break;
                        }
                    }
                }
            }
            break;
        }
        case StateKind::VertexConstantF:
        case StateKind::PixelConstantF:
            if (saveShaders)
                registers(state.kind == StateKind::VertexConstantF ? Kind::VertexF : Kind::PixelF,
                          static_cast<uint32_t>(ConstantFloats(context, state).size() / 4));
            break;
        case StateKind::VertexConstantI:
        case StateKind::PixelConstantI:
            if (saveShaders)
                registers(state.kind == StateKind::VertexConstantI ? Kind::VertexI : Kind::PixelI,
                          static_cast<uint32_t>(ConstantInts(context, state).size() / 4));
            break;
        case StateKind::VertexConstantB:
        case StateKind::PixelConstantB:
            if (saveShaders)
                registers(state.kind == StateKind::VertexConstantB ? Kind::VertexB : Kind::PixelB,
                          static_cast<uint32_t>(ConstantBools(context, state).size()));
            break;
        case StateKind::LightEnable: Add(device, Kind::LightEnable, state.index, 0); break;
        case StateKind::Light: Add(device, Kind::Light, state.index, 0); break;
        case StateKind::Material: Add(device, Kind::Material, 0, 0); break;
        case StateKind::ClipPlane: Add(device, Kind::ClipPlane, state.index, 0); break;
        case StateKind::FVF: Add(device, Kind::FVF, 0, 0); break;
    }
}

void SavedDeviceState::Capture(IDirect3DDevice9* device, const StateContext& context,
                               const TechniqueRecord& technique, DWORD flags) {
    // Any earlier capture is released and discarded without being restored.
    Clear();
    for (const PassRecord& pass : technique.passes)
        for (const StateAssignment& state : pass.states) AddAssignment(device, context, state, flags, kNoIndex, 0);
}

void SavedDeviceState::Restore(IDirect3DDevice9* device) {
    // Entries are written back in capture order and the results are ignored. Slots whose reads
    // failed have no entry and keep whatever the passes left.
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
            case Kind::Render: device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.a), entry.value); break;
            case Kind::TextureStage:
                device->SetTextureStageState(entry.a, static_cast<D3DTEXTURESTAGESTATETYPE>(entry.b), entry.value);
                break;
            case Kind::Sampler:
                device->SetSamplerState(entry.a, static_cast<D3DSAMPLERSTATETYPE>(entry.b), entry.value);
                break;
            case Kind::Texture: device->SetTexture(entry.a, static_cast<IDirect3DBaseTexture9*>(entry.object)); break;
            case Kind::Transform:
                device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(entry.a), &entry.matrix);
                break;
            case Kind::VertexShader:
                device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(entry.object));
                break;
            case Kind::PixelShader: device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(entry.object)); break;
            case Kind::VertexF: device->SetVertexShaderConstantF(entry.a, entry.floats.data(), 1); break;
            case Kind::PixelF: device->SetPixelShaderConstantF(entry.a, entry.floats.data(), 1); break;
            case Kind::VertexI: device->SetVertexShaderConstantI(entry.a, entry.ints.data(), 1); break;
            case Kind::PixelI: device->SetPixelShaderConstantI(entry.a, entry.ints.data(), 1); break;
            case Kind::VertexB: {
                const BOOL value = static_cast<BOOL>(entry.value);
                device->SetVertexShaderConstantB(entry.a, &value, 1);
                break;
            }
            case Kind::PixelB: {
                const BOOL value = static_cast<BOOL>(entry.value);
                device->SetPixelShaderConstantB(entry.a, &value, 1);
                break;
            }
            case Kind::LightEnable: device->LightEnable(entry.a, static_cast<BOOL>(entry.value)); break;
            case Kind::Light: device->SetLight(entry.a, &entry.light); break;
            case Kind::Material: device->SetMaterial(&entry.material); break;
            case Kind::ClipPlane: device->SetClipPlane(entry.a, entry.floats.data()); break;
            case Kind::FVF: device->SetFVF(entry.value); break;
        }
    }
    // After restoring, the saved values are released, so a second Restore does nothing.
    Clear();
}

}  // namespace ossiant::d3dx9
