// The parameter words of dcl (usage or sampler type from the name) and of
// def, defi and defb (a constant register and its literal values).
#pragma once

#include <cstdint>
#include <vector>

#include "assembler/asm_instruction_table.h"
#include "assembler/asm_register_usage.h"
#include "assembler/asm_statement.h"

namespace ossiant::d3dx9 {

// Both record what they declare or define in `usage`, refusing repeats.
bool EncodeDeclaration(const Statement& statement, const ShaderVersion& version, RegisterUsage& usage,
                       std::vector<uint32_t>& params, OperandError& error);

bool EncodeDefinition(const Statement& statement, InstructionForm form, const ShaderVersion& version,
                      RegisterUsage& usage, std::vector<uint32_t>& params, OperandError& error);

// The register number check shared with ordinary operands: the file exists
// in the version and the number is inside it.
bool CheckRegisterNumber(const ShaderVersion& version, asm_encoding::RegType type, uint32_t number,
                         std::string_view text, OperandError& error);

}  // namespace ossiant::d3dx9
