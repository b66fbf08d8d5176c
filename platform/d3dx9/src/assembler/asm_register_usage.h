// What a program declares, defines and reads, so that registers used
// without a dcl, declared twice or defined twice are refused.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "assembler/asm_encoding.h"
#include "assembler/asm_operand.h"
#include "assembler/asm_version.h"

namespace ossiant::d3dx9 {

struct LineError {
    uint32_t line;
    OperandError error;
};

class RegisterUsage {
public:
    explicit RegisterUsage(const ShaderVersion& version) : version_(version) {}

    // Checks a dcl against the earlier ones; records it when it is new.
    bool Declare(asm_encoding::RegType type, uint32_t number, uint8_t usage, uint8_t usageIndex,
                 OperandError& error);
    bool Define(asm_encoding::RegType type, uint32_t number, OperandError& error);
    // A register an instruction reads or writes, `count` in a row (matrix rows).
    void Use(asm_encoding::RegType type, uint32_t number, uint32_t count, uint32_t line);

    // A call or callnz naming a label, which some label instruction must define.
    void Call(uint32_t label, uint32_t line) { calls_.emplace(label, line); }

    // The registers used that needed a dcl and had none, at their first
    // use, and the labels called but never defined, at the first call.
    std::vector<LineError> Undeclared() const;

private:
    bool NeedsDeclaration(asm_encoding::RegType type) const;

    ShaderVersion version_;
    std::set<std::pair<asm_encoding::RegType, uint32_t>> declared_;
    std::set<std::tuple<asm_encoding::RegType, uint8_t, uint8_t>> semantics_;
    std::set<std::pair<asm_encoding::RegType, uint32_t>> defined_;
    std::map<std::pair<asm_encoding::RegType, uint32_t>, uint32_t> firstUse_;
    std::map<uint32_t, uint32_t> calls_;  // label number -> line of its first call
};

}  // namespace ossiant::d3dx9
