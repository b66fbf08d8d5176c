/*
 * Maps register words to a register file and number and back, and gives each version's register
 * counts and its read and write rules. ParseRegisterName and RegisterText both walk the one name
 * table and skip entries of the other shader kind, so the first matching entry wins in both
 * directions. RegisterCount reads a per-version row of counts, and RegisterReadable and
 * RegisterWritable build on it, treating a count of 0 as a file the version lacks.
 */
#include "assembler/asm_registers.h"

#include <array>
#include <cctype>
#include <string>

#include "assembler/asm_lexer.h"

namespace ossiant::d3dx9 {
namespace {

using asm_encoding::RegType;

// The shader kind an entry's name belongs to; entries of the other kind are skipped both when
// parsing and when naming.
enum class Kind : uint8_t { Both, VertexOnly, PixelOnly };

struct NameEntry {
    const char* prefix;  // lower case
    RegType type;
    bool numbered;       // a number follows the prefix
    // The number a fixed name stands for, such as 2 for "opts"; 0 for numbered entries.
    uint32_t fixedNumber;
    Kind kind;
};

// Longer prefixes first, so "opos" is not read as "o" + "pos".
constexpr std::array kNames = {
    NameEntry{"opos", RegType::RastOut, false, 0, Kind::VertexOnly},
    NameEntry{"ofog", RegType::RastOut, false, 1, Kind::VertexOnly},
    NameEntry{"opts", RegType::RastOut, false, 2, Kind::VertexOnly},
    NameEntry{"odepth", RegType::DepthOut, false, 0, Kind::PixelOnly},
    NameEntry{"vface", RegType::Misc, false, 1, Kind::PixelOnly},
    NameEntry{"vpos", RegType::Misc, false, 0, Kind::PixelOnly},
    NameEntry{"od", RegType::AttrOut, true, 0, Kind::VertexOnly},
    NameEntry{"ot", RegType::TexCrdOrOutput, true, 0, Kind::VertexOnly},
    NameEntry{"oc", RegType::ColorOut, true, 0, Kind::PixelOnly},
    NameEntry{"al", RegType::Loop, false, 0, Kind::Both},
    NameEntry{"o", RegType::TexCrdOrOutput, true, 0, Kind::VertexOnly},
    NameEntry{"a", RegType::AddrOrTexture, true, 0, Kind::VertexOnly},
    NameEntry{"t", RegType::AddrOrTexture, true, 0, Kind::PixelOnly},
    NameEntry{"r", RegType::Temp, true, 0, Kind::Both},
    NameEntry{"v", RegType::Input, true, 0, Kind::Both},
    NameEntry{"c", RegType::Const, true, 0, Kind::Both},
    NameEntry{"i", RegType::ConstInt, true, 0, Kind::Both},
    NameEntry{"b", RegType::ConstBool, true, 0, Kind::Both},
    NameEntry{"s", RegType::Sampler, true, 0, Kind::Both},
    NameEntry{"p", RegType::Predicate, true, 0, Kind::Both},
    NameEntry{"l", RegType::Label, true, 0, Kind::Both},
};

// Case-insensitive prefix test: "oPos" starts with "opos"; a word shorter than the prefix never
// matches.
bool StartsWithLower(std::string_view word, std::string_view prefix) {
    return word.size() >= prefix.size() && EqualsLower(word.substr(0, prefix.size()), prefix);
}

// Counts per version, from the register tables of each shader model.
struct Counts {
    uint32_t temp, input, constant, addrOrTex, rastOut, attrOut, texOut, constInt, constBool, loop,
        sampler, colorOut, depthOut, misc, label, predicate;
};

// The row is picked by exact version code: vertex shaders below 2.0 share one row, as do pixel
// shaders below 1.4, and any code past 2.x falls to the last row, the 3.0 one. For ps_2_0 this
// gives 12 temps, 2 inputs, 32 constants, 8 texture registers, 16 samplers and 4 color outputs.
Counts CountsFor(const ShaderVersion& v) {
    const uint16_t code = v.code();
    if (v.vertex()) {
        if (code < VersionCode(2, 0)) return {12, 16, 256, 1, 3, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (code == VersionCode(2, 0)) return {12, 16, 256, 1, 3, 2, 8, 16, 16, 1, 0, 0, 0, 0, 16, 0};
        if (code == VersionCode(2, 1)) return {32, 16, 256, 1, 3, 2, 8, 16, 16, 1, 0, 0, 0, 0, 16, 1};
        return {32, 16, 256, 1, 0, 0, 12, 16, 16, 1, 4, 0, 0, 0, 2048, 1};
    }
    if (code < VersionCode(1, 4)) return {2, 2, 8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (code == VersionCode(1, 4)) return {6, 2, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (code == VersionCode(2, 0)) return {12, 2, 32, 8, 0, 0, 0, 0, 0, 0, 16, 4, 1, 0, 0, 0};
    if (code == VersionCode(2, 1)) return {32, 2, 32, 8, 0, 0, 0, 16, 16, 0, 16, 4, 1, 0, 16, 1};
    return {32, 10, 224, 0, 0, 0, 0, 16, 16, 1, 16, 4, 1, 2, 2048, 1};
}

}  // namespace

std::optional<RegisterName> ParseRegisterName(std::string_view word, const ShaderVersion& version) {
    for (const NameEntry& entry : kNames) {
        if (entry.kind == Kind::VertexOnly && version.pixel) continue;
        if (entry.kind == Kind::PixelOnly && version.vertex()) continue;
        const std::string_view prefix(entry.prefix);
        if (!StartsWithLower(word, prefix)) continue;
        // Below 3.0 a bare "o" is not a register, so "o0" in vs_2_0 finds no entry; "oT0" has
        // already matched the earlier "ot" entry in any vertex version.
        if (entry.type == RegType::TexCrdOrOutput && prefix == "o" && !version.AtLeast(3, 0)) continue;
        const std::string_view rest = word.substr(prefix.size());
        if (!entry.numbered) {
            // A fixed name must be the whole word, so "oPos1" does not match "opos" and the walk
            // goes on to later entries.
            if (!rest.empty()) continue;
            return RegisterName{entry.type, entry.fixedNumber, false, true};
        }
        // A bare prefix, such as "c" written before "[...]", gives number 0 with hasNumber false.
        if (rest.empty()) return RegisterName{entry.type, 0, true, false};
        uint32_t number = 0;
        bool digits = true;
        for (char c : rest) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            number = number * 10 + static_cast<uint32_t>(c - '0');
            // Clamping at kMaxRegisterNumberText keeps number * 10 + 9 inside 32 bits, and the
            // clamped value is still above every count, so the register is refused later; "c5"
            // reads as 5.
            if (number > kMaxRegisterNumberText) number = kMaxRegisterNumberText;
        }
        // A non-digit after the prefix gives later, shorter prefixes their turn.
        if (!digits) continue;
        return RegisterName{entry.type, number, true, true};
    }
    return std::nullopt;
}

uint32_t RegisterCount(const ShaderVersion& version, RegType type) {
    const Counts c = CountsFor(version);
    switch (type) {
        case RegType::Temp: return c.temp;
        case RegType::Input: return c.input;
        case RegType::Const: return c.constant;
        case RegType::AddrOrTexture: return c.addrOrTex;
        case RegType::RastOut: return c.rastOut;
        case RegType::AttrOut: return c.attrOut;
        case RegType::TexCrdOrOutput: return c.texOut;
        case RegType::ConstInt: return c.constInt;
        case RegType::ConstBool: return c.constBool;
        case RegType::Loop: return c.loop;
        case RegType::Sampler: return c.sampler;
        case RegType::ColorOut: return c.colorOut;
        case RegType::DepthOut: return c.depthOut;
        case RegType::Misc: return c.misc;
        case RegType::Label: return c.label;
        case RegType::Predicate: return c.predicate;
    }
    // Reached only for a value outside the listed types.
    return 0;
}

// Output files are never readable; any other file is readable when the version has at least one
// register of it.
bool RegisterReadable(const ShaderVersion& version, RegType type) {
    switch (type) {
        case RegType::RastOut:
        case RegType::AttrOut:
        case RegType::TexCrdOrOutput:
        case RegType::ColorOut:
        case RegType::DepthOut:
            return false;
        default:
            return RegisterCount(version, type) != 0;
    }
}

bool RegisterWritable(const ShaderVersion& version, RegType type) {
    // A file the version lacks is never writable: p0 in vs_2_0, whose predicate count is 0, is
    // refused here.
    if (RegisterCount(version, type) == 0) return false;
    switch (type) {
        case RegType::Temp:
        case RegType::RastOut:
        case RegType::AttrOut:
        case RegType::TexCrdOrOutput:
        case RegType::ColorOut:
        case RegType::DepthOut:
        case RegType::Predicate:
            return true;
        case RegType::AddrOrTexture:
            // a0 is written by mov/mova; t# only by the texture instructions of ps 1.1-1.3.
            return version.vertex() || version.code() < VersionCode(1, 4);
        default:
            return false;
    }
}

// The first entry of the type for the version's kind gives the name, so an address-or-texture
// register reads "a0" in a vertex shader and "t0" in a pixel shader, and an output reads "oT"
// before 3.0 and "o" from 3.0.
std::string RegisterText(const ShaderVersion& version, RegType type, uint32_t number) {
    for (const NameEntry& entry : kNames) {
        if (entry.type != type) continue;
        if (entry.kind == Kind::VertexOnly && version.pixel) continue;
        if (entry.kind == Kind::PixelOnly && version.vertex()) continue;
        if (!entry.numbered) {
            // Fixed names are also picked by number: RastOut 1 passes over "opos" to reach "ofog".
            if (entry.fixedNumber != number) continue;
            if (type == RegType::RastOut) return number == 0 ? "oPos" : number == 1 ? "oFog" : "oPts";
            if (type == RegType::Misc) return number == 0 ? "vPos" : "vFace";
            if (type == RegType::Loop) return "aL";
            return "oDepth";
        }
        std::string name(entry.prefix);
        if (name == "od") name = "oD";
        if (name == "ot") name = version.AtLeast(3, 0) ? "o" : "oT";
        if (name == "oc") name = "oC";
        return name + std::to_string(number);
    }
    // Reached when no entry fits the type, the number and the shader kind, such as DepthOut in a
    // vertex shader.
    return "register";
}

}  // namespace ossiant::d3dx9
