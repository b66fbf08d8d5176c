// What each shader version allows: which opcodes, how many operands, which
// register files and how many registers in each.
#pragma once

#include <cstdint>

#include "shader/shader_tokens.h"

namespace ossiant::d3d9::shader {

struct OpcodeInfo {
  Opcode opcode;
  const char* name;
  uint8_t dstCount;
  uint8_t minSrc;  // sources in 2.0 and later may vary (sgn, sincos)
  uint8_t maxSrc;
  uint16_t vsMin, vsMax;  // 0 = not in vertex shaders
  uint16_t psMin, psMax;  // 0 = not in pixel shaders
};

// Null when the opcode is unknown.
const OpcodeInfo* FindOpcode(uint16_t opcode);

bool OpcodeAllowed(const OpcodeInfo& info, ShaderType type, uint16_t version);

// Sources the opcode takes in this version (tex and texcoord change at ps 1.4).
unsigned SourceCountFor1x(const OpcodeInfo& info, ShaderType type, uint16_t version);

// Registers a version offers in a register file: 0 when the file is absent.
uint32_t RegisterCount(ShaderType type, uint16_t version, RegType reg);

enum class Access : uint8_t { Read, Write, Declare };
bool RegisterAccessAllowed(ShaderType type, uint16_t version, RegType reg, Access access);

// Whether source `index` of `op` may name a register of `type` (samplers only
// in texture reads, labels only in calls, integer constants only in loops...).
bool SourceTypeAllowed(Opcode op, unsigned index, RegType type);

bool VersionSupported(ShaderType type, uint16_t version);

}  // namespace ossiant::d3d9::shader
