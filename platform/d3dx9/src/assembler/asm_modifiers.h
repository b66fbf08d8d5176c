// Write masks, swizzles, and the modifiers of instructions (_sat, _pp,
// _centroid, the ps 1.x shifts, comparisons) and of sources (-, 1-, !,
// _bias, _bx2, _x2, _dz/_db, _dw/_da, _abs), checked against the version.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assembler/asm_encoding.h"
#include "assembler/asm_operand.h"
#include "assembler/asm_version.h"

namespace ossiant::d3dx9 {

struct InstructionModifiers {
    uint8_t resultMods = 0;  // saturate, partial precision, centroid bits
    int8_t shift = 0;        // ps 1.x: 1..3 multiply by 2^n, -1..-3 divide
    asm_encoding::Comparison comparison = asm_encoding::Comparison::None;
};

// Reads the '_' suffixes of an instruction name.
bool ParseInstructionModifiers(const std::vector<std::string_view>& suffixes, const ShaderVersion& version,
                               InstructionModifiers& out, OperandError& error);

// Checks that modifiers fit an instruction: a result modifier needs a
// destination.
bool ResultModifierFits(const InstructionModifiers& mods, bool hasDestination, OperandError& error);

// ".xz" as a destination write mask: components in order, none twice. An
// empty selector is the whole register.
bool ParseWriteMask(std::string_view selector, uint8_t& mask, OperandError& error);

// ".xy" as a source swizzle; fewer than four letters repeat the last.
bool ParseSwizzle(std::string_view selector, uint8_t& swizzle, OperandError& error);

// The source modifier of an operand in this version.
bool SourceModifier(const Operand& operand, const ShaderVersion& version, asm_encoding::SrcMod& mod,
                    OperandError& error);

}  // namespace ossiant::d3dx9
