// One line of a program read into its parts: the co-issue '+', a
// predicate "(!p0.x)", the instruction name with its '_' suffixes, and
// the operands.
#pragma once

#include <string_view>
#include <vector>

#include "assembler/asm_operand.h"

namespace ossiant::d3dx9 {

struct Statement {
    bool coissue = false;
    bool predicated = false;
    Operand predicate;
    std::string_view name;  // as written, with suffixes
    std::string_view base;  // before the first '_'
    std::vector<std::string_view> suffixes;
    std::vector<Operand> operands;
};

bool ParseStatement(const std::vector<LexToken>& tokens, const ShaderVersion& version, Statement& out,
                    OperandError& error);

}  // namespace ossiant::d3dx9
