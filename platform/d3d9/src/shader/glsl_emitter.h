// State shared by the per-opcode GLSL emitters: register names, source
// expressions, masked writes and the body being written.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shader/glsl_translator.h"
#include "shader/shader_program.h"

namespace ossiant::d3d9::shader {

class GlslEmitter {
 public:
  GlslEmitter(const Program& program, const TranslateOptions& options)
      : program_(program), options_(options) {}

  const Program& program() const { return program_; }
  const TranslateOptions& options() const { return options_; }
  bool vertex() const { return program_.type == ShaderType::Vertex; }
  uint16_t version() const { return program_.version(); }

  // vec4 value of a source: register, swizzle, modifier.
  std::string Src(const SrcParam& src);
  // Same register `rowOffset` registers further (matrix rows).
  std::string SrcRow(const SrcParam& src, unsigned rowOffset);
  // One channel of a source for scalar instructions: the replicated channel,
  // or w when no swizzle was given (the 1.x default).
  std::string Scalar(const SrcParam& src);
  // Writes a vec4 expression through the destination's mask and modifiers.
  void Assign(const Instruction& ins, const std::string& value);
  void Line(const std::string& text);
  void Indent(int delta) { indent_ += delta; }

  std::string SamplerName(uint32_t unit) const;
  TextureType SamplerType(uint32_t unit) const;
  std::string TexCoordName(uint32_t n) const { return "ossiant_TEXCOORD" + std::to_string(n); }

  // Fails the translation with a reason; emitters return false after it.
  bool Unsupported(const std::string& what);
  bool Invalid(const std::string& what);
  HRESULT status() const { return status_; }
  const std::string& error() const { return error_; }

  // Output being written: main or a subroutine body.
  void SetTarget(std::string* target) { target_ = target; }
  std::string* target() const { return target_; }
  int NextId() { return nextId_++; }
  std::vector<int>& loopIds() { return loopIds_; }

  void UseSampler(uint32_t unit) {
    if (unit < samplersUsed_.size()) samplersUsed_[unit] = true;
  }
  const std::array<bool, 16>& samplersUsed() const { return samplersUsed_; }

  // Co-issued pairs (ps 1.x) compute both results before either is written.
  void BeginGroup() { grouping_ = true; }
  void EndGroup();

 private:
  std::string RegisterName(RegType type, uint32_t number, bool forWrite) const;
  std::string ConstRead(const SrcParam& src, uint32_t number);
  std::string DstName(const DstParam& dst) const;
  void WriteMasked(const DstParam& dst, const std::string& value);

  const Program& program_;
  const TranslateOptions& options_;
  std::string* target_ = nullptr;
  int indent_ = 1;
  int nextId_ = 0;
  std::vector<int> loopIds_;
  bool grouping_ = false;
  struct Deferred {
    DstParam dst;
    std::string temp;
  };
  std::vector<Deferred> deferred_;
  std::array<bool, 16> samplersUsed_{};
  HRESULT status_ = S_OK;
  std::string error_;
};

// One function per opcode, found by opcode; null when not translated.
using OpEmitter = bool (*)(GlslEmitter&, const Instruction&);
OpEmitter FindEmitter(Opcode opcode);

// Name of a usage in varying names (ossiant_TEXCOORD0 ...).
const char* UsageName(Usage usage);

}  // namespace ossiant::d3d9::shader
