// Malformed streams: each must give an error status, never a crash, and never
// a read past the words the caller handed over.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "sample_programs.h"
#include "shader/shader_parser.h"
#include "token_encoder.h"

namespace shader_test {
namespace {

using namespace ossiant::d3d9::shader;

// Copies the words into a buffer of exactly that size, so a read past the end
// is caught by the address sanitizer build.
HRESULT ParseExact(const std::vector<uint32_t>& words, size_t count, std::string* error = nullptr) {
  auto buffer = std::make_unique<uint32_t[]>(count == 0 ? 1 : count);
  for (size_t i = 0; i < count; ++i) buffer[i] = words[i];
  Program p;
  return ParseShader(buffer.get(), count, p, error);
}

struct BadStream {
  const char* what;
  std::vector<uint32_t> words;
};

std::vector<BadStream> BadStreams() {
  const uint32_t vs20 = VsVersion(2, 0);
  const uint32_t ps20 = PsVersion(2, 0);
  const uint32_t dclPos = DclUsage(0);
  return {
      {"not a version", {0x12345678u, kEnd}},
      {"vs 1.0 unsupported", {VsVersion(1, 0), kEnd}},
      {"ps 4.0 unsupported", {PsVersion(4, 0), kEnd}},
      {"missing end", Stream(vs20).Op(kNop, {}).End() /* trimmed below */},
      {"unknown opcode 75", Stream(vs20).Op(75, {}).End()},
      {"unknown opcode 200", Stream(vs20).Op(200, {Dst(kTemp, 0)}).End()},
      {"length too long", Stream(vs20).Raw(0x04000001u).Raw(Dst(kTemp, 0)).Raw(Src(kTemp, 1)).Raw(Src(kTemp, 2)).Raw(Src(kTemp, 3)).End()},
      {"length too short", Stream(vs20).Raw(0x01000002u).Raw(Dst(kTemp, 0)).Raw(Src(kTemp, 1)).Raw(Src(kTemp, 2)).End()},
      {"length past the end", {vs20, 0x0F000001u, Dst(kTemp, 0), kEnd}},
      {"length zero on mov", Stream(vs20).Raw(0x00000001u).End()},
      {"1.x too few operands", {VsVersion(1, 1), 0x00000002u, Dst(kTemp, 0), Src(kTemp, 1), kEnd}},
      {"c256 in vs_2_0", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kConst, 256)}).End()},
      {"r12 in vs_2_0", Stream(vs20).Op(kMov, {Dst(kTemp, 12), Src(kTemp, 0)}).End()},
      {"r32 in ps_2_0", Stream(ps20).Op(kMov, {Dst(kTemp, 32), Src(kTemp, 0)}).End()},
      {"v16 in vs_2_0", Stream(vs20).Op(kDcl, {dclPos, Dst(kInput, 16)}).End()},
      {"c8 in ps_1_1", Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kConst, 8)}).End()},
      {"write to a constant", Stream(vs20).Op(kMov, {Dst(kConst, 0), Src(kTemp, 0)}).End()},
      {"write to an input", Stream(vs20).Op(kDcl, {dclPos, Dst(kInput, 0)}).Op(kMov, {Dst(kInput, 0), Src(kInput, 0)}).End()},
      {"read an output", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kRastOut, 0)}).End()},
      {"sampler in vs_2_0", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kSampler, 0)}).End()},
      {"oC0 in a vertex shader", Stream(vs20).Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)}).End()},
      {"oPos in a pixel shader", Stream(ps20).Op(kMov, {Dst(kRastOut, 0), Src(kTemp, 0)}).End()},
      {"register type 31", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(31, 0)}).End()},
      {"input without dcl", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End()},
      {"sampler without dcl", Stream(ps20).Op(kTex, {Dst(kTemp, 0), Src(kTemp, 1), Src(kSampler, 0)}).End()},
      {"empty write mask", Stream(vs20).Op(kMov, {Dst(kTemp, 0, 0), Src(kTemp, 1)}).End()},
      {"shift outside ps 1.x", Stream(ps20).Op(kMov, {Dst(kTemp, 0, 0xF, 0, 1), Src(kTemp, 1)}).End()},
      {"bx2 in ps_2_0", Stream(ps20).Op(kMov, {Dst(kTemp, 0), Src(kTemp, 1, kXYZW, 4)}).End()},
      {"source modifier 14", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kTemp, 1, kXYZW, 14)}).End()},
      {"parameter bit missing", Stream(vs20).Op(kMov, {Dst(kTemp, 0) & 0x7FFFFFFFu, Src(kTemp, 1)}).End()},
      {"instruction with bit 31", {vs20, 0x80000001u, Dst(kTemp, 0), Src(kTemp, 1), kEnd}},
      {"co-issue in vs", {VsVersion(1, 1), 0x40000001u, Dst(kTemp, 0), Src(kTemp, 1), kEnd}},
      {"length field in 1.x", {VsVersion(1, 1), 0x02000001u, Dst(kTemp, 0), Src(kTemp, 1), kEnd}},
      {"relative without a0 token", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Relative(Src(kConst, 0))}).End()},
      {"relative on a temp", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Relative(Src(kTemp, 0)), Src(kAddr, 0)}).End()},
      {"relative in ps_1_1", Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Relative(Src(kConst, 0))}).End()},
      {"comment past the end", {vs20, 0x0010FFFEu, 1, 2, kEnd}},
      {"dcl of unknown usage", Stream(vs20).Op(kDcl, {DclUsage(20), Dst(kInput, 0)}).End()},
      {"sampler of type 7", Stream(ps20).Op(kDcl, {DclSampler(7), Dst(kSampler, 0)}).End()},
      {"dcl twice", Stream(vs20).Op(kDcl, {dclPos, Dst(kInput, 0)}).Op(kDcl, {dclPos, Dst(kInput, 0)}).End()},
      {"def of a temp", Stream(vs20).Op(kDef, {Dst(kTemp, 0), 0, 0, 0, 0}).End()},
      {"m4x4 rows past c255", Stream(vs20).Op(kDcl, {dclPos, Dst(kInput, 0)}).Op(kM4x4, {Dst(kRastOut, 0), Src(kInput, 0), Src(kConst, 253)}).End()},
      {"def c256", Stream(vs20).Op(kDef, {Dst(kConst, 256), 0, 0, 0, 0}).End()},
      {"defi missing a value", Stream(vs20).Op(kDefI, {Dst(kConstInt, 0), 1, 2, 3}).End()},
      {"loop in vs_1_1", {VsVersion(1, 1), 27, Src(kLoop, 0), Src(kConstInt, 0), 29, kEnd}},
      {"texkill in vs", Stream(vs20).Op(kTexKill, {Dst(kTemp, 0)}).End()},
      {"endloop without loop", Stream(vs20).Op(kEndLoop, {}).End()},
      {"loop left open", Stream(vs20).Op(kLoopOp, {Src(kLoop, 0), Src(kConstInt, 0)}).End()},
      {"else without if", Stream(vs20).Op(kElse, {}).End()},
      {"break outside a loop", Stream(VsVersion(2, 1)).Op(kBreak, {}).End()},
      {"ifc comparison 7", Stream(VsVersion(2, 1)).Op(kIfc, {Src(kTemp, 0), Src(kTemp, 1)}, 7).Op(kEndIf, {}).End()},
      {"controls on add", Stream(vs20).Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kTemp, 1)}, 1).End()},
      {"label operand in mov", Stream(vs20).Op(kMov, {Dst(kTemp, 0), Src(kLabel, 0)}).End()},
      {"temp as call target", Stream(vs20).Op(kCall, {Src(kTemp, 0)}).End()},
      {"rep on a float constant", Stream(vs20).Op(kRep, {Src(kConst, 0)}).Op(kEndRep, {}).End()},
      {"texld sampler slot holds a temp", Stream(ps20).Op(kTex, {Dst(kTemp, 0), Src(kTemp, 1), Src(kTemp, 2)}).End()},
      {"output dcl before vs_3_0", Stream(vs20).Op(kDcl, {DclUsage(5), Dst(kTexCrdOut, 0)}).End()},
      {"semantic declared twice", Stream(vs20).Op(kDcl, {dclPos, Dst(kInput, 0)}).Op(kDcl, {dclPos, Dst(kInput, 1)}).End()},
      {"mov to p0", Stream(VsVersion(2, 1)).Op(kMov, {Dst(kPredicate, 0), Src(kTemp, 0)}).End()},
      {"predication in vs_2_0", {vs20, 0x13000001u, Dst(kTemp, 0), Src(kTemp, 1), Src(kPredicate, 0), kEnd}},
  };
}

