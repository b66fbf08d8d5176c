/*
 * Packs the 32-bit words of the token stream: each function ORs its fields into place using the
 * shifts and masks from asm_encoding, and every parameter word starts from RegisterBits.
 */
#include "assembler/asm_token_writer.h"

namespace ossiant::d3dx9 {

using namespace asm_encoding;

uint32_t InstructionToken(const InstructionWord& word) {
    uint32_t token = static_cast<uint32_t>(word.opcode) | (static_cast<uint32_t>(word.control) << kControlShift);
    // The length is cut to kMaxLength's bits; when writeLength is false those bits stay zero.
    if (word.writeLength) token |= (word.length & kMaxLength) << kLengthShift;
    if (word.predicated) token |= kPredicatedBit;
    if (word.coissue) token |= kCoissueBit;
    return token;
}

uint32_t RegisterBits(RegType type, uint32_t number) {
    const uint32_t t = static_cast<uint32_t>(type);
    // A type value of 10 puts 2 in bits 28-30 and 1 in bits 11-12; the number is masked by
    // kRegNumberMask.
    return kParamBit | ((t & 7u) << 28) | (((t >> 3) & 3u) << 11) | (number & kRegNumberMask);
}

uint32_t DestinationToken(RegType type, uint32_t number, uint8_t writeMask, uint8_t resultMods, int8_t shift,
                          bool relative) {
    uint32_t token = RegisterBits(type, number);
    token |= static_cast<uint32_t>(writeMask & 0xF) << kWriteMaskShift;
    token |= static_cast<uint32_t>(resultMods & 0xF) << kResultModShift;
    // A negative shift keeps its two's-complement low four bits: -1 becomes 0xF.
    token |= (static_cast<uint32_t>(shift) & 0xFu) << kShiftScaleShift;
    if (relative) token |= kRelativeBit;
    return token;
}

uint32_t SourceToken(RegType type, uint32_t number, uint8_t swizzle, SrcMod mod, bool relative) {
    uint32_t token = RegisterBits(type, number);
    // The swizzle is not masked and fills all eight bits, two per component.
    token |= static_cast<uint32_t>(swizzle) << kSwizzleShift;
    token |= static_cast<uint32_t>(mod) << kSrcModShift;
    if (relative) token |= kRelativeBit;
    return token;
}

uint32_t RelativeAddressToken(RegType type, uint32_t number, uint8_t component) {
    const uint8_t c = component & 3u;
    // Component 1 (y) gives 0x55, so every swizzle slot reads the same component.
    const uint8_t replicated = static_cast<uint8_t>(c | (c << 2) | (c << 4) | (c << 6));
    return RegisterBits(type, number) | (static_cast<uint32_t>(replicated) << kSwizzleShift);
}

uint32_t UsageDeclarationToken(uint8_t usage, uint8_t usageIndex) {
    // The usage keeps its low five bits and the index its low four.
    return kParamBit | (usage & 0x1Fu) | (static_cast<uint32_t>(usageIndex & 0xF) << kDclUsageIndexShift);
}

uint32_t SamplerDeclarationToken(TextureType textureType) {
    return kParamBit | (static_cast<uint32_t>(textureType) << kDclTextureTypeShift);
}

}  // namespace ossiant::d3dx9
