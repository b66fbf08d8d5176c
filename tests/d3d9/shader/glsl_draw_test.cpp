// Runs translated shaders: a full-screen quad drawn into a float FBO in the
// headless context, then the pixels read back and compared with the values
// Direct3D's instruction definitions give.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "gl_test_context.h"
#include "sample_programs.h"
#include "token_encoder.h"
#include "translate_support.h"

namespace shader_test {
namespace {

using namespace ossiant::d3d9::shader;
using Rgba = std::array<float, 4>;

constexpr int kSize = 8;
constexpr uint32_t kUsagePosition = 0;

class GlslDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context_ = std::make_unique<GlTestContext>(); }
  static void TearDownTestSuite() { context_.reset(); }
  void SetUp() override { ASSERT_TRUE(context_->ok()) << context_->failure(); }

  // Draws the quad (-1..1 in x and y) and returns every pixel, GL row 0
  // (the bottom one) first.
  static std::vector<float> Draw(const std::vector<uint32_t>& vsWords, const std::vector<uint32_t>& psWords,
                                 const std::function<void(GLuint)>& uniforms, std::string& failure) {
    const Translated vs = Translate(vsWords);
    const Translated ps = Translate(psWords);
    if (vs.hr != S_OK || ps.hr != S_OK) {
      failure = "translate: " + vs.error + ps.error;
      return {};
    }
    std::string log;
    const GLuint v = CompileStage(GL_VERTEX_SHADER, vs.glsl.source, log);
    const GLuint f = CompileStage(GL_FRAGMENT_SHADER, ps.glsl.source, log);
    const GLuint program = v && f ? LinkProgram(v, f, log) : 0;
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (program == 0) {
      failure = log;
      return {};
    }
    GLuint fbo = 0, rb = 0, vao = 0, vbo = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, kSize, kSize);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    const float quad[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glViewport(0, 0, kSize, kSize);
    glClearColor(-7.0f, -7.0f, -7.0f, -7.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "ossiant_posFixup"), 1.0f, 1.0f, 0.0f, 0.0f);
    uniforms(program);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<float> pixels(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, pixels.data());
    if (glGetError() != GL_NO_ERROR) failure = "GL error";
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &rb);
    glDeleteProgram(program);
    return pixels;
  }

  static Rgba Pixel(const std::vector<float>& pixels, int x, int y) {
    const size_t i = static_cast<size_t>((y * kSize + x) * 4);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  static std::unique_ptr<GlTestContext> context_;
};

std::unique_ptr<GlTestContext> GlslDraw::context_;

void ExpectNear(const Rgba& got, const Rgba& want, const std::string& what) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << what << " channel " << k;
}

// Vertex stage for the pixel cases: position through, colour and texcoord
// from local constants: v0 = (0.25, 0.5, 0.75, 1), t0 = (2, -1, 0.5, 4).
std::vector<uint32_t> PassThroughVs() {
  return Stream(VsVersion(2, 0))
      .Def(0, 0.25f, 0.5f, 0.75f, 1.0f)
      .Def(1, 2.0f, -1.0f, 0.5f, 4.0f)
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
      .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
      .Op(kMov, {Dst(kAttrOut, 0), Src(kConst, 0)})
      .Op(kMov, {Dst(kTexCrdOut, 0), Src(kConst, 1)})
      .End();
}

struct PixelCase {
  const char* name;
  std::vector<uint32_t> body;  // instruction words, writing r0
  Rgba want;
};

