/*
 * Encodes one assembly statement at a time into the shared output vector. Encode looks the
 * mnemonic up for the version, then builds the parameter words through the declaration, definition
 * or plain path. It runs the whole-instruction checks and only then appends the instruction token
 * and its parameters. Plain instructions walk their table row's role string: destination roles go
 * to Destination, the rest to Source, and each checks its register against the version and appends
 * tokens. Touched registers go to the usage tracker only once an instruction is appended. Finish
 * runs once at the end to report open blocks and undeclared registers.
 */
#include "assembler/asm_instruction_encoder.h"

#include <cstring>
#include <string>

#include "assembler/asm_declarations.h"
#include "assembler/asm_lexer.h"
#include "assembler/asm_registers.h"
#include "assembler/asm_token_writer.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::Opcode;
using asm_encoding::RegType;
using asm_encoding::SrcMod;

// Same pattern as the flow-control Fail: it sets the code and message and returns false, so
// callers fail with one return.
bool Fail(OperandError& error, AsmError code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

// The six comparison suffixes. A statement carrying any of them is looked up only among rows that
// take a comparison, which are ifc, breakc and setp.
constexpr const char* kComparisons[] = {"gt", "eq", "ge", "lt", "ne", "le"};

// Returns true as soon as any suffix equals any of the six names. Which comparison it is gets
// decided later, when the modifiers are parsed.
bool HasComparisonSuffix(const Statement& s) {
    for (std::string_view suffix : s.suffixes) {
        for (const char* c : kComparisons) {
            if (EqualsLower(suffix, c)) return true;
        }
    }
    return false;
}

// ps 1.x instructions that may pair with '+'.
bool IsArithmetic1x(Opcode op) {
    // Nop is included, so a nop can stand on either side of a '+' pair.
    switch (op) {
        case Opcode::Mov: case Opcode::Add: case Opcode::Sub: case Opcode::Mad: case Opcode::Mul:
        case Opcode::Dp3: case Opcode::Dp4: case Opcode::Lrp: case Opcode::Cnd: case Opcode::Cmp:
        case Opcode::Bem: case Opcode::Nop:
            return true;
        default:
            return false;
    }
}

// The ps 1.1-1.3 texture address instructions, which write t#.
bool IsTextureAddress1x(Opcode op) {
    // The texture address opcodes lie in 64..87. That range also holds texkill, expp, logp, cnd
    // and def, which are excluded one by one. For example tex (66) and texdepth (87) pass, while
    // texkill (65) does not.
    const auto code = static_cast<uint16_t>(op);
    return code >= static_cast<uint16_t>(Opcode::TexCoord) && code <= static_cast<uint16_t>(Opcode::TexDepth) &&
           op != Opcode::TexKill && op != Opcode::ExpP && op != Opcode::LogP && op != Opcode::Cnd &&
           op != Opcode::Def;
}

unsigned MatrixRows(Opcode op) {
    // Returns how many consecutive registers the matrix operand reads, which is the second number
    // in the name. For example m4x3 reads three rows c#, c#+1 and c#+2. Any other opcode gives 0.
    switch (op) {
        case Opcode::M4x4: case Opcode::M3x4: return 4;
        case Opcode::M4x3: case Opcode::M3x3: return 3;
        case Opcode::M3x2: return 2;
        default: return 0;
    }
}

bool IsTextureRead(Opcode op) {
    // texkill counts as a texture read, so from 2.0 on ModifiersFit refuses _sat on it as well.
    return op == Opcode::Tex || op == Opcode::TexLdl || op == Opcode::TexLdd || op == Opcode::TexKill;
}

// Where the documented instruction modifiers may not go: _sat on frc and
// sincos (and texture reads), any modifier on ps 1.x texture address
// instructions, and _sat on writes to ps_2_0 / ps_2_x outputs.
bool ModifiersFit(const ShaderVersion& version, Opcode op, const InstructionModifiers& mods,
                  const Statement& statement, OperandError& error) {
    const bool saturate = (mods.resultMods & asm_encoding::kResultSaturate) != 0;
    // The first rule looks at both _sat and the shift. In ps 1.x, a texture address instruction or
    // texkill carrying either one is refused.
    if (version.Ps1x() && (saturate || mods.shift != 0) &&
        (IsTextureAddress1x(op) || op == Opcode::TexKill)) {
        return Fail(error, AsmError::BadModifier, "texture address instructions take no modifier in ps 1.x");
    }
    // Every remaining rule concerns _sat, so without it the modifiers fit.
    if (!saturate) return true;
    // In ps 1.x, tex is a texture address instruction and is already refused above. The
    // texture-read test is therefore needed only from 2.0 on.
    if (op == Opcode::Frc || op == Opcode::SinCos || (!version.Ps1x() && IsTextureRead(op))) {
        return Fail(error, AsmError::BadModifier, "_sat cannot apply to this instruction");
    }
    // The range runs from 2.0 up to but not including 3.0, so it also covers code 2.1. Only the
    // first operand, the destination, is examined. The emptiness test guards instructions that
    // have no operands.
    if (version.pixel && version.AtLeast(2, 0) && !version.AtLeast(3, 0) && !statement.operands.empty()) {
        const RegType type = statement.operands[0].type;
        if (type == RegType::ColorOut || type == RegType::DepthOut) {
            return Fail(error, AsmError::BadModifier, "_sat cannot write an output register before ps_3_0");
        }
    }
    return true;
}

// Rules of single instructions on their operands.
bool CheckOperandRules(Opcode op, const Statement& statement, OperandError& error) {
    // This runs after every operand is encoded, so the count already matches the role string.
    // sgn's "dsTT" guarantees that ops[2] and ops[3] exist and are both r#, so comparing their
    // numbers alone is enough.
    const auto& ops = statement.operands;
    uint8_t mask = 0;
    switch (op) {
        case Opcode::Sgn:
            if (ops[2].number == ops[3].number) {
                return Fail(error, AsmError::OperandKind, "sgn needs two different scratch registers");
            }
            return true;
        case Opcode::SinCos:
            if (!ParseWriteMask(ops[0].selector, mask, error)) return false;
            // Masks are bit sets with x=1, y=2, z=4 and w=8. So .x is 0x1, .y is 0x2 and .xy is
            // 0x3, while .xyz (0x7) fails.
            if (mask != 0x1 && mask != 0x2 && mask != 0x3) {
                return Fail(error, AsmError::BadWriteMask, "sincos writes .x, .y or .xy");
            }
            return true;
        case Opcode::Bem:
            if (!ParseWriteMask(ops[0].selector, mask, error)) return false;
            // bem accepts exactly the first two components, 0x3, and any other mask fails.
            if (mask != 0x3) return Fail(error, AsmError::BadWriteMask, "bem writes .rg");
            return true;
        case Opcode::Crs:
            if (!ParseWriteMask(ops[0].selector, mask, error)) return false;
            // Bit 0x8 is w, so .xyz passes while .w or .xyzw fail.
            if (mask & 0x8) return Fail(error, AsmError::BadWriteMask, "crs cannot write .w");
            return true;
        default:
            return true;
    }
}

bool NoSourceModifiers(const Operand& op, OperandError& error) {
    // A destination carries only a register and a write mask. Negation, complement, '!' or any
    // suffix on it is refused.
    if (op.negate || op.complement || op.logicalNot || !op.suffixes.empty()) {
        return Fail(error, AsmError::BadModifier, "'" + std::string(op.text) + "' cannot take a source modifier here");
    }
    return true;
}

}  // namespace

