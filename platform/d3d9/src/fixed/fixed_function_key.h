// The state that decides the code of a fixed-function program, reduced to a
// small record: equal records share one generated and linked program.
// Everything else (matrices, colours, light parameters, fog distances, the
// alpha reference) travels as uniforms and never enters the key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "d3d9/d3d9.h"

namespace ossiant::d3d9::fixed {

inline constexpr int kMaxStages = 8;
inline constexpr int kMaxLights = 8;
inline constexpr int kMaxTexCoordSets = 8;

// What the vertex stream carries (from the FVF or the declaration).
struct VertexLayout {
    bool preTransformed = false;  // XYZRHW: screen-space positions
    bool hasNormal = false;
    bool hasDiffuse = false;
    bool hasSpecular = false;
    uint8_t texCoordCount = 0;
    std::array<uint8_t, kMaxTexCoordSets> texCoordSize{2, 2, 2, 2, 2, 2, 2, 2};
};

enum class StageTexture : uint8_t { None, Tex2D, Cube, Volume };

struct LightSlot {
    bool enabled = false;
    D3DLIGHTTYPE type = D3DLIGHT_DIRECTIONAL;
};

// Device state as plain arrays, indexed by D3DRS_* and D3DTSS_* numbers.
struct FixedFunctionInputs {
    std::array<DWORD, 256> renderStates{};
    std::array<std::array<DWORD, 33>, kMaxStages> stageStates{};
    std::array<StageTexture, kMaxStages> textures{};
    std::array<LightSlot, kMaxLights> lights{};
    VertexLayout layout;
};

// Direct3D's documented defaults for the states the key reads (stage 0
// modulates texture and diffuse, the other stages are disabled).
FixedFunctionInputs DefaultInputs();

struct StageKey {
    uint8_t colorOp = D3DTOP_DISABLE;
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = D3DTOP_DISABLE;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    uint8_t texCoordSet = 0;     // D3DTSS_TEXCOORDINDEX low bits
    uint8_t texCoordSize = 0;    // components of that set in the stream (0: absent)
    StageTexture texture = StageTexture::None;

    bool operator==(const StageKey&) const = default;
};

struct FixedFunctionKey {
    // Vertex side.
    bool preTransformed = false;
    bool hasNormal = false;
    bool hasDiffuse = false;
    bool hasSpecular = false;
    bool lighting = false;
    bool specularEnable = false;
    bool normalizeNormals = false;
    bool localViewer = false;
    uint8_t lightTypes[kMaxLights] = {};  // 0: off, else D3DLIGHTTYPE
    // D3DMCS_* per material colour, already reduced to MATERIAL when
    // COLORVERTEX is off or the vertex lacks that colour.
    uint8_t diffuseSource = D3DMCS_MATERIAL;
    uint8_t specularSource = D3DMCS_MATERIAL;
    uint8_t ambientSource = D3DMCS_MATERIAL;
    uint8_t emissiveSource = D3DMCS_MATERIAL;
    // Fog: vertex mode applies when the table mode is NONE.
    bool fog = false;
    uint8_t fogTableMode = D3DFOG_NONE;
    uint8_t fogVertexMode = D3DFOG_NONE;
    bool rangeFog = false;
    // Pixel side: stages up to the first disabled colour op.
    uint8_t stageCount = 0;
    StageKey stages[kMaxStages] = {};
    bool alphaTest = false;
    uint8_t alphaFunc = D3DCMP_ALWAYS;
    bool flatShade = false;

    bool operator==(const FixedFunctionKey&) const = default;
};

FixedFunctionKey MakeKey(const FixedFunctionInputs& inputs);

struct FixedFunctionKeyHash {
    size_t operator()(const FixedFunctionKey& key) const noexcept;
};

}  // namespace ossiant::d3d9::fixed