TEST_F(GlslDraw, ArithmeticInstructionsGiveDirect3DResults) {
  const uint32_t v0 = Src(kInput, 0);
  const uint32_t t0 = Src(kTexture, 0);
  const uint32_t r0 = Dst(kTemp, 0);
  const uint32_t twoSrc = 0x03000000u;
  const uint32_t oneSrc = 0x02000000u;
  const uint32_t threeSrc = 0x04000000u;
  const PixelCase cases[] = {
      {"add", {kAdd | twoSrc, r0, v0, t0}, {2.25f, -0.5f, 1.25f, 5.0f}},
      {"mul", {kMul | twoSrc, r0, v0, t0}, {0.5f, -0.5f, 0.375f, 4.0f}},
      {"mad", {kMad | threeSrc, r0, v0, t0, v0}, {0.75f, 0.0f, 1.125f, 5.0f}},
      {"mad_sat", {kMad | threeSrc, Dst(kTemp, 0, 0xF, 1), v0, t0, v0}, {0.75f, 0.0f, 1.0f, 1.0f}},
      {"dp3", {kDp3 | twoSrc, r0, v0, t0}, {0.375f, 0.375f, 0.375f, 0.375f}},
      {"dp4", {kDp4 | twoSrc, r0, v0, t0}, {4.375f, 4.375f, 4.375f, 4.375f}},
      {"min", {kMin | twoSrc, r0, v0, t0}, {0.25f, -1.0f, 0.5f, 1.0f}},
      {"max", {kMax | twoSrc, r0, v0, t0}, {2.0f, 0.5f, 0.75f, 4.0f}},
      {"rcp t0.x", {kRcp | oneSrc, r0, Src(kTexture, 0, Swz(0, 0, 0, 0))}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"rsq t0.w", {kRsq | oneSrc, r0, Src(kTexture, 0, Swz(3, 3, 3, 3))}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"lrp", {kLrp | threeSrc, r0, v0, t0, v0}, {0.6875f, -0.25f, 0.5625f, 4.0f}},
      {"cmp", {kCmp | threeSrc, r0, t0, v0, Src(kInput, 0, kXYZW, 1)}, {0.25f, -0.5f, 0.75f, 1.0f}},
      {"frc", {kFrc | oneSrc, r0, t0}, {0.0f, 0.0f, 0.5f, 0.0f}},
      {"abs of -t0", {kAbs | oneSrc, r0, Src(kTexture, 0, kXYZW, 1)}, {2.0f, 1.0f, 0.5f, 4.0f}},
      {"pow t0.x, t0.w", {kPow | twoSrc, r0, Src(kTexture, 0, Swz(0, 0, 0, 0)), Src(kTexture, 0, Swz(3, 3, 3, 3))},
       {16.0f, 16.0f, 16.0f, 16.0f}},
      {"swizzle wzyx", {kMov | oneSrc, r0, Src(kTexture, 0, Swz(3, 2, 1, 0))}, {4.0f, 0.5f, -1.0f, 2.0f}},
      {"write mask yw", {kMov | oneSrc, r0, v0, kMov | oneSrc, Dst(kTemp, 0, 0xA), t0}, {0.25f, -1.0f, 0.75f, 4.0f}},
      {"dp2add", {kDp2Add | threeSrc, r0, v0, t0, Src(kTexture, 0, Swz(2, 2, 2, 2))}, {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const PixelCase& c : cases) {
    Stream ps(PsVersion(2, 0));
    ps.Op(kDcl, {0x80000000u, Dst(kInput, 0)}).Op(kDcl, {0x80000000u, Dst(kTexture, 0)});
    for (uint32_t w : c.body) ps.Raw(w);
    ps.Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)});
    std::string failure;
    const auto pixels = Draw(PassThroughVs(), ps.End(), [](GLuint) {}, failure);
    ASSERT_FALSE(pixels.empty()) << c.name << ": " << failure;
    EXPECT_TRUE(failure.empty()) << c.name << ": " << failure;
    ExpectNear(Pixel(pixels, 3, 4), c.want, c.name);
  }
}

TEST_F(GlslDraw, Pixel1xModifiersAndCoissue) {
  const PixelCase cases[] = {
      {"mul_x2", {kMul, Dst(kTemp, 0, 0xF, 0, 1), Src(kInput, 0), Src(kConst, 0)}, {0.25f, 0.5f, 0.75f, 1.0f}},
      {"mov _d2", {kMov, Dst(kTemp, 0, 0xF, 0, -1), Src(kInput, 0)}, {0.125f, 0.25f, 0.375f, 0.5f}},
      {"bx2", {kMov, Dst(kTemp, 0), Src(kInput, 0, kXYZW, 4)}, {-0.5f, 0.0f, 0.5f, 1.0f}},
      {"bias", {kMov, Dst(kTemp, 0), Src(kInput, 0, kXYZW, 2)}, {-0.25f, 0.0f, 0.25f, 0.5f}},
      {"complement", {kMov, Dst(kTemp, 0), Src(kInput, 0, kXYZW, 6)}, {0.75f, 0.5f, 0.25f, 0.0f}},
      // The co-issued alpha reads r0 as it was before the pair.
      {"co-issue",
       {kMov, Dst(kTemp, 0), Src(kInput, 0), kMov, Dst(kTemp, 0, 0x7), Src(kConst, 0),
        kMov | 0x40000000u, Dst(kTemp, 0, 0x8), Src(kTemp, 0, Swz(0, 0, 0, 0))},
       {0.5f, 0.5f, 0.5f, 0.25f}},
  };
  for (const PixelCase& c : cases) {
    Stream ps(PsVersion(1, 1));
    ps.Def(0, 0.5f, 0.5f, 0.5f, 0.5f);
    for (uint32_t w : c.body) ps.Raw(w);
    std::string failure;
    const auto pixels = Draw(PassThroughVs(), ps.End(), [](GLuint) {}, failure);
    ASSERT_FALSE(pixels.empty()) << c.name << ": " << failure;
    ExpectNear(Pixel(pixels, 4, 3), c.want, c.name);
  }
}

