// Numbers of the Direct3D 9 shader token format as the assembler writes
// them: version, instruction, parameter, declaration and end tokens.
#pragma once

#include <cstdint>

namespace ossiant::d3dx9::asm_encoding {

inline constexpr uint32_t kVertexVersionPrefix = 0xFFFE0000u;
inline constexpr uint32_t kPixelVersionPrefix = 0xFFFF0000u;
inline constexpr uint32_t kEndToken = 0x0000FFFFu;

// Instruction token.
inline constexpr uint32_t kControlShift = 16;
inline constexpr uint32_t kLengthShift = 24;  // parameter words that follow, 2.0 and later
inline constexpr uint32_t kMaxLength = 15;
inline constexpr uint32_t kPredicatedBit = 1u << 28;
inline constexpr uint32_t kCoissueBit = 1u << 30;

// Parameter tokens: bit 31 always set; the register type is split between
// bits 28-30 (its low three bits) and 11-12 (its high two).
inline constexpr uint32_t kParamBit = 1u << 31;
inline constexpr uint32_t kRegNumberMask = 0x7FFu;
inline constexpr uint32_t kRelativeBit = 1u << 13;
inline constexpr uint32_t kWriteMaskShift = 16;
inline constexpr uint32_t kResultModShift = 20;
inline constexpr uint32_t kShiftScaleShift = 24;
inline constexpr uint32_t kSwizzleShift = 16;
inline constexpr uint32_t kSrcModShift = 24;

inline constexpr uint8_t kResultSaturate = 0x1;
inline constexpr uint8_t kResultPartialPrecision = 0x2;
inline constexpr uint8_t kResultCentroid = 0x4;

inline constexpr uint8_t kIdentitySwizzle = 0xE4;  // .xyzw
inline constexpr uint8_t kFullMask = 0xF;

// Declaration token (the word after dcl).
inline constexpr uint32_t kDclUsageIndexShift = 16;
inline constexpr uint32_t kDclTextureTypeShift = 27;

enum class RegType : uint8_t {
    Temp = 0,
    Input = 1,
    Const = 2,
    AddrOrTexture = 3,   // a0 in vertex shaders, t# in pixel shaders
    RastOut = 4,         // oPos, oFog, oPts
    AttrOut = 5,         // oD#
    TexCrdOrOutput = 6,  // oT# before vs_3_0, o# in vs_3_0
    ConstInt = 7,
    ColorOut = 8,
    DepthOut = 9,
    Sampler = 10,
    ConstBool = 14,
    Loop = 15,
    Misc = 17,  // vPos (0), vFace (1)
    Label = 18,
    Predicate = 19,
};

enum class SrcMod : uint8_t {
    None = 0,
    Negate = 1,
    Bias = 2,
    BiasNegate = 3,
    Sign = 4,  // _bx2
    SignNegate = 5,
    Complement = 6,
    X2 = 7,
    X2Negate = 8,
    DivideZ = 9,
    DivideW = 10,
    Abs = 11,
    AbsNegate = 12,
    Not = 13,
};

enum class Opcode : uint16_t {
    Nop = 0, Mov = 1, Add = 2, Sub = 3, Mad = 4, Mul = 5, Rcp = 6, Rsq = 7,
    Dp3 = 8, Dp4 = 9, Min = 10, Max = 11, Slt = 12, Sge = 13, Exp = 14, Log = 15,
    Lit = 16, Dst = 17, Lrp = 18, Frc = 19, M4x4 = 20, M4x3 = 21, M3x4 = 22,
    M3x3 = 23, M3x2 = 24, Call = 25, CallNz = 26, Loop = 27, Ret = 28,
    EndLoop = 29, Label = 30, Dcl = 31, Pow = 32, Crs = 33, Sgn = 34, Abs = 35,
    Nrm = 36, SinCos = 37, Rep = 38, EndRep = 39, If = 40, Ifc = 41, Else = 42,
    EndIf = 43, Break = 44, BreakC = 45, Mova = 46, DefB = 47, DefI = 48,
    TexCoord = 64, TexKill = 65, Tex = 66, TexBem = 67, TexBemL = 68,
    TexReg2Ar = 69, TexReg2Gb = 70, TexM3x2Pad = 71, TexM3x2Tex = 72,
    TexM3x3Pad = 73, TexM3x3Tex = 74, TexM3x3Spec = 76, TexM3x3VSpec = 77,
    ExpP = 78, LogP = 79, Cnd = 80, Def = 81, TexReg2Rgb = 82, TexDp3Tex = 83,
    TexM3x2Depth = 84, TexDp3 = 85, TexM3x3 = 86, TexDepth = 87, Cmp = 88,
    Bem = 89, Dp2Add = 90, Dsx = 91, Dsy = 92, TexLdd = 93, Setp = 94,
    TexLdl = 95, BreakP = 96,
    Phase = 0xFFFD,
};

// Comparison in the control bits of ifc, breakc and setp.
enum class Comparison : uint8_t { None = 0, Gt = 1, Eq = 2, Ge = 3, Lt = 4, Ne = 5, Le = 6 };

// Control bits of texld from 2.0 on.
inline constexpr uint8_t kTexldProject = 0x1;
inline constexpr uint8_t kTexldBias = 0x2;

enum class TextureType : uint8_t { None = 0, Tex2D = 2, Cube = 3, Volume = 4 };

}  // namespace ossiant::d3dx9::asm_encoding
