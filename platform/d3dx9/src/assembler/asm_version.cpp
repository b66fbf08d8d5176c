/*
 * Maps version names to ShaderVersion values and back, and builds the version token. Parsing
 * lowers the case and turns '.' into '_' before matching a fixed table. The 2_x profiles are
 * stored as minor 1, and VersionName turns that back into "x".
 */
#include "assembler/asm_version.h"

#include <array>
#include <cctype>
#include <string>

#include "assembler/asm_encoding.h"

namespace ossiant::d3dx9 {
namespace {

struct KnownVersion {
    const char* name;  // lower case, '_' between parts
    bool pixel;
    uint8_t major;
    uint8_t minor;
};

constexpr std::array kVersions = {
    KnownVersion{"vs_1_1", false, 1, 1}, KnownVersion{"vs_2_0", false, 2, 0},
    KnownVersion{"vs_2_x", false, 2, 1}, KnownVersion{"vs_3_0", false, 3, 0},
    KnownVersion{"ps_1_1", true, 1, 1},  KnownVersion{"ps_1_2", true, 1, 2},
    KnownVersion{"ps_1_3", true, 1, 3},  KnownVersion{"ps_1_4", true, 1, 4},
    KnownVersion{"ps_2_0", true, 2, 0},  KnownVersion{"ps_2_x", true, 2, 1},
    KnownVersion{"ps_3_0", true, 3, 0},
};

std::string Normalized(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // '.' becomes '_', so "PS.2.X" compares as "ps_2_x".
        out.push_back(lower == '.' ? '_' : lower);
    }
    return out;
}

}  // namespace

uint32_t ShaderVersion::Token() const {
    const uint32_t prefix = pixel ? asm_encoding::kPixelVersionPrefix : asm_encoding::kVertexVersionPrefix;
    // vs_2_x gives the vertex prefix ORed with 0x0201.
    return prefix | (static_cast<uint32_t>(major) << 8) | minor;
}

std::optional<ShaderVersion> ParseVersionName(std::string_view name) {
    // Every known name is six characters long, so any other length is refused before a copy is
    // made.
    if (name.size() != 6) return std::nullopt;
    const std::string lower = Normalized(name);
    for (const KnownVersion& known : kVersions) {
        if (lower == known.name) return ShaderVersion{known.pixel, known.major, known.minor};
    }
    return std::nullopt;
}

std::string VersionName(const ShaderVersion& version) {
    std::string text = version.pixel ? "ps_" : "vs_";
    text += std::to_string(version.major);
    text += '_';
    // Major 2 with minor 1 prints "x", so ps_2_x reads back as itself; ps_1_4 keeps its digit.
    text += (version.major == 2 && version.minor == 1) ? "x" : std::to_string(version.minor);
    return text;
}

bool LooksLikeVersion(std::string_view name) {
    if (name.size() < 3) return false;
    // Only the first three characters count: "ps.1" and "vs_9_9" both give true.
    const std::string lower = Normalized(name.substr(0, 3));
    return lower == "vs_" || lower == "ps_";
}

}  // namespace ossiant::d3dx9