bool InstructionEncoder::Encode(const Statement& statement, uint32_t line, OperandError& error) {
    // touched_ holds registers for one statement only. Clearing it first drops whatever a
    // previously failed statement collected.
    touched_.clear();
    // Every appended instruction counts toward the limit, including declarations and definitions.
    if (instructions_ >= kMaxInstructions) {
        return Fail(error, AsmError::Limit, "too many instructions");
    }
    const InstructionInfo* info = nullptr;
    // The suffix decides which table rows are eligible: "if_gt" can only match ifc, and a plain
    // "if" can only match if.
    const bool withComparison = HasComparisonSuffix(statement);
    switch (FindInstruction(statement.base, withComparison, version_, info)) {
        case LookupResult::Found:
            break;
        case LookupResult::NotInVersion:
            return Fail(error, AsmError::NotInVersion,
                        "instruction '" + std::string(statement.base) + "' is not supported in " +
                            VersionName(version_));
        case LookupResult::Unknown:
            // Here the name exists, but not with the wanted comparison flag. Either a comparison
            // was put on an instruction that takes none, or one that needs a comparison got none.
            // For example, a bare "setp" reports "missing comparison for 'setp' (_gt, _lt, ...)".
            if (IsInstructionName(statement.base)) {
                return Fail(error, AsmError::BadModifier,
                            std::string(withComparison ? "'" : "missing comparison for '") +
                                std::string(statement.base) +
                                (withComparison ? "' takes no comparison" : "' (_gt, _lt, ...)"));
            }
            // This message uses the full name as written, suffixes included, while the message
            // above uses only the base.
            return Fail(error, AsmError::UnknownInstruction,
                        "unknown instruction '" + std::string(statement.name) + "'");
    }

    // Parameter words are built in a local vector and appended only after every check passes. A
    // failing statement therefore leaves out_ unchanged.
    std::vector<uint32_t> params;
    InstructionModifiers mods;
    // mods keeps its defaults for declarations and definitions, so their comparison bits are zero.
    switch (info->form) {
        case InstructionForm::Dcl:
            if (!EncodeDeclaration(statement, version_, usage_, params, error)) return false;
            break;
        case InstructionForm::Def:
        case InstructionForm::DefI:
        case InstructionForm::DefB:
            if (!EncodeDefinition(statement, info->form, version_, usage_, params, error)) return false;
            break;
        case InstructionForm::Plain:
            if (!EncodePlain(statement, *info, params, mods, error)) return false;
            break;
    }
    // This is checked after the operands are encoded, so operand errors are reported first.
    if (info->form != InstructionForm::Plain && (statement.predicated || statement.coissue)) {
        return Fail(error, AsmError::Syntax, "declarations cannot be predicated or co-issued");
    }
    if (!CheckCoissue(statement, *info, error)) return false;
    if (info->opcode == Opcode::Phase) {
        // Only a repeated phase fails. phaseSeen_ is set at the end, once the first phase has been
        // appended.
        if (phaseSeen_) return Fail(error, AsmError::FlowControl, "phase given twice");
    }
    const bool v2 = version_.AtLeast(2, 0);
    // The length field is written only from 2.0 on (see writeLength below) and holds at most 15
    // words, so longer parameter lists are refused there. Before 2.0 no such bound applies here.
    if (v2 && params.size() > asm_encoding::kMaxLength) {
        return Fail(error, AsmError::Limit, "instruction too long");
    }
    // Two words are reserved beyond the parameters: one for the instruction token and one more.
    // For example, with 1048570 words written and 4 parameters, 1048570 + 4 + 2 = 1048576 is still
    // allowed, but one more word fails.
    if (out_.size() + params.size() + 2 > kMaxWords) return Fail(error, AsmError::Limit, "program too large");
    // Block tracking runs after the size checks but before anything is written. From here on, only
    // the label definition can still fail.
    if (!blocks_.Enter(info->opcode, error)) return false;
    // The label's number is registered with the usage tracker, which can refuse it with its own
    // error.
    if (info->opcode == Opcode::Label && !usage_.Define(RegType::Label, statement.operands[0].number, error)) {
        return false;
    }
    if (info->opcode == Opcode::Call || info->opcode == Opcode::CallNz) {
        // A call records the target label number together with the line of the call.
        usage_.Call(statement.operands[0].number, line);
    }

    InstructionWord word;
    word.opcode = info->opcode;
    // The table's control bits are ORed with the comparison. texldp gives kTexldProject (1), and
    // ifc with _gt gives Gt (1). No row has both nonzero control bits and a comparison.
    word.control = static_cast<uint8_t>(info->control | static_cast<uint8_t>(mods.comparison));
    word.length = static_cast<uint32_t>(params.size());
    word.writeLength = v2;
    word.predicated = statement.predicated;
    word.coissue = statement.coissue;
    out_.push_back(InstructionToken(word));
    out_.insert(out_.end(), params.begin(), params.end());
    ++instructions_;
    // Registers reach the usage tracker only now, once the instruction is kept. A matrix source
    // passes its row count.
    for (const Touch& t : touched_) usage_.Use(t.type, t.number, t.count, line);
    if (info->opcode == Opcode::Phase) phaseSeen_ = true;
    // This is true only for a ps 1.x arithmetic instruction that is not itself co-issued, so a
    // pair cannot be extended. For example, mov, then +add, then +mul fails at the mul.
    previousArithmetic_ = version_.Ps1x() && !statement.coissue && IsArithmetic1x(info->opcode);
    return true;
}

