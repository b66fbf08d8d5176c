#include "shader/glsl_translator.h"

#include <functional>
#include <map>
#include <new>
#include <set>

#include "shader/glsl_emitter.h"
#include "shader/shader_rules.h"

namespace ossiant::d3d9::shader {
namespace {

// Direct3D's results at the edges (rcp/rsq of 0, log of 0) where GLSL's are
// undefined; FLT_MAX stands in for infinity.
constexpr const char* kPrelude = R"(const float ossiant_big = 3.402823466e38;
float ossiant_rcp(float x) { return x == 0.0 ? ossiant_big : 1.0 / x; }
float ossiant_rsq(float x) { float a = abs(x); return a == 0.0 ? ossiant_big : inversesqrt(a); }
float ossiant_log(float x) { float a = abs(x); return a == 0.0 ? -ossiant_big : log2(a); }
vec4 ossiant_expp1x(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 ossiant_logp1x(float x) {
  float a = abs(x);
  if (a == 0.0) return vec4(-ossiant_big, 1.0, -ossiant_big, 1.0);
  float e = floor(log2(a));
  return vec4(e, a / exp2(e), log2(a), 1.0);
}
vec4 ossiant_lit(vec4 s) {
  float d = max(s.x, 0.0);
  float p = clamp(s.w, -128.0, 128.0);
  float specular = s.x > 0.0 && s.y > 0.0 ? pow(s.y, p) : 0.0;
  return vec4(1.0, d, specular, 1.0);
}
vec4 ossiant_nrm(vec4 v) { return v * inversesqrt(dot(v.xyz, v.xyz)); }
vec4 ossiant_dz(vec4 v) { return vec4(v.xy / v.z, v.z, v.w); }
vec4 ossiant_dw(vec4 v) { return vec4(v.xy / v.w, v.z, v.w); }
)";

const char* SamplerGlslType(TextureType t) {
  switch (t) {
    case TextureType::Cube: return "samplerCube";
    case TextureType::Volume: return "sampler3D";
    default: return "sampler2D";
  }
}

bool IsDefined(const Program& p, RegType type, uint32_t n) {
  for (const ConstantDef& d : p.constants) {
    if (d.type == type && d.number == n) return true;
  }
  return false;
}

// Registers of a constant file read through uniforms: highest + 1.
uint32_t UniformCount(const Program& p, RegType type, bool relative) {
  const uint32_t file = RegisterCount(p.type, p.version(), type);
  if (relative) return file;
  uint32_t count = 0;
  for (uint32_t n = 0; n < file && n < kMaxRegisterNumber; ++n) {
    if (p.IsUsed(type, n) && !IsDefined(p, type, n)) count = n + 1;
  }
  return count;
}

class Translator {
 public:
  Translator(const Program& p, const TranslateOptions& o, GlslShader& out) : p_(p), e_(p, o), out_(out) {}
  bool Run();
  GlslEmitter& emitter() { return e_; }

 private:
  bool EmitBodies();
  void Declarations(std::string& s);
  void MainFunction(std::string& s);
  bool vs() const { return p_.type == ShaderType::Vertex; }

