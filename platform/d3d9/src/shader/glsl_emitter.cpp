#include "shader/glsl_emitter.h"

#include "shader/shader_rules.h"

namespace ossiant::d3d9::shader {
namespace {

constexpr char kChannels[] = "xyzw";

std::string SwizzleSuffix(uint8_t swizzle) {
  if (swizzle == kIdentitySwizzle) return "";
  std::string s = ".";
  for (unsigned i = 0; i < 4; ++i) s += kChannels[(swizzle >> (2 * i)) & 3];
  return s;
}

std::string MaskSuffix(uint8_t mask) {
  std::string s = ".";
  for (unsigned i = 0; i < 4; ++i) {
    if (mask & (1u << i)) s += kChannels[i];
  }
  return s;
}

std::string Hex(uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
  return s + "u";
}

}  // namespace

const char* UsageName(Usage usage) {
  static const char* const names[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE",
                                      "TEXCOORD", "TANGENT", "BINORMAL", "TESSFACTOR", "POSITIONT",
                                      "COLOR", "FOG", "DEPTH", "SAMPLE"};
  const unsigned i = static_cast<unsigned>(usage);
  return i < kUsageCount ? names[i] : "UNKNOWN";
}

bool GlslEmitter::Unsupported(const std::string& what) {
  if (status_ == S_OK) {
    status_ = E_NOTIMPL;
    error_ = what;
  }
  return false;
}

bool GlslEmitter::Invalid(const std::string& what) {
  if (status_ == S_OK) {
    status_ = static_cast<HRESULT>(0x8876086Cu);
    error_ = what;
  }
  return false;
}

void GlslEmitter::Line(const std::string& text) {
  if (target_ == nullptr) return;
  target_->append(static_cast<size_t>(indent_ > 0 ? indent_ * 2 : 0), ' ');
  target_->append(text);
  target_->push_back('\n');
}

std::string GlslEmitter::SamplerName(uint32_t unit) const {
  return (vertex() ? "vs_s" : "s") + std::to_string(unit);
}

TextureType GlslEmitter::SamplerType(uint32_t unit) const {
  if (!vertex() && version() < Version(2, 0)) {
    return unit < options_.ps1xTextureTypes.size() ? options_.ps1xTextureTypes[unit] : TextureType::Tex2D;
  }
  const Declaration* d = program_.FindDeclaration(RegType::Sampler, unit);
  return d != nullptr ? d->textureType : TextureType::Tex2D;
}

std::string GlslEmitter::RegisterName(RegType type, uint32_t n, bool forWrite) const {
  const std::string num = std::to_string(n);
  const bool v3 = version() >= Version(3, 0);
  if (type == RegType::Temp) return "r" + num;
  if (type == RegType::Predicate) return forWrite ? "p0" : "";
  if (vertex()) {
    switch (type) {
      case RegType::Input: return "v" + num;
      case RegType::AddrOrTexture: return forWrite ? "a0" : "vec4(a0)";
      case RegType::RastOut:
        return n == 0 ? "ossiant_oPos" : n == 1 ? "ossiant_FOG0" : "ossiant_oPts";
      case RegType::AttrOut: return "ossiant_COLOR" + num;
      case RegType::TexCrdOrOutput: return v3 ? "o" + num : TexCoordName(n);
      case RegType::Loop: return "vec4(float(aL))";
      default: return "";
    }
  }
  switch (type) {
    case RegType::Input: {
      if (!v3) return "ossiant_COLOR" + num;
      const Declaration* d = program_.FindDeclaration(RegType::Input, n);
      return d ? std::string("ossiant_") + UsageName(d->usage) + std::to_string(d->usageIndex) : "";
    }
    case RegType::AddrOrTexture:
      return version() < Version(1, 4) ? "t" + num : TexCoordName(n);
    case RegType::ColorOut: return "ossiant_oC" + num;
    case RegType::DepthOut: return "ossiant_oDepth";
    case RegType::Loop: return "vec4(float(aL))";
    case RegType::MiscType:
      return n == 0 ? "vec4(gl_FragCoord.xy, 0.0, 0.0)" : "vec4(gl_FrontFacing ? 1.0 : -1.0)";
    default: return "";
  }
}

std::string GlslEmitter::ConstRead(const SrcParam& src, uint32_t number) {
  const std::string file = vertex() ? "c" : "ps_c";
  if (src.relative) {
    const std::string base = src.relType == RegType::Loop
                                 ? std::string("aL")
                                 : std::string("a0.") + kChannels[src.relComponent & 3];
    // Local defs win over uniforms, also for indexed reads.
    return "ossiant_c(" + base + " + " + std::to_string(number) + ")";
  }
  for (const ConstantDef& def : program_.constants) {
    if (def.type == RegType::Const && def.number == number) {
      return "uintBitsToFloat(uvec4(" + Hex(def.bits[0]) + ", " + Hex(def.bits[1]) + ", " + Hex(def.bits[2]) +
             ", " + Hex(def.bits[3]) + "))";
    }
  }
  return file + "[" + std::to_string(number) + "]";
}

std::string GlslEmitter::SrcRow(const SrcParam& src, unsigned rowOffset) {
  SrcParam row = src;
  row.number += rowOffset;
  return Src(row);
}

std::string GlslEmitter::Src(const SrcParam& src) {
  std::string base;
  switch (src.type) {
    case RegType::Const:
      base = ConstRead(src, src.number);
      break;
    case RegType::ConstInt:
    case RegType::ConstBool:
    case RegType::Sampler:
    case RegType::Label:
    case RegType::Predicate:
      Unsupported("register file used as an arithmetic source");
      return "vec4(0.0)";
    default:
      if (src.relative) {
        Unsupported("relative addressing of inputs");
        return "vec4(0.0)";
      }
      base = RegisterName(src.type, src.number, false);
      break;
  }
  if (base.empty()) {
    Unsupported("register type " + std::to_string(static_cast<unsigned>(src.type)));
    return "vec4(0.0)";
  }
  const std::string v = "(" + base + ")" + SwizzleSuffix(src.swizzle);
  switch (src.modifier) {
    case SrcMod::None: return v;
    case SrcMod::Negate: return "(-" + v + ")";
    case SrcMod::Bias: return "(" + v + " - 0.5)";
    case SrcMod::BiasNegate: return "(-(" + v + " - 0.5))";
    case SrcMod::Sign: return "(2.0 * " + v + " - 1.0)";
    case SrcMod::SignNegate: return "(-(2.0 * " + v + " - 1.0))";
    case SrcMod::Complement: return "(1.0 - " + v + ")";
    case SrcMod::X2: return "(2.0 * " + v + ")";
    case SrcMod::X2Negate: return "(-2.0 * " + v + ")";
    case SrcMod::DivideZ: return "ossiant_dz(" + v + ")";
    case SrcMod::DivideW: return "ossiant_dw(" + v + ")";
    case SrcMod::Abs: return "abs(" + v + ")";
    case SrcMod::AbsNegate: return "(-abs(" + v + "))";
    case SrcMod::Not: break;
  }
  Unsupported("logical not on a vector source");
  return "vec4(0.0)";
}

std::string GlslEmitter::Scalar(const SrcParam& src) {
  return "(" + Src(src) + (src.swizzle == kIdentitySwizzle ? ").w" : ").x");
}

std::string GlslEmitter::DstName(const DstParam& dst) const {
  return RegisterName(dst.type, dst.number, true);
}

void GlslEmitter::Assign(const Instruction& ins, const std::string& value) {
  std::string v = value;
  if (ins.dst.shift > 0) v = "(" + v + ") * " + std::to_string(1 << ins.dst.shift) + ".0";
  if (ins.dst.shift < 0) v = "(" + v + ") / " + std::to_string(1 << -ins.dst.shift) + ".0";
  if (ins.dst.saturate) v = "clamp(" + v + ", 0.0, 1.0)";
  if (grouping_) {
    const std::string temp = "ossiant_co" + std::to_string(NextId());
    Line("vec4 " + temp + " = " + v + ";");
    deferred_.push_back({ins.dst, temp});
    return;
  }
  WriteMasked(ins.dst, v);
}

void GlslEmitter::EndGroup() {
  grouping_ = false;
  for (const Deferred& d : deferred_) WriteMasked(d.dst, d.temp);
  deferred_.clear();
}

void GlslEmitter::WriteMasked(const DstParam& dst, const std::string& value) {
  if (dst.relative) {
    Unsupported("relative output addressing");
    return;
  }
  const std::string name = DstName(dst);
  if (name.empty()) {
    Unsupported("destination register type " + std::to_string(static_cast<unsigned>(dst.type)));
    return;
  }
  const std::string mask = MaskSuffix(dst.writeMask);
  if (vertex() && dst.type == RegType::AddrOrTexture) {
    // vs 1.1 mov to a0 rounds down; mova (2.0 and later) rounds to nearest.
    const std::string rounded = version() < Version(2, 0) ? "floor(" + value + ")"
                                                          : "floor((" + value + ") + 0.5)";
    Line("a0" + mask + " = ivec4(" + rounded + ")" + mask + ";");
    return;
  }
  if (dst.writeMask == 0xF) {
    Line(name + " = " + value + ";");
  } else {
    Line(name + mask + " = (" + value + ")" + mask + ";");
  }
}

}  // namespace ossiant::d3d9::shader
