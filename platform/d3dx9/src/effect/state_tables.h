// The names effect passes and sampler_state blocks give to device states,
// and the names of the values those states take. Lookups ignore case, as
// the effect compiler does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "effect/effect_description.h"

namespace ossiant::d3dx9 {

struct ValueName {
    const char* name;
    uint32_t value;
};

struct ValueNames {
    const ValueName* names = nullptr;
    size_t count = 0;
};

struct StateInfo {
    const char* name;
    StateKind kind;
    uint32_t state;
    ValueKind value;
    ValueNames names;
    uint32_t indexLimit;     // indexes 0 .. indexLimit-1; 1 for unindexed states
    uint32_t registerCount;  // constants: fixed register count, 0 for "as the value fills"
};

// Fields of a light and of the material, the `state` of Light / Material
// assignments.
enum LightField : uint32_t {
    kLightType,
    kLightDiffuse,
    kLightSpecular,
    kLightAmbient,
    kLightPosition,
    kLightDirection,
    kLightRange,
    kLightFalloff,
    kLightAttenuation0,
    kLightAttenuation1,
    kLightAttenuation2,
    kLightTheta,
    kLightPhi,
};
enum MaterialField : uint32_t { kMaterialDiffuse, kMaterialAmbient, kMaterialSpecular, kMaterialEmissive, kMaterialPower };

// A state of a pass: "ZEnable", "ColorOp" (indexed ColorOp[n]), ...
const StateInfo* FindPassState(std::string_view name);
// A state inside sampler_state { }: the sampler states and Texture.
const StateInfo* FindSamplerBlockState(std::string_view name);
// A value name of the state ("Linear", "CCW", ...).
bool FindValueName(const StateInfo& info, std::string_view name, uint32_t& value);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ossiant::d3dx9
