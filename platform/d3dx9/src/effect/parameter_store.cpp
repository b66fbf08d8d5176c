/*
 * Converts between a parameter's stored 32-bit words and the float, int and bool values callers
 * read or write, and lays a parameter tree's numeric leaves out as shader constant registers. Each
 * word is held in its leaf's own type: float bits for floats, a two's-complement integer for ints,
 * and 0 or 1 for bools. Every incoming value passes through WordFromDouble. The Append functions
 * walk array elements and struct members depth first through ForEachLeafElement. Float and int
 * registers are padded to four components, and bools take one register per component. Any word
 * index past the end of `words` reads as 0.
 */
#include "effect/parameter_store.h"

#include <cmath>
#include <cstring>

namespace ossiant::d3dx9 {
namespace {

// Copies the bit pattern instead of converting it, so the float's IEEE representation is kept
// exactly in the word.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t ClampToInt(double value) {
    // NaN is the only value unequal to itself, so NaN becomes 0. The two bounds saturate before
    // the cast, so the cast never sees an out-of-range value: 3e9 gives 2147483647 and -1e12 gives
    // -2147483648.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// The words of one leaf element (no array, no struct), as a rows x columns
// block in row order.
template <typename Emit>
void ForEachLeafElement(const EffectDescription& effect, uint32_t node, Emit&& emit, int depth = 0) {
    // An out-of-range node index is ignored, and recursion stops below depth 64, so a malformed
    // tree cannot recurse without bound.
    if (node >= effect.nodes.size() || depth > 64) return;
    const ParameterNode& n = effect.nodes[node];
    // Elements are tested before members, so an array of structs is emitted one element at a time,
    // with each element's members in declaration order.
    if (!n.elementNodes.empty()) {
        for (uint32_t element : n.elementNodes) ForEachLeafElement(effect, element, emit, depth + 1);
    } else if (!n.members.empty()) {
        for (uint32_t member : n.members) ForEachLeafElement(effect, member, emit, depth + 1);
    } else if (IsNumericType(n.type)) {
        // Leaves that are not numbers, such as strings, textures or samplers, fill no registers.
        emit(n);
    }
}

}  // namespace

bool IsNumericType(D3DXPARAMETER_TYPE type) {
    return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT;
}
bool IsTextureType(D3DXPARAMETER_TYPE type) { return type >= D3DXPT_TEXTURE && type <= D3DXPT_TEXTURECUBE; }
bool IsSamplerType(D3DXPARAMETER_TYPE type) { return type >= D3DXPT_SAMPLER && type <= D3DXPT_SAMPLERCUBE; }
bool IsShaderType(D3DXPARAMETER_TYPE type) {
    return type == D3DXPT_VERTEXSHADER || type == D3DXPT_PIXELSHADER;
}

uint32_t WordFromDouble(D3DXPARAMETER_TYPE type, double value) {
    switch (type) {
        case D3DXPT_FLOAT: return FloatBits(static_cast<float>(value));
        // Ints saturate and drop the fraction toward zero: 2.9 stores 2, -2.9 stores -2, and 1e10
        // stores 2147483647.
        case D3DXPT_INT: return static_cast<uint32_t>(ClampToInt(value));
        // Every nonzero value stores 1, and so does NaN, because NaN != 0.0 is true.
        case D3DXPT_BOOL: return value != 0.0 ? 1u : 0u;
        // Types other than the three numeric ones have no words, so they read and write 0.
        default: return 0;
    }
}
// A float widens exactly to double, and so does every int32, so these wrappers give the same word
// as WordFromDouble on the same number.
uint32_t WordFromFloat(D3DXPARAMETER_TYPE type, float value) { return WordFromDouble(type, value); }
uint32_t WordFromInt(D3DXPARAMETER_TYPE type, int32_t value) { return WordFromDouble(type, value); }
uint32_t WordFromBool(D3DXPARAMETER_TYPE type, bool value) { return WordFromDouble(type, value ? 1.0 : 0.0); }

float WordAsFloat(D3DXPARAMETER_TYPE type, uint32_t word) {
    switch (type) {
        case D3DXPT_FLOAT: return BitsFloat(word);
        // The word is first reinterpreted as signed, so 0xFFFFFFFF reads as -1.0f.
        case D3DXPT_INT: return static_cast<float>(static_cast<int32_t>(word));
        case D3DXPT_BOOL: return word != 0 ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}
int32_t WordAsInt(D3DXPARAMETER_TYPE type, uint32_t word) {
    switch (type) {
        // Goes through ClampToInt, so 2.5f reads as 2, -2.5f as -2, and NaN as 0.
        case D3DXPT_FLOAT: return ClampToInt(BitsFloat(word));
        case D3DXPT_INT: return static_cast<int32_t>(word);
        case D3DXPT_BOOL: return word != 0 ? 1 : 0;
        default: return 0;
    }
}
bool WordAsBool(D3DXPARAMETER_TYPE type, uint32_t word) {
    // Compares the float value rather than its bits, so -0.0f (bits 0x80000000) reads as false.
    if (type == D3DXPT_FLOAT) return BitsFloat(word) != 0.0f;
    return word != 0;
}

// Matrices reach shader registers as Direct3D 9 effects lay them out:
// column-major unless declared row_major. A column-major float4x4 fills
// four registers, register i holding column i of the D3DX matrix (the
// transposed matrix), which is what `m4x4 oPos, v0, c0` and dp4 against
// each register expect for a row-vector D3DX transform. A row_major one
// fills one register per row, as stored.
void AppendFloatRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                          std::vector<float>& out) {
    ForEachLeafElement(effect, node, [&](const ParameterNode& n) {
        const auto at = [&](uint32_t r, uint32_t c) {
            // Words inside a leaf are row-major: element (r, c) sits at wordOffset + r * columns +
            // c, so in a 3x4 leaf element (1, 2) is at offset + 6. An index past the end of
            // `words` reads as 0.
            const size_t index = static_cast<size_t>(n.wordOffset) + r * n.columns + c;
            return index < words.size() ? WordAsFloat(n.type, words[index]) : 0.0f;
        };
        // A column-major matrix fills one register per column, padding rows beyond n.rows with 0.
        // A float3x2 gives two registers: (m00, m10, m20, 0) and (m01, m11, m21, 0).
        if (n.cls == D3DXPC_MATRIX_COLUMNS) {
            for (uint32_t c = 0; c < n.columns; ++c)
                for (uint32_t r = 0; r < 4; ++r) out.push_back(r < n.rows ? at(r, c) : 0.0f);
        } else {
            // Scalars, vectors and row-major matrices fill one register per row, padding columns
            // to four. A float3 gives (x, y, z, 0), and a scalar gives (x, 0, 0, 0).
            for (uint32_t r = 0; r < n.rows; ++r)
                for (uint32_t c = 0; c < 4; ++c) out.push_back(c < n.columns ? at(r, c) : 0.0f);
        }
    });
}

void AppendIntRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                        std::vector<int32_t>& out) {
    ForEachLeafElement(effect, node, [&](const ParameterNode& n) {
        // Integer registers always use the row layout, whatever the leaf's class, with columns
        // padded to four.
        for (uint32_t r = 0; r < n.rows; ++r)
            for (uint32_t c = 0; c < 4; ++c) {
                const size_t index = static_cast<size_t>(n.wordOffset) + r * n.columns + c;
                // The index is also computed for padding columns, but `words` is read only when c
                // < columns.
                out.push_back(c < n.columns && index < words.size() ? WordAsInt(n.type, words[index]) : 0);
            }
    });
}

void AppendBoolRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                         std::vector<BOOL>& out) {
    ForEachLeafElement(effect, node, [&](const ParameterNode& n) {
        // One BOOL per component, with no padding, so a bool3 fills three registers.
        for (uint32_t i = 0; i < n.rows * n.columns; ++i) {
            const size_t index = static_cast<size_t>(n.wordOffset) + i;
            out.push_back(index < words.size() && WordAsBool(n.type, words[index]) ? TRUE : FALSE);
        }
    });
}

}  // namespace ossiant::d3dx9
