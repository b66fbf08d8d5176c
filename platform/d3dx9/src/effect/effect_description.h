// An effect as the compiler leaves it: parameters (a tree of nodes over one
// value store), shader programs, sampler_state blocks, techniques and
// passes with their state assignments. Nothing here needs a device, so the
// parser can be run (and fuzzed) on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx9/effect.h"
#include "effect/hlsl_hook.h"

namespace ossiant::d3dx9 {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// One parameter, array element, struct member or annotation. Numeric
// leaves keep one 32-bit word per component in `words` (floats as float
// bits, ints as ints, bools as 0/1); object leaves (strings, textures,
// samplers, shaders) keep one entry per element in `objects`.
struct ParameterNode {
    std::string name;        // as declared ("" for an array element)
    std::string handleName;  // what its handle reads as: "a", "a[1]", "s.m"
    std::string semantic;
    D3DXPARAMETER_CLASS cls = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_VOID;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 0;  // 0 when not an array
    DWORD flags = 0;
    uint32_t wordOffset = 0;   // numeric: first word in EffectDescription::words
    uint32_t wordCount = 0;    // numeric: words of the whole node
    uint32_t objectOffset = 0;  // object: first entry in EffectDescription::objects
    uint32_t objectCount = 0;
    std::vector<uint32_t> members;        // struct members (node indexes)
    std::vector<uint32_t> elementNodes;   // array elements (node indexes)
    std::vector<uint32_t> annotations;    // annotation nodes
    uint32_t parent = kNoIndex;
    bool annotation = false;
    uint32_t line = 0;
};

// The value of an object leaf.
struct ObjectValue {
    std::string text;             // strings
    uint32_t shader = kNoIndex;      // shaders: index into shaders, kNoIndex for NULL
    uint32_t sampler = kNoIndex;     // samplers: index into samplers
};

struct ShaderProgram {
    bool pixel = false;
    std::vector<DWORD> tokens;
    std::vector<HlslConstant> constants;  // filled for compiled HLSL only
    uint32_t line = 0;
};

enum class StateKind : uint8_t {
    Render,
    TextureStage,
    Sampler,          // one sampler state
    Texture,          // Texture[n] = <t>
    SamplerObject,    // Sampler[n] = <s>: a sampler_state block on stage n
    Transform,
    VertexShader,
    PixelShader,
    VertexConstantF,
    VertexConstantI,
    VertexConstantB,
    PixelConstantF,
    PixelConstantI,
    PixelConstantB,
    LightEnable,
    Light,            // one field of a light
    Material,         // one field of the material
    ClipPlane,
    FVF,
};

// How a state's value is read.
enum class ValueKind : uint8_t { Dword, Bool, Float, Color, Vector4, Matrix, Texture, Sampler, Shader };

enum class ValueSource : uint8_t {
    Literal,       // numbers in `literal`
    Parameter,     // the value of node `parameter`
    IndexedArray,  // element (value of `indexParameter`) of array node `parameter`
    Shader,        // shaders[shader]
    SamplerBlock,  // samplers[samplerBlock], written inline in the pass
    Null,
};

struct StateAssignment {
    StateKind kind = StateKind::Render;
    ValueKind value = ValueKind::Dword;
    uint32_t state = 0;          // D3DRS_*, D3DTSS_*, D3DSAMP_*, transform, field id
    uint32_t index = 0;          // stage, sampler, register, light
    uint32_t registerCount = 0;  // constants: 0 for as many as the value fills
    ValueSource source = ValueSource::Literal;
    std::vector<double> literal;
    uint32_t parameter = kNoIndex;
    uint32_t indexParameter = kNoIndex;
    uint32_t shader = kNoIndex;
    uint32_t samplerBlock = kNoIndex;
    uint32_t line = 0;
};

struct PassRecord {
    std::string name;
    std::string handleName;  // the name, or "" for an unnamed pass (own storage for the handle)
    std::vector<uint32_t> annotations;
    std::vector<StateAssignment> states;
};

struct TechniqueRecord {
    std::string name;
    std::vector<uint32_t> annotations;
    std::vector<PassRecord> passes;
    uint32_t line = 0;
};

// An HLSL function, kept as written (signature and body) for the compiler.
struct FunctionRecord {
    std::string name;
    std::string text;
    uint32_t line = 0;
};

struct EffectDescription {
    std::vector<ParameterNode> nodes;
    std::vector<uint32_t> parameters;  // top-level parameter nodes in order
    std::vector<uint32_t> words;
    std::vector<ObjectValue> objects;
    std::vector<ShaderProgram> shaders;
    std::vector<std::vector<StateAssignment>> samplers;  // sampler_state blocks
    std::vector<TechniqueRecord> techniques;
    std::vector<FunctionRecord> functions;
};

}  // namespace ossiant::d3dx9
