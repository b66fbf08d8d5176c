// The translator's records, and GLSL that a real GL 3.3 core compiler accepts.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "gl_test_context.h"
#include "sample_programs.h"
#include "token_encoder.h"
#include "translate_support.h"

namespace shader_test {
namespace {

using namespace ossiant::d3d9::shader;

constexpr uint32_t kUsagePosition = 0;

class GlslTranslate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context_ = std::make_unique<GlTestContext>(); }
  static void TearDownTestSuite() { context_.reset(); }
  void SetUp() override { ASSERT_TRUE(context_->ok()) << context_->failure(); }

  // Compiles the stage and reports the source with the compiler's log.
  static ::testing::AssertionResult Compiles(const Translated& t) {
    if (t.hr != S_OK) return ::testing::AssertionFailure() << "translation failed: " << t.error;
    const GLenum stage = t.program.type == ShaderType::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    std::string log;
    const GLuint shader = CompileStage(stage, t.glsl.source, log);
    if (shader == 0) return ::testing::AssertionFailure() << log << "\n" << t.glsl.source;
    glDeleteShader(shader);
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult Links(const Translated& vs, const Translated& ps) {
    std::string log;
    const GLuint v = CompileStage(GL_VERTEX_SHADER, vs.glsl.source, log);
    const GLuint f = CompileStage(GL_FRAGMENT_SHADER, ps.glsl.source, log);
    if (v == 0 || f == 0) return ::testing::AssertionFailure() << "compile: " << log;
    const GLuint p = LinkProgram(v, f, log);
    glDeleteShader(v);
    glDeleteShader(f);
    if (p == 0) return ::testing::AssertionFailure() << "link: " << log;
    glDeleteProgram(p);
    return ::testing::AssertionSuccess();
  }

  static std::unique_ptr<GlTestContext> context_;
};

std::unique_ptr<GlTestContext> GlslTranslate::context_;

TEST_F(GlslTranslate, SampleProgramsCompile) {
  for (const SampleProgram& sample : AllPrograms()) {
    EXPECT_TRUE(Compiles(Translate(sample.words))) << sample.name;
  }
}

TEST_F(GlslTranslate, VertexRecordListsAttributesAndConstants) {
  const Translated t = Translate(Vs11Transform());
  ASSERT_EQ(t.hr, S_OK) << t.error;
  ASSERT_EQ(t.glsl.attributes.size(), 2u);
  EXPECT_EQ(t.glsl.attributes[0].usage, Usage::Position);
  EXPECT_EQ(t.glsl.attributes[0].location, 0u);
  EXPECT_EQ(t.glsl.attributes[1].usage, Usage::Color);
  EXPECT_EQ(t.glsl.attributes[1].usageIndex, 0u);
  EXPECT_EQ(t.glsl.attributes[1].location, 1u);
  EXPECT_EQ(t.glsl.floatConstCount, 16u);  // c12-c15 of the matrix
  EXPECT_EQ(t.glsl.intConstCount, 0u);
  EXPECT_TRUE(t.glsl.samplers.empty());
  EXPECT_FALSE(t.glsl.writesDepth);
  EXPECT_NE(t.glsl.source.find("uniform vec4 c[16];"), std::string::npos);
  EXPECT_NE(t.glsl.source.find("uniform vec4 ossiant_posFixup;"), std::string::npos);
}

TEST_F(GlslTranslate, PixelRecordListsSamplers) {
  const Translated ps20 = Translate(Ps20TexMad());
  ASSERT_EQ(ps20.hr, S_OK) << ps20.error;
  ASSERT_EQ(ps20.glsl.samplers.size(), 1u);
  EXPECT_EQ(ps20.glsl.samplers[0].unit, 0u);
  EXPECT_EQ(ps20.glsl.samplers[0].type, TextureType::Tex2D);
  EXPECT_EQ(ps20.glsl.floatConstCount, 1u);

  TranslateOptions cube;
  cube.ps1xTextureTypes[0] = TextureType::Cube;
  const Translated ps11 = Translate(Ps11Modulate(), cube);
  ASSERT_EQ(ps11.hr, S_OK) << ps11.error;
  ASSERT_EQ(ps11.glsl.samplers.size(), 1u);
  EXPECT_EQ(ps11.glsl.samplers[0].type, TextureType::Cube);
  EXPECT_NE(ps11.glsl.source.find("samplerCube s0"), std::string::npos);
  EXPECT_TRUE(Compiles(ps11));
}

TEST_F(GlslTranslate, SampleVertexAndPixelProgramsLink) {
  EXPECT_TRUE(Links(Translate(Vs11Transform()), Translate(Ps11Modulate())));
  EXPECT_TRUE(Links(Translate(Vs20Loop()), Translate(Ps20TexMad())));
  EXPECT_TRUE(Links(Translate(Vs2xFlowControl()), Translate(Ps14Phases())));
}

// 3.0 stages meet by semantic, whatever register numbers each side chose.
TEST_F(GlslTranslate, ShaderModel3StagesLinkBySemantic) {
  const Translated vs = Translate(Vs30Semantics());
  const Translated ps = Translate(Ps30Semantics());
  ASSERT_EQ(vs.hr, S_OK) << vs.error;
  ASSERT_EQ(ps.hr, S_OK) << ps.error;
  EXPECT_NE(vs.glsl.source.find("out vec4 ossiant_COLOR1;"), std::string::npos);
  EXPECT_NE(ps.glsl.source.find("in vec4 ossiant_COLOR1;"), std::string::npos);
  ASSERT_EQ(ps.glsl.samplers.size(), 1u);
  EXPECT_EQ(ps.glsl.samplers[0].unit, 3u);
  EXPECT_EQ(ps.glsl.floatConstCount, 224u);
  EXPECT_EQ(vs.glsl.attributes.size(), 2u);
  EXPECT_TRUE(Links(vs, ps));
}

TEST_F(GlslTranslate, DepthOutputIsReported) {
  const auto words = Stream(PsVersion(2, 0))
                         .Def(0, 0.5f, 0.25f, 0.0f, 1.0f)
                         .Op(kMov, {Dst(kDepthOut, 0, 0x1), Src(kConst, 0)})
                         .Op(kMov, {Dst(kColorOut, 0), Src(kConst, 0)})
                         .End();
  const Translated t = Translate(words);
  ASSERT_EQ(t.hr, S_OK) << t.error;
  EXPECT_TRUE(t.glsl.writesDepth);
  EXPECT_NE(t.glsl.source.find("gl_FragDepth"), std::string::npos);
  EXPECT_TRUE(Compiles(t));
}

// One program per arithmetic instruction: dcl v0, op r0, v0 [, v0 ...], mov oPos, r0.
struct OpCase {
  const char* name;
  uint32_t opcode;
  unsigned sources;
  bool scalar;  // needs a replicate swizzle
};

TEST_F(GlslTranslate, EveryVertexArithmeticInstructionCompiles) {
  const OpCase cases[] = {
      {"mov", kMov, 1, false}, {"add", kAdd, 2, false},  {"sub", kSub, 2, false},   {"mad", kMad, 3, false},
      {"mul", kMul, 2, false}, {"rcp", kRcp, 1, true},   {"rsq", kRsq, 1, true},    {"dp3", kDp3, 2, false},
      {"dp4", kDp4, 2, false}, {"min", kMin, 2, false},  {"max", kMax, 2, false},   {"slt", kSlt, 2, false},
      {"sge", kSge, 2, false}, {"exp", kExp, 1, true},   {"expp", kExpP, 1, true},  {"log", kLog, 1, true},
      {"logp", kLogP, 1, true}, {"lit", kLit, 1, false}, {"dst", kDst, 2, false},   {"lrp", kLrp, 3, false},
      {"frc", kFrc, 1, false}, {"pow", kPow, 2, true},   {"crs", kCrs, 2, false},   {"sgn", kSgn, 3, false},
      {"abs", kAbs, 1, false}, {"nrm", kNrm, 1, false},  {"sincos", kSinCos, 3, true},
  };
  for (const OpCase& c : cases) {
    for (uint32_t minor : {0u, 1u}) {
      const uint32_t version = c.opcode == kExpP || c.opcode == kLogP ? (minor == 0 ? VsVersion(1, 1) : VsVersion(2, 0))
                                                                      : (minor == 0 ? VsVersion(2, 0) : VsVersion(3, 0));
      const bool v3 = version == VsVersion(3, 0);
      Stream s(version);
      s.Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)});
      if (v3) s.Op(kDcl, {DclUsage(kUsagePosition), Dst(kOutput, 0)});
      unsigned sources = c.sources;
      if (v3 && (c.opcode == kSinCos || c.opcode == kSgn)) sources = 1;
      std::vector<uint32_t> params;
      const uint32_t mask = c.opcode == kSinCos ? 0x3 : (c.opcode == kCrs ? 0x7 : 0xF);
      s.Raw(c.opcode | (version >= VsVersion(2, 0) ? (1 + sources) << 24 : 0));
      s.Raw(Dst(kTemp, 0, mask));
      for (unsigned k = 0; k < sources; ++k) {
        s.Raw(k == 0 ? Src(kInput, 0, c.scalar ? Swz(0, 0, 0, 0) : kXYZW) : Src(kTemp, k, c.scalar ? Swz(1, 1, 1, 1) : kXYZW));
      }
      s.Op(kMov, {Dst(v3 ? kOutput : kRastOut, 0), Src(kTemp, 0)});
      const Translated t = Translate(s.End());
      EXPECT_TRUE(Compiles(t)) << c.name << " version " << std::hex << version;
    }
  }
}

