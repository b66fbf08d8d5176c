#include "sample_programs.h"

#include "token_encoder.h"

namespace shader_test {

namespace {
constexpr uint32_t kUsagePosition = 0;
constexpr uint32_t kUsageTexCoord = 5;
constexpr uint32_t kUsageColor = 10;
}  // namespace

std::vector<uint32_t> Vs11Transform() {
  return Stream(VsVersion(1, 1))
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
      .Op(kDcl, {DclUsage(kUsageColor), Dst(kInput, 1)})
      .Op(kM4x4, {Dst(kRastOut, 0), Src(kInput, 0), Src(kConst, 12)})
      .Op(kMov, {Dst(kAttrOut, 0), Src(kInput, 1)})
      .End();
}

std::vector<uint32_t> Ps11Modulate() {
  return Stream(PsVersion(1, 1))
      .Op(kTex, {Dst(kTexture, 0)})
      .Op(kMul, {Dst(kTemp, 0), Src(kTexture, 0), Src(kInput, 0)})
      .End();
}

std::vector<uint32_t> Ps20TexMad() {
  return Stream(PsVersion(2, 0))
      .Op(kDcl, {0x80000000u, Dst(kTexture, 0, 0x3)})
      .Op(kDcl, {0x80000000u, Dst(kInput, 0)})
      .Op(kDcl, {DclSampler(2), Dst(kSampler, 0)})
      .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0), Src(kSampler, 0)})
      .Op(kMad, {Dst(kTemp, 0, 0xF, 1), Src(kTemp, 0), Src(kInput, 0), Src(kConst, 0)})
      .Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)})
      .End();
}

std::vector<uint32_t> Vs20Loop() {
  return Stream(VsVersion(2, 0))
      .Def(0, 0.25f, 0.0f, 0.5f, 0.0f)
      .Op(kDefI, {Dst(kConstInt, 0), 3, 0, 1, 0})
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
      .Op(kMov, {Dst(kTemp, 0), Src(kConst, 0, Swz(1, 1, 1, 1))})
      .Op(kLoopOp, {Src(kLoop, 0), Src(kConstInt, 0)})
      .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 0)})
      .Op(kEndLoop, {})
      .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
      .Op(kMov, {Dst(kAttrOut, 0), Src(kTemp, 0)})
      .End();
}

std::vector<uint32_t> Vs2xFlowControl() {
  return Stream(VsVersion(2, 1))
      .Op(kDefI, {Dst(kConstInt, 1), 4, 0, 1, 0})
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
      .Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)})
      .Op(kRep, {Src(kConstInt, 0)})
      .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 1)})
      .Op(kBreakC, {Src(kTemp, 0, Swz(0, 0, 0, 0)), Src(kConst, 2, Swz(0, 0, 0, 0))}, 1)
      .Op(kEndRep, {})
      .Op(kLoopOp, {Src(kLoop, 0), Src(kConstInt, 1)})
      .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Relative(Src(kConst, 8)), Src(kLoop, 0)})
      .Op(kIf, {Src(kConstBool, 3)})
      .Op(kBreak, {})
      .Op(kEndIf, {})
      .Op(kEndLoop, {})
      .Op(kIfc, {Src(kTemp, 0, Swz(1, 1, 1, 1)), Src(kConst, 0, Swz(1, 1, 1, 1))}, 4)
      .Op(kCall, {Src(kLabel, 2)})
      .Op(kElse, {})
      .Op(kCallNz, {Src(kLabel, 2), Src(kConstBool, 0, kXYZW, 13)})
      .Op(kEndIf, {})
      .Op(kMov, {Dst(kRastOut, 0), Src(kTemp, 0)})
      .Op(kRet, {})
      .Op(kLabelOp, {Src(kLabel, 2)})
      .Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 3)})
      .Op(kRet, {})
      .End();
}

std::vector<uint32_t> Ps14Phases() {
  return Stream(PsVersion(1, 4))
      .Op(kTexCoordOp, {Dst(kTemp, 1), Src(kTexture, 1)})
      .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0, kXYZW, 10)})
      .Op(kCnd, {Dst(kTemp, 0), Src(kTemp, 1), Src(kTemp, 0, kXYZW, 7), Src(kInput, 0)})
      .Op(kTexKill, {Dst(kTexture, 2)})
      .End();
}

std::vector<uint32_t> Vs30Semantics() {
  return Stream(VsVersion(3, 0))
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)})
      .Op(kDcl, {DclUsage(kUsageTexCoord), Dst(kInput, 1)})
      .Op(kDcl, {DclUsage(kUsagePosition), Dst(kOutput, 0)})
      .Op(kDcl, {DclUsage(kUsageTexCoord), Dst(kOutput, 3)})
      .Op(kDcl, {DclUsage(kUsageColor, 1), Dst(kOutput, 5)})
      .Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)})
      .Op(kMov, {Dst(kOutput, 3), Src(kInput, 1)})
      .Op(kMul, {Dst(kOutput, 5), Src(kInput, 1), Src(kConst, 7)})
      .End();
}

std::vector<uint32_t> Ps30Semantics() {
  return Stream(PsVersion(3, 0))
      .Op(kDcl, {DclUsage(kUsageColor, 1), Dst(kInput, 4)})
      .Op(kDcl, {DclUsage(kUsageTexCoord), Dst(kInput, 0)})
      .Op(kDcl, {DclSampler(2), Dst(kSampler, 3)})
      .Op(kDcl, {0x80000000u, Dst(kMisc, 1)})
      .Op(kTex, {Dst(kTemp, 0), Src(kInput, 0), Src(kSampler, 3)})
      .Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 4)})
      .Op(kCmp, {Dst(kColorOut, 0), Src(kMisc, 1, Swz(0, 0, 0, 0)), Src(kTemp, 0), Src(kConst, 223)})
      .End();
}

std::vector<SampleProgram> AllPrograms() {
  std::vector<SampleProgram> all = ValidPrograms();
  all.push_back({"vs_2_x_flow_control", Vs2xFlowControl()});
  all.push_back({"ps_1_4_phases", Ps14Phases()});
  all.push_back({"vs_3_0_semantics", Vs30Semantics()});
  all.push_back({"ps_3_0_semantics", Ps30Semantics()});
  return all;
}

std::vector<SampleProgram> ValidPrograms() {
  return {
      {"vs_1_1_transform", Vs11Transform()},
      {"ps_1_1_modulate", Ps11Modulate()},
      {"ps_2_0_texld_mad_sat", Ps20TexMad()},
      {"vs_2_0_loop", Vs20Loop()},
  };
}

}  // namespace shader_test
