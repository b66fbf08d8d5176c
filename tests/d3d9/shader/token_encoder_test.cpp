// The test-side encoder must produce the documented words, or every other
// test would check the parser against our own mistakes.
#include <gtest/gtest.h>

#include "token_encoder.h"

namespace shader_test {
namespace {

struct KnownWord {
  const char* what;
  uint32_t encoded;
  uint32_t documented;
};

TEST(TokenEncoder, WritesDocumentedWords) {
  const KnownWord cases[] = {
      {"vs_1_1 version", VsVersion(1, 1), 0xFFFE0101u},
      {"vs_2_0 version", VsVersion(2, 0), 0xFFFE0200u},
      {"ps_2_0 version", PsVersion(2, 0), 0xFFFF0200u},
      {"ps_1_1 version", PsVersion(1, 1), 0xFFFF0101u},
      {"end token", kEnd, 0x0000FFFFu},
      {"dst r0 full mask", Dst(kTemp, 0), 0x800F0000u},
      {"dst oPos", Dst(kRastOut, 0), 0xC00F0000u},
      {"src v0 no swizzle", Src(kInput, 0), 0x90E40000u},
      {"src c12", Src(kConst, 12), 0xA0E4000Cu},
      {"src -r1", Src(kTemp, 1, kXYZW, 1), 0x81E40001u},
      // Register types 8 and above put bits 3-4 into bits 11-12.
      {"dst oC0", Dst(kColorOut, 0), 0x800F0800u},
      {"src s0", Src(kSampler, 0), 0xA0E40800u},
      {"src aL", Src(kLoop, 0), 0xF0E40800u},
      {"dst r0 saturate", Dst(kTemp, 0, 0xF, 1), 0x801F0000u},
      {"dst r0 _d2", Dst(kTemp, 0, 0xF, 0, -1), 0x8F0F0000u},
      {"dcl 2d sampler", DclSampler(2), 0x90000000u},
      {"dcl texcoord3", DclUsage(5, 3), 0x80030005u},
  };
  for (const KnownWord& c : cases) {
    EXPECT_EQ(c.encoded, c.documented) << c.what;
  }
}

TEST(TokenEncoder, LengthFieldOnlyFromVersionTwo) {
  const auto v1 = Stream(VsVersion(1, 1)).Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 1), Src(kTemp, 2)}).End();
  const auto v2 = Stream(VsVersion(2, 0)).Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 1), Src(kTemp, 2)}).End();
  EXPECT_EQ(v1[1], 0x00000002u);
  EXPECT_EQ(v2[1], 0x03000002u);
  EXPECT_EQ(v1.back(), kEnd);
  EXPECT_EQ(v2.size(), 6u);
}

}  // namespace
}  // namespace shader_test