TEST_F(GlslTranslate, MatrixInstructionsCompile) {
  for (uint32_t op : {kM4x4, kM4x3, kM3x4, kM3x3, kM3x2}) {
    const uint32_t mask = op == kM4x4 || op == kM3x4 ? 0xF : (op == kM3x2 ? 0x3 : 0x7);
    const auto words = Stream(VsVersion(1, 1))
                           .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
                           .Op(op, {Dst(kTemp, 1, mask), Src(kInput, 0), Src(kConst, 4)})
                           .Op(kMov, {Dst(kRastOut, 0), Src(kTemp, 1)})
                           .End();
    const Translated t = Translate(words);
    EXPECT_TRUE(Compiles(t)) << "opcode " << op;
    EXPECT_GE(t.glsl.floatConstCount, 6u) << "opcode " << op;
  }
}

TEST_F(GlslTranslate, FlowControlCompiles) {
  const Translated t = Translate(Vs2xFlowControl());
  EXPECT_TRUE(Compiles(t));
  EXPECT_EQ(t.glsl.floatConstCount, 256u);  // the indexed read reaches the whole file
  EXPECT_EQ(t.glsl.intConstCount, 1u);      // i0 from the device, i1 defined here
  EXPECT_EQ(t.glsl.boolConstCount, 4u);
}

