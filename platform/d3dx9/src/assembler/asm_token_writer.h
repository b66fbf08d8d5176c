// Packs instruction and parameter tokens from their fields.
#pragma once

#include <cstdint>

#include "assembler/asm_encoding.h"

namespace ossiant::d3dx9 {

struct InstructionWord {
    asm_encoding::Opcode opcode = asm_encoding::Opcode::Nop;
    uint8_t control = 0;
    uint32_t length = 0;  // parameter words after the token (written from 2.0 on)
    bool writeLength = false;
    bool predicated = false;
    bool coissue = false;
};

uint32_t InstructionToken(const InstructionWord& word);

// The register part shared by every parameter token: bit 31, the type split
// over bits 28-30 and 11-12, and the number.
uint32_t RegisterBits(asm_encoding::RegType type, uint32_t number);

uint32_t DestinationToken(asm_encoding::RegType type, uint32_t number, uint8_t writeMask, uint8_t resultMods,
                          int8_t shift, bool relative);

uint32_t SourceToken(asm_encoding::RegType type, uint32_t number, uint8_t swizzle, asm_encoding::SrcMod mod,
                     bool relative);

// The extra word of relative addressing from 2.0 on: the address register
// with the component it reads, replicated in the swizzle.
uint32_t RelativeAddressToken(asm_encoding::RegType type, uint32_t number, uint8_t component);

// The word after dcl.
uint32_t UsageDeclarationToken(uint8_t usage, uint8_t usageIndex);
uint32_t SamplerDeclarationToken(asm_encoding::TextureType textureType);

}  // namespace ossiant::d3dx9
