// Test-side assembler: writes Direct3D 9 shader token words by hand from the
// documented bit layout, so the tests never need a real assembler.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace shader_test {

enum Reg : uint32_t {
  kTemp = 0, kInput = 1, kConst = 2, kAddr = 3, kTexture = 3, kRastOut = 4, kAttrOut = 5,
  kTexCrdOut = 6, kOutput = 6, kConstInt = 7, kColorOut = 8, kDepthOut = 9, kSampler = 10,
  kConstBool = 14, kLoop = 15, kMisc = 17, kLabel = 18, kPredicate = 19,
};

enum Op : uint32_t {
  kNop = 0, kMov = 1, kAdd = 2, kSub = 3, kMad = 4, kMul = 5, kRcp = 6, kRsq = 7, kDp3 = 8,
  kDp4 = 9, kMin = 10, kMax = 11, kSlt = 12, kSge = 13, kExp = 14, kLog = 15, kLit = 16,
  kDst = 17, kLrp = 18, kFrc = 19, kM4x4 = 20, kM4x3 = 21, kM3x4 = 22, kM3x3 = 23, kM3x2 = 24,
  kCall = 25, kCallNz = 26, kLoopOp = 27, kRet = 28, kEndLoop = 29, kLabelOp = 30, kDcl = 31,
  kPow = 32, kCrs = 33, kSgn = 34, kAbs = 35, kNrm = 36, kSinCos = 37, kRep = 38, kEndRep = 39,
  kIf = 40, kIfc = 41, kElse = 42, kEndIf = 43, kBreak = 44, kBreakC = 45, kMova = 46,
  kDefB = 47, kDefI = 48, kTexCoordOp = 64, kTexKill = 65, kTex = 66, kExpP = 78, kLogP = 79,
  kCnd = 80, kDef = 81, kCmp = 88, kDp2Add = 90, kSetp = 94, kBreakP = 96,
};

constexpr uint32_t kEnd = 0x0000FFFFu;
constexpr uint32_t kXYZW = 0xE4;  // identity swizzle

constexpr uint32_t VsVersion(uint32_t major, uint32_t minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr uint32_t PsVersion(uint32_t major, uint32_t minor) { return 0xFFFF0000u | (major << 8) | minor; }

// Register type is split: bits 0-2 at 28-30, bits 3-4 at 11-12.
constexpr uint32_t RegBits(uint32_t type, uint32_t number) {
  return 0x80000000u | ((type & 7u) << 28) | ((type & 0x18u) << 8) | (number & 0x7FFu);
}

// mods: 1 saturate, 2 partial precision, 4 centroid. shift: signed, ps 1.x only.
constexpr uint32_t Dst(uint32_t type, uint32_t number, uint32_t mask = 0xF, uint32_t mods = 0,
                       int shift = 0) {
  return RegBits(type, number) | (mask << 16) | (mods << 20) | ((static_cast<uint32_t>(shift) & 0xF) << 24);
}

constexpr uint32_t Swz(uint32_t x, uint32_t y, uint32_t z, uint32_t w) { return x | (y << 2) | (z << 4) | (w << 6); }

constexpr uint32_t Src(uint32_t type, uint32_t number, uint32_t swizzle = kXYZW, uint32_t modifier = 0) {
  return RegBits(type, number) | (swizzle << 16) | (modifier << 24);
}

constexpr uint32_t Relative(uint32_t token) { return token | 0x2000u; }

// The word after dcl: usage and index for inputs/outputs, texture type for samplers.
constexpr uint32_t DclUsage(uint32_t usage, uint32_t index = 0) { return 0x80000000u | usage | (index << 16); }
constexpr uint32_t DclSampler(uint32_t textureType) { return 0x80000000u | (textureType << 27); }

inline uint32_t FloatBits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Builds a stream; instructions get the length field from 2.0 on.
class Stream {
 public:
  explicit Stream(uint32_t versionToken) : words_{versionToken} {}

  Stream& Op(uint32_t opcode, std::initializer_list<uint32_t> params, uint32_t controls = 0,
             bool coissue = false) {
    uint32_t token = opcode | (controls << 16);
    if (Major() >= 2) token |= static_cast<uint32_t>(params.size()) << 24;
    if (coissue) token |= 0x40000000u;
    words_.push_back(token);
    words_.insert(words_.end(), params);
    return *this;
  }
  Stream& Def(uint32_t reg, float x, float y, float z, float w) {
    return Op(kDef, {Dst(kConst, reg), FloatBits(x), FloatBits(y), FloatBits(z), FloatBits(w)});
  }
  Stream& Comment(std::initializer_list<uint32_t> payload) {
    words_.push_back(0xFFFEu | (static_cast<uint32_t>(payload.size()) << 16));
    words_.insert(words_.end(), payload);
    return *this;
  }
  Stream& Raw(uint32_t word) {
    words_.push_back(word);
    return *this;
  }
  std::vector<uint32_t> End() const {
    std::vector<uint32_t> w = words_;
    w.push_back(kEnd);
    return w;
  }

 private:
  uint32_t Major() const { return (words_[0] >> 8) & 0xFF; }
  std::vector<uint32_t> words_;
};

}  // namespace shader_test