TEST_F(GlslTranslate, PixelInstructionsCompile) {
  const uint32_t ps20 = PsVersion(2, 0);
  const auto arithmetic = Stream(ps20)
                              .Op(kDcl, {0x80000000u, Dst(kTexture, 0)})
                              .Op(kDcl, {0x80000000u, Dst(kInput, 1)})
                              .Op(kDcl, {DclSampler(3), Dst(kSampler, 1)})
                              .Op(kDcl, {DclSampler(4), Dst(kSampler, 2)})
                              .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0), Src(kSampler, 1)})
                              .Op(kTex, {Dst(kTemp, 1), Src(kTexture, 0), Src(kSampler, 2)}, 1)  // texldp
                              .Op(kTex, {Dst(kTemp, 2), Src(kTexture, 0), Src(kSampler, 1)}, 2)  // texldb
                              .Op(kCmp, {Dst(kTemp, 3), Src(kTemp, 0), Src(kTemp, 1), Src(kInput, 1)})
                              .Op(kDp2Add, {Dst(kTemp, 3, 0x1), Src(kTemp, 0), Src(kTemp, 1), Src(kConst, 0, Swz(2, 2, 2, 2))})
                              .Op(kTexKill, {Dst(kTemp, 3)})
                              .Op(kMov, {Dst(kColorOut, 1, 0xF, 2), Src(kTemp, 2, kXYZW, 11)})
                              .Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 3, kXYZW, 12)})
                              .End();
  const Translated a = Translate(arithmetic);
  EXPECT_TRUE(Compiles(a));
  ASSERT_EQ(a.glsl.samplers.size(), 2u);
  EXPECT_EQ(a.glsl.samplers[0].type, TextureType::Cube);
  EXPECT_EQ(a.glsl.samplers[1].type, TextureType::Volume);

  EXPECT_TRUE(Compiles(Translate(Ps14Phases())));

  const auto ps11 = Stream(PsVersion(1, 1))
                        .Op(kTex, {Dst(kTexture, 0)})
                        .Op(kTexCoordOp, {Dst(kTexture, 1)})
                        .Op(kTexKill, {Dst(kTexture, 2)})
                        .Op(kMul, {Dst(kTemp, 0, 0x7, 0, 1), Src(kTexture, 0, kXYZW, 4), Src(kTexture, 1, kXYZW, 6)})
                        .Op(kAdd, {Dst(kTemp, 0, 0x8, 1, -1), Src(kInput, 0, kXYZW, 2), Src(kTemp, 0)}, 0, true)
                        .End();
  EXPECT_TRUE(Compiles(Translate(ps11)));
}