// The vs_1_1 sample: m4x4 with the transposed matrix in c12-c15 and the
// colour from attribute location 1.
TEST_F(GlslDraw, VertexTransformUsesConstantRowsAndAttributes) {
  const auto ps = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End();
  std::string failure;
  const auto pixels = Draw(Vs11Transform(), ps,
                           [](GLuint program) {
                             // Rows of a matrix that halves x and moves it left: x' = 0.5x - 0.5.
                             const float rows[16] = {0.5f, 0, 0, -0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                             glUniform4fv(glGetUniformLocation(program, "c[12]"), 4, rows);
                             glVertexAttrib4f(1, 0.1f, 0.2f, 0.3f, 0.4f);
                           },
                           failure);
  ASSERT_FALSE(pixels.empty()) << failure;
  ExpectNear(Pixel(pixels, 1, 4), {0.1f, 0.2f, 0.3f, 0.4f}, "left half");
  ExpectNear(Pixel(pixels, 6, 4), {-7.0f, -7.0f, -7.0f, -7.0f}, "right half stays clear");
}

// Vertex-side instructions: the result travels to the pixel through oT0.
// Constants: c0 = (0.25, 0.5, 0.75, 1), c1 = (2, -1, 0.5, 4),
// c2 = (0.5, 0.25, 0, 2), c3 = (9, 8, 7, 6), c4 = (1.7, 2.5, 8, 0).
struct VertexCase {
  const char* name;
  uint32_t version;
  std::vector<uint32_t> body;  // instruction words, writing r0
  Rgba want;
};

TEST_F(GlslDraw, VertexInstructionsGiveDirect3DResults) {
  const uint32_t vs11 = VsVersion(1, 1);
  const uint32_t vs20 = VsVersion(2, 0);
  const uint32_t r0 = Dst(kTemp, 0);
  auto c = [](uint32_t n, uint32_t swizzle = kXYZW) { return Src(kConst, n, swizzle); };
  const uint32_t x = Swz(0, 0, 0, 0), y = Swz(1, 1, 1, 1), z = Swz(2, 2, 2, 2), w = Swz(3, 3, 3, 3);
  const VertexCase cases[] = {
      {"lit", vs20, {kLit | 0x02000000u, r0, c(2)}, {1.0f, 0.5f, 0.0625f, 1.0f}},
      {"dst", vs20, {kDst | 0x03000000u, r0, c(0), c(1)}, {1.0f, -0.5f, 0.75f, 4.0f}},
      {"crs", vs20, {kCrs | 0x03000000u, Dst(kTemp, 0, 0x7), c(0), c(1)}, {1.0f, 1.375f, -1.25f, 0.0f}},
      {"sgn", vs20, {kSgn | 0x04000000u, r0, c(1), Src(kTemp, 1), Src(kTemp, 2)}, {1.0f, -1.0f, 1.0f, 1.0f}},
      {"sincos", vs20, {kSinCos | 0x04000000u, Dst(kTemp, 0, 0x3), c(2, x), Src(kTemp, 1), Src(kTemp, 2)},
       {0.8775826f, 0.4794255f, 0.0f, 0.0f}},
      {"m3x2", vs20, {kM3x2 | 0x03000000u, Dst(kTemp, 0, 0x3), c(0), c(1)}, {0.375f, 0.25f, 0.0f, 0.0f}},
      {"nrm", vs20, {kNrm | 0x02000000u, r0, c(1)}, {0.8728716f, -0.4364358f, 0.2182179f, 1.7457432f}},
      {"slt", vs20, {kSlt | 0x03000000u, r0, c(0), c(1)}, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"sge", vs20, {kSge | 0x03000000u, r0, c(0), c(1)}, {0.0f, 1.0f, 1.0f, 0.0f}},
      {"log", vs20, {kLog | 0x02000000u, r0, c(1, w)}, {2.0f, 2.0f, 2.0f, 2.0f}},
      {"exp", vs20, {kExp | 0x02000000u, r0, c(0, y)}, {1.4142135f, 1.4142135f, 1.4142135f, 1.4142135f}},
      {"expp 1.x", vs11, {kExpP, r0, c(4, y)}, {4.0f, 0.5f, 5.656854f, 1.0f}},
      {"logp 1.x", vs11, {kLogP, r0, c(4, z)}, {3.0f, 1.0f, 3.0f, 1.0f}},
      {"rcp default w", vs11, {kRcp, r0, c(1)}, {0.25f, 0.25f, 0.25f, 0.25f}},
      // mova rounds 2.0 to 2, so c[a0.x + 1] is c3.
      {"mova + c[a0.x]", vs20, {kMova | 0x02000000u, Dst(kAddr, 0, 0x1), c(1, x), kMov | 0x03000000u, r0,
                                Relative(c(1)), Src(kAddr, 0, x)}, {9.0f, 8.0f, 7.0f, 6.0f}},
      // vs 1.1 mov to a0 rounds 1.7 down to 1, so c[a0.x + 2] is c3.
      {"mov a0 + c[a0.x]", vs11, {kMov, Dst(kAddr, 0, 0x1), c(4, x), kMov, r0, Relative(c(2))},
       {9.0f, 8.0f, 7.0f, 6.0f}},
  };
  const auto ps = Stream(PsVersion(2, 0))
                      .Op(kDcl, {0x80000000u, Dst(kTexture, 0)})
                      .Op(kMov, {Dst(kColorOut, 0), Src(kTexture, 0)})
                      .End();
  for (const VertexCase& vc : cases) {
    Stream vs(vc.version);
    vs.Def(0, 0.25f, 0.5f, 0.75f, 1.0f).Def(1, 2.0f, -1.0f, 0.5f, 4.0f).Def(2, 0.5f, 0.25f, 0.0f, 2.0f);
    vs.Def(3, 9.0f, 8.0f, 7.0f, 6.0f).Def(4, 1.7f, 2.5f, 8.0f, 0.0f);
    vs.Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)});
    for (uint32_t word : vc.body) vs.Raw(word);
    vs.Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)}).Op(kMov, {Dst(kTexCrdOut, 0), Src(kTemp, 0)});
    std::string failure;
    const auto pixels = Draw(vs.End(), ps, [](GLuint) {}, failure);
    ASSERT_FALSE(pixels.empty()) << vc.name << ": " << failure;
    ExpectNear(Pixel(pixels, 5, 2), vc.want, vc.name);
  }
}

