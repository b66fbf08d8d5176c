// One small GLSL emitter per Direct3D 9 opcode, found through a table.
#include <array>
#include <cstring>
#include <string>

#include "shader/glsl_emitter.h"

namespace ossiant::d3d9::shader {
namespace {

using E = GlslEmitter;
using I = Instruction;

std::string S(E& e, const I& i, unsigned n) { return e.Src(i.src[n]); }

bool Mov(E& e, const I& i) { e.Assign(i, S(e, i, 0)); return true; }
bool Add(E& e, const I& i) { e.Assign(i, S(e, i, 0) + " + " + S(e, i, 1)); return true; }
bool Sub(E& e, const I& i) { e.Assign(i, S(e, i, 0) + " - " + S(e, i, 1)); return true; }
bool Mad(E& e, const I& i) { e.Assign(i, S(e, i, 0) + " * " + S(e, i, 1) + " + " + S(e, i, 2)); return true; }
bool Mul(E& e, const I& i) { e.Assign(i, S(e, i, 0) + " * " + S(e, i, 1)); return true; }
bool Rcp(E& e, const I& i) { e.Assign(i, "vec4(ossiant_rcp(" + e.Scalar(i.src[0]) + "))"); return true; }
bool Rsq(E& e, const I& i) { e.Assign(i, "vec4(ossiant_rsq(" + e.Scalar(i.src[0]) + "))"); return true; }
bool Dp3(E& e, const I& i) { e.Assign(i, "vec4(dot(" + S(e, i, 0) + ".xyz, " + S(e, i, 1) + ".xyz))"); return true; }
bool Dp4(E& e, const I& i) { e.Assign(i, "vec4(dot(" + S(e, i, 0) + ", " + S(e, i, 1) + "))"); return true; }
bool Min(E& e, const I& i) { e.Assign(i, "min(" + S(e, i, 0) + ", " + S(e, i, 1) + ")"); return true; }
bool Max(E& e, const I& i) { e.Assign(i, "max(" + S(e, i, 0) + ", " + S(e, i, 1) + ")"); return true; }
bool Slt(E& e, const I& i) { e.Assign(i, "vec4(lessThan(" + S(e, i, 0) + ", " + S(e, i, 1) + "))"); return true; }
bool Sge(E& e, const I& i) { e.Assign(i, "vec4(greaterThanEqual(" + S(e, i, 0) + ", " + S(e, i, 1) + "))"); return true; }
bool Exp(E& e, const I& i) { e.Assign(i, "vec4(exp2(" + e.Scalar(i.src[0]) + "))"); return true; }
bool Log(E& e, const I& i) { e.Assign(i, "vec4(ossiant_log(" + e.Scalar(i.src[0]) + "))"); return true; }
// vs 1.x expp/logp give the partial results in separate channels; later
// versions treat them as the scalar exp/log.
bool ExpP(E& e, const I& i) {
  if (e.vertex() && e.version() < Version(2, 0)) {
    e.Assign(i, "ossiant_expp1x(" + e.Scalar(i.src[0]) + ")");
    return true;
  }
  return Exp(e, i);
}
bool LogP(E& e, const I& i) {
  if (e.vertex() && e.version() < Version(2, 0)) {
    e.Assign(i, "ossiant_logp1x(" + e.Scalar(i.src[0]) + ")");
    return true;
  }
  return Log(e, i);
}
bool Lit(E& e, const I& i) { e.Assign(i, "ossiant_lit(" + S(e, i, 0) + ")"); return true; }
bool Dst(E& e, const I& i) {
  const std::string a = S(e, i, 0);
  const std::string b = S(e, i, 1);
  e.Assign(i, "vec4(1.0, " + a + ".y * " + b + ".y, " + a + ".z, " + b + ".w)");
  return true;
}
bool Lrp(E& e, const I& i) { e.Assign(i, "mix(" + S(e, i, 2) + ", " + S(e, i, 1) + ", " + S(e, i, 0) + ")"); return true; }
bool Frc(E& e, const I& i) { e.Assign(i, "fract(" + S(e, i, 0) + ")"); return true; }

// Matrix products: one dot product per row register after src1.
bool Matrix(E& e, const I& i, unsigned columns, unsigned rows) {
  const std::string v = S(e, i, 0);
  const std::string part = columns == 4 ? "" : ".xyz";
  std::string out = "vec4(";
  for (unsigned r = 0; r < 4; ++r) {
    if (r != 0) out += ", ";
    out += r < rows ? "dot(" + v + part + ", " + e.SrcRow(i.src[1], r) + part + ")" : std::string("0.0");
  }
  e.Assign(i, out + ")");
  return true;
}
bool M4x4(E& e, const I& i) { return Matrix(e, i, 4, 4); }
bool M4x3(E& e, const I& i) { return Matrix(e, i, 4, 3); }
bool M3x4(E& e, const I& i) { return Matrix(e, i, 3, 4); }
bool M3x3(E& e, const I& i) { return Matrix(e, i, 3, 3); }
bool M3x2(E& e, const I& i) { return Matrix(e, i, 3, 2); }

bool Pow(E& e, const I& i) {
  e.Assign(i, "vec4(pow(abs(" + e.Scalar(i.src[0]) + "), " + e.Scalar(i.src[1]) + "))");
  return true;
}
bool Crs(E& e, const I& i) { e.Assign(i, "vec4(cross(" + S(e, i, 0) + ".xyz, " + S(e, i, 1) + ".xyz), 0.0)"); return true; }
bool Sgn(E& e, const I& i) { e.Assign(i, "sign(" + S(e, i, 0) + ")"); return true; }
bool Abs(E& e, const I& i) { e.Assign(i, "abs(" + S(e, i, 0) + ")"); return true; }
bool Nrm(E& e, const I& i) { e.Assign(i, "ossiant_nrm(" + S(e, i, 0) + ")"); return true; }
bool SinCos(E& e, const I& i) {
  const std::string x = e.Scalar(i.src[0]);
  e.Assign(i, "vec4(cos(" + x + "), sin(" + x + "), 0.0, 0.0)");
  return true;
}
bool Cmp(E& e, const I& i) {
  e.Assign(i, "mix(" + S(e, i, 2) + ", " + S(e, i, 1) + ", greaterThanEqual(" + S(e, i, 0) + ", vec4(0.0)))");
  return true;
}
bool Cnd(E& e, const I& i) {
  e.Assign(i, "mix(" + S(e, i, 2) + ", " + S(e, i, 1) + ", greaterThan(" + S(e, i, 0) + ", vec4(0.5)))");
  return true;
}
bool Dp2Add(E& e, const I& i) {
  e.Assign(i, "vec4(dot(" + S(e, i, 0) + ".xy, " + S(e, i, 1) + ".xy) + " + e.Scalar(i.src[2]) + ")");
  return true;
}
bool Dsx(E& e, const I& i) { e.Assign(i, "dFdx(" + S(e, i, 0) + ")"); return true; }
bool Dsy(E& e, const I& i) { e.Assign(i, "dFdy(" + S(e, i, 0) + ")"); return true; }
bool Nop(E&, const I&) { return true; }

std::string CoordFor(TextureType type, const std::string& coord) {
  return type == TextureType::Tex2D ? coord + ".xy" : coord + ".xyz";
}

// Texture read of stage `unit` at a vec4 coordinate expression.
std::string Sample(E& e, uint32_t unit, const std::string& coord, uint8_t controls) {
  e.UseSampler(unit);
  const TextureType type = e.SamplerType(unit);
  const std::string s = e.SamplerName(unit);
  const std::string c = "(" + coord + ")";
  if (controls & kTexldProject) {
    if (type == TextureType::Cube) return "texture(" + s + ", " + c + ".xyz / " + c + ".w)";
    return "textureProj(" + s + ", " + c + ")";
  }
  if (controls & kTexldBias) return "texture(" + s + ", " + CoordFor(type, c) + ", " + c + ".w)";
  return "texture(" + s + ", " + CoordFor(type, c) + ")";
}

bool Tex(E& e, const I& i) {
  if (e.version() < Version(1, 4)) {
    // tex tN samples stage N at texture coordinate set N.
    e.Assign(i, Sample(e, i.dst.number, e.TexCoordName(i.dst.number), 0));
    return true;
  }
  if (e.version() < Version(2, 0)) {
    e.Assign(i, Sample(e, i.dst.number, S(e, i, 0), 0));  // texld rN, src
    return true;
  }
  std::string v = Sample(e, i.src[1].number, S(e, i, 0), i.controls);
  if (i.src[1].swizzle != kIdentitySwizzle) {
    static constexpr char ch[] = "xyzw";
    std::string sw = ".";
    for (unsigned k = 0; k < 4; ++k) sw += ch[i.src[1].Channel(k)];
    v = "(" + v + ")" + sw;
  }
  e.Assign(i, v);
  return true;
}

bool TexLdl(E& e, const I& i) {
  const uint32_t unit = i.src[1].number;
  e.UseSampler(unit);
  const std::string c = "(" + S(e, i, 0) + ")";
  e.Assign(i, "textureLod(" + e.SamplerName(unit) + ", " + CoordFor(e.SamplerType(unit), c) + ", " + c + ".w)");
  return true;
}

bool TexLdd(E& e, const I& i) {
  const uint32_t unit = i.src[1].number;
  e.UseSampler(unit);
  const TextureType t = e.SamplerType(unit);
  e.Assign(i, "textureGrad(" + e.SamplerName(unit) + ", " + CoordFor(t, "(" + S(e, i, 0) + ")") + ", " +
                  CoordFor(t, "(" + S(e, i, 2) + ")") + ", " + CoordFor(t, "(" + S(e, i, 3) + ")") + ")");
  return true;
}

bool TexCoord(E& e, const I& i) {
  if (e.version() < Version(1, 4)) {
    e.Assign(i, "vec4(clamp(" + e.TexCoordName(i.dst.number) + ".xyz, 0.0, 1.0), 1.0)");
  } else {
    e.Assign(i, S(e, i, 0));  // texcrd rN, tM
  }
  return true;
}

bool TexKill(E& e, const I& i) {
  std::string value;
  if (e.version() < Version(1, 4) && i.dst.type == RegType::AddrOrTexture) {
    value = e.TexCoordName(i.dst.number);  // 1.1-1.3 test the coordinate set
  } else {
    SrcParam reg;
    reg.type = i.dst.type;
    reg.number = i.dst.number;
    value = e.Src(reg);
  }
  e.Line("if (any(lessThan((" + value + ").xyz, vec3(0.0)))) discard;");
  return true;
}

// Integer and boolean constants: local defi/defb literals, else uniforms.
std::string IntReg(E& e, const SrcParam& s) {
  for (const ConstantDef& d : e.program().constants) {
    if (d.type == RegType::ConstInt && d.number == s.number) {
      return "ivec4(" + std::to_string(static_cast<int32_t>(d.bits[0])) + ", " +
             std::to_string(static_cast<int32_t>(d.bits[1])) + ", " +
             std::to_string(static_cast<int32_t>(d.bits[2])) + ", " +
             std::to_string(static_cast<int32_t>(d.bits[3])) + ")";
    }
  }
  return std::string(e.vertex() ? "i[" : "ps_i[") + std::to_string(s.number) + "]";
}

// p0 as a condition: the one channel its replicate swizzle names.
std::string PredicateChannel(const SrcParam& s) {
  static constexpr char ch[] = "xyzw";
  const std::string v = std::string("p0.") + ch[s.Channel(0)];
  return s.modifier == SrcMod::Not ? "!" + v : v;
}

bool BoolReg(E& e, const SrcParam& s, std::string& out) {
  if (s.type == RegType::Predicate) {
    out = PredicateChannel(s);
    return true;
  }
  if (s.type != RegType::ConstBool) return e.Unsupported("condition that is not a boolean constant");
  std::string v = std::string(e.vertex() ? "b[" : "ps_b[") + std::to_string(s.number) + "]";
  for (const ConstantDef& d : e.program().constants) {
    if (d.type == RegType::ConstBool && d.number == s.number) v = d.bits[0] ? "true" : "false";
  }
  out = s.modifier == SrcMod::Not ? "!(" + v + ")" : v;
  return true;
}

const char* CompareOp(uint8_t controls) {
  static const char* const ops[] = {"", ">", "==", ">=", "<", "!=", "<="};
  return controls >= 1 && controls <= 6 ? ops[controls] : "==";
}

std::string Condition(E& e, const I& i) {
  return "(" + S(e, i, 0) + ").x " + CompareOp(i.controls) + " (" + S(e, i, 1) + ").x";
}

// D3D9 runs at most 255 passes of a rep or loop.
bool Rep(E& e, const I& i) {
  if (i.src[0].type != RegType::ConstInt) return e.Unsupported("rep without an integer constant");
  const std::string n = "ossiant_n" + std::to_string(e.NextId());
  e.Line("for (int " + n + " = 0; " + n + " < min(" + IntReg(e, i.src[0]) + ".x, 255); ++" + n + ") {");
  e.Indent(1);
  return true;
}
bool EndRep(E& e, const I&) {
  e.Indent(-1);
  e.Line("}");
  return true;
}
bool Loop(E& e, const I& i) {
  if (i.src[0].type != RegType::Loop || i.src[1].type != RegType::ConstInt) return e.Unsupported("loop operands");
  const int id = e.NextId();
  const std::string k = IntReg(e, i.src[1]);
  const std::string n = "ossiant_n" + std::to_string(id);
  e.Line("{");
  e.Indent(1);
  e.Line("int ossiant_savedAL" + std::to_string(id) + " = aL;");
  e.Line("aL = " + k + ".y;");
  e.Line("for (int " + n + " = 0; " + n + " < min(" + k + ".x, 255); ++" + n + ", aL += " + k + ".z) {");
  e.Indent(1);
  e.loopIds().push_back(id);
  return true;
}
bool EndLoop(E& e, const I&) {
  if (e.loopIds().empty()) return e.Invalid("endloop without loop");
  const int id = e.loopIds().back();
  e.loopIds().pop_back();
  e.Indent(-1);
  e.Line("}");
  e.Line("aL = ossiant_savedAL" + std::to_string(id) + ";");
  e.Indent(-1);
  e.Line("}");
  return true;
}
bool If(E& e, const I& i) {
  std::string cond;
  if (!BoolReg(e, i.src[0], cond)) return false;
  e.Line("if (" + cond + ") {");
  e.Indent(1);
  return true;
}
bool Ifc(E& e, const I& i) {
  e.Line("if (" + Condition(e, i) + ") {");
  e.Indent(1);
  return true;
}
bool Else(E& e, const I&) {
  e.Indent(-1);
  e.Line("} else {");
  e.Indent(1);
  return true;
}
bool EndIf(E& e, const I&) {
  e.Indent(-1);
  e.Line("}");
  return true;
}
bool Break(E& e, const I&) { e.Line("break;"); return true; }
bool BreakP(E& e, const I& i) { e.Line("if (" + PredicateChannel(i.src[0]) + ") break;"); return true; }
// setp: per-channel comparison into the boolean predicate register.
bool Setp(E& e, const I& i) {
  static const char* const compare[] = {"equal", "greaterThan", "equal", "greaterThanEqual",
                                        "lessThan", "notEqual", "lessThanEqual"};
  const std::string value = std::string(compare[i.controls <= 6 ? i.controls : 0]) + "(" + S(e, i, 0) + ", " +
                            S(e, i, 1) + ")";
  if (i.dst.writeMask == 0xF) {
    e.Line("p0 = " + value + ";");
    return true;
  }
  static constexpr char ch[] = "xyzw";
  std::string mask = ".";
  for (unsigned k = 0; k < 4; ++k) {
    if (i.dst.writeMask & (1u << k)) mask += ch[k];
  }
  e.Line("p0" + mask + " = " + value + mask + ";");
  return true;
}
bool BreakC(E& e, const I& i) { e.Line("if (" + Condition(e, i) + ") break;"); return true; }
bool Call(E& e, const I& i) {
  e.Line("ossiant_label" + std::to_string(i.src[0].number) + "();");
  return true;
}
bool CallNz(E& e, const I& i) {
  std::string cond;
  if (!BoolReg(e, i.src[1], cond)) return false;
  e.Line("if (" + cond + ") ossiant_label" + std::to_string(i.src[0].number) + "();");
  return true;
}

struct Entry {
  Opcode opcode;
  OpEmitter emit;
};

constexpr std::array kEmitters = {
    Entry{Opcode::Nop, Nop},       Entry{Opcode::Mov, Mov},         Entry{Opcode::Mova, Mov},
    Entry{Opcode::Add, Add},       Entry{Opcode::Sub, Sub},         Entry{Opcode::Mad, Mad},
    Entry{Opcode::Mul, Mul},       Entry{Opcode::Rcp, Rcp},         Entry{Opcode::Rsq, Rsq},
    Entry{Opcode::Dp3, Dp3},       Entry{Opcode::Dp4, Dp4},         Entry{Opcode::Min, Min},
    Entry{Opcode::Max, Max},       Entry{Opcode::Slt, Slt},         Entry{Opcode::Sge, Sge},
    Entry{Opcode::Exp, Exp},       Entry{Opcode::Log, Log},         Entry{Opcode::ExpP, ExpP},
    Entry{Opcode::LogP, LogP},     Entry{Opcode::Lit, Lit},         Entry{Opcode::Dst, Dst},
    Entry{Opcode::Lrp, Lrp},       Entry{Opcode::Frc, Frc},         Entry{Opcode::M4x4, M4x4},
    Entry{Opcode::M4x3, M4x3},     Entry{Opcode::M3x4, M3x4},       Entry{Opcode::M3x3, M3x3},
    Entry{Opcode::M3x2, M3x2},     Entry{Opcode::Pow, Pow},         Entry{Opcode::Crs, Crs},
    Entry{Opcode::Sgn, Sgn},       Entry{Opcode::Abs, Abs},         Entry{Opcode::Nrm, Nrm},
    Entry{Opcode::SinCos, SinCos}, Entry{Opcode::Cmp, Cmp},         Entry{Opcode::Cnd, Cnd},
    Entry{Opcode::Dp2Add, Dp2Add}, Entry{Opcode::Dsx, Dsx},         Entry{Opcode::Dsy, Dsy},
    Entry{Opcode::Tex, Tex},       Entry{Opcode::TexLdl, TexLdl},   Entry{Opcode::TexLdd, TexLdd},
    Entry{Opcode::TexCoord, TexCoord}, Entry{Opcode::TexKill, TexKill}, Entry{Opcode::Phase, Nop},
    Entry{Opcode::Rep, Rep},       Entry{Opcode::EndRep, EndRep},   Entry{Opcode::Loop, Loop},
    Entry{Opcode::EndLoop, EndLoop}, Entry{Opcode::If, If},         Entry{Opcode::Ifc, Ifc},
    Entry{Opcode::Else, Else},     Entry{Opcode::EndIf, EndIf},     Entry{Opcode::Break, Break},
    Entry{Opcode::BreakC, BreakC}, Entry{Opcode::Call, Call},       Entry{Opcode::CallNz, CallNz},
    Entry{Opcode::Setp, Setp},     Entry{Opcode::BreakP, BreakP},
};

}  // namespace

OpEmitter FindEmitter(Opcode opcode) {
  for (const Entry& entry : kEmitters) {
    if (entry.opcode == opcode) return entry.emit;
  }
  return nullptr;
}

}  // namespace ossiant::d3d9::shader
