// Decoding of valid streams: every field the translator relies on.
#include <gtest/gtest.h>

#include <string>

#include "sample_programs.h"
#include "shader/shader_parser.h"
#include "token_encoder.h"

namespace shader_test {
namespace {

using namespace ossiant::d3d9::shader;

Program ParseOk(const std::vector<uint32_t>& words) {
  Program p;
  std::string error;
  const HRESULT hr = ParseShader(words.data(), words.size(), p, &error);
  EXPECT_EQ(hr, S_OK) << error;
  return p;
}

TEST(Parser, AcceptsEverySampleProgram) {
  for (const SampleProgram& sample : AllPrograms()) {
    Program p;
    std::string error;
    EXPECT_EQ(ParseShader(sample.words.data(), sample.words.size(), p, &error), S_OK)
        << sample.name << ": " << error;
    EXPECT_EQ(p.wordCount, sample.words.size()) << sample.name;
    EXPECT_FALSE(p.instructions.empty()) << sample.name;
  }
}

TEST(Parser, DecodesVertexTransform) {
  const Program p = ParseOk(Vs11Transform());
  EXPECT_EQ(p.type, ShaderType::Vertex);
  EXPECT_EQ(p.version(), Version(1, 1));
  ASSERT_EQ(p.declarations.size(), 2u);
  EXPECT_EQ(p.declarations[0].usage, Usage::Position);
  EXPECT_EQ(p.declarations[1].usage, Usage::Color);
  EXPECT_EQ(p.declarations[1].reg.number, 1u);
  ASSERT_EQ(p.instructions.size(), 2u);
  const Instruction& m = p.instructions[0];
  EXPECT_EQ(m.opcode, Opcode::M4x4);
  EXPECT_EQ(m.dst.type, RegType::RastOut);
  EXPECT_EQ(m.srcCount, 2);
  EXPECT_EQ(m.src[1].type, RegType::Const);
  EXPECT_EQ(m.src[1].number, 12u);
  EXPECT_TRUE(p.IsUsed(RegType::Const, 12));
  EXPECT_TRUE(p.IsUsed(RegType::Input, 1));
  EXPECT_TRUE(p.IsUsed(RegType::Const, 15));  // m4x4 reads four rows
  EXPECT_FALSE(p.IsUsed(RegType::Const, 16));
}

TEST(Parser, DecodesPixelModifiersAndSamplers) {
  const Program p = ParseOk(Ps20TexMad());
  ASSERT_EQ(p.declarations.size(), 3u);
  const Declaration* t0 = p.FindDeclaration(RegType::AddrOrTexture, 0);
  ASSERT_NE(t0, nullptr);
  EXPECT_EQ(t0->usage, Usage::TexCoord);
  EXPECT_EQ(t0->reg.writeMask, 0x3);
  const Declaration* s0 = p.FindDeclaration(RegType::Sampler, 0);
  ASSERT_NE(s0, nullptr);
  EXPECT_EQ(s0->textureType, TextureType::Tex2D);
  ASSERT_EQ(p.instructions.size(), 3u);
  EXPECT_EQ(p.instructions[0].opcode, Opcode::Tex);
  EXPECT_EQ(p.instructions[0].src[1].type, RegType::Sampler);
  EXPECT_TRUE(p.instructions[1].dst.saturate);
  EXPECT_EQ(p.instructions[2].dst.type, RegType::ColorOut);
}

TEST(Parser, DecodesDefsLoopsAndSwizzles) {
  const Program p = ParseOk(Vs20Loop());
  ASSERT_EQ(p.constants.size(), 2u);
  EXPECT_EQ(p.constants[0].type, RegType::Const);
  EXPECT_FLOAT_EQ(p.constants[0].AsFloat(0), 0.25f);
  EXPECT_FLOAT_EQ(p.constants[0].AsFloat(2), 0.5f);
  EXPECT_EQ(p.constants[1].type, RegType::ConstInt);
  EXPECT_EQ(p.constants[1].bits[0], 3u);
  EXPECT_EQ(p.instructions[0].src[0].swizzle, 0x55);  // .yyyy
  EXPECT_EQ(p.instructions[0].src[0].Channel(3), 1);
  EXPECT_EQ(p.instructions[1].opcode, Opcode::Loop);
  EXPECT_EQ(p.instructions[1].src[0].type, RegType::Loop);
}

TEST(Parser, DecodesPixel1xModifiersCoissueAndShift) {
  const auto words = Stream(PsVersion(1, 4))
                         .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0, kXYZW, 9)})  // texld r0, t0_dz
                         .Op(kMul, {Dst(kTemp, 0, 0x7, 1, 1), Src(kTemp, 0, kXYZW, 4), Src(kInput, 0, kXYZW, 6)})
                         .Op(kAdd, {Dst(kTemp, 0, 0x8, 0, -1), Src(kTemp, 0), Src(kInput, 1, kXYZW, 2)}, 0, true)
                         .End();
  const Program p = ParseOk(words);
  ASSERT_EQ(p.instructions.size(), 3u);
  EXPECT_EQ(p.instructions[0].src[0].modifier, SrcMod::DivideZ);
  EXPECT_EQ(p.instructions[1].dst.shift, 1);
  EXPECT_TRUE(p.instructions[1].dst.saturate);
  EXPECT_EQ(p.instructions[1].src[0].modifier, SrcMod::Sign);
  EXPECT_EQ(p.instructions[1].src[1].modifier, SrcMod::Complement);
  EXPECT_EQ(p.instructions[2].dst.shift, -1);
  EXPECT_TRUE(p.instructions[2].coissue);
  EXPECT_EQ(p.instructions[2].src[1].modifier, SrcMod::Bias);
}

