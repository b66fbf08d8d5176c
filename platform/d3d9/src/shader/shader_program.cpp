#include "shader/shader_program.h"

#include <cstring>

namespace ossiant::d3d9::shader {

float ConstantDef::AsFloat(unsigned i) const {
  float f = 0.0f;
  std::memcpy(&f, &bits[i & 3], sizeof f);
  return f;
}

const Declaration* Program::FindDeclaration(RegType t, uint32_t n) const {
  for (const Declaration& d : declarations) {
    if (d.reg.type == t && d.reg.number == n) return &d;
  }
  return nullptr;
}

}  // namespace ossiant::d3d9::shader
