/*
 * Reads one operand from a token cursor into an Operand: an optional '-', "1-" or '!' prefix, then
 * a numeric literal, a true/false word, or a register with an optional bracketed relative address,
 * '_' suffixes and a '.' selector. Registers are resolved through ParseRegisterName for the given
 * version, and suffixes and selectors are only collected here for SourceModifier, ParseWriteMask
 * and ParseSwizzle to judge. A register operand must end at a ',' or the end of the tokens, and
 * the cursor is left on that comma.
 */
#include "assembler/asm_operand.h"

#include "assembler/asm_registers.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::RegType;

bool Fail(OperandError& error, AsmError code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

// "r0_bx2" is the register "r0" with the modifier "bx2".
void SplitSuffixes(std::string_view word, std::string_view& head, std::vector<std::string_view>& suffixes) {
    // The text before the first '_' is the head and each later '_' piece is appended to suffixes
    // without clearing it: "r0_bx2" gives head "r0" and suffix "bx2", "r0_" gives an empty suffix,
    // and a word without '_' is all head.
    size_t underscore = word.find('_');
    head = word.substr(0, underscore);
    while (underscore != std::string_view::npos) {
        word.remove_prefix(underscore + 1);
        underscore = word.find('_');
        suffixes.push_back(word.substr(0, underscore));
    }
}

bool ParseUnsigned(std::string_view text, uint32_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // The value is capped after each digit so it never ends above kMaxRegisterNumberText; any
        // non-digit, as in "1.5" or "2f", fails.
        if (value > kMaxRegisterNumberText) value = kMaxRegisterNumberText;
    }
    return true;
}

// Inside "[...]": terms joined by '+', at most one address register and
// any number of integer offsets.
bool ParseRelative(TokenCursor& cursor, const ShaderVersion& version, Operand& out, OperandError& error) {
    // expectTerm alternates between a term and a '+', so "[a0.x + 2]" is accepted while "[]",
    // "[a0.x 2]" and "[a0.x +]" fail; the '[' was already consumed by ParseOperand.
    bool expectTerm = true;
    while (true) {
        const LexToken* t = cursor.Peek();
        if (t == nullptr) return Fail(error, AsmError::Syntax, "missing ']' in relative address");
        if (t->Is(']')) {
            if (expectTerm) return Fail(error, AsmError::Syntax, "empty term in relative address");
            cursor.Next();
            return true;
        }
        if (!expectTerm) {
            if (!t->Is('+')) return Fail(error, AsmError::Syntax, "expected '+' or ']' in relative address");
            cursor.Next();
            expectTerm = true;
            continue;
        }
        cursor.Next();
        expectTerm = false;
        if (t->kind == LexKind::Number) {
            uint32_t offset = 0;
            if (!ParseUnsigned(t->text, offset)) {
                return Fail(error, AsmError::Syntax, "relative offset must be a whole number");
            }
            // Offsets add to the register's own number: "c2[a0.x + 3]" leaves number 5, capped at
            // kMaxRegisterNumberText.
            out.number += offset;
            if (out.number > kMaxRegisterNumberText) out.number = kMaxRegisterNumberText;
            continue;
        }
        if (t->kind != LexKind::Name) return Fail(error, AsmError::Syntax, "bad relative address");
        const auto reg = ParseRegisterName(t->text, version);
        // The AddrOrTexture type counts as a0 only in vertex shaders, so a pixel shader may
        // address only with aL.
        const bool addr = reg && version.vertex() && reg->type == RegType::AddrOrTexture;
        if (!reg || (!addr && reg->type != RegType::Loop)) {
            return Fail(error, AsmError::OperandKind,
                        "relative address must use a0 or aL, not '" + std::string(t->text) + "'");
        }
        if (out.relative) return Fail(error, AsmError::Syntax, "two address registers in one relative address");
        out.relative = true;
        out.relType = reg->type;
        out.relNumber = reg->number;
        // The component is optional; relComponentGiven records whether one was written.
        if (cursor.Accept('.')) {
            const LexToken* comp = cursor.Peek();
            uint8_t index = 0;
            if (comp == nullptr || comp->kind != LexKind::Name || comp->text.size() != 1 ||
                !ComponentIndex(comp->text[0], index)) {
                return Fail(error, AsmError::BadSwizzle, "relative address needs one component (a0.x)");
            }
            cursor.Next();
            out.relComponent = index;
            out.relComponentGiven = true;
        }
    }
}

}  // namespace