TEST(Parser, SkipsCommentsAndReadsRelativeAddressing) {
  const auto v11 = Stream(VsVersion(1, 1))
                       .Comment({0x12345678u, kEnd, 0xFFFFFFFFu})
                       .Op(kDcl, {DclUsage(0), Dst(kInput, 0)})
                       .Op(kMov, {Dst(kAddr, 0, 0x1), Src(kInput, 0)})
                       .Op(kMov, {Dst(kRastOut, 0), Relative(Src(kConst, 4))})
                       .End();
  const Program a = ParseOk(v11);
  ASSERT_EQ(a.instructions.size(), 2u);
  EXPECT_TRUE(a.instructions[1].src[0].relative);
  EXPECT_EQ(a.instructions[1].src[0].relType, RegType::AddrOrTexture);
  EXPECT_TRUE(a.relativeConst);

  const auto v20 = Stream(VsVersion(2, 0))
                       .Op(kDcl, {DclUsage(0), Dst(kInput, 0)})
                       .Op(kMova, {Dst(kAddr, 0, 0x1), Src(kInput, 0)})
                       .Op(kMov, {Dst(kRastOut, 0), Relative(Src(kConst, 4)), Src(kAddr, 0, Swz(2, 2, 2, 2))})
                       .End();
  const Program b = ParseOk(v20);
  ASSERT_EQ(b.instructions.size(), 2u);
  EXPECT_EQ(b.instructions[1].srcCount, 1);
  EXPECT_EQ(b.instructions[1].src[0].relComponent, 2);
}

TEST(Parser, PositionAndFaceDeclareTogether) {
  // vPos and vFace share the misc file and usage 0: only their numbers differ.
  const auto ps30 = Stream(PsVersion(3, 0))
                        .Op(kDcl, {0x80000000u, Dst(kMisc, 0)})
                        .Op(kDcl, {0x80000000u, Dst(kMisc, 1)})
                        .Op(kMov, {Dst(kColorOut, 0), Src(kMisc, 0)})
                        .End();
  const Program p = ParseOk(ps30);
  EXPECT_EQ(p.declarations.size(), 2u);
}

// Highest register each version offers, and the first one past it.
struct RegisterLimit {
  const char* what;
  uint32_t version;
  uint32_t type;
  uint32_t count;
};

std::vector<uint32_t> ReadRegister(const RegisterLimit& c, uint32_t number) {
  Stream s(c.version);
  const bool vertex = (c.version >> 16) == 0xFFFE;
  const bool major2 = ((c.version >> 8) & 0xFF) >= 2;
  if (c.type == kInput && (vertex || major2)) s.Op(kDcl, {vertex ? DclUsage(5, number & 15) : 0x80000000u, Dst(kInput, number)});
  if (c.type == kTexture && major2) s.Op(kDcl, {0x80000000u, Dst(kTexture, number)});
  s.Op(kMov, {Dst(kTemp, 0), Src(c.type, number)});
  return s.End();
}

TEST(Parser, RegisterRangesFollowTheVersion) {
  const RegisterLimit cases[] = {
      {"vs_1_1 c", VsVersion(1, 1), kConst, 256}, {"vs_2_0 c", VsVersion(2, 0), kConst, 256},
      {"vs_1_1 r", VsVersion(1, 1), kTemp, 12},   {"vs_2_0 r", VsVersion(2, 0), kTemp, 12},
      {"vs_3_0 r", VsVersion(3, 0), kTemp, 32},   {"vs_2_0 v", VsVersion(2, 0), kInput, 16},
      {"ps_1_1 r", PsVersion(1, 1), kTemp, 2},    {"ps_1_4 r", PsVersion(1, 4), kTemp, 6},
      {"ps_1_1 c", PsVersion(1, 1), kConst, 8},   {"ps_1_1 t", PsVersion(1, 1), kTexture, 4},
      {"ps_1_4 t", PsVersion(1, 4), kTexture, 6}, {"ps_2_0 r", PsVersion(2, 0), kTemp, 12},
      {"ps_2_0 c", PsVersion(2, 0), kConst, 32},  {"ps_2_0 t", PsVersion(2, 0), kTexture, 8},
      {"ps_2_0 v", PsVersion(2, 0), kInput, 2},   {"ps_3_0 c", PsVersion(3, 0), kConst, 224},
  };
  for (const RegisterLimit& c : cases) {
    Program p;
    std::string error;
    const auto last = ReadRegister(c, c.count - 1);
    EXPECT_EQ(ParseShader(last.data(), last.size(), p, &error), S_OK) << c.what << " last: " << error;
    const auto past = ReadRegister(c, c.count);
    EXPECT_EQ(ParseShader(past.data(), past.size(), p, &error), kInvalidShader) << c.what << " past";
  }
}

}  // namespace
}  // namespace shader_test
