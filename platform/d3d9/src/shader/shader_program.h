// The decoded form of a shader token stream: a plain record that the GLSL
// emitter and the device read. Nothing here points back into the token words.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "shader/shader_tokens.h"

namespace ossiant::d3d9::shader {

// Highest register number the token format can hold is 2047; labels may use it.
inline constexpr unsigned kMaxRegisterNumber = 2048;

struct SrcParam {
  RegType type = RegType::Temp;
  uint32_t number = 0;
  uint8_t swizzle = kIdentitySwizzle;  // two bits per channel, x in bits 0-1
  SrcMod modifier = SrcMod::None;
  bool relative = false;
  // Address register for relative addressing: a0 (implicit a0.x before 2.0)
  // or aL. relComponent selects its channel.
  RegType relType = RegType::AddrOrTexture;
  uint32_t relNumber = 0;
  uint8_t relComponent = 0;

  uint8_t Channel(unsigned i) const { return (swizzle >> (2 * i)) & 3; }
};

struct DstParam {
  RegType type = RegType::Temp;
  uint32_t number = 0;
  uint8_t writeMask = 0xF;
  bool saturate = false;
  bool partialPrecision = false;
  bool centroid = false;
  int8_t shift = 0;  // ps 1.x: +1 _x2, +2 _x4, +3 _x8, -1 _d2, -2 _d4, -3 _d8
  bool relative = false;
  RegType relType = RegType::AddrOrTexture;
  uint32_t relNumber = 0;
  uint8_t relComponent = 0;
};

struct Instruction {
  Opcode opcode = Opcode::Nop;
  uint8_t controls = 0;  // bits 16-23: comparison or texld variant
  bool coissue = false;
  bool predicated = false;
  SrcParam predicate;
  bool hasDst = false;
  DstParam dst;
  uint8_t srcCount = 0;
  std::array<SrcParam, 4> src{};
  uint32_t wordOffset = 0;  // of the instruction token, for messages
};

struct Declaration {
  DstParam reg;
  Usage usage = Usage::Position;
  uint32_t usageIndex = 0;
  TextureType textureType = TextureType::Unknown;  // samplers only
};

struct ConstantDef {
  RegType type = RegType::Const;  // Const, ConstInt or ConstBool
  uint32_t number = 0;
  std::array<uint32_t, 4> bits{};  // float bits, integers, or the bool in [0]

  float AsFloat(unsigned i) const;
};

struct Program {
  ShaderType type = ShaderType::Vertex;
  uint8_t major = 0;
  uint8_t minor = 0;
  std::vector<Instruction> instructions;
  std::vector<Declaration> declarations;
  std::vector<ConstantDef> constants;
  // Registers read or written by instructions, per register type.
  std::array<std::bitset<kMaxRegisterNumber>, kRegTypeCount> used{};
  // A constant array read with relative addressing makes every register of it
  // reachable.
  bool relativeConst = false;
  uint32_t wordCount = 0;  // words consumed, end token included

  uint16_t version() const { return Version(major, minor); }
  bool IsUsed(RegType t, uint32_t n) const {
    return n < kMaxRegisterNumber && used[static_cast<unsigned>(t)].test(n);
  }
  const Declaration* FindDeclaration(RegType t, uint32_t n) const;
};

}  // namespace ossiant::d3d9::shader
