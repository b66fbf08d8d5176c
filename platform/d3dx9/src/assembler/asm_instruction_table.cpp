/*
 * Holds the static instruction table, which maps each mnemonic and version range to an opcode,
 * control bits and an operand role string, and answers lookups against it. Rows are searched in
 * order, so a name with several rows (texld, sincos, if, break) resolves to the first row whose
 * range contains the version. FindInstruction serves the encoder. IsInstructionName lets the
 * encoder tell a wrong comparison suffix from an unknown name. ParameterCount1x gives how many
 * parameter words an opcode takes in a version.
 */
#include "assembler/asm_instruction_table.h"

#include <array>

#include "assembler/asm_lexer.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::Opcode;
using F = InstructionForm;

// These version codes serve as inclusive bounds. V2X, code 2.1, stands for the 2.x versions.
constexpr uint16_t V11 = VersionCode(1, 1);
constexpr uint16_t V12 = VersionCode(1, 2);
constexpr uint16_t V13 = VersionCode(1, 3);
constexpr uint16_t V14 = VersionCode(1, 4);
constexpr uint16_t V20 = VersionCode(2, 0);
constexpr uint16_t V2X = VersionCode(2, 1);
constexpr uint16_t V30 = VersionCode(3, 0);

constexpr std::array kInstructions = {
    // name, opcode, control, operands, vs from-to, ps from-to
    InstructionInfo{"nop", Opcode::Nop, 0, "", V11, V30, V11, V30},
    InstructionInfo{"mov", Opcode::Mov, 0, "ds", V11, V30, V11, V30},
    InstructionInfo{"add", Opcode::Add, 0, "dss", V11, V30, V11, V30},
    InstructionInfo{"sub", Opcode::Sub, 0, "dss", V11, V30, V11, V30},
    InstructionInfo{"mad", Opcode::Mad, 0, "dsss", V11, V30, V11, V30},
    InstructionInfo{"mul", Opcode::Mul, 0, "dss", V11, V30, V11, V30},
    InstructionInfo{"rcp", Opcode::Rcp, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"rsq", Opcode::Rsq, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"dp3", Opcode::Dp3, 0, "dss", V11, V30, V11, V30},
    InstructionInfo{"dp4", Opcode::Dp4, 0, "dss", V11, V30, V12, V30},
    InstructionInfo{"min", Opcode::Min, 0, "dss", V11, V30, V20, V30},
    InstructionInfo{"max", Opcode::Max, 0, "dss", V11, V30, V20, V30},
    InstructionInfo{"slt", Opcode::Slt, 0, "dss", V11, V30, 0, 0},
    InstructionInfo{"sge", Opcode::Sge, 0, "dss", V11, V30, 0, 0},
    InstructionInfo{"exp", Opcode::Exp, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"log", Opcode::Log, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"expp", Opcode::ExpP, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"logp", Opcode::LogP, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"lit", Opcode::Lit, 0, "ds", V11, V30, 0, 0},
    InstructionInfo{"dst", Opcode::Dst, 0, "dss", V11, V30, 0, 0},
    InstructionInfo{"lrp", Opcode::Lrp, 0, "dsss", V20, V30, V11, V30},
    InstructionInfo{"frc", Opcode::Frc, 0, "ds", V11, V30, V20, V30},
    InstructionInfo{"m4x4", Opcode::M4x4, 0, "dsm", V11, V30, V20, V30},
    InstructionInfo{"m4x3", Opcode::M4x3, 0, "dsm", V11, V30, V20, V30},
    InstructionInfo{"m3x4", Opcode::M3x4, 0, "dsm", V11, V30, V20, V30},
    InstructionInfo{"m3x3", Opcode::M3x3, 0, "dsm", V11, V30, V20, V30},
    InstructionInfo{"m3x2", Opcode::M3x2, 0, "dsm", V11, V30, V20, V30},
    InstructionInfo{"pow", Opcode::Pow, 0, "dss", V20, V30, V20, V30},
    InstructionInfo{"crs", Opcode::Crs, 0, "dss", V20, V30, V20, V30},
    InstructionInfo{"sgn", Opcode::Sgn, 0, "dsTT", V20, V30, 0, 0},
    InstructionInfo{"abs", Opcode::Abs, 0, "ds", V20, V30, V20, V30},
    InstructionInfo{"nrm", Opcode::Nrm, 0, "ds", V20, V30, V20, V30},
    // Before 3.0 sincos takes two constants holding its series coefficients.
    InstructionInfo{"sincos", Opcode::SinCos, 0, "dsCC", V20, V2X, V20, V2X},
    InstructionInfo{"sincos", Opcode::SinCos, 0, "ds", V30, V30, V30, V30},
    InstructionInfo{"mova", Opcode::Mova, 0, "ds", V20, V30, 0, 0},
    InstructionInfo{"cnd", Opcode::Cnd, 0, "dsss", 0, 0, V11, V14},
    InstructionInfo{"cmp", Opcode::Cmp, 0, "dsss", 0, 0, V12, V30},
    InstructionInfo{"dp2add", Opcode::Dp2Add, 0, "dsss", 0, 0, V20, V30},
    InstructionInfo{"dsx", Opcode::Dsx, 0, "ds", 0, 0, V2X, V30},
    InstructionInfo{"dsy", Opcode::Dsy, 0, "ds", 0, 0, V2X, V30},
    InstructionInfo{"bem", Opcode::Bem, 0, "dss", 0, 0, V14, V14},
    InstructionInfo{"phase", Opcode::Phase, 0, "", 0, 0, V14, V14},

    // Declarations and constants.
    InstructionInfo{"dcl", Opcode::Dcl, 0, "d", V11, V30, V20, V30, F::Dcl},
    InstructionInfo{"def", Opcode::Def, 0, "d", V11, V30, V11, V30, F::Def},
    InstructionInfo{"defi", Opcode::DefI, 0, "d", V20, V30, V2X, V30, F::DefI},
    InstructionInfo{"defb", Opcode::DefB, 0, "d", V20, V30, V2X, V30, F::DefB},

    // Texture reads. ps 1.1-1.3 name the texture stage by the destination,
    // ps 1.4 reads a coordinate register, 2.0 and later add the sampler.
    InstructionInfo{"tex", Opcode::Tex, 0, "d", 0, 0, V11, V13},
    InstructionInfo{"texld", Opcode::Tex, 0, "ds", 0, 0, V14, V14},
    InstructionInfo{"texld", Opcode::Tex, 0, "dsS", 0, 0, V20, V30},
    InstructionInfo{"texldp", Opcode::Tex, asm_encoding::kTexldProject, "dsS", 0, 0, V20, V30},
    InstructionInfo{"texldb", Opcode::Tex, asm_encoding::kTexldBias, "dsS", 0, 0, V20, V30},
    InstructionInfo{"texldl", Opcode::TexLdl, 0, "dsS", V30, V30, V30, V30},
    InstructionInfo{"texldd", Opcode::TexLdd, 0, "dsSss", 0, 0, V2X, V30},
    InstructionInfo{"texcoord", Opcode::TexCoord, 0, "d", 0, 0, V11, V13},
    InstructionInfo{"texcrd", Opcode::TexCoord, 0, "ds", 0, 0, V14, V14},
    InstructionInfo{"texkill", Opcode::TexKill, 0, "k", 0, 0, V11, V30},
    InstructionInfo{"texdepth", Opcode::TexDepth, 0, "d", 0, 0, V14, V14},
    InstructionInfo{"texbem", Opcode::TexBem, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texbeml", Opcode::TexBemL, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texreg2ar", Opcode::TexReg2Ar, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texreg2gb", Opcode::TexReg2Gb, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texreg2rgb", Opcode::TexReg2Rgb, 0, "ds", 0, 0, V12, V13},
    InstructionInfo{"texm3x2pad", Opcode::TexM3x2Pad, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texm3x2tex", Opcode::TexM3x2Tex, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texm3x2depth", Opcode::TexM3x2Depth, 0, "ds", 0, 0, V13, V13},
    InstructionInfo{"texm3x3pad", Opcode::TexM3x3Pad, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texm3x3tex", Opcode::TexM3x3Tex, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texm3x3spec", Opcode::TexM3x3Spec, 0, "dss", 0, 0, V11, V13},
    InstructionInfo{"texm3x3vspec", Opcode::TexM3x3VSpec, 0, "ds", 0, 0, V11, V13},
    InstructionInfo{"texm3x3", Opcode::TexM3x3, 0, "ds", 0, 0, V12, V13},
    InstructionInfo{"texdp3", Opcode::TexDp3, 0, "ds", 0, 0, V12, V13},
    InstructionInfo{"texdp3tex", Opcode::TexDp3Tex, 0, "ds", 0, 0, V12, V13},

    // Flow control.
    InstructionInfo{"call", Opcode::Call, 0, "L", V20, V30, V2X, V30},
    InstructionInfo{"callnz", Opcode::CallNz, 0, "Lb", V20, V30, V2X, V30},
    InstructionInfo{"label", Opcode::Label, 0, "L", V20, V30, V2X, V30},
    InstructionInfo{"ret", Opcode::Ret, 0, "", V20, V30, V2X, V30},
    InstructionInfo{"loop", Opcode::Loop, 0, "AI", V20, V30, V30, V30},
    InstructionInfo{"endloop", Opcode::EndLoop, 0, "", V20, V30, V30, V30},
    InstructionInfo{"rep", Opcode::Rep, 0, "I", V20, V30, V2X, V30},
    InstructionInfo{"endrep", Opcode::EndRep, 0, "", V20, V30, V2X, V30},
    InstructionInfo{"if", Opcode::If, 0, "b", V20, V30, V2X, V30},
    InstructionInfo{"if", Opcode::Ifc, 0, "ss", V2X, V30, V2X, V30, F::Plain, true},
    InstructionInfo{"else", Opcode::Else, 0, "", V20, V30, V2X, V30},
    InstructionInfo{"endif", Opcode::EndIf, 0, "", V20, V30, V2X, V30},
    InstructionInfo{"break", Opcode::Break, 0, "", V2X, V30, V2X, V30},
    InstructionInfo{"break", Opcode::BreakC, 0, "ss", V2X, V30, V2X, V30, F::Plain, true},
    InstructionInfo{"breakp", Opcode::BreakP, 0, "p", V2X, V30, V2X, V30},
    InstructionInfo{"setp", Opcode::Setp, 0, "Pss", V2X, V30, V2X, V30, F::Plain, true},
};

}  // namespace