std::vector<LineError> InstructionEncoder::Finish(uint32_t lastLine) const {
    std::vector<LineError> errors;
    OperandError error;
    // An open block has no line of its own, so it is reported at lastLine. The usage tracker's
    // undeclared-register errors follow it.
    if (!blocks_.Finish(error)) errors.push_back({lastLine, error});
    for (const LineError& e : usage_.Undeclared()) errors.push_back(e);
    return errors;
}

bool InstructionEncoder::CheckCoissue(const Statement& statement, const InstructionInfo& info,
                                      OperandError& error) const {
    // The checks run in order: '+' outside ps 1.x, then a non-arithmetic partner, then a partner
    // with no plain arithmetic instruction right before it.
    if (!statement.coissue) return true;
    if (!version_.Ps1x()) return Fail(error, AsmError::Coissue, "co-issue '+' exists only in ps 1.x");
    if (!IsArithmetic1x(info.opcode)) {
        return Fail(error, AsmError::Coissue, "only arithmetic instructions can be co-issued");
    }
    if (!previousArithmetic_) {
        return Fail(error, AsmError::Coissue, "'+' must follow an arithmetic instruction that is not co-issued");
    }
    return true;
}

bool InstructionEncoder::EncodePlain(const Statement& statement, const InstructionInfo& info,
                                     std::vector<uint32_t>& params, InstructionModifiers& mods,
                                     OperandError& error) {
    // Suffixes are turned into mods first, because every later modifier check reads them.
    if (!ParseInstructionModifiers(statement.suffixes, version_, mods, error)) return false;
    const std::string_view roles(info.operands);
    // Only the 'd' and 'P' roles take result modifiers. texkill's 'k' operand and instructions
    // without operands count as having no destination.
    const bool hasDst = !roles.empty() && (roles[0] == 'd' || roles[0] == 'P');
    if (!ResultModifierFits(mods, hasDst, error)) return false;
    if (!ModifiersFit(version_, info.opcode, mods, statement, error)) return false;
    // As an instruction modifier, _centroid is accepted only on the three texture reads tex,
    // texldd and texldl.
    if (mods.resultMods & asm_encoding::kResultCentroid) {
        if (info.opcode != Opcode::Tex && info.opcode != Opcode::TexLdd && info.opcode != Opcode::TexLdl) {
            return Fail(error, AsmError::BadModifier, "_centroid applies to texture reads and declarations");
        }
    }
    // The role string gives the exact operand count. For example, mad's row has "dsss", so three
    // operands fail with "'mad' takes 4 operands, 3 given".
    if (statement.operands.size() != roles.size()) {
        return Fail(error, AsmError::OperandCount,
                    "'" + std::string(statement.base) + "' takes " + std::to_string(roles.size()) +
                        " operand" + (roles.size() == 1 ? "" : "s") + ", " +
                        std::to_string(statement.operands.size()) + " given");
    }
    for (size_t i = 0; i < roles.size(); ++i) {
        const char role = roles[i];
        const Operand& op = statement.operands[i];
        if (op.kind != Operand::Kind::Register) {
            return Fail(error, AsmError::OperandKind, "operand " + std::to_string(i + 1) + " must be a register");
        }
        // The 'd', 'P' and 'k' roles go through Destination, so texkill's tested register is
        // encoded as a destination token. Every other role letter goes to Source.
        const bool ok = (role == 'd' || role == 'P' || role == 'k')
                            ? Destination(op, role, info, mods, params, error)
                            : Source(op, role, info, params, error);
        if (!ok) return false;
    }
    // The single-instruction operand rules run last, on operands already known to be registers of
    // the right kinds.
    if (!CheckOperandRules(info.opcode, statement, error)) return false;
    // The predicate is written after all operands as one extra source word. It carries its
    // swizzle, plus Not when written with '!'.
    if (statement.predicated) {
        // This needs version code 2.1 (the table's V2X) or later, in either shader kind.
        if (!version_.AtLeast(2, 1)) {
            return Fail(error, AsmError::BadModifier, "predication is not supported in " + VersionName(version_));
        }
        const Operand& p = statement.predicate;
        if (p.type != RegType::Predicate || p.number != 0) {
            return Fail(error, AsmError::OperandKind, "the predicate must be p0");
        }
        if (!p.suffixes.empty()) return Fail(error, AsmError::BadModifier, "the predicate takes only '!'");
        uint8_t swizzle = 0;
        if (!ParseSwizzle(p.selector, swizzle, error)) return false;
        params.push_back(SourceToken(RegType::Predicate, 0, swizzle, p.logicalNot ? SrcMod::Not : SrcMod::None, false));
    }
    return true;
}

