#include "shader/shader_rules.h"

#include <array>

namespace ossiant::d3d9::shader {
namespace {

constexpr uint16_t V11 = Version(1, 1);
constexpr uint16_t V12 = Version(1, 2);
constexpr uint16_t V13 = Version(1, 3);
constexpr uint16_t V14 = Version(1, 4);
constexpr uint16_t V20 = Version(2, 0);
constexpr uint16_t V2X = Version(2, 1);
constexpr uint16_t V30 = Version(3, 0);
constexpr uint16_t ANY = Version(3, 0);

// dcl, def, defi and defb are decoded by the parser itself; their counts here
// are the parameter tokens after the instruction token in 1.x streams.
constexpr std::array kOpcodes = {
    OpcodeInfo{Opcode::Nop, "nop", 0, 0, 0, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Mov, "mov", 1, 1, 1, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Add, "add", 1, 2, 2, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Sub, "sub", 1, 2, 2, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Mad, "mad", 1, 3, 3, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Mul, "mul", 1, 2, 2, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Rcp, "rcp", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Rsq, "rsq", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Dp3, "dp3", 1, 2, 2, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::Dp4, "dp4", 1, 2, 2, V11, ANY, V12, ANY},
    OpcodeInfo{Opcode::Min, "min", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Max, "max", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Slt, "slt", 1, 2, 2, V11, ANY, 0, 0},
    OpcodeInfo{Opcode::Sge, "sge", 1, 2, 2, V11, ANY, 0, 0},
    OpcodeInfo{Opcode::Exp, "exp", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Log, "log", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Lit, "lit", 1, 1, 1, V11, ANY, 0, 0},
    OpcodeInfo{Opcode::Dst, "dst", 1, 2, 2, V11, ANY, 0, 0},
    OpcodeInfo{Opcode::Lrp, "lrp", 1, 3, 3, V20, ANY, V11, ANY},
    OpcodeInfo{Opcode::Frc, "frc", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::M4x4, "m4x4", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::M4x3, "m4x3", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::M3x4, "m3x4", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::M3x3, "m3x3", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::M3x2, "m3x2", 1, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Call, "call", 0, 1, 1, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::CallNz, "callnz", 0, 2, 2, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Loop, "loop", 0, 2, 2, V20, ANY, V30, ANY},
    OpcodeInfo{Opcode::Ret, "ret", 0, 0, 0, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::EndLoop, "endloop", 0, 0, 0, V20, ANY, V30, ANY},
    OpcodeInfo{Opcode::Label, "label", 0, 1, 1, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Dcl, "dcl", 0, 2, 2, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Pow, "pow", 1, 2, 2, V20, ANY, V20, ANY},
    OpcodeInfo{Opcode::Crs, "crs", 1, 2, 2, V20, ANY, V20, ANY},
    OpcodeInfo{Opcode::Sgn, "sgn", 1, 1, 3, V20, ANY, 0, 0},
    OpcodeInfo{Opcode::Abs, "abs", 1, 1, 1, V20, ANY, V20, ANY},
    OpcodeInfo{Opcode::Nrm, "nrm", 1, 1, 1, V20, ANY, V20, ANY},
    OpcodeInfo{Opcode::SinCos, "sincos", 1, 1, 3, V20, ANY, V20, ANY},
    OpcodeInfo{Opcode::Rep, "rep", 0, 1, 1, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::EndRep, "endrep", 0, 0, 0, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::If, "if", 0, 1, 1, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Ifc, "ifc", 0, 2, 2, V2X, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Else, "else", 0, 0, 0, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::EndIf, "endif", 0, 0, 0, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Break, "break", 0, 0, 0, V2X, ANY, V2X, ANY},
    OpcodeInfo{Opcode::BreakC, "breakc", 0, 2, 2, V2X, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Mova, "mova", 1, 1, 1, V20, ANY, 0, 0},
    OpcodeInfo{Opcode::DefB, "defb", 1, 1, 1, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::DefI, "defi", 1, 4, 4, V20, ANY, V2X, ANY},
    OpcodeInfo{Opcode::TexCoord, "texcoord", 1, 0, 0, 0, 0, V11, V14},
    OpcodeInfo{Opcode::TexKill, "texkill", 1, 0, 0, 0, 0, V11, ANY},
    OpcodeInfo{Opcode::Tex, "tex", 1, 0, 0, 0, 0, V11, ANY},
    OpcodeInfo{Opcode::TexBem, "texbem", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexBemL, "texbeml", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexReg2Ar, "texreg2ar", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexReg2Gb, "texreg2gb", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x2Pad, "texm3x2pad", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x2Tex, "texm3x2tex", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x3Pad, "texm3x3pad", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x3Tex, "texm3x3tex", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x3Spec, "texm3x3spec", 1, 2, 2, 0, 0, V11, V13},
    OpcodeInfo{Opcode::TexM3x3VSpec, "texm3x3vspec", 1, 1, 1, 0, 0, V11, V13},
    OpcodeInfo{Opcode::ExpP, "expp", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::LogP, "logp", 1, 1, 1, V11, ANY, V20, ANY},
    OpcodeInfo{Opcode::Cnd, "cnd", 1, 3, 3, 0, 0, V11, V14},
    OpcodeInfo{Opcode::Def, "def", 1, 4, 4, V11, ANY, V11, ANY},
    OpcodeInfo{Opcode::TexReg2Rgb, "texreg2rgb", 1, 1, 1, 0, 0, V12, V13},
    OpcodeInfo{Opcode::TexDp3Tex, "texdp3tex", 1, 1, 1, 0, 0, V12, V13},
    OpcodeInfo{Opcode::TexM3x2Depth, "texm3x2depth", 1, 1, 1, 0, 0, V13, V13},
    OpcodeInfo{Opcode::TexDp3, "texdp3", 1, 1, 1, 0, 0, V12, V13},
    OpcodeInfo{Opcode::TexM3x3, "texm3x3", 1, 1, 1, 0, 0, V12, V13},
    OpcodeInfo{Opcode::TexDepth, "texdepth", 1, 0, 0, 0, 0, V14, V14},
    OpcodeInfo{Opcode::Cmp, "cmp", 1, 3, 3, 0, 0, V12, ANY},
    OpcodeInfo{Opcode::Bem, "bem", 1, 2, 2, 0, 0, V14, V14},
    OpcodeInfo{Opcode::Dp2Add, "dp2add", 1, 3, 3, 0, 0, V20, ANY},
    OpcodeInfo{Opcode::Dsx, "dsx", 1, 1, 1, 0, 0, V2X, ANY},
    OpcodeInfo{Opcode::Dsy, "dsy", 1, 1, 1, 0, 0, V2X, ANY},
    OpcodeInfo{Opcode::TexLdd, "texldd", 1, 4, 4, 0, 0, V2X, ANY},
    OpcodeInfo{Opcode::Setp, "setp", 1, 2, 2, V2X, ANY, V2X, ANY},
    OpcodeInfo{Opcode::TexLdl, "texldl", 1, 2, 2, V30, ANY, V30, ANY},
    OpcodeInfo{Opcode::BreakP, "breakp", 0, 1, 1, V2X, ANY, V2X, ANY},
    OpcodeInfo{Opcode::Phase, "phase", 0, 0, 0, 0, 0, V14, V14},
};

}  // namespace

const OpcodeInfo* FindOpcode(uint16_t opcode) {
  for (const OpcodeInfo& info : kOpcodes) {
    if (static_cast<uint16_t>(info.opcode) == opcode) return &info;
  }
  return nullptr;
}

bool OpcodeAllowed(const OpcodeInfo& info, ShaderType type, uint16_t version) {
  const uint16_t lo = type == ShaderType::Vertex ? info.vsMin : info.psMin;
  const uint16_t hi = type == ShaderType::Vertex ? info.vsMax : info.psMax;
  return lo != 0 && version >= lo && version <= hi;
}

unsigned SourceCountFor1x(const OpcodeInfo& info, ShaderType type, uint16_t version) {
  // ps 1.4 spells tex as texld and texcoord as texcrd, each with a source.
  if (type == ShaderType::Pixel && version >= V14 &&
      (info.opcode == Opcode::Tex || info.opcode == Opcode::TexCoord)) {
    return 1;
  }
  return info.minSrc;
}

bool VersionSupported(ShaderType type, uint16_t version) {
  if (type == ShaderType::Vertex) {
    return version == V11 || version == V20 || version == V2X || version == V30;
  }
  return version == V11 || version == V12 || version == V13 || version == V14 ||
         version == V20 || version == V2X || version == V30;
}

uint32_t RegisterCount(ShaderType type, uint16_t version, RegType reg) {
  const bool sm3 = version >= V30;
  const bool sm2x = version >= V2X;
  if (type == ShaderType::Vertex) {
    switch (reg) {
      case RegType::Temp: return sm2x ? 32 : 12;
      case RegType::Input: return 16;
      case RegType::Const: return 256;
      case RegType::AddrOrTexture: return 1;
      case RegType::RastOut: return sm3 ? 0 : 3;
      case RegType::AttrOut: return sm3 ? 0 : 2;
      case RegType::TexCrdOrOutput: return sm3 ? 12 : 8;
      case RegType::ConstInt:
      case RegType::ConstBool: return version >= V20 ? 16 : 0;
      case RegType::Loop: return version >= V20 ? 1 : 0;
      case RegType::Sampler: return sm3 ? 4 : 0;
      case RegType::Label: return version >= V20 ? 2048 : 0;
      case RegType::Predicate: return sm2x ? 1 : 0;
      default: return 0;
    }
  }
  if (version < V20) {
    switch (reg) {
      case RegType::Temp: return version >= V14 ? 6 : 2;
      case RegType::Input: return 2;
      case RegType::Const: return 8;
      case RegType::AddrOrTexture: return version >= V14 ? 6 : 4;
      default: return 0;
    }
  }
  switch (reg) {
    case RegType::Temp: return sm2x ? 32 : 12;
    case RegType::Input: return sm3 ? 10 : 2;
    case RegType::Const: return sm3 ? 224 : 32;
    case RegType::AddrOrTexture: return sm3 ? 0 : 8;
    case RegType::Sampler: return 16;
    case RegType::ColorOut: return 4;
    case RegType::DepthOut: return 1;
    case RegType::ConstInt:
    case RegType::ConstBool: return sm2x ? 16 : 0;
    case RegType::Loop: return sm3 ? 1 : 0;
    case RegType::MiscType: return sm3 ? 2 : 0;
    case RegType::Label: return sm2x ? 2048 : 0;
    case RegType::Predicate: return sm2x ? 1 : 0;
    default: return 0;
  }
}

bool RegisterAccessAllowed(ShaderType type, uint16_t version, RegType reg, Access access) {
  if (RegisterCount(type, version, reg) == 0) return false;
  if (access == Access::Declare) {
    if (type == ShaderType::Vertex) {
      // Outputs carry semantics only from vs_3_0 on; before, oT#/oD# are fixed.
      return reg == RegType::Input || reg == RegType::Sampler ||
             (reg == RegType::TexCrdOrOutput && version >= Version(3, 0));
    }
    return reg == RegType::Input || reg == RegType::AddrOrTexture || reg == RegType::Sampler ||
           reg == RegType::MiscType;
  }
  switch (reg) {
    case RegType::Temp:
    case RegType::Predicate:
      return true;
    case RegType::Input:
    case RegType::Const:
    case RegType::ConstInt:
    case RegType::ConstBool:
    case RegType::Loop:
    case RegType::Sampler:
    case RegType::MiscType:
    case RegType::Label:
      return access == Access::Read;
    case RegType::AddrOrTexture:
      if (type == ShaderType::Vertex) return true;  // a0: written by mov/mova
      // t# is written by the texture instructions of ps 1.1-1.3 only.
      return access == Access::Read || version < V14;
    case RegType::RastOut:
    case RegType::AttrOut:
    case RegType::TexCrdOrOutput:
    case RegType::ColorOut:
    case RegType::DepthOut:
      return access == Access::Write;
    default:
      return false;
  }
}

}  // namespace ossiant::d3d9::shader

