// Hand-assembled programs shared by the parser, translator and drawing tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shader_test {

struct SampleProgram {
  std::string name;
  std::vector<uint32_t> words;
};

// vs_1_1: dcl_position v0, dcl_color v1, m4x4 oPos, v0, c12, mov oD0, v1.
std::vector<uint32_t> Vs11Transform();
// ps_1_1: tex t0, mul r0, t0, v0.
std::vector<uint32_t> Ps11Modulate();
// ps_2_0: dcl t0.xy, dcl v0, dcl_2d s0, texld r0, t0, s0, mad_sat r0, r0, v0, c0, mov oC0, r0.
std::vector<uint32_t> Ps20TexMad();
// vs_2_0: def c0, defi i0 (3 passes), loop aL, i0 / add r0, r0, c0 / endloop.
std::vector<uint32_t> Vs20Loop();

// vs_2_x: rep/breakc, loop with c[aL + 8], if b3/break, ifc, call/callnz to
// label 2, ret.
std::vector<uint32_t> Vs2xFlowControl();
// ps_1_4: texcrd, texld with _dw, cnd with _x2, texkill.
std::vector<uint32_t> Ps14Phases();
// vs_3_0 / ps_3_0 pair linked by dcl_texcoord0 and dcl_color semantics.
std::vector<uint32_t> Vs30Semantics();
std::vector<uint32_t> Ps30Semantics();

// The four programs above the flow-control one, by name.
std::vector<SampleProgram> ValidPrograms();
// Every program here: seeds for the mutation tests.
std::vector<SampleProgram> AllPrograms();

}  // namespace shader_test