TEST(ParserRejects, TableOfBadStreams) {
  for (BadStream c : BadStreams()) {
    if (std::string(c.what) == "missing end") c.words.pop_back();
    std::string error;
    EXPECT_EQ(ParseExact(c.words, c.words.size(), &error), kInvalidShader) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ParserRejects, EmptyAndNullInput) {
  Program p;
  const uint32_t word = kEnd;
  EXPECT_EQ(ParseShader(&word, 0, p), kInvalidShader);
  EXPECT_EQ(ParseShader(nullptr, 4, p), E_INVALIDARG);
  const uint32_t versionOnly = VsVersion(2, 0);
  EXPECT_EQ(ParseShader(&versionOnly, 1, p), kInvalidShader);
}

TEST(ParserRejects, EveryTruncationOfTheSamples) {
  for (const SampleProgram& sample : AllPrograms()) {
    ASSERT_EQ(ParseExact(sample.words, sample.words.size()), S_OK) << sample.name;
    for (size_t n = 0; n < sample.words.size(); ++n) {
      EXPECT_EQ(ParseExact(sample.words, n), kInvalidShader) << sample.name << " cut to " << n;
    }
  }
}

TEST(ParserRejects, ParseFailureLeavesAnEmptyRecord) {
  Program p;
  const auto good = Vs11Transform();
  ASSERT_EQ(ParseShader(good.data(), good.size(), p), S_OK);
  const auto bad = Stream(VsVersion(2, 0)).Op(75, {}).End();
  EXPECT_EQ(ParseShader(bad.data(), bad.size(), p), kInvalidShader);
  EXPECT_TRUE(p.instructions.empty());
  EXPECT_TRUE(p.declarations.empty());
}

// Random damage to valid programs: any answer is fine except a crash or an
// out-of-bounds read; successes must still describe a sane record.
TEST(ParserRejects, MutatedStreamsNeverCrash) {
  std::mt19937 rng(20021);
  const auto samples = AllPrograms();
  size_t accepted = 0;
  size_t rejected = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint32_t> words = samples[round % samples.size()].words;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % words.size();
      switch (rng() % 5) {
        case 0: words[at] ^= 1u << (rng() % 32); break;
        case 1: words[at] = rng(); break;
        case 2: words.insert(words.begin() + static_cast<long>(at), rng()); break;
        case 3: if (words.size() > 1) words.erase(words.begin() + static_cast<long>(at)); break;
        default: words.resize(at + 1); break;
      }
    }
    Program p;
    const HRESULT hr = ParseExact(words, words.size());
    if (hr == S_OK) {
      ++accepted;
      Program check;
      ASSERT_EQ(ParseShader(words.data(), words.size(), check), S_OK);
      EXPECT_LE(check.wordCount, words.size());
    } else {
      ++rejected;
      EXPECT_EQ(hr, kInvalidShader);
    }
  }
  EXPECT_GT(rejected, 0u);
  EXPECT_GT(accepted, 0u);
  RecordProperty("accepted", static_cast<int>(accepted));
  RecordProperty("rejected", static_cast<int>(rejected));
}

}  // namespace
}  // namespace shader_test