TEST_F(GlslTranslate, UnsupportedAndInvalidProgramsFail) {
  const auto missingLabel = Stream(VsVersion(2, 0))
                                .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
                                .Op(kCall, {Src(kLabel, 5)})
                                .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                                .End();
  Translated t = Translate(missingLabel);
  EXPECT_EQ(t.hr, kInvalidShader);
  EXPECT_TRUE(t.glsl.source.empty());

  const auto recursive = Stream(VsVersion(2, 0))
                             .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
                             .Op(kCall, {Src(kLabel, 1)})
                             .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                             .Op(kRet, {})
                             .Op(kLabelOp, {Src(kLabel, 1)})
                             .Op(kCall, {Src(kLabel, 2)})
                             .Op(kRet, {})
                             .Op(kLabelOp, {Src(kLabel, 2)})
                             .Op(kCall, {Src(kLabel, 1)})
                             .Op(kRet, {})
                             .End();
  t = Translate(recursive);
  EXPECT_EQ(t.hr, kInvalidShader);
  EXPECT_NE(t.error.find("recursive"), std::string::npos) << t.error;

  const auto texbem = Stream(PsVersion(1, 1)).Op(kTex, {Dst(kTexture, 0)}).Raw(67).Raw(Dst(kTexture, 1)).Raw(Src(kTexture, 0)).End();
  t = Translate(texbem);
  EXPECT_EQ(t.hr, E_NOTIMPL);
  EXPECT_NE(t.error.find("texbem"), std::string::npos) << t.error;
}

// Whatever the parser accepts from damaged samples, the translator must
// either refuse or produce GLSL that compiles.
TEST_F(GlslTranslate, AcceptedMutantsTranslateToCompilableGlsl) {
  std::mt19937 rng(7);
  const auto samples = AllPrograms();
  int compiled = 0;
  for (int round = 0; round < 6000 && compiled < 300; ++round) {
    std::vector<uint32_t> words = samples[round % samples.size()].words;
    const size_t at = 1 + rng() % (words.size() - 1);
    words[at] ^= 1u << (rng() % 32);
    const Translated t = Translate(words);
    if (t.hr != S_OK) continue;
    ++compiled;
    EXPECT_TRUE(Compiles(t)) << "round " << round;
  }
  EXPECT_GT(compiled, 0);
  RecordProperty("compiled", compiled);
}

}  // namespace
}  // namespace shader_test