// Both the xyzw and the rgba letters, in either case, map to 0..3.
bool ComponentIndex(char letter, uint8_t& index) {
    switch (letter) {
        case 'x': case 'X': case 'r': case 'R': index = 0; return true;
        case 'y': case 'Y': case 'g': case 'G': index = 1; return true;
        case 'z': case 'Z': case 'b': case 'B': index = 2; return true;
        case 'w': case 'W': case 'a': case 'A': index = 3; return true;
        default: return false;
    }
}

bool ParseOperand(TokenCursor& cursor, const ShaderVersion& version, Operand& out, OperandError& error) {
    // Reset so no field from an earlier operand survives.
    out = Operand{};
    // Prefixes: '-', "1-", '!'.
    if (cursor.Accept('-')) out.negate = true;
    const LexToken* first = cursor.Peek();
    if (first == nullptr || first->Is(',')) return Fail(error, AsmError::Syntax, "missing operand");
    if (first->kind == LexKind::Number) {
        const LexToken* after = cursor.Peek(1);
        // "1" followed by '-' is the complement prefix, so "1-r0" reads r0 with complement set;
        // any other number becomes a literal, keeping a leading '-' in literalNegative and
        // skipping the end-of-operand check below.
        if (first->text == "1" && after != nullptr && after->Is('-')) {
            if (out.negate) return Fail(error, AsmError::BadModifier, "'-' cannot apply to a complement");
            cursor.Next();
            cursor.Next();
            out.complement = true;
        } else {
            cursor.Next();
            out.kind = Operand::Kind::Number;
            out.literal = first->text;
            out.literalNegative = out.negate;
            out.text = first->text;
            return true;
        }
    }
    if (cursor.Accept('!')) out.logicalNot = true;
    const LexToken* word = cursor.Peek();
    if (word == nullptr || word->kind != LexKind::Name) return Fail(error, AsmError::Syntax, "expected a register");
    cursor.Next();
    out.text = word->text;
    // true and false become a Bool only without a prefix; "-true" is instead looked up as a
    // register name.
    if (!out.negate && !out.complement && !out.logicalNot &&
        (EqualsLower(word->text, "true") || EqualsLower(word->text, "false"))) {
        out.kind = Operand::Kind::Bool;
        out.boolValue = EqualsLower(word->text, "true");
        return true;
    }
    std::string_view head;
    SplitSuffixes(word->text, head, out.suffixes);
    const auto reg = ParseRegisterName(head, version);
    if (!reg) return Fail(error, AsmError::BadRegister, "unknown register '" + std::string(head) + "'");
    out.type = reg->type;
    out.number = reg->number;
    // A bracket skips the number check, so "c[a0.x]" is accepted while a bare "c" is not;
    // registers without numbers take no bracket.
    if (cursor.Accept('[')) {
        if (!reg->numbered) return Fail(error, AsmError::Syntax, "this register takes no relative address");
        if (!ParseRelative(cursor, version, out, error)) return false;
    } else if (reg->numbered && !reg->hasNumber) {
        return Fail(error, AsmError::Syntax, "register '" + std::string(head) + "' without a number");
    }
    // ".xyz", and modifiers either before (r0_bx2.xyz) or after it (r0.xyz_bx2).
    if (cursor.Accept('.')) {
        const LexToken* sel = cursor.Peek();
        if (sel == nullptr || sel->kind != LexKind::Name) {
            return Fail(error, AsmError::BadSwizzle, "missing components after '.'");
        }
        cursor.Next();
        std::string_view letters;
        // Suffixes after the selector join those from the register word, so "r0_bx2.xyz" and
        // "r0.xyz_bx2" both yield suffix "bx2", and giving one in both places leaves two for
        // SourceModifier to reject.
        SplitSuffixes(sel->text, letters, out.suffixes);
        out.selector = letters;
    }
    const LexToken* end = cursor.Peek();
    // The ',' is peeked, not consumed, leaving the separator to the caller.
    if (end != nullptr && !end->Is(',')) {
        return Fail(error, AsmError::Syntax, "unexpected '" + std::string(end->text) + "' after operand");
    }
    return true;
}

}  // namespace ossiant::d3dx9