bool InstructionEncoder::Destination(const Operand& op, char role, const InstructionInfo& info,
                                     const InstructionModifiers& mods, std::vector<uint32_t>& params,
                                     OperandError& error) {
    if (!NoSourceModifiers(op, error)) return false;
    if (!CheckRegisterNumber(version_, op.type, op.number, op.text, error)) return false;
    // In a vertex shader a0 shares the AddrOrTexture type with pixel t#, hence the vertex test.
    const bool vertexAddress = version_.vertex() && op.type == RegType::AddrOrTexture;
    if (role == 'k') {
        // texkill tests an ordinary readable register. The special files are refused even where
        // they are readable.
        if (!RegisterReadable(version_, op.type) || op.type == RegType::Sampler || op.type == RegType::Predicate ||
            op.type == RegType::ConstInt || op.type == RegType::ConstBool || op.type == RegType::Label ||
            op.type == RegType::Loop) {
            return Fail(error, AsmError::OperandKind, "texkill cannot test '" + std::string(op.text) + "'");
        }
    } else if (role == 'P') {
        if (op.type != RegType::Predicate) return Fail(error, AsmError::OperandKind, "setp writes p0");
    } else {
        if (op.type == RegType::Predicate) {
            return Fail(error, AsmError::OperandKind, "only setp writes the predicate register");
        }
        if (!RegisterWritable(version_, op.type)) {
            return Fail(error, AsmError::OperandKind,
                        "register '" + std::string(op.text) + "' cannot be written in " + VersionName(version_));
        }
        if (vertexAddress) {
            // From 2.0 on only mova writes a0, and before that only mov. In the other direction,
            // mova may write nothing but a0.
            const Opcode want = version_.AtLeast(2, 0) ? Opcode::Mova : Opcode::Mov;
            if (info.opcode != want) {
                return Fail(error, AsmError::OperandKind,
                            std::string("a0 is written only by ") + (want == Opcode::Mova ? "mova" : "mov") +
                                " in " + VersionName(version_));
            }
        } else if (info.opcode == Opcode::Mova) {
            return Fail(error, AsmError::OperandKind, "mova writes a0");
        }
        // In ps 1.1-1.3 texture address instructions must write t#, and in ps 1.4 they must write
        // r#.
        if (version_.Ps1x()) {
            const bool textureStage = IsTextureAddress1x(info.opcode);
            if (textureStage && version_.code() < VersionCode(1, 4) && op.type != RegType::AddrOrTexture) {
                return Fail(error, AsmError::OperandKind, "texture address instructions write t#");
            }
            if (textureStage && version_.code() == VersionCode(1, 4) && op.type != RegType::Temp) {
                return Fail(error, AsmError::OperandKind, "ps_1_4 texture instructions write r#");
            }
        }
    }
    uint8_t mask = 0;
    if (!ParseWriteMask(op.selector, mask, error)) return false;
    // Relative destinations exist only for vertex 3.0 output registers indexed by aL. The index
    // word follows the destination token.
    if (op.relative) {
        if (!(version_.vertex() && version_.AtLeast(3, 0) && op.type == RegType::TexCrdOrOutput)) {
            return Fail(error, AsmError::OperandKind, "relative addressing is not allowed for this destination");
        }
        if (op.relType != RegType::Loop) {
            return Fail(error, AsmError::OperandKind, "output registers are indexed by aL");
        }
    }
    // texkill's token never carries result modifiers, even if the statement gave some.
    const uint8_t resultMods = role == 'k' ? 0 : mods.resultMods;
    // A destination always touches exactly one register.
    touched_.push_back({op.type, op.number, 1});
    params.push_back(DestinationToken(op.type, op.number, mask, resultMods, mods.shift, op.relative));
    if (op.relative) params.push_back(RelativeAddressToken(op.relType, op.relNumber, op.relComponent));
    return true;
}

