/*
 * Splits one lexed line into a Statement: an optional leading '+', an optional predicate in
 * parentheses, the instruction word cut at each '_', then comma-separated operands read by
 * ParseOperand. The '+' is looked for only before the '(', so both are seen only in that order.
 * The first failure fills the OperandError and abandons the line.
 */
#include "assembler/asm_statement.h"

#include <string>

namespace ossiant::d3dx9 {
namespace {

// Operands past this are refused: no instruction has more than five.
constexpr size_t kMaxOperands = 8;

// Fills both fields of error and returns false, so callers can write "return Fail(...)".
bool Fail(OperandError& error, AsmError code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

bool ParsePredicate(TokenCursor& cursor, const ShaderVersion& version, Operand& out, OperandError& error) {
    out = Operand{};
    if (cursor.Accept('!')) out.logicalNot = true;
    const LexToken* word = cursor.Peek();
    if (word == nullptr || word->kind != LexKind::Name) return Fail(error, AsmError::Syntax, "expected p0 in '( )'");
    cursor.Next();
    Operand probe;
    // The predicate word is read on its own through ParseOperand, so it meets the same
    // register-name and version rules as any operand, while the '.' and ')' after it stay on the
    // outer cursor.
    std::vector<LexToken> single{*word};
    TokenCursor inner(single);
    if (!ParseOperand(inner, version, probe, error)) return false;
    // Only the register, number, text and suffixes come from the probe; the selector is read from
    // the outer cursor below.
    out.type = probe.type;
    out.number = probe.number;
    out.text = probe.text;
    out.suffixes = probe.suffixes;
    if (cursor.Accept('.')) {
        const LexToken* sel = cursor.Peek();
        if (sel == nullptr || sel->kind != LexKind::Name) return Fail(error, AsmError::BadSwizzle, "missing swizzle");
        cursor.Next();
        out.selector = sel->text;
    }
    if (!cursor.Accept(')')) return Fail(error, AsmError::Syntax, "missing ')' after the predicate");
    return true;
}

}  // namespace

bool ParseStatement(const std::vector<LexToken>& tokens, const ShaderVersion& version, Statement& out,
                    OperandError& error) {
    // Reset first, so no field of an earlier line's Statement survives, even on failure.
    out = Statement{};
    TokenCursor cursor(tokens);
    if (cursor.Accept('+')) out.coissue = true;
    if (cursor.Accept('(')) {
        out.predicated = true;
        if (!ParsePredicate(cursor, version, out.predicate, error)) return false;
    }
    const LexToken* name = cursor.Peek();
    if (name == nullptr || name->kind != LexKind::Name) {
        return Fail(error, AsmError::Syntax, name == nullptr ? "missing instruction"
                                                             : "expected an instruction, found '" +
                                                                   std::string(name->text) + "'");
    }
    cursor.Next();
    out.name = name->text;
    // For "mov_sat_pp" the base is "mov" and the suffixes are "sat" then "pp"; the last piece runs
    // to the end because find returns npos. A trailing '_' adds an empty suffix.
    size_t underscore = out.name.find('_');
    out.base = out.name.substr(0, underscore);
    std::string_view rest = out.name;
    while (underscore != std::string_view::npos) {
        rest.remove_prefix(underscore + 1);
        underscore = rest.find('_');
        out.suffixes.push_back(rest.substr(0, underscore));
    }
    // An instruction with no operands ends here.
    if (cursor.AtEnd()) return true;
    while (true) {
        // The count is checked before each operand is read, so a ninth operand is refused.
        if (out.operands.size() >= kMaxOperands) return Fail(error, AsmError::OperandCount, "too many operands");
        Operand operand;
        if (!ParseOperand(cursor, version, operand, error)) return false;
        out.operands.push_back(operand);
        if (cursor.AtEnd()) return true;
        if (!cursor.Accept(',')) return Fail(error, AsmError::Syntax, "expected ','");
    }
}

}  // namespace ossiant::d3dx9