// Texture reads of the two samples: a 2 x 2 texture whose row 0 (Direct3D's
// top row) holds red, green; row 1 blue, white. oT0 = (0.75, 0.25) picks green.
TEST_F(GlslDraw, TextureReadsSampleTheBoundUnit) {
  const auto vs = Stream(VsVersion(2, 0))
                      .Def(0, 0.75f, 0.25f, 0.0f, 1.0f)
                      .Def(1, 0.5f, 0.5f, 0.5f, 0.5f)
                      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
                      .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                      .Op(kMov, {Dst(kTexCrdOut, 0), Src(kConst, 0)})
                      .Op(kMov, {Dst(kAttrOut, 0), Src(kConst, 1)})
                      .End();
  const float texels[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 2, 2, 0, GL_RGBA, GL_FLOAT, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  struct Case {
    const char* name;
    std::vector<uint32_t> ps;
    Rgba want;
  };
  const Case cases[] = {
      // saturate(green * 0.5 + (0.1, 0.2, 0.3, 0.4))
      {"ps_2_0 texld + mad_sat", Ps20TexMad(), {0.1f, 0.7f, 0.3f, 0.9f}},
      {"ps_1_1 tex + mul", Ps11Modulate(), {0.0f, 0.5f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    std::string failure;
    const auto pixels = Draw(vs, c.ps,
                             [](GLuint program) {
                               glUniform1i(glGetUniformLocation(program, "s0"), 0);
                               glUniform4f(glGetUniformLocation(program, "ps_c[0]"), 0.1f, 0.2f, 0.3f, 0.4f);
                             },
                             failure);
    ASSERT_FALSE(pixels.empty()) << c.name << ": " << failure;
    ExpectNear(Pixel(pixels, 4, 4), c.want, c.name);
  }
  glDeleteTextures(1, &texture);
}

// setp fills p0 per channel; if p0.x / if p0.y and breakp steer the flow.
TEST_F(GlslDraw, PredicateRegisterSteersFlow) {
  const auto vs = Stream(VsVersion(2, 1))
                      .Def(0, 0.25f, 0.5f, 0.75f, 1.0f)
                      .Def(1, 2.0f, -1.0f, 0.5f, 4.0f)
                      .Def(2, 0.5f, 0.25f, 0.0f, 2.0f)
                      .Def(3, 9.0f, 8.0f, 7.0f, 6.0f)
                      .Op(kDefI, {Dst(kConstInt, 0), 5, 0, 0, 0})
                      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
                      .Op(kMov, {Dst(kTemp, 0), Src(kConst, 2)})
                      .Op(kSetp, {Dst(kPredicate, 0), Src(kConst, 0), Src(kConst, 1)}, 4)  // lt: (T, F, F, T)
                      .Op(kIf, {Src(kPredicate, 0, Swz(0, 0, 0, 0))})
                      .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 3)})
                      .Op(kEndIf, {})
                      .Op(kIf, {Src(kPredicate, 0, Swz(1, 1, 1, 1))})
                      .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 3)})
                      .Op(kEndIf, {})
                      .Op(kMov, {Dst(kTemp, 1), Src(kConst, 2, Swz(2, 2, 2, 2))})
                      .Op(kRep, {Src(kConstInt, 0)})
                      .Op(kAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kConst, 0, Swz(3, 3, 3, 3))})
                      .Op(kSetp, {Dst(kPredicate, 0, 0x1), Src(kTemp, 1, Swz(0, 0, 0, 0)), Src(kConst, 2, Swz(3, 3, 3, 3))}, 3)
                      .Op(kBreakP, {Src(kPredicate, 0, Swz(0, 0, 0, 0))})
                      .Op(kEndRep, {})
                      .Op(kMov, {Dst(kTemp, 0, 0x8), Src(kTemp, 1, Swz(0, 0, 0, 0))})
                      .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                      .Op(kMov, {Dst(kTexCrdOut, 0), Src(kTemp, 0)})
                      .End();
  const auto ps = Stream(PsVersion(2, 0))
                      .Op(kDcl, {0x80000000u, Dst(kTexture, 0)})
                      .Op(kMov, {Dst(kColorOut, 0), Src(kTexture, 0)})
                      .End();
  std::string failure;
  const auto pixels = Draw(vs, ps, [](GLuint) {}, failure);
  ASSERT_FALSE(pixels.empty()) << failure;
  // Only the p0.x branch runs; the rep stops once r1.x reaches 2.
  ExpectNear(Pixel(pixels, 2, 5), {9.5f, 8.25f, 7.0f, 2.0f}, "predicated flow");
}

