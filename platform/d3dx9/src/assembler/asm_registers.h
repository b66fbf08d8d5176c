// Register names ("r3", "oPos", "vFace", ...) and what each version offers:
// how many registers of each file, and which may be read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "assembler/asm_encoding.h"
#include "assembler/asm_version.h"

namespace ossiant::d3dx9 {

struct RegisterName {
    asm_encoding::RegType type;
    uint32_t number = 0;
    bool numbered = false;    // written with a number ("c5"), not fixed ("oPos")
    bool hasNumber = false;   // the number was present ("c" alone before "[...]" has none)
};

// Register numbers above this are refused while reading, before any
// version check, so no count overflows.
inline constexpr uint32_t kMaxRegisterNumberText = 1u << 20;

// The register a word names in this version's kind of shader (a0 and t#
// share a file; o# exists only in vs_3_0); nothing for other words.
std::optional<RegisterName> ParseRegisterName(std::string_view word, const ShaderVersion& version);

// Registers of a file the version has; 0 when it has none.
uint32_t RegisterCount(const ShaderVersion& version, asm_encoding::RegType type);

bool RegisterReadable(const ShaderVersion& version, asm_encoding::RegType type);
bool RegisterWritable(const ShaderVersion& version, asm_encoding::RegType type);

// Human name of a register for messages ("r12", "oPos").
std::string RegisterText(const ShaderVersion& version, asm_encoding::RegType type, uint32_t number);

}  // namespace ossiant::d3dx9