bool InstructionEncoder::SourceRelative(const Operand& op, OperandError& error) const {
    // Relative source addressing is allowed for constants in vertex shaders of any version, and
    // for input registers from 3.0 on in either shader kind.
    const bool constant = version_.vertex() && op.type == RegType::Const;
    const bool input = version_.AtLeast(3, 0) && op.type == RegType::Input;
    if (!constant && !input) {
        return Fail(error, AsmError::OperandKind,
                    "relative addressing is not allowed for '" + std::string(op.text) + "' in " +
                        VersionName(version_));
    }
    // The index register itself is checked against the version. Any error message names it as "aL"
    // or "a0".
    if (!CheckRegisterNumber(version_, op.relType, op.relNumber,
                             op.relType == RegType::Loop ? std::string_view("aL") : std::string_view("a0"), error)) {
        return false;
    }
    if (input && op.relType != RegType::Loop) {
        return Fail(error, AsmError::OperandKind, "input registers are indexed by aL");
    }
    // From 2.0 on, an a0 index must name its component explicitly. Before 2.0 only component 0 (x)
    // is accepted, whether written or not.
    if (op.relType == RegType::AddrOrTexture && !op.relComponentGiven && version_.AtLeast(2, 0)) {
        return Fail(error, AsmError::BadSwizzle, "a0 needs a component in a relative address (a0.x)");
    }
    if (!version_.AtLeast(2, 0) && op.relComponent != 0) {
        return Fail(error, AsmError::BadSwizzle, "vs_1_1 addresses relative to a0.x only");
    }
    return true;
}

