// Parameter values: one 32-bit word per numeric component in the
// parameter's own type, converted on the way in and out, and the constant
// registers a parameter fills when a pass hands it to a shader.
#pragma once

#include <cstdint>
#include <vector>

#include "effect/effect_description.h"

namespace ossiant::d3dx9 {

bool IsNumericType(D3DXPARAMETER_TYPE type);
bool IsTextureType(D3DXPARAMETER_TYPE type);
bool IsSamplerType(D3DXPARAMETER_TYPE type);
bool IsShaderType(D3DXPARAMETER_TYPE type);

uint32_t WordFromDouble(D3DXPARAMETER_TYPE type, double value);
uint32_t WordFromFloat(D3DXPARAMETER_TYPE type, float value);
uint32_t WordFromInt(D3DXPARAMETER_TYPE type, int32_t value);
uint32_t WordFromBool(D3DXPARAMETER_TYPE type, bool value);
float WordAsFloat(D3DXPARAMETER_TYPE type, uint32_t word);
int32_t WordAsInt(D3DXPARAMETER_TYPE type, uint32_t word);
bool WordAsBool(D3DXPARAMETER_TYPE type, uint32_t word);

// Float registers (four floats each) node `node` fills, appended to `out`.
void AppendFloatRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                          std::vector<float>& out);
// Integer registers (four ints each) and boolean registers (one each).
void AppendIntRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                        std::vector<int32_t>& out);
void AppendBoolRegisters(const EffectDescription& effect, const std::vector<uint32_t>& words, uint32_t node,
                         std::vector<BOOL>& out);

}  // namespace ossiant::d3dx9
