// The device side's shaders as Direct3D token words: two vs_1_1 that dot
// the position with c0..c3 and pass it on as texture coordinate (straight
// or swizzled), two ps_1_1 that read texture 0 (plain or doubled).
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

std::vector<uint32_t> VertexShaderTokens(int which);
std::vector<uint32_t> PixelShaderTokens(int which);

}  // namespace bench