bool InstructionEncoder::Source(const Operand& op, char role, const InstructionInfo& info,
                                std::vector<uint32_t>& params, OperandError& error) {
    // The order is register number and readability first, then the modifier and swizzle, then
    // whether the register kind fits the role.
    if (!CheckRegisterNumber(version_, op.type, op.number, op.text, error)) return false;
    if (!RegisterReadable(version_, op.type)) {
        return Fail(error, AsmError::OperandKind,
                    "register '" + std::string(op.text) + "' cannot be read in " + VersionName(version_));
    }
    SrcMod mod = SrcMod::None;
    if (!SourceModifier(op, version_, mod, error)) return false;
    uint8_t swizzle = 0;
    if (!ParseSwizzle(op.selector, swizzle, error)) return false;

    auto want = [&](bool ok, const char* what) {
        return ok ? true : Fail(error, AsmError::OperandKind, "'" + std::string(op.text) + "' is not " + what);
    };
    bool kindOk = true;
    switch (role) {
        case 'S': kindOk = want(op.type == RegType::Sampler, "a sampler (s#)"); break;
        case 'L': kindOk = want(op.type == RegType::Label, "a label (l#)"); break;
        case 'I': kindOk = want(op.type == RegType::ConstInt, "an integer constant (i#)"); break;
        case 'A': kindOk = want(op.type == RegType::Loop, "the loop counter aL"); break;
        case 'b':
            kindOk = want(op.type == RegType::ConstBool || op.type == RegType::Predicate, "b# or p0");
            break;
        case 'p': kindOk = want(op.type == RegType::Predicate, "the predicate p0"); break;
        case 'T': kindOk = want(op.type == RegType::Temp && !op.relative, "a temporary register (r#)"); break;
        case 'C': kindOk = want(op.type == RegType::Const && !op.relative, "a constant register (c#)"); break;
        default:
            switch (op.type) {
                case RegType::Sampler: case RegType::Label: case RegType::ConstInt: case RegType::ConstBool:
                case RegType::Loop: case RegType::Predicate:
                    kindOk = Fail(error, AsmError::OperandKind,
                                  "'" + std::string(op.text) + "' cannot be used in '" + info.name + "'");
                    break;
                default:
                    break;
            }
            break;
    }
    if (!kindOk) return false;
    // '!' is accepted only on conditions, whether b# or p0.
    if (mod == SrcMod::Not && role != 'b' && role != 'p') {
        return Fail(error, AsmError::BadModifier, "'!' applies to b# and p0 conditions only");
    }
    // Source modifiers are allowed only on general sources, matrices, conditions and 'C'
    // constants. The matrix case is then narrowed to none further below.
    if (role != 's' && role != 'm' && role != 'b' && role != 'p' && role != 'C' && mod != SrcMod::None) {
        return Fail(error, AsmError::BadModifier, "'" + std::string(op.text) + "' cannot take a source modifier");
    }
    // _dz and _dw pass only on the sources of tex (texld) and texcoord (texcrd).
    if ((mod == SrcMod::DivideZ || mod == SrcMod::DivideW) && info.opcode != Opcode::Tex &&
        info.opcode != Opcode::TexCoord) {
        return Fail(error, AsmError::BadModifier, "_dz and _dw apply to texld and texcrd sources only");
    }
    if (op.relative && !SourceRelative(op, error)) return false;
    // A matrix operand names its first row, and all its rows must fit in the register file. For
    // example, m4x4 with c94 reads c94 through c97, so 94 + 4 = 98 must not exceed RegisterCount.
    if (role == 'm') {
        if (mod != SrcMod::None || !op.selector.empty()) {
            return Fail(error, AsmError::BadModifier, "a matrix operand takes no swizzle or modifier");
        }
        const unsigned rows = MatrixRows(info.opcode);
        if (op.number + rows > RegisterCount(version_, op.type)) {
            return Fail(error, AsmError::BadRegister, "matrix rows run past the last register");
        }
    }
    // Each matrix row counts as used. For example, m3x3 with c10 records one touch of count 3,
    // covering c10, c11 and c12.
    const unsigned rows = role == 'm' ? MatrixRows(info.opcode) : 1;
    touched_.push_back({op.type, op.number, rows});
    params.push_back(SourceToken(op.type, op.number, swizzle, mod, op.relative));
    // Before 2.0 the relative bit in the source token is all that is written. From 2.0 on, a
    // separate index word follows it.
    if (op.relative && version_.AtLeast(2, 0)) {
        params.push_back(RelativeAddressToken(op.relType, op.relNumber, op.relComponent));
    }
    return true;
}

}  // namespace ossiant::d3dx9
