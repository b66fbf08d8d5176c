// The shader version a program names on its first line ("vs_1_1",
// "PS.2.X", ...) and its version token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ossiant::d3dx9 {

struct ShaderVersion {
    bool pixel = false;
    uint8_t major = 0;
    uint8_t minor = 0;  // the 2_x profiles are minor 1, as in their token

    // major and minor packed for ordering: Code(2, 0) < Code(2, 1).
    uint16_t code() const { return static_cast<uint16_t>((major << 8) | minor); }
    bool vertex() const { return !pixel; }
    bool Is(bool isPixel, unsigned maj, unsigned min) const {
        return pixel == isPixel && major == maj && minor == min;
    }
    bool AtLeast(unsigned maj, unsigned min) const { return code() >= ((maj << 8) | min); }
    bool Ps1x() const { return pixel && major == 1; }
    uint32_t Token() const;
};

constexpr uint16_t VersionCode(unsigned major, unsigned minor) {
    return static_cast<uint16_t>((major << 8) | minor);
}

// The version for a name, case-insensitive, with '_' or '.' between its
// parts; nothing for names that are not one of the supported versions.
std::optional<ShaderVersion> ParseVersionName(std::string_view name);

// "vs_2_x", "ps_1_4": the name messages use.
std::string VersionName(const ShaderVersion& version);

// Whether a word looks meant as a version ("vs_9_9", "ps.1"): its error is
// then an unknown version rather than a missing one.
bool LooksLikeVersion(std::string_view name);

}  // namespace ossiant::d3dx9
