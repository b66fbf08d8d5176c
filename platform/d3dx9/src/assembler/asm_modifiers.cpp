/*
 * Checks the suffixes and selectors an assembly statement may carry against the shader version
 * being assembled. Instruction suffixes and source modifiers are looked up by case-insensitive
 * name in two constant tables whose rows hold the versions where each one is legal, and a failing
 * check fills OperandError and returns false. Write masks and swizzles share ComponentsOf, which
 * maps "xyzw" or "rgba" letters to component numbers before each builds its own bit layout. No
 * state is kept between calls.
 */
#include "assembler/asm_modifiers.h"

#include <array>
#include <cctype>
#include <string>

#include "assembler/asm_lexer.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::Comparison;
using asm_encoding::SrcMod;

// Fills error and returns false, so each check can end in a single return.
bool Fail(OperandError& error, AsmError code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

enum class ModKind : uint8_t { Result, Shift, Compare };

struct InstructionModifierInfo {
    const char* name;
    ModKind kind;
    int8_t value;       // result bit, shift amount or comparison
    uint16_t psMin;     // versions that have it (0: none)
    uint16_t vsMin;
};

// Marks a shader type that never has the modifier; both lookups test for it explicitly before
// comparing versions.
constexpr uint16_t kNever = 0xFFFF;

// Rows give the first pixel and first vertex version with the modifier and no upper bound; the
// shifts are further limited to ps 1.x in ParseInstructionModifiers.
constexpr std::array kInstructionModifiers = {
    InstructionModifierInfo{"sat", ModKind::Result, asm_encoding::kResultSaturate, VersionCode(1, 1), VersionCode(3, 0)},
    InstructionModifierInfo{"pp", ModKind::Result, asm_encoding::kResultPartialPrecision, VersionCode(2, 0), kNever},
    InstructionModifierInfo{"centroid", ModKind::Result, asm_encoding::kResultCentroid, VersionCode(2, 0), kNever},
    InstructionModifierInfo{"x2", ModKind::Shift, 1, VersionCode(1, 1), kNever},
    InstructionModifierInfo{"x4", ModKind::Shift, 2, VersionCode(1, 1), kNever},
    InstructionModifierInfo{"x8", ModKind::Shift, 3, VersionCode(1, 4), kNever},
    InstructionModifierInfo{"d2", ModKind::Shift, -1, VersionCode(1, 1), kNever},
    InstructionModifierInfo{"d4", ModKind::Shift, -2, VersionCode(1, 4), kNever},
    InstructionModifierInfo{"d8", ModKind::Shift, -3, VersionCode(1, 4), kNever},
    InstructionModifierInfo{"gt", ModKind::Compare, static_cast<int8_t>(Comparison::Gt), VersionCode(2, 1), VersionCode(2, 1)},
    InstructionModifierInfo{"eq", ModKind::Compare, static_cast<int8_t>(Comparison::Eq), VersionCode(2, 1), VersionCode(2, 1)},
    InstructionModifierInfo{"ge", ModKind::Compare, static_cast<int8_t>(Comparison::Ge), VersionCode(2, 1), VersionCode(2, 1)},
    InstructionModifierInfo{"lt", ModKind::Compare, static_cast<int8_t>(Comparison::Lt), VersionCode(2, 1), VersionCode(2, 1)},
    InstructionModifierInfo{"ne", ModKind::Compare, static_cast<int8_t>(Comparison::Ne), VersionCode(2, 1), VersionCode(2, 1)},
    InstructionModifierInfo{"le", ModKind::Compare, static_cast<int8_t>(Comparison::Le), VersionCode(2, 1), VersionCode(2, 1)},
};

// Unlike the instruction table, pixel shaders get a closed range psMin..psMax while vertex shaders
// only have a lower bound.
struct SourceModifierInfo {
    const char* name;
    SrcMod plain;
    SrcMod negated;  // None: cannot be negated
    uint16_t psMin, psMax;
    uint16_t vsMin;  // kNever: pixel shaders only
};

// dz/db and dw/da are two spellings of the same modifier. Only rows with a negated form accept a
// leading '-': "-r0_bias" becomes BiasNegate while "-r0_dz" is rejected.
constexpr std::array kSourceModifiers = {
    SourceModifierInfo{"bias", SrcMod::Bias, SrcMod::BiasNegate, VersionCode(1, 1), VersionCode(1, 4), kNever},
    SourceModifierInfo{"bx2", SrcMod::Sign, SrcMod::SignNegate, VersionCode(1, 1), VersionCode(1, 4), kNever},
    SourceModifierInfo{"x2", SrcMod::X2, SrcMod::X2Negate, VersionCode(1, 4), VersionCode(1, 4), kNever},
    SourceModifierInfo{"dz", SrcMod::DivideZ, SrcMod::None, VersionCode(1, 4), VersionCode(1, 4), kNever},
    SourceModifierInfo{"db", SrcMod::DivideZ, SrcMod::None, VersionCode(1, 4), VersionCode(1, 4), kNever},
    SourceModifierInfo{"dw", SrcMod::DivideW, SrcMod::None, VersionCode(1, 4), VersionCode(1, 4), kNever},
    SourceModifierInfo{"da", SrcMod::DivideW, SrcMod::None, VersionCode(1, 4), VersionCode(1, 4), kNever},
    SourceModifierInfo{"abs", SrcMod::Abs, SrcMod::AbsNegate, VersionCode(2, 0), VersionCode(3, 0), VersionCode(2, 0)},
};

// Letters of one set only: "xyzw" or "rgba".
bool ComponentsOf(std::string_view selector, uint8_t* indices) {
    // indices must have room for four entries and may be partly written on failure. Mixing sets
    // fails, so ".xg" is rejected although both letters are components.
    if (selector.empty() || selector.size() > 4) return false;
    bool xyzw = false;
    bool rgba = false;
    for (size_t i = 0; i < selector.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(selector[i])));
        if (!ComponentIndex(c, indices[i])) return false;
        (std::string_view("xyzw").find(c) != std::string_view::npos ? xyzw : rgba) = true;
    }
    return !(xyzw && rgba);
}

}  // namespace