// A row is considered only when both its name and its comparison flag match; the version range of
// the current shader kind then decides. For example, "sincos" in a 3.0 shader falls outside the
// first row's 2.0-2.1 range and takes the second row, "ds". A name that matches but fits no range
// gives NotInVersion, and one that never matches gives Unknown.
LookupResult FindInstruction(std::string_view baseName, bool withComparison, const ShaderVersion& version,
                             const InstructionInfo*& info) {
    bool named = false;
    for (const InstructionInfo& row : kInstructions) {
        if (!EqualsLower(baseName, row.name) || row.comparison != withComparison) continue;
        named = true;
        // The shader kind picks which pair of bounds applies.
        const uint16_t lo = version.pixel ? row.psMin : row.vsMin;
        const uint16_t hi = version.pixel ? row.psMax : row.vsMax;
        // A lo of 0 marks the other shader kind. Otherwise the version must lie between lo and hi,
        // both inclusive.
        if (lo != 0 && version.code() >= lo && version.code() <= hi) {
            info = &row;
            return LookupResult::Found;
        }
    }
    return named ? LookupResult::NotInVersion : LookupResult::Unknown;
}

// Ignores both the version and the comparison flag, and is true if any row carries the name.
bool IsInstructionName(std::string_view baseName) {
    for (const InstructionInfo& row : kInstructions) {
        if (EqualsLower(baseName, row.name)) return true;
    }
    return false;
}

// Searches by opcode rather than by name and takes the first row valid in the version. A
// declaration gives 2, def and defi give 5 (the register and four values), defb gives 2, and a
// plain row gives one per role letter. So tex in ps_1_4 gives 2 ("ds") and in ps_2_0 gives 3
// ("dsS"). If no row fits it returns -1. Words for relative addressing or a predicate are not
// counted.
int ParameterCount1x(uint16_t opcode, const ShaderVersion& version) {
    for (const InstructionInfo& row : kInstructions) {
        if (static_cast<uint16_t>(row.opcode) != opcode) continue;
        const uint16_t lo = version.pixel ? row.psMin : row.vsMin;
        const uint16_t hi = version.pixel ? row.psMax : row.vsMax;
        if (lo == 0 || version.code() < lo || version.code() > hi) continue;
        switch (row.form) {
            case InstructionForm::Dcl: return 2;
            case InstructionForm::Def: case InstructionForm::DefI: return 5;
            case InstructionForm::DefB: return 2;
            case InstructionForm::Plain: return static_cast<int>(std::string_view(row.operands).size());
        }
    }
    return -1;
}

}  // namespace ossiant::d3dx9