namespace ossiant::d3d9::shader {

bool SourceTypeAllowed(Opcode op, unsigned index, RegType type) {
  switch (type) {
    case RegType::Sampler:
      return index == 1 && (op == Opcode::Tex || op == Opcode::TexLdl || op == Opcode::TexLdd);
    case RegType::Label:
      return index == 0 && (op == Opcode::Call || op == Opcode::CallNz || op == Opcode::Label);
    case RegType::ConstInt:
      return (op == Opcode::Rep && index == 0) || (op == Opcode::Loop && index == 1);
    case RegType::ConstBool:
      return (op == Opcode::If && index == 0) || (op == Opcode::CallNz && index == 1);
    case RegType::Loop:
      return op == Opcode::Loop && index == 0;
    case RegType::Predicate:
      return (op == Opcode::If && index == 0) || (op == Opcode::CallNz && index == 1) ||
             (op == Opcode::BreakP && index == 0);
    default:
      break;
  }
  // Flow-control operands name only the files above.
  switch (op) {
    case Opcode::Call: case Opcode::Label: case Opcode::Rep: case Opcode::If: case Opcode::BreakP:
      return false;
    case Opcode::CallNz: case Opcode::Loop:
      return false;
    case Opcode::Tex: case Opcode::TexLdl: case Opcode::TexLdd:
      return index != 1;
    default:
      return true;
  }
}

}  // namespace ossiant::d3d9::shader