bool ParseInstructionModifiers(const std::vector<std::string_view>& suffixes, const ShaderVersion& version,
                               InstructionModifiers& out, OperandError& error) {
    // Reset first so a failed call never leaves modifiers from an earlier statement; each suffix
    // is then checked on its own, in the order written.
    out = InstructionModifiers{};
    for (std::string_view suffix : suffixes) {
        const InstructionModifierInfo* found = nullptr;
        for (const InstructionModifierInfo& m : kInstructionModifiers) {
            if (EqualsLower(suffix, m.name)) found = &m;
        }
        if (found == nullptr) {
            return Fail(error, AsmError::BadModifier, "unknown instruction modifier '_" + std::string(suffix) + "'");
        }
        // Example: "_x8" in pixel shader 1.1 has psMin VersionCode(1, 4), above the version, so it
        // fails; "_x2" in any vertex shader fails because its vsMin is kNever; a shift in pixel
        // shader 2.0 fails on the Ps1x test although its minimum is met.
        const uint16_t from = version.pixel ? found->psMin : found->vsMin;
        const bool allowed = from != kNever && version.code() >= from &&
                             (found->kind != ModKind::Shift || version.Ps1x());
        if (!allowed) {
            return Fail(error, AsmError::BadModifier,
                        "modifier '_" + std::string(suffix) + "' is not allowed in " + VersionName(version));
        }
        switch (found->kind) {
            case ModKind::Result:
                // Result bits combine, so "_sat_pp" sets both, but naming one bit twice is an
                // error.
                if (out.resultMods & found->value) {
                    return Fail(error, AsmError::BadModifier, "modifier '_" + std::string(suffix) + "' given twice");
                }
                out.resultMods |= static_cast<uint8_t>(found->value);
                break;
            case ModKind::Shift:
                // No table shift is zero, so a non-zero shift means one was already read.
                if (out.shift != 0) return Fail(error, AsmError::BadModifier, "more than one scale modifier");
                out.shift = found->value;
                break;
            case ModKind::Compare:
                if (out.comparison != Comparison::None) {
                    return Fail(error, AsmError::BadModifier, "more than one comparison");
                }
                out.comparison = static_cast<Comparison>(found->value);
                break;
        }
    }
    return true;
}

// Only result bits and shifts need a destination; a comparison suffix passes here whatever
// hasDestination is.
bool ResultModifierFits(const InstructionModifiers& mods, bool hasDestination, OperandError& error) {
    if (!hasDestination && (mods.resultMods != 0 || mods.shift != 0)) {
        return Fail(error, AsmError::BadModifier, "result modifier on an instruction without a destination");
    }
    return true;
}

