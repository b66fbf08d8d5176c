// Valid programs of every version, the starting points of the mutation
// test (the fuzzer's corpus holds the same texts as files).
#pragma once

namespace asm_test {

// Ten programs, for vs_1_1, vs_2_0, vs_2_x, vs_3_0, ps_1_1, ps_1_3, ps_1_4, ps_2_0, ps_2_x and
// ps_3_0. Adjacent string literals join, so each entry is one complete source. Between them they
// use relative addressing through a0 and aL, loop, rep, subroutines, predication, co-issue, source
// and result modifiers, a phase and declarations with usages. Several lines are the same as in the
// token table's sources. The array is inline constexpr, so every file that includes the header
// shares one definition.
inline constexpr const char* kSeedPrograms[] = {
    "vs_1_1\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\nm4x4 oPos, v0, c0\nmov oD0, v1\nmov oT0, v2\n"
    "mov a0.x, c8.x\nmov r0, c[a0.x + 10]\ndp3 r1.x, r0, c4\nmax r1.x, r1.x, c5.x\nmul oD1, r1.x, c6\n"
    "expp r2, c0.x\nlit r3, r1\nmov oFog, r2.x\n",
    "vs_2_0\ndcl_position v0\ndefi i0, 3, 0, 1, 0\ndefb b0, true\nmova a0.y, c0.x\nmov r0, c[a0.y + 7]\n"
    "loop aL, i0\nadd r0, r0, c[aL + 2]\nendloop\nif b0\nsincos r1.xy, r0.x, c0, c1\nelse\nnrm r1, r0\nendif\n"
    "call l0\nmov oPos, v0\nret\nlabel l0\npow r2, r0.x, c1.y\nret\n",
    "vs_2_x\ndcl_position v0\ndefi i0, 4, 0, 0, 0\nsetp_gt p0, c0, c1\n(!p0.x) add r0, c0, c1\n"
    "if_lt c0.x, c1.y\nmov r0, c2\nendif\nrep i0\nbreak_ne c0.x, c0.y\nbreakp p0.y\nendrep\nmov oPos, v0\n",
    "vs_3_0\ndcl_position v0\ndcl_texcoord0 v1\ndcl_position o0\ndcl_texcoord2 o3.xy\ndcl_2d s1\n"
    "mov o0, v0\nmov_sat o3.xy, c0\nsincos r0.xy, c0.w\ntexldl r1, v1, s1\nsgn r2, r1, r3, r4\n",
    "ps_1_1\ndef c1, 0.5, 0.5, 0.5, 1.0\ntex t0\ntexbem t1, t0\nmul r0.rgb, t0, v0\n+mov r0.a, v0.a\n"
    "dp3_sat r1, v0_bx2, c0_bx2\nadd_x2 r0, r1, -c1_bias\nmad r0, 1-v0, c1, r0\ncnd r0, r0.a, c0, c1\n",
    "ps_1_3\ntex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3spec t3, t0, c0\nmul_d2 r0, t3, v0\n",
    "ps_1_4\ntexld r0, t0\ntexcrd r1.xyz, t1_dw.xyw\nbem r2.rg, c0, r1\nphase\ntexld r3, r2\n"
    "mul_x8 r0, r0, c0\nmov_d8 r0, -r0_x2\ncmp r0, r0, c1, c2\n",
    "ps_2_0\ndcl t0.xy\ndcl v0\ndcl_2d s0\ndcl_cube s1\ntexld r0, t0, s0\ntexldp_pp r1, t0, s1\n"
    "dp2add r2, t0, c0, c1.x\nmul r0, r0, v0\ntexkill r2\nm3x3 r3.xyz, t0, c2\nmov oC0, r0\nmov oDepth, r1.x\n",
    "ps_2_x\ndcl t0\ndcl_2d s0\ndefb b1, false\nadd r0, -r1_abs, t0\ndsx r1, t0\ndsy r2, t0\n"
    "texldd r3, t0, s0, r1, r2\nif b1\nmov r0, c0\nendif\nmov oC0, r0\n",
    "ps_3_0\ndcl_texcoord0_centroid v0.xy\ndcl_color1 v1\ndcl vFace\ndcl_2d s0\ndefi i0, 2, 0, 1, 0\n"
    "mov r0, v1\nloop aL, i0\nadd r0, r0, v[aL]\nendloop\ntexld r1, v0, s0\ncmp oC0, vFace, r0, r1\n",
};

}  // namespace asm_test