  const Program& p_;
  GlslEmitter e_;
  GlslShader& out_;
  std::string mainBody_;
  std::string sink_;
  std::map<uint32_t, std::string> routines_;
  std::set<uint32_t> called_;
  // Calls made by each routine; main is kMain.
  static constexpr int64_t kMain = -1;
  static constexpr int64_t kUnreachable = -2;
  int64_t currentRoutine_ = kMain;
  std::map<int64_t, std::set<uint32_t>> calls_;
};

bool Translator::EmitBodies() {
  int depth = 0;
  e_.SetTarget(&mainBody_);
  const auto& list = p_.instructions;
  for (size_t k = 0; k < list.size(); ++k) {
    const Instruction& ins = list[k];
    if (ins.predicated) return e_.Unsupported("predicated instruction");
    switch (ins.opcode) {
      case Opcode::Label: {
        const uint32_t label = ins.src[0].number;
        if (routines_.count(label) != 0) return e_.Invalid("label defined twice");
        e_.SetTarget(&routines_[label]);
        currentRoutine_ = static_cast<int64_t>(label);
        continue;
      }
      case Opcode::Ret:
        if (depth == 0) {
          e_.SetTarget(&sink_);  // code after a top-level ret is unreachable
          currentRoutine_ = kUnreachable;
        } else {
          e_.Line("return;");
        }
        continue;
      case Opcode::Call:
      case Opcode::CallNz:
        called_.insert(ins.src[0].number);
        calls_[currentRoutine_].insert(ins.src[0].number);
        break;
      case Opcode::If: case Opcode::Ifc: case Opcode::Loop: case Opcode::Rep:
        ++depth;
        break;
      case Opcode::EndIf: case Opcode::EndLoop: case Opcode::EndRep:
        --depth;
        break;
      default:
        break;
    }
    const OpEmitter emit = FindEmitter(ins.opcode);
    const OpcodeInfo* info = FindOpcode(static_cast<uint16_t>(ins.opcode));
    if (emit == nullptr) {
      return e_.Unsupported(std::string("instruction ") + (info ? info->name : "?"));
    }
    const bool groupNext = k + 1 < list.size() && list[k + 1].coissue;
    if (groupNext && !ins.coissue) e_.BeginGroup();
    if (!emit(e_, ins)) return false;
    if (ins.coissue && !groupNext) e_.EndGroup();
    if (e_.status() != S_OK) return false;
  }
  for (uint32_t label : called_) {
    if (routines_.count(label) == 0) return e_.Invalid("call to a missing label");
  }
  // GLSL forbids recursion, as Direct3D does: refuse any call cycle.
  std::map<int64_t, int> state;  // 1 = on the path, 2 = done
  std::function<bool(int64_t)> acyclic = [&](int64_t routine) {
    int& s = state[routine];
    if (s == 1) return false;
    if (s == 2) return true;
    s = 1;
    for (uint32_t callee : calls_[routine]) {
      if (!acyclic(static_cast<int64_t>(callee))) return false;
    }
    state[routine] = 2;
    return true;
  };
  for (const auto& routine : routines_) {
    if (!acyclic(static_cast<int64_t>(routine.first))) return e_.Invalid("recursive call");
  }
  return true;
}

void Translator::Declarations(std::string& s) {
  const uint16_t version = p_.version();
  const bool v3 = version >= Version(3, 0);
  const std::string prefix = vs() ? "" : "ps_";
  if (out_.floatConstCount) s += "uniform vec4 " + prefix + "c[" + std::to_string(out_.floatConstCount) + "];\n";
  if (out_.intConstCount) s += "uniform ivec4 " + prefix + "i[" + std::to_string(out_.intConstCount) + "];\n";
  if (out_.boolConstCount) s += "uniform bool " + prefix + "b[" + std::to_string(out_.boolConstCount) + "];\n";
  if (p_.relativeConst) {
    // Indexed constant reads: local defs first, then the clamped uniform.
    s += "vec4 ossiant_c(int n) {\n";
    for (const ConstantDef& d : p_.constants) {
      if (d.type != RegType::Const) continue;
      s += "  if (n == " + std::to_string(d.number) + ") return uintBitsToFloat(uvec4(" + std::to_string(d.bits[0]) +
           "u, " + std::to_string(d.bits[1]) + "u, " + std::to_string(d.bits[2]) + "u, " + std::to_string(d.bits[3]) +
           "u));\n";
    }
    s += "  return " + prefix + "c[clamp(n, 0, " + std::to_string(out_.floatConstCount - 1) + ")];\n}\n";
  }
  for (uint32_t unit = 0; unit < e_.samplersUsed().size(); ++unit) {
    if (!e_.samplersUsed()[unit]) continue;
    const TextureType type = e_.SamplerType(unit);
    s += std::string("uniform ") + SamplerGlslType(type) + " " + e_.SamplerName(unit) + ";\n";
    out_.samplers.push_back({unit, type});
  }
  for (uint32_t n = 0; n < RegisterCount(p_.type, version, RegType::Temp); ++n) {
    if (p_.IsUsed(RegType::Temp, n) || (!vs() && version < Version(2, 0) && n == 0)) {
      s += "vec4 r" + std::to_string(n) + ";\n";
    }
  }
  if (p_.IsUsed(RegType::Loop, 0)) s += "int aL;\n";
  if (p_.IsUsed(RegType::Predicate, 0)) s += "bvec4 p0;\n";
  if (vs()) {
    s += "uniform vec4 ossiant_posFixup;\n";
    if (p_.IsUsed(RegType::AddrOrTexture, 0)) s += "ivec4 a0;\n";
    for (const Declaration& d : p_.declarations) {
      if (d.reg.type == RegType::Input) {
        s += "layout(location = " + std::to_string(d.reg.number) + ") in vec4 v" + std::to_string(d.reg.number) + ";\n";
        out_.attributes.push_back({d.usage, d.usageIndex, d.reg.number});
      } else if (d.reg.type == RegType::TexCrdOrOutput) {
        s += "vec4 o" + std::to_string(d.reg.number) + ";\n";
        if (d.usage != Usage::Position && d.usage != Usage::PointSize) {
          s += std::string("out vec4 ossiant_") + UsageName(d.usage) + std::to_string(d.usageIndex) + ";\n";
        }
      }
    }
    if (!v3) {
      s += "vec4 ossiant_oPos;\nvec4 ossiant_oPts;\nout vec4 ossiant_COLOR0;\nout vec4 ossiant_COLOR1;\nout vec4 ossiant_FOG0;\n";
      for (int n = 0; n < 8; ++n) s += "out vec4 ossiant_TEXCOORD" + std::to_string(n) + ";\n";
    }
    return;
  }
  // Pixel shader inputs.
  if (v3) {
    for (const Declaration& d : p_.declarations) {
      if (d.reg.type == RegType::Input) {
        s += std::string("in vec4 ossiant_") + UsageName(d.usage) + std::to_string(d.usageIndex) + ";\n";
      }
    }
  } else {
    for (uint32_t n = 0; n < 2; ++n) {
      if (p_.IsUsed(RegType::Input, n) || p_.FindDeclaration(RegType::Input, n)) {
        s += "in vec4 ossiant_COLOR" + std::to_string(n) + ";\n";
      }
    }
    for (uint32_t n = 0; n < 8; ++n) {
      if (p_.IsUsed(RegType::AddrOrTexture, n) || p_.FindDeclaration(RegType::AddrOrTexture, n)) {
        s += "in vec4 ossiant_TEXCOORD" + std::to_string(n) + ";\n";
        if (version < Version(1, 4)) s += "vec4 t" + std::to_string(n) + ";\n";
      }
    }
  }
  const bool ps1x = version < Version(2, 0);
  for (uint32_t n = 0; n < 4; ++n) {
    if (p_.IsUsed(RegType::ColorOut, n) || (ps1x && n == 0)) {
      s += "layout(location = " + std::to_string(n) + ") out vec4 ossiant_oC" + std::to_string(n) + ";\n";
    }
  }
  if (out_.writesDepth) s += "vec4 ossiant_oDepth;\n";
}

void Translator::MainFunction(std::string& s) {
  const uint16_t version = p_.version();
  s += "void main() {\n";
  for (uint32_t n = 0; n < RegisterCount(p_.type, version, RegType::Temp); ++n) {
    if (p_.IsUsed(RegType::Temp, n) || (!vs() && version < Version(2, 0) && n == 0)) {
      s += "  r" + std::to_string(n) + " = vec4(0.0);\n";
    }
  }
  if (p_.IsUsed(RegType::Predicate, 0)) s += "  p0 = bvec4(false);\n";
  if (vs()) {
    if (version < Version(3, 0)) {
      s += "  ossiant_oPos = vec4(0.0, 0.0, 0.0, 1.0);\n  ossiant_oPts = vec4(1.0);\n";
      s += "  ossiant_COLOR0 = vec4(0.0);\n  ossiant_COLOR1 = vec4(0.0);\n  ossiant_FOG0 = vec4(0.0);\n";
      for (int n = 0; n < 8; ++n) s += "  ossiant_TEXCOORD" + std::to_string(n) + " = vec4(0.0);\n";
    } else {
      for (const Declaration& d : p_.declarations) {
        if (d.reg.type == RegType::TexCrdOrOutput) s += "  o" + std::to_string(d.reg.number) + " = vec4(0.0);\n";
      }
    }
  } else if (version < Version(1, 4)) {
    for (uint32_t n = 0; n < 8; ++n) {
      if (p_.IsUsed(RegType::AddrOrTexture, n)) {
        s += "  t" + std::to_string(n) + " = ossiant_TEXCOORD" + std::to_string(n) + ";\n";
      }
    }
  }
  s += "  ossiant_body();\n";
  if (vs()) {
    // A vs_3_0 without a position output still needs a defined gl_Position.
    std::string pos = version < Version(3, 0) ? "ossiant_oPos" : "vec4(0.0, 0.0, 0.0, 1.0)";
    std::string psize = version < Version(3, 0) && p_.IsUsed(RegType::RastOut, 2) ? "ossiant_oPts" : "";
    for (const Declaration& d : p_.declarations) {
      if (d.reg.type != RegType::TexCrdOrOutput) continue;
      const std::string o = "o" + std::to_string(d.reg.number);
      if (d.usage == Usage::Position && d.usageIndex == 0) {
        pos = o;
      } else if (d.usage == Usage::PointSize) {
        psize = o;
      } else {
        s += std::string("  ossiant_") + UsageName(d.usage) + std::to_string(d.usageIndex) + " = " + o + ";\n";
      }
    }
    s += "  vec4 p = " + pos + ";\n";
    s += "  gl_Position = vec4(p.x * ossiant_posFixup.x + ossiant_posFixup.z * p.w,\n"
         "                     p.y * ossiant_posFixup.y + ossiant_posFixup.w * p.w,\n"
         "                     2.0 * p.z - p.w, p.w);\n";
    if (!psize.empty()) s += "  gl_PointSize = " + psize + ".x;\n";
  } else {
    if (version < Version(2, 0)) s += "  ossiant_oC0 = r0;\n";
    if (out_.writesDepth) s += "  gl_FragDepth = ossiant_oDepth.x;\n";
  }
  s += "}\n";
}

bool Translator::Run() {
  out_ = GlslShader{};
  out_.writesDepth = !vs() && p_.IsUsed(RegType::DepthOut, 0);
  out_.floatConstCount = UniformCount(p_, RegType::Const, p_.relativeConst);
  out_.intConstCount = UniformCount(p_, RegType::ConstInt, false);
  out_.boolConstCount = UniformCount(p_, RegType::ConstBool, false);
  if (!EmitBodies()) return false;

  std::string s = "#version 330 core\n";
  s += kPrelude;
  Declarations(s);
  for (const auto& routine : routines_) s += "void ossiant_label" + std::to_string(routine.first) + "();\n";
  s += "void ossiant_body() {\n" + mainBody_ + "}\n";
  for (const auto& routine : routines_) {
    s += "void ossiant_label" + std::to_string(routine.first) + "() {\n" + routine.second + "}\n";
  }
  MainFunction(s);
  out_.source = std::move(s);
  return true;
}

}  // namespace

HRESULT TranslateToGlsl(const Program& program, GlslShader& out, const TranslateOptions& options,
                        std::string* error) noexcept {
  try {
    Translator t(program, options, out);
    if (!t.Run()) {
      if (error) *error = t.emitter().error();
      const HRESULT hr = t.emitter().status();
      out = GlslShader{};
      return FAILED(hr) ? hr : E_FAIL;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace ossiant::d3d9::shader
