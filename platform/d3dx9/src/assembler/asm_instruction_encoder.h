// Turns parsed statements into instruction tokens, checking each operand
// against the version: register files and numbers, read and write rights,
// masks, swizzles, modifiers, relative addressing, co-issue and predicates.
#pragma once

#include <cstdint>
#include <vector>

#include "assembler/asm_flow_control.h"
#include "assembler/asm_instruction_table.h"
#include "assembler/asm_modifiers.h"
#include "assembler/asm_register_usage.h"
#include "assembler/asm_statement.h"

namespace ossiant::d3dx9 {

class InstructionEncoder {
public:
    // Bounds that keep hostile sources from growing the output without end.
    static constexpr uint32_t kMaxInstructions = 32768;
    static constexpr size_t kMaxWords = 1u << 20;

    InstructionEncoder(const ShaderVersion& version, std::vector<uint32_t>& out)
        : version_(version), out_(out), usage_(version) {}

    // Appends the instruction's words; on failure appends nothing.
    bool Encode(const Statement& statement, uint32_t line, OperandError& error);
    // What only the whole program shows: open blocks (reported at
    // `lastLine`) and registers used without a dcl.
    std::vector<LineError> Finish(uint32_t lastLine) const;

private:
    bool EncodePlain(const Statement& statement, const InstructionInfo& info, std::vector<uint32_t>& params,
                     InstructionModifiers& mods, OperandError& error);
    bool Destination(const Operand& op, char role, const InstructionInfo& info, const InstructionModifiers& mods,
                     std::vector<uint32_t>& params, OperandError& error);
    bool Source(const Operand& op, char role, const InstructionInfo& info, std::vector<uint32_t>& params,
                OperandError& error);
    bool SourceRelative(const Operand& op, OperandError& error) const;
    bool CheckCoissue(const Statement& statement, const InstructionInfo& info, OperandError& error) const;

    ShaderVersion version_;
    std::vector<uint32_t>& out_;
    BlockTracker blocks_;
    RegisterUsage usage_;
    // Registers the statement being encoded touches, kept once it succeeds.
    struct Touch {
        asm_encoding::RegType type;
        uint32_t number;
        uint32_t count;
    };
    std::vector<Touch> touched_;
    uint32_t instructions_ = 0;
    bool previousArithmetic_ = false;  // ps 1.x: the last instruction may take a co-issued partner
    bool phaseSeen_ = false;
};

}  // namespace ossiant::d3dx9