bool ParseWriteMask(std::string_view selector, uint8_t& mask, OperandError& error) {
    if (selector.empty()) {
        mask = asm_encoding::kFullMask;
        return true;
    }
    uint8_t indices[4] = {};
    if (!ComponentsOf(selector, indices)) {
        return Fail(error, AsmError::BadWriteMask, "bad write mask '." + std::string(selector) + "'");
    }
    mask = 0;
    for (size_t i = 0; i < selector.size(); ++i) {
        // Requiring strictly increasing indices both forbids repeats and fixes the order: ".xz"
        // gives bits 0 and 2, mask 5, while ".zx" and ".xx" fail.
        if (i > 0 && indices[i] <= indices[i - 1]) {
            return Fail(error, AsmError::BadWriteMask,
                        "write mask '." + std::string(selector) + "' must name components once, in x y z w order");
        }
        mask |= static_cast<uint8_t>(1u << indices[i]);
    }
    return true;
}

bool ParseSwizzle(std::string_view selector, uint8_t& swizzle, OperandError& error) {
    if (selector.empty()) {
        swizzle = asm_encoding::kIdentitySwizzle;
        return true;
    }
    uint8_t indices[4] = {};
    if (!ComponentsOf(selector, indices)) {
        return Fail(error, AsmError::BadSwizzle, "bad swizzle '." + std::string(selector) + "'");
    }
    // Missing lanes copy the last letter, then each lane takes two bits, lane 0 lowest: ".xy"
    // becomes indices 0,1,1,1 and swizzle 0x54 (0 + 4 + 16 + 64). Repeats and any order are
    // allowed, unlike a write mask.
    for (size_t i = selector.size(); i < 4; ++i) indices[i] = indices[selector.size() - 1];
    swizzle = static_cast<uint8_t>(indices[0] | (indices[1] << 2) | (indices[2] << 4) | (indices[3] << 6));
    return true;
}

bool SourceModifier(const Operand& operand, const ShaderVersion& version, SrcMod& mod, OperandError& error) {
    // Checks run in a fixed order: suffix count, then '!', then "1-", then a plain or negated
    // register, and only then the suffix table.
    if (operand.suffixes.size() > 1) return Fail(error, AsmError::BadModifier, "more than one source modifier");
    if (operand.logicalNot) {
        if (operand.negate || operand.complement || !operand.suffixes.empty()) {
            return Fail(error, AsmError::BadModifier, "'!' cannot combine with other modifiers");
        }
        mod = SrcMod::Not;
        return true;  // the operand's kind decides whether '!' fits
    }
    if (operand.complement) {
        if (!version.Ps1x()) return Fail(error, AsmError::BadModifier, "'1-' is a ps 1.x source modifier");
        if (!operand.suffixes.empty()) return Fail(error, AsmError::BadModifier, "'1-' cannot combine with other modifiers");
        mod = SrcMod::Complement;
        return true;
    }
    if (operand.suffixes.empty()) {
        // Without a suffix the only remaining modifier is a leading '-'.
        mod = operand.negate ? SrcMod::Negate : SrcMod::None;
        return true;
    }
    const std::string_view suffix = operand.suffixes.front();
    for (const SourceModifierInfo& m : kSourceModifiers) {
        if (!EqualsLower(suffix, m.name)) continue;
        // Pixel shaders must lie inside psMin..psMax, so "_bx2" is refused in pixel shader 2.0;
        // vertex shaders need a vsMin other than kNever, which only "_abs" has.
        const bool allowed = version.pixel ? version.code() >= m.psMin && version.code() <= m.psMax
                                           : m.vsMin != kNever && version.code() >= m.vsMin;
        if (!allowed) {
            return Fail(error, AsmError::BadModifier,
                        "source modifier '_" + std::string(suffix) + "' is not allowed in " + VersionName(version));
        }
        if (operand.negate && m.negated == SrcMod::None) {
            return Fail(error, AsmError::BadModifier, "source modifier '_" + std::string(suffix) + "' cannot be negated");
        }
        mod = operand.negate ? m.negated : m.plain;
        return true;
    }
    return Fail(error, AsmError::BadModifier, "unknown source modifier '_" + std::string(suffix) + "'");
}

}  // namespace ossiant::d3dx9
