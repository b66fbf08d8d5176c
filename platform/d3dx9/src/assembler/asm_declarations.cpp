/*
 * Turns dcl, def, defi and defb statements into their parameter words and records each declared or
 * defined register in RegisterUsage. For dcl, the name's suffixes give a usage and index, or a
 * sampler texture type, plus _pp or _centroid. The single register operand then passes
 * PlainRegisterOperand and CheckRegisterNumber, and is checked against the rules of the shader
 * version. Each check reports through Fail, which fills OperandError and returns false, so a
 * failing step ends the call with that one message.
 */
#include "assembler/asm_declarations.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "assembler/asm_lexer.h"
#include "assembler/asm_modifiers.h"
#include "assembler/asm_registers.h"
#include "assembler/asm_token_writer.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::RegType;
using asm_encoding::TextureType;

// Always returns false, so a check can report and leave in one statement: return Fail(...).
bool Fail(OperandError& error, AsmError code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

struct UsageName {
    const char* name;
    uint8_t usage;
};

// The number is the usage code that UsageDeclarationToken writes. ParseUsage tries the names in
// this order by prefix, so a name that begins another name (position, positiont) must not shadow
// it.
constexpr std::array kUsages = {
    UsageName{"position", 0},  UsageName{"blendweight", 1}, UsageName{"blendindices", 2},
    UsageName{"normal", 3},    UsageName{"psize", 4},       UsageName{"texcoord", 5},
    UsageName{"tangent", 6},   UsageName{"binormal", 7},    UsageName{"tessfactor", 8},
    UsageName{"positiont", 9}, UsageName{"color", 10},      UsageName{"fog", 11},
    UsageName{"depth", 12},    UsageName{"sample", 13},
};

struct TextureTypeName {
    const char* name;
    TextureType type;
};

constexpr std::array kTextureTypes = {
    TextureTypeName{"2d", TextureType::Tex2D},
    TextureTypeName{"cube", TextureType::Cube},
    TextureTypeName{"volume", TextureType::Volume},
};

// Usage indices run from 0 to 15. The two codes below must stay equal to the texcoord and color
// entries of kUsages.
constexpr uint32_t kMaxUsageIndex = 15;
constexpr uint8_t kTexCoordUsage = 5;
constexpr uint8_t kColorUsage = 10;

// "texcoord3" → usage 5, index 3.
bool ParseUsage(std::string_view word, uint8_t& usage, uint8_t& index) {
    // Case-insensitive prefix match, and the rest of the word must be decimal digits. No digits at
    // all gives index 0, so "texcoord" is texcoord0. In "positiont0", "position" matches first but
    // leaves "t0", which fails, so the search goes on to "positiont" with index 0.
    for (const UsageName& u : kUsages) {
        const size_t n = std::strlen(u.name);
        if (word.size() < n || !EqualsLower(word.substr(0, n), u.name)) continue;
        const std::string_view digits = word.substr(n);
        uint32_t value = 0;
        bool ok = true;
        for (char c : digits) {
            // Testing the bound before multiplying keeps value small on long digit runs.
            // "texcoord999999" stops at the third 9, with value already 99.
            if (c < '0' || c > '9' || value > kMaxUsageIndex) {
                ok = false;
                break;
            }
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        // A bad tail does not end the search: a later, longer name may still match the same word.
        if (!ok || value > kMaxUsageIndex) continue;
        usage = u.usage;
        index = static_cast<uint8_t>(value);
        return true;
    }
    return false;
}

bool IsDclModifier(std::string_view suffix) {
    return EqualsLower(suffix, "pp") || EqualsLower(suffix, "centroid");
}

// A write mask is still allowed here; each caller checks reg.selector itself.
bool PlainRegisterOperand(const Operand& op, OperandError& error) {
    if (op.kind != Operand::Kind::Register) return Fail(error, AsmError::OperandKind, "expected a register");
    if (op.negate || op.complement || op.logicalNot || !op.suffixes.empty()) {
        return Fail(error, AsmError::BadModifier, "modifiers are not allowed here");
    }
    if (op.relative) return Fail(error, AsmError::OperandKind, "relative addressing is not allowed here");
    return true;
}

}  // namespace

// A count of zero means the register file does not exist in this version. Otherwise numbers run
// from 0 to count − 1: with 8 registers, c8 is refused.
bool CheckRegisterNumber(const ShaderVersion& version, RegType type, uint32_t number, std::string_view text,
                         OperandError& error) {
    const uint32_t count = RegisterCount(version, type);
    if (count == 0) {
        return Fail(error, AsmError::BadRegister,
                    "register '" + std::string(text) + "' is not available in " + VersionName(version));
    }
    if (number >= count) {
        return Fail(error, AsmError::BadRegister,
                    "register " + RegisterText(version, type, number) + " is out of range in " +
                        VersionName(version) + " (" + std::to_string(count) + " available)");
    }
    return true;
}

bool EncodeDeclaration(const Statement& statement, const ShaderVersion& version, RegisterUsage& registers,
                       std::vector<uint32_t>& params, OperandError& error) {
    uint8_t resultMods = 0;
    bool named = false;
    bool isUsage = false;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
    TextureType textureType = TextureType::None;
    // _pp and _centroid may appear anywhere among the suffixes. At most one other suffix is
    // allowed, and it is read as a texture type first and as a usage otherwise.
    for (std::string_view suffix : statement.suffixes) {
        if (IsDclModifier(suffix)) {
            // These result modifiers exist only in pixel shaders of version 2.0 and later.
            if (!version.pixel || !version.AtLeast(2, 0)) {
                return Fail(error, AsmError::BadModifier,
                            "modifier '_" + std::string(suffix) + "' is not allowed in " + VersionName(version));
            }
            resultMods |= EqualsLower(suffix, "pp") ? asm_encoding::kResultPartialPrecision
                                                    : asm_encoding::kResultCentroid;
            continue;
        }
        if (named) return Fail(error, AsmError::Declaration, "more than one usage in dcl");
        named = true;
        bool found = false;
        for (const TextureTypeName& t : kTextureTypes) {
            if (EqualsLower(suffix, t.name)) {
                textureType = t.type;
                found = true;
            }
        }
        if (!found) {
            if (!ParseUsage(suffix, usage, usageIndex)) {
                return Fail(error, AsmError::Declaration, "unknown declaration '_" + std::string(suffix) + "'");
            }
            isUsage = true;
        }
    }
    if (statement.operands.size() != 1) {
        return Fail(error, AsmError::OperandCount, "dcl takes one register");
    }
    const Operand& reg = statement.operands[0];
    if (!PlainRegisterOperand(reg, error)) return false;
    if (!CheckRegisterNumber(version, reg.type, reg.number, reg.text, error)) return false;

    const bool sampler = reg.type == RegType::Sampler;
    bool needsUsage = false;
    bool allowed = false;
    // Vertex shaders declare v#, samplers and, from 3.0, o#, and every one except samplers needs a
    // usage. Pixel 3.0 and later require a usage only on v#. Earlier pixel versions take no usage
    // at all.
    if (version.vertex()) {
        allowed = reg.type == RegType::Input || sampler ||
                  (reg.type == RegType::TexCrdOrOutput && version.AtLeast(3, 0));
        needsUsage = !sampler;
    } else if (version.AtLeast(3, 0)) {
        allowed = reg.type == RegType::Input || reg.type == RegType::Misc || sampler;
        needsUsage = reg.type == RegType::Input;
    } else {
        allowed = reg.type == RegType::Input || reg.type == RegType::AddrOrTexture || sampler;
    }
    if (!allowed) {
        return Fail(error, AsmError::Declaration,
                    "register '" + std::string(reg.text) + "' cannot be declared in " + VersionName(version));
    }
    // A sampler's declaration word carries its texture type, so the type is required here, and a
    // mask or result modifier is refused.
    if (sampler) {
        if (textureType == TextureType::None) {
            return Fail(error, AsmError::Declaration, "a sampler needs dcl_2d, dcl_cube or dcl_volume");
        }
        if (!reg.selector.empty()) return Fail(error, AsmError::BadWriteMask, "a sampler declaration takes no mask");
        if (resultMods != 0) return Fail(error, AsmError::BadModifier, "a sampler declaration takes no modifier");
    } else {
        if (textureType != TextureType::None) {
            return Fail(error, AsmError::Declaration, "a texture type declares only samplers");
        }
        if (needsUsage && !isUsage) {
            return Fail(error, AsmError::Declaration, "register '" + std::string(reg.text) + "' needs a usage (dcl_texcoord0 ...)");
        }
        if (!needsUsage && isUsage) {
            // ps_2_0 and ps_2_x t# and v# carry their meaning in the file:
            // "dcl_texcoord t0" and "dcl_color v0" say no more than "dcl".
            const bool implied = version.pixel && !version.AtLeast(3, 0) &&
                                 ((reg.type == RegType::AddrOrTexture && usage == kTexCoordUsage) ||
                                  (reg.type == RegType::Input && usage == kColorUsage));
            if (!implied) {
                return Fail(error, AsmError::Declaration,
                            "register '" + std::string(reg.text) + "' takes no such usage in " + VersionName(version));
            }
            // With usage and index reset, the word written is the same one a plain "dcl t0" gives.
            usage = 0;
            usageIndex = 0;
        }
    }
    uint8_t mask = 0;
    // Declare runs before anything is appended, so a refused repeat leaves params untouched. dcl
    // always appends two words: the usage or sampler word, then the destination register.
    if (!ParseWriteMask(reg.selector, mask, error)) return false;
    if (!registers.Declare(reg.type, reg.number, usage, usageIndex, error)) return false;
    params.push_back(sampler ? SamplerDeclarationToken(textureType) : UsageDeclarationToken(usage, usageIndex));
    params.push_back(DestinationToken(reg.type, reg.number, mask, resultMods, 0, false));
    return true;
}

bool EncodeDefinition(const Statement& statement, InstructionForm form, const ShaderVersion& version,
                      RegisterUsage& registers, std::vector<uint32_t>& params, OperandError& error) {
    if (!statement.suffixes.empty()) return Fail(error, AsmError::BadModifier, "def takes no modifier");
    // "def c0, 1, 2, 3, 4" has five operands, the register plus four values. defb takes the
    // register plus one value.
    const size_t values = form == InstructionForm::DefB ? 1 : 4;
    if (statement.operands.size() != values + 1) {
        return Fail(error, AsmError::OperandCount,
                    std::string(form == InstructionForm::DefB ? "defb takes a register and true or false"
                                                              : "def takes a register and four values"));
    }
    const Operand& reg = statement.operands[0];
    if (!PlainRegisterOperand(reg, error)) return false;
    const RegType want = form == InstructionForm::Def    ? RegType::Const
                         : form == InstructionForm::DefI ? RegType::ConstInt
                                                         : RegType::ConstBool;
    if (reg.type != want) {
        return Fail(error, AsmError::OperandKind,
                    std::string(form == InstructionForm::Def    ? "def defines a c# register"
                                : form == InstructionForm::DefI ? "defi defines an i# register"
                                                                : "defb defines a b# register"));
    }
    if (!CheckRegisterNumber(version, reg.type, reg.number, reg.text, error)) return false;
    if (!reg.selector.empty()) return Fail(error, AsmError::BadWriteMask, "a defined constant takes no mask");
    const size_t start = params.size();
    // A constant is always written whole, so the destination gets the full mask.
    params.push_back(DestinationToken(reg.type, reg.number, asm_encoding::kFullMask, 0, 0, false));
    for (size_t i = 1; i <= values; ++i) {
        const Operand& v = statement.operands[i];
        if (form == InstructionForm::DefB) {
            if (v.kind == Operand::Kind::Bool) {
                params.push_back(v.boolValue ? 1u : 0u);
            } else if (v.kind == Operand::Kind::Number && !v.literalNegative && (v.literal == "0" || v.literal == "1")) {
                params.push_back(v.literal == "1" ? 1u : 0u);
            } else {
                return Fail(error, AsmError::Syntax, "defb takes true or false");
            }
            continue;
        }
        if (v.kind != Operand::Kind::Number) return Fail(error, AsmError::Syntax, "expected a number");
        std::string_view text = v.literal;
        if (form == InstructionForm::Def) {
            // The lexer keeps the sign apart in literalNegative, so from_chars sees only the
            // magnitude. A trailing f is dropped so that "1.5f" reads as 1.5.
            if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.remove_suffix(1);
            float value = 0.0f;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                return Fail(error, AsmError::Syntax, "bad number '" + std::string(v.literal) + "'");
            }
            if (v.literalNegative) value = -value;
            uint32_t bits = 0;
            // The float's raw bits become the word: 1.5 is stored as 0x3FC00000.
            std::memcpy(&bits, &value, sizeof bits);
            params.push_back(bits);
        } else {
            // Parsing into 64 bits lets INT32_MIN through. "-2147483648" reads as 2147483648, is
            // negated, passes the range check and is stored as 0x80000000.
            int64_t value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole literal must parse in base 10, so "1.5" and "0x10" are refused here.
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                return Fail(error, AsmError::Syntax, "defi takes whole numbers, not '" + std::string(v.literal) + "'");
            }
            if (v.literalNegative) value = -value;
            if (value < INT32_MIN || value > INT32_MAX) {
                return Fail(error, AsmError::Syntax, "integer '" + std::string(v.literal) + "' out of range");
            }
            params.push_back(static_cast<uint32_t>(static_cast<int32_t>(value)));
        }
    }
    // If Define refuses the register, the words this call appended are cut off at start.
    if (!registers.Define(reg.type, reg.number, error)) {
        params.resize(start);
        return false;
    }
    return true;
}

}  // namespace ossiant::d3dx9
