/*
 * Checks the nesting of flow-control opcodes with a stack of open blocks. Enter is called once per
 * instruction in program order: it pushes a block on if, ifc, loop and rep, rewrites the top on
 * else, and pops on the matching end opcode. Finish is called after the last instruction and fails
 * if any block is still open. Every failure fills the caller's OperandError with the FlowControl
 * code.
 */
#include "assembler/asm_flow_control.h"

namespace ossiant::d3dx9 {

using asm_encoding::Opcode;

namespace {

// Fills in the error and returns false, so each check can fail with a single return statement.
bool Fail(OperandError& error, const char* message) {
    error.code = AsmError::FlowControl;
    error.message = message;
    return false;
}

}  // namespace

bool BlockTracker::Enter(Opcode opcode, OperandError& error) {
    auto open = [&](Block block) {
        // The depth test comes before the push, so the stack never grows past kMaxDepth entries.
        if (blocks_.size() >= kMaxDepth) return Fail(error, "blocks nested too deeply");
        blocks_.push_back(block);
        return true;
    };
    switch (opcode) {
        case Opcode::If:
        case Opcode::Ifc:
            return open(Block::If);
        case Opcode::Loop:
            return open(Block::Loop);
        case Opcode::Rep:
            return open(Block::Rep);
        case Opcode::Else:
            // Turning the top into Else makes a second else in the same block fail, because only
            // an If top is accepted here.
            if (blocks_.empty() || blocks_.back() != Block::If) return Fail(error, "else without if");
            blocks_.back() = Block::Else;
            return true;
        case Opcode::EndIf:
            if (blocks_.empty() || (blocks_.back() != Block::If && blocks_.back() != Block::Else)) {
                return Fail(error, "endif without if");
            }
            blocks_.pop_back();
            return true;
        case Opcode::EndLoop:
            if (blocks_.empty() || blocks_.back() != Block::Loop) return Fail(error, "endloop without loop");
            blocks_.pop_back();
            return true;
        case Opcode::EndRep:
            if (blocks_.empty() || blocks_.back() != Block::Rep) return Fail(error, "endrep without rep");
            blocks_.pop_back();
            return true;
        case Opcode::Break:
        case Opcode::BreakC:
        case Opcode::BreakP:
            // Any enclosing loop or rep counts, not just the innermost block, so a break inside an
            // if nested in a loop passes.
            for (Block b : blocks_) {
                if (b == Block::Loop || b == Block::Rep) return true;
            }
            return Fail(error, "break outside a loop or rep");
        case Opcode::Label:
            if (!blocks_.empty()) return Fail(error, "label inside a block");
            return true;
        default:
            return true;
    }
}

bool BlockTracker::Finish(OperandError& error) const {
    if (blocks_.empty()) return true;
    // Only the innermost open block is reported, even when several are left unclosed.
    switch (blocks_.back()) {
        case Block::If:
        case Block::Else:
            return Fail(error, "if without endif");
        case Block::Loop:
            return Fail(error, "loop without endloop");
        case Block::Rep:
            return Fail(error, "rep without endrep");
    }
    return true;
}

}  // namespace ossiant::d3dx9