// ossiant_posFixup.y = -1 mirrors Y: Direct3D's upper half (y > 0) lands in
// GL's lower rows, the first ones glReadPixels returns, so a target read from
// GL row 0 up comes out top-down as Direct3D lays it out.
TEST_F(GlslDraw, PositionFixupFlipsY) {
  const auto ps = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End();
  for (const float flip : {1.0f, -1.0f}) {
    std::string failure;
    const auto pixels = Draw(Vs11Transform(), ps,
                             [flip](GLuint program) {
                               // y' = 0.5y + 0.5: the upper half in Direct3D's clip space.
                               const float rows[16] = {1, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1};
                               glUniform4fv(glGetUniformLocation(program, "c[12]"), 4, rows);
                               glUniform4f(glGetUniformLocation(program, "ossiant_posFixup"), 1.0f, flip, 0.0f, 0.0f);
                               glVertexAttrib4f(1, 1.0f, 0.5f, 0.25f, 1.0f);
                             },
                             failure);
    ASSERT_FALSE(pixels.empty()) << failure;
    const int coveredRow = flip > 0 ? 6 : 1;
    const int clearRow = flip > 0 ? 1 : 6;
    ExpectNear(Pixel(pixels, 3, coveredRow), {1.0f, 0.5f, 0.25f, 1.0f}, "covered, flip " + std::to_string(flip));
    ExpectNear(Pixel(pixels, 3, clearRow), {-7.0f, -7.0f, -7.0f, -7.0f}, "clear, flip " + std::to_string(flip));
  }
}

// Loop with a local defi: three passes of add r0, r0, c0 from 0.
TEST_F(GlslDraw, LoopRunsItsCount) {
  const auto ps = Stream(PsVersion(2, 0))
                      .Op(kDcl, {0x80000000u, Dst(kInput, 0)})
                      .Op(kMov, {Dst(kColorOut, 0), Src(kInput, 0)})
                      .End();
  std::string failure;
  const auto pixels = Draw(Vs20Loop(), ps, [](GLuint) {}, failure);
  ASSERT_FALSE(pixels.empty()) << failure;
  ExpectNear(Pixel(pixels, 2, 2), {0.75f, 0.0f, 1.5f, 0.0f}, "three passes of c0");
}

}  // namespace
}  // namespace shader_test
