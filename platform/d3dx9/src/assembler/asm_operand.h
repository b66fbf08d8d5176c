// One operand as written in the source, before the version's rules are
// applied: a register with its relative address, mask or swizzle and
// modifiers, or a literal for def, defi and defb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/asm_diagnostics.h"
#include "assembler/asm_encoding.h"
#include "assembler/asm_lexer.h"
#include "assembler/asm_version.h"

namespace ossiant::d3dx9 {

struct Operand {
    enum class Kind : uint8_t { Register, Number, Bool };
    Kind kind = Kind::Register;
    std::string_view text;  // the register word as written, for messages

    asm_encoding::RegType type = asm_encoding::RegType::Temp;
    uint32_t number = 0;

    bool relative = false;
    asm_encoding::RegType relType = asm_encoding::RegType::AddrOrTexture;
    uint32_t relNumber = 0;
    uint8_t relComponent = 0;     // 0-3: x-w
    bool relComponentGiven = false;

    // After '.': as a destination the write mask, as a source the swizzle.
    std::string_view selector;
    // Source modifiers: a leading '-', "1-", '!' and the suffixes after '_'.
    bool negate = false;
    bool complement = false;
    bool logicalNot = false;
    std::vector<std::string_view> suffixes;

    std::string_view literal;  // a number's text without its sign
    bool literalNegative = false;
    bool boolValue = false;
};

struct OperandError {
    AsmError code = AsmError::Syntax;
    std::string message;
};

// Walks the words of one line.
class TokenCursor {
public:
    explicit TokenCursor(const std::vector<LexToken>& tokens) : tokens_(tokens) {}
    bool AtEnd() const { return pos_ >= tokens_.size(); }
    const LexToken* Peek(size_t ahead = 0) const {
        return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
    }
    bool PeekPunct(char c) const { return Peek() != nullptr && Peek()->Is(c); }
    const LexToken& Next() { return tokens_[pos_++]; }
    bool Accept(char c) {
        if (!PeekPunct(c)) return false;
        ++pos_;
        return true;
    }

private:
    const std::vector<LexToken>& tokens_;
    size_t pos_ = 0;
};

// Reads one operand up to the next ',' or the end of the line.
bool ParseOperand(TokenCursor& cursor, const ShaderVersion& version, Operand& out, OperandError& error);

// "xyzw" / "rgba" letters to component numbers; false for other letters.
bool ComponentIndex(char letter, uint8_t& index);

}  // namespace ossiant::d3dx9
