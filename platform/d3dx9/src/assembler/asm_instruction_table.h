// The instructions of every version: name, opcode, operands and the
// versions that have them. A name may have several rows when its operands
// change between versions (texld, sincos) or with a comparison suffix
// (if_gt is ifc, break_lt is breakc).
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/asm_encoding.h"
#include "assembler/asm_version.h"

namespace ossiant::d3dx9 {

// What the statement parser does with the operands.
enum class InstructionForm : uint8_t {
    Plain,     // operands by the signature
    Dcl,       // dcl_usage / dcl_2d: usage or texture type from the name
    Def,       // def c#, four floats
    DefI,      // defi i#, four integers
    DefB,      // defb b#, true or false
};

// Operand signature letters:
//   d  destination            s  source               m  matrix source (no swizzle or modifier)
//   k  register texkill reads (written in the destination slot)
//   S  sampler s#             L  label l#              I  integer constant i#
//   A  loop counter aL        b  b# or p0 condition    p  predicate p0 source
//   P  predicate p0 destination   T  scratch temporary r#   C  constant c#
struct InstructionInfo {
    const char* name;  // lower case, without modifiers
    asm_encoding::Opcode opcode;
    uint8_t control;   // fixed control bits (texldp, texldb)
    const char* operands;
    uint16_t vsMin, vsMax;  // 0: not in vertex shaders
    uint16_t psMin, psMax;  // 0: not in pixel shaders
    InstructionForm form = InstructionForm::Plain;
    bool comparison = false;  // named with a comparison suffix (_gt ...)
};

enum class LookupResult : uint8_t { Found, Unknown, NotInVersion };

// The row for a base name in a version. `withComparison` picks the rows
// named with a comparison suffix.
LookupResult FindInstruction(std::string_view baseName, bool withComparison, const ShaderVersion& version,
                             const InstructionInfo*& info);

// Whether any row has this base name (to tell "if_gt" from an unknown
// name with a stray suffix).
bool IsInstructionName(std::string_view baseName);

// Parameter words after a 1.x instruction token (1.x streams carry no
// length); -1 for an opcode the version does not have.
int ParameterCount1x(uint16_t opcode, const ShaderVersion& version);

}  // namespace ossiant::d3dx9
