// Keeps the blocks of if/else/endif, loop/endloop and rep/endrep balanced,
// breaks inside loops and labels outside blocks, so the runtime never sees
// a program it would refuse for its structure.
#pragma once

#include <cstdint>
#include <vector>

#include "assembler/asm_encoding.h"
#include "assembler/asm_operand.h"

namespace ossiant::d3dx9 {

class BlockTracker {
public:
    // Blocks deeper than this are refused (no version nests further).
    static constexpr size_t kMaxDepth = 64;

    bool Enter(asm_encoding::Opcode opcode, OperandError& error);
    // At the end of the program: every block closed.
    bool Finish(OperandError& error) const;

private:
    enum class Block : uint8_t { If, Else, Loop, Rep };
    std::vector<Block> blocks_;
};

}  // namespace ossiant::d3dx9
