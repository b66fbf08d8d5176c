// Sources and the token words they must give, worked out by hand from the
// token format:
//   instruction: opcode in bits 0-15, controls in 16-23, from 2.0 on the
//     count of following words in 24-27; bit 28 predicated, bit 30 co-issue.
//   parameter: bit 31 set, register number in 0-10, register type bits 0-2
//     in 28-30 and bits 3-4 in 11-12, bit 13 relative.
//     destination: write mask 16-19, result modifier 20-23 (1 sat, 2 pp,
//     4 centroid), shift 24-27 (ps 1.x).
//     source: swizzle 16-23 (two bits per component, x first), modifier 24-27.
//   Register-type bits: r 0x80000000, v 0x90000000, c 0xA0000000,
//     a0/t 0xB0000000, oPos.. 0xC0000000, oD 0xD0000000, oT/o 0xE0000000,
//     i 0xF0000000, oC 0x80000800, oDepth 0x90000800, s 0xA0000800,
//     b 0xE0000800, aL 0xF0000800, vPos/vFace 0x90001000, l 0xA0001000,
//     p 0xB0001000.
#include <gtest/gtest.h>

#include "assembler_test_support.h"

namespace {

// One hand-checked case: an assembly source and the exact token stream it must produce, used as
// the parameter of both TokenTable tests.
struct TokenCase {
    // Used as the test-name suffix and by PrintTo. It must be unique across kCases and hold only
    // letters, digits and underscores, which every entry here does.
    const char* name;
    // A complete program whose lines are separated by '\n', with the version line first. The cases
    // also cover upper case, ';' comments, leading blanks and empty lines.
    const char* source;
    // The whole stream, from the version token to the end token 0x0000FFFF. The version token
    // keeps 0xFFFE for vertex and 0xFFFF for pixel programs in its upper half, the major version
    // in bits 8-15 and the minor in bits 0-7. So vs_2_x gives 0xFFFE0201 and ps_1_4 gives
    // 0xFFFF0104.
    std::vector<uint32_t> words;
};

// Worked parameter: 0xA1C90002 is bit 31, type 2 (c) in bits 28-30, modifier 1 (negate) in 24-27,
// swizzle 0xC9 in 16-23 and register 2. Types above 7 also use bits 11-12: oC0 is type 8, low bits
// 0 and high bits 1, so 0x80000000 | 0x800 = 0x80000800. From 2.0 on the instruction token counts
// its words. The predicated add, 0x14000002, is bit 28, four following words (destination, two
// sources, p0.x) and opcode 2; in 1.x streams that count stays zero.
const TokenCase kCases[] = {
    {"vs11_mov_identity",
     "vs_1_1\nmov r0, c0\n",
     {0xFFFE0101,
      0x00000001, 0x800F0000, 0xA0E40000,  // mov; r0 mask xyzw; c0 swizzle xyzw (0xE4)
      0x0000FFFF}},
    {"vs11_mask_swizzle_negate",
     "vs.1.1\nadd r1.xy, -c2.yzxw, c3.w\n",
     {0xFFFE0101,
      0x00000002,
      0x80030001,   // r1, mask x|y = 0x3
      0xA1C90002,   // c2, yzxw = 1|2<<2|0<<4|3<<6 = 0xC9, negate 1
      0xA0FF0003,   // c3.w replicated = 0xFF
      0x0000FFFF}},
    {"vs11_dcl_usages_and_m4x4",
     "VS_1_1\ndcl_position v0\ndcl_texcoord3 v4\ndcl_color1 v5\nm4x4 oPos, v0, c0\nmov oT0.xy, v4\nmov oD0, v5\n",
     {0xFFFE0101,
      0x0000001F, 0x80000000, 0x900F0000,  // dcl: usage 0 index 0; v0 mask xyzw
      0x0000001F, 0x80030005, 0x900F0004,  // texcoord (5) index 3
      0x0000001F, 0x8001000A, 0x900F0005,  // color (10) index 1
      0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000,  // m4x4 (20) oPos
      0x00000001, 0xE0030000, 0x90E40004,              // oT0.xy
      0x00000001, 0xD00F0000, 0x90E40005,              // oD0
      0x0000FFFF}},
    {"vs11_relative_constant_has_no_extra_word",
     "vs_1_1\nmov a0.x, c0.x\nmov r0, c[a0.x + 5]\nmov r1, c[a0.x]\n",
     {0xFFFE0101,
      0x00000001, 0xB0010000, 0xA0000000,  // a0 mask x; c0.x replicated = 0x00
      0x00000001, 0x800F0000, 0xA0E42005,  // c5 with relative bit 13
      0x00000001, 0x800F0001, 0xA0E42000,
      0x0000FFFF}},
    {"vs11_vertex_ops_and_oFog",
     "vs_1_1\nlit r0, c0\ndst r1, c1, c2\nexpp r2, c0.x\nlogp r3, c0.y\nfrc r4, c0\nsge r5, c0, c1\nslt r6, c0, c1\nmov oFog, c0.x\nmov oPts, c0.y\n",
     {0xFFFE0101,
      0x00000010, 0x800F0000, 0xA0E40000,
      0x00000011, 0x800F0001, 0xA0E40001, 0xA0E40002,
      0x0000004E, 0x800F0002, 0xA0000000,              // expp 78
      0x0000004F, 0x800F0003, 0xA0550000,              // logp 79, .y = 0x55
      0x00000013, 0x800F0004, 0xA0E40000,
      0x0000000D, 0x800F0005, 0xA0E40000, 0xA0E40001,
      0x0000000C, 0x800F0006, 0xA0E40000, 0xA0E40001,
      0x00000001, 0xC00F0001, 0xA0000000,              // oFog = rast out 1
      0x00000001, 0xC00F0002, 0xA0550000,              // oPts = rast out 2
      0x0000FFFF}},
    {"vs20_mova_relative_with_address_word",
     "vs_2_0\nmova a0.y, c0.x\nmov r0, c[a0.y + 7]\n",
     {0xFFFE0200,
      0x0200002E, 0xB0020000, 0xA0000000,              // mova (46), 2 words; a0 mask y
      0x03000001, 0x800F0000, 0xA0E42007, 0xB0550000,  // 3 words; a0 with .y replicated
      0x0000FFFF}},
    {"vs20_defi_loop_aL",
     "vs_2_0\ndefi i0, 3, 0, 1, -2\nmov r0, c0\nloop aL, i0\nadd r0, r0, c[aL + 2]\nendloop\n",
     {0xFFFE0200,
      0x05000030, 0xF00F0000, 0x00000003, 0x00000000, 0x00000001, 0xFFFFFFFE,  // defi (48)
      0x02000001, 0x800F0000, 0xA0E40000,
      0x0200001B, 0xF0E40800, 0xF0E40000,              // loop (27): aL, i0
      0x04000002, 0x800F0000, 0x80E40000, 0xA0E42002, 0xF0000800,  // c2 relative to aL (.x)
      0x0000001D,                                      // endloop, no words
      0x0000FFFF}},
    {"vs20_defb_if_else_rep",
     "vs_2_0\ndefb b3, true\ndefi i1, 2, 0, 0, 0\nif b3\nmov r0, c0\nelse\nmov r0, c1\nendif\nrep i1\nadd r0, r0, c2\nendrep\n",
     {0xFFFE0200,
      0x0200002F, 0xE00F0803, 0x00000001,              // defb (47)
      0x05000030, 0xF00F0001, 0x00000002, 0x00000000, 0x00000000, 0x00000000,
      0x01000028, 0xE0E40803,                          // if (40) b3
      0x02000001, 0x800F0000, 0xA0E40000,
      0x0000002A,                                      // else
      0x02000001, 0x800F0000, 0xA0E40001,
      0x0000002B,                                      // endif
      0x01000026, 0xF0E40001,                          // rep (38) i1
      0x03000002, 0x800F0000, 0x80E40000, 0xA0E40002,
      0x00000027,                                      // endrep
      0x0000FFFF}},
    {"vs20_call_label_sincos",
     "vs_2_0\ncall l1\nret\nlabel l1\nsincos r0.xy, r1.w, c0, c1\nret\n",
     {0xFFFE0200,
      0x01000019, 0xA0E41001,                          // call (25) l1
      0x0000001C,                                      // ret
      0x0100001E, 0xA0E41001,                          // label (30) l1
      0x04000025, 0x80030000, 0x80FF0001, 0xA0E40000, 0xA0E40001,  // sincos (37), 4 words
      0x0000001C,
      0x0000FFFF}},
    {"vs20_new_arithmetic",
     "vs_2_0\npow r0, c0.x, c1.y\ncrs r1.xyz, c0, c1\nnrm r2, c0\nabs r3, -c0\nsgn r4, c0, r5, r6\nlrp r7, c0, c1, c2\n",
     {0xFFFE0200,
      0x03000020, 0x800F0000, 0xA0000000, 0xA0550001,
      0x03000021, 0x80070001, 0xA0E40000, 0xA0E40001,
      0x02000024, 0x800F0002, 0xA0E40000,
      0x02000023, 0x800F0003, 0xA1E40000,
      0x04000022, 0x800F0004, 0xA0E40000, 0x80E40005, 0x80E40006,
      0x04000012, 0x800F0007, 0xA0E40000, 0xA0E40001, 0xA0E40002,
      0x0000FFFF}},
    {"vs2x_setp_predicated_ifc_breakc",
     "vs_2_x\ndefi i0, 4, 0, 0, 0\nsetp_gt p0, c0, c1\n(!p0.x) add r0, c0, c1\nif_lt c0.x, c1.y\nmov r0, c2\nendif\nrep i0\nbreak_ne c0.x, c0.y\nbreakp p0.y\nendrep\n",
     {0xFFFE0201,
      0x05000030, 0xF00F0000, 0x00000004, 0x00000000, 0x00000000, 0x00000000,
      0x0301005E, 0xB00F1000, 0xA0E40000, 0xA0E40001,  // setp (94), gt = 1 in the controls
      0x14000002, 0x800F0000, 0xA0E40000, 0xA0E40001, 0xBD001000,  // bit 28; p0.x with not (13)
      0x02040029, 0xA0000000, 0xA0550001,              // ifc (41), lt = 4
      0x02000001, 0x800F0000, 0xA0E40002,
      0x0000002B,
      0x01000026, 0xF0E40000,
      0x0205002D, 0xA0000000, 0xA0550000,              // breakc (45), ne = 5
      0x01000060, 0xB0551000,                          // breakp (96) p0.y
      0x00000027,
      0x0000FFFF}},
    {"vs30_outputs_sat_sincos",
     "vs_3_0\ndcl_position v0\ndcl_position o0\ndcl_texcoord2 o3.xy\ndcl_2d s1\nmov o0, v0\nmov_sat o3.xy, c0\nsincos r0.xy, c0.w\ntexldl r1, c0, s1\n",
     {0xFFFE0300,
      0x0200001F, 0x80000000, 0x900F0000,
      0x0200001F, 0x80000000, 0xE00F0000,              // o0 (type 6)
      0x0200001F, 0x80020005, 0xE0030003,              // texcoord 2, o3 mask xy
      0x0200001F, 0x90000000, 0xA00F0801,              // 2d (2 << 27), s1
      0x02000001, 0xE00F0000, 0x90E40000,
      0x02000001, 0xE0130003, 0xA0E40000,              // saturate (1 << 20)
      0x02000025, 0x80030000, 0xA0FF0000,              // sincos with one source in 3.0
      0x0300005F, 0x800F0001, 0xA0E40000, 0xA0E40801,  // texldl (95)
      0x0000FFFF}},
    {"ps11_tex_modulate_and_coissue",
     "ps_1_1\ntex t0\nmul r0.rgb, t0, v0\n+mov r0.a, v0.a\n",
     {0xFFFF0101,
      0x00000042, 0xB00F0000,                          // tex (66) t0, no source in 1.1
      0x00000005, 0x80070000, 0xB0E40000, 0x90E40000,
      0x40000001, 0x80080000, 0x90FF0000,              // co-issue bit 30; r0.a; v0.a
      0x0000FFFF}},
    {"ps11_source_and_shift_modifiers",
     "ps_1_1\ndef c0, 1.0, 0.5, -2.0, 0.0\nadd_x2 r0, c0_bx2, -v0_bias\nmad_sat r1, 1-v0, c1, r0\nmul_d2 r0, v0, c0\ndp3_x4 r1, v1_bx2, c1\ncnd r0, r0.a, c0, c1\nlrp r0, c0, v0, v1\n",
     {0xFFFF0101,
      0x00000051, 0xA00F0000, 0x3F800000, 0x3F000000, 0xC0000000, 0x00000000,  // def (81)
      0x00000002, 0x810F0000, 0xA4E40000, 0x93E40000,  // shift 1; _bx2 = 4; -_bias = 3
      0x00000004, 0x801F0001, 0x96E40000, 0xA0E40001, 0x80E40000,  // sat; 1- = 6
      0x00000005, 0x8F0F0000, 0x90E40000, 0xA0E40000,  // _d2: shift -1 = 0xF
      0x00000008, 0x820F0001, 0x94E40001, 0xA0E40001,  // _x4: shift 2
      0x00000050, 0x800F0000, 0x80FF0000, 0xA0E40000, 0xA0E40001,  // cnd (80); r0.a
      0x00000012, 0x800F0000, 0xA0E40000, 0x90E40000, 0x90E40001,
      0x0000FFFF}},
    {"ps11_texture_address_instructions",
     "ps_1_1\ntex t0\ntexbem t1, t0\ntexm3x2pad t2, t0\ntexm3x2tex t3, t0\ntexcoord t0\ntexkill t1\n",
     {0xFFFF0101,
      0x00000042, 0xB00F0000,
      0x00000043, 0xB00F0001, 0xB0E40000,              // texbem (67)
      0x00000047, 0xB00F0002, 0xB0E40000,              // texm3x2pad (71)
      0x00000048, 0xB00F0003, 0xB0E40000,              // texm3x2tex (72)
      0x00000040, 0xB00F0000,                          // texcoord (64)
      0x00000041, 0xB00F0001,                          // texkill (65)
      0x0000FFFF}},
    {"ps13_texm3x3_family",
     "ps_1_3\ntex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3spec t3, t0, c0\ntexreg2rgb t1, t0\n",
     {0xFFFF0103,
      0x00000042, 0xB00F0000,
      0x00000049, 0xB00F0001, 0xB0E40000,
      0x00000049, 0xB00F0002, 0xB0E40000,
      0x0000004C, 0xB00F0003, 0xB0E40000, 0xA0E40000,  // texm3x3spec (76)
      0x00000052, 0xB00F0001, 0xB0E40000,              // texreg2rgb (82)
      0x0000FFFF}},
    {"ps14_phases_texld_texcrd",
     "ps_1_4\ntexld r0, t0\ntexcrd r1.xyz, t1_dw.xyw\nbem r2.rg, c0, r1\nphase\ntexld r3, r2\nmul_x8 r0, r0, c0\nmov_d8 r0, -r0_x2\n",
     {0xFFFF0104,
      0x00000042, 0x800F0000, 0xB0E40000,              // texld in 1.4 reads t0
      0x00000040, 0x80070001, 0xBAF40001,              // xyw(w) = 0|1<<2|3<<4|3<<6 = 0xF4; _dw = 10
      0x00000059, 0x80030002, 0xA0E40000, 0x80E40001,  // bem (89)
      0x0000FFFD,                                      // phase
      0x00000042, 0x800F0003, 0x80E40002,
      0x00000005, 0x830F0000, 0x80E40000, 0xA0E40000,  // _x8: shift 3
      0x00000001, 0x8D0F0000, 0x88E40000,              // _d8: shift -3 = 0xD; -_x2 = 8
      0x0000FFFF}},
    {"ps20_dcl_samplers_texld_outputs",
     "ps_2_0\ndcl t0.xy\ndcl v0.rgb\ndcl_2d s0\ndcl_cube s1\ndcl_volume s2\ntexld r0, t0, s0\ntexldp_pp r1, t0, s1\ntexldb r2, t0, s2\nmov oC0, r0\nmov oDepth, r1.x\n",
     {0xFFFF0200,
      0x0200001F, 0x80000000, 0xB0030000,              // t0 mask xy
      0x0200001F, 0x80000000, 0x90070000,              // v0 mask xyz
      0x0200001F, 0x90000000, 0xA00F0800,              // 2d = 2 << 27
      0x0200001F, 0x98000000, 0xA00F0801,              // cube = 3 << 27
      0x0200001F, 0xA0000000, 0xA00F0802,              // volume = 4 << 27
      0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800,
      0x03010042, 0x802F0001, 0xB0E40000, 0xA0E40801,  // texldp: control 1; _pp = 2 << 20
      0x03020042, 0x800F0002, 0xB0E40000, 0xA0E40802,  // texldb: control 2
      0x02000001, 0x800F0800, 0x80E40000,              // oC0
      0x02000001, 0x900F0800, 0x80000001,              // oDepth
      0x0000FFFF}},
    {"ps20_arithmetic",
     "ps_2_0\ndcl t0\ndef c3, 0, 0, 0, 0\ndp2add r0, t0, c0, c1.x\ncmp r1, -t0, c0, c1\nrcp r2.w, t0.x\ntexkill t0\nm3x3 r3.xyz, t0, c0\n",
     {0xFFFF0200,
      0x0200001F, 0x80000000, 0xB00F0000,
      0x05000051, 0xA00F0003, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
      0x0400005A, 0x800F0000, 0xB0E40000, 0xA0E40000, 0xA0000001,  // dp2add (90)
      0x04000058, 0x800F0001, 0xB1E40000, 0xA0E40000, 0xA0E40001,  // cmp (88)
      0x02000006, 0x80080002, 0xB0000000,
      0x01000041, 0xB00F0000,                          // texkill, 1 word
      0x03000017, 0x80070003, 0xB0E40000, 0xA0E40000,  // m3x3 (23), 3 words
      0x0000FFFF}},
    {"ps2x_abs_dsx_texldd",
     "ps_2_x\ndcl t0\ndcl_2d s0\nadd r0, -r1_abs, t0\ndsx r1, t0\ndsy r2, t0\ntexldd r3, t0, s0, r1, r2\n",
     {0xFFFF0201,
      0x0200001F, 0x80000000, 0xB00F0000,
      0x0200001F, 0x90000000, 0xA00F0800,
      0x03000002, 0x800F0000, 0x8CE40001, 0xB0E40000,  // -_abs = 12
      0x0200005B, 0x800F0001, 0xB0E40000,              // dsx (91)
      0x0200005C, 0x800F0002, 0xB0E40000,              // dsy (92)
      0x0500005D, 0x800F0003, 0xB0E40000, 0xA0E40800, 0x80E40001, 0x80E40002,  // texldd (93)
      0x0000FFFF}},
    {"ps30_misc_inputs_centroid_relative",
     "ps_3_0\ndcl_texcoord0_centroid v0.xy\ndcl_color1 v1\ndcl vFace\ndefi i0, 2, 0, 1, 0\nmov r0, v1.xyxy\nloop aL, i0\nadd r0, r0, v[aL]\nendloop\ncmp oC0, vFace, r0, c0\n",
     {0xFFFF0300,
      0x0200001F, 0x80000005, 0x90430000,              // texcoord; v0 mask xy, centroid 4 << 20
      0x0200001F, 0x8001000A, 0x900F0001,              // color 1
      0x0200001F, 0x80000000, 0x900F1001,              // vFace: misc (17) number 1
      0x05000030, 0xF00F0000, 0x00000002, 0x00000000, 0x00000001, 0x00000000,
      0x02000001, 0x800F0000, 0x90440001,              // xyxy = 0|1<<2|0<<4|1<<6 = 0x44
      0x0200001B, 0xF0E40800, 0xF0E40000,
      0x04000002, 0x800F0000, 0x80E40000, 0x90E42000, 0xF0000800,  // v0 relative to aL
      0x0000001D,
      0x04000058, 0x800F0800, 0x90E41001, 0x80E40000, 0xA0E40000,
      0x0000FFFF}},
    {"ps30_vpos_texld_centroid",
     "ps_3_0\ndcl vPos.xy\ndcl_texcoord0 v0\ndcl_2d s0\ntexld_centroid r0, v0, s0\nmul oC0, r0, vPos.xyxy\n",
     {0xFFFF0300,
      0x0200001F, 0x80000000, 0x90031000,              // vPos: misc (17) number 0, mask xy
      0x0200001F, 0x80000005, 0x900F0000,
      0x0200001F, 0x90000000, 0xA00F0800,
      0x03000042, 0x804F0000, 0x90E40000, 0xA0E40800,  // _centroid = 4 << 20
      0x03000005, 0x800F0800, 0x80E40000, 0x90441000,  // vPos.xyxy = 0x44
      0x0000FFFF}},
    {"vs11_remaining_arithmetic_and_matrices",
     "vs_1_1\nsub r0, c0, c1\nmad r1, c0, c1, c2\nrcp r2.x, c0.x\nrsq r3.y, c0.y\nmin r4, c0, c1\nmax r5, c0, c1\n"
     "exp r6, c0.x\nlog r7, c0.w\nm4x3 r8.xyz, c0, c4\nm3x4 r9, c0, c4\nm3x2 r10.xy, c0, c4\n",
     {0xFFFE0101,
      0x00000003, 0x800F0000, 0xA0E40000, 0xA0E40001,
      0x00000004, 0x800F0001, 0xA0E40000, 0xA0E40001, 0xA0E40002,
      0x00000006, 0x80010002, 0xA0000000,              // rcp; mask x = 1
      0x00000007, 0x80020003, 0xA0550000,              // rsq; mask y = 2
      0x0000000A, 0x800F0004, 0xA0E40000, 0xA0E40001,  // min (10)
      0x0000000B, 0x800F0005, 0xA0E40000, 0xA0E40001,  // max (11)
      0x0000000E, 0x800F0006, 0xA0000000,              // exp (14)
      0x0000000F, 0x800F0007, 0xA0FF0000,              // log (15)
      0x00000015, 0x80070008, 0xA0E40000, 0xA0E40004,  // m4x3 (21)
      0x00000016, 0x800F0009, 0xA0E40000, 0xA0E40004,  // m3x4 (22)
      0x00000018, 0x8003000A, 0xA0E40000, 0xA0E40004,  // m3x2 (24)
      0x0000FFFF}},
    {"vs20_callnz_on_a_negated_boolean",
     "vs_2_0\ndefb b0, true\ncallnz l2, !b0\nret\nlabel l2\nret\n",
     {0xFFFE0200,
      0x0200002F, 0xE00F0800, 0x00000001,
      0x0200001A, 0xA0E41002, 0xEDE40800,              // callnz (26); b0 with not (13)
      0x0000001C,
      0x0100001E, 0xA0E41002,
      0x0000001C,
      0x0000FFFF}},
    {"vs2x_predicate_conditions",
     "vs_2_x\nsetp_eq p0, c0, c1\nif !p0.w\nendif\ncallnz l0, p0.z\nret\nlabel l0\nret\n",
     {0xFFFE0201,
      0x0302005E, 0xB00F1000, 0xA0E40000, 0xA0E40001,  // eq = 2
      0x01000028, 0xBDFF1000,                          // if on p0.w, negated
      0x0000002B,
      0x0200001A, 0xA0E41000, 0xB0AA1000,              // p0.z = 2|2<<2|2<<4|2<<6 = 0xAA
      0x0000001C,
      0x0100001E, 0xA0E41000,
      0x0000001C,
      0x0000FFFF}},
    {"vs30_output_indexed_by_aL",
     "vs_3_0\ndcl_position o0\ndcl_texcoord0 o1\ndefi i0, 1, 0, 0, 0\nloop aL, i0\nmov o[aL + 1], c0\nendloop\nmov o0, c1\n",
     {0xFFFE0300,
      0x0200001F, 0x80000000, 0xE00F0000,
      0x0200001F, 0x80000005, 0xE00F0001,
      0x05000030, 0xF00F0000, 0x00000001, 0x00000000, 0x00000000, 0x00000000,
      0x0200001B, 0xF0E40800, 0xF0E40000,
      0x03000001, 0xE00F2001, 0xF0000800, 0xA0E40000,  // o1 with bit 13, then aL
      0x0000001D,
      0x02000001, 0xE00F0000, 0xA0E40001,
      0x0000FFFF}},
    {"ps11_bump_and_register_reads",
     "ps_1_1\ntex t0\ntexbeml t1, t0\ntexreg2ar t2, t1\ntexreg2gb t3, t2\n",
     {0xFFFF0101,
      0x00000042, 0xB00F0000,
      0x00000044, 0xB00F0001, 0xB0E40000,              // texbeml (68)
      0x00000045, 0xB00F0002, 0xB0E40001,              // texreg2ar (69)
      0x00000046, 0xB00F0003, 0xB0E40002,              // texreg2gb (70)
      0x0000FFFF}},
    {"ps11_texm3x3tex_and_vspec",
     "ps_1_1\ntex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3tex t3, t0\ntexm3x3vspec t3, t0\n",
     {0xFFFF0101,
      0x00000042, 0xB00F0000,
      0x00000049, 0xB00F0001, 0xB0E40000,
      0x00000049, 0xB00F0002, 0xB0E40000,
      0x0000004A, 0xB00F0003, 0xB0E40000,              // texm3x3tex (74)
      0x0000004D, 0xB00F0003, 0xB0E40000,              // texm3x3vspec (77)
      0x0000FFFF}},
    {"ps12_dot_product_texture_ops",
     "ps_1_2\ntex t0\ntexdp3 t1, t0\ntexdp3tex t2, t0\ntexm3x3 t3, t0\ndp4 r0, t1, t2\ncmp r1, r0, c0, c1\n",
     {0xFFFF0102,
      0x00000042, 0xB00F0000,
      0x00000055, 0xB00F0001, 0xB0E40000,              // texdp3 (85)
      0x00000053, 0xB00F0002, 0xB0E40000,              // texdp3tex (83)
      0x00000056, 0xB00F0003, 0xB0E40000,              // texm3x3 (86)
      0x00000009, 0x800F0000, 0xB0E40001, 0xB0E40002,
      0x00000058, 0x800F0001, 0x80E40000, 0xA0E40000, 0xA0E40001,
      0x0000FFFF}},
    {"ps13_texm3x2depth",
     "ps_1_3\ntex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\n",
     {0xFFFF0103,
      0x00000042, 0xB00F0000,
      0x00000047, 0xB00F0001, 0xB0E40000,
      0x00000054, 0xB00F0002, 0xB0E40000,              // texm3x2depth (84)
      0x0000FFFF}},
    {"ps14_texdepth_and_texkill",
     "ps_1_4\ntexld r0, t0\nphase\ntexdepth r5\ntexkill t0\n",
     {0xFFFF0104,
      0x00000042, 0x800F0000, 0xB0E40000,
      0x0000FFFD,
      0x00000057, 0x800F0005,                          // texdepth (87)
      0x00000041, 0xB00F0000,
      0x0000FFFF}},
    {"ps20_remaining_arithmetic",
     "ps_2_0\ndcl t0\nexp r0, t0.x\nlog r1, t0.x\nfrc r2, t0\nsincos r3.xy, t0.x, c0, c1\nlrp r4, t0, c0, c1\n"
     "m4x4 r5, t0, c0\nm4x3 r6.xyz, t0, c4\nnop\n",
     {0xFFFF0200,
      0x0200001F, 0x80000000, 0xB00F0000,
      0x0200000E, 0x800F0000, 0xB0000000,
      0x0200000F, 0x800F0001, 0xB0000000,
      0x02000013, 0x800F0002, 0xB0E40000,
      0x04000025, 0x80030003, 0xB0000000, 0xA0E40000, 0xA0E40001,
      0x04000012, 0x800F0004, 0xB0E40000, 0xA0E40000, 0xA0E40001,
      0x03000014, 0x800F0005, 0xB0E40000, 0xA0E40000,
      0x03000015, 0x80070006, 0xB0E40000, 0xA0E40004,
      0x00000000,
      0x0000FFFF}},
    {"ps30_texldl_texldb",
     "ps_3_0\ndcl_texcoord0 v0\ndcl_2d s0\ntexldl r0, v0, s0\ntexldb r1, v0, s0\nmov oC0, r0\n",
     {0xFFFF0300,
      0x0200001F, 0x80000005, 0x900F0000,
      0x0200001F, 0x90000000, 0xA00F0800,
      0x0300005F, 0x800F0000, 0x90E40000, 0xA0E40800,
      0x03020042, 0x800F0001, 0x90E40000, 0xA0E40800,
      0x02000001, 0x800F0800, 0x80E40000,
      0x0000FFFF}},
    {"ps20_implied_usages_and_pp_declaration",
     "ps_2_0\ndcl_texcoord1_pp t1.xy\ndcl_color v0\nmul oC0, t1, v0\n",
     {0xFFFF0200,
      0x0200001F, 0x80000000, 0xB0230001,              // as "dcl_pp t1.xy": _pp = 2 << 20
      0x0200001F, 0x80000000, 0x900F0000,              // as "dcl v0"
      0x03000005, 0x800F0800, 0xB0E40001, 0x90E40000,
      0x0000FFFF}},
    {"relative_address_spellings_and_upper_case",
     "vs_1_1\nmov a0.x, c0.x\nmov r0, c5[a0.x]\nmov r1, c[2 + a0.x]\nMOV R2, C0\n",
     {0xFFFE0101,
      0x00000001, 0xB0010000, 0xA0000000,
      0x00000001, 0x800F0000, 0xA0E42005,              // c5[a0.x]: base 5, bit 13
      0x00000001, 0x800F0001, 0xA0E42002,              // offset before the register
      0x00000001, 0x800F0002, 0xA0E40000,
      0x0000FFFF}},
    {"comments_blank_lines_and_case",
     "; a comment line\n\n  PS_2_0   ; version with a comment\n  DCL T0\n\tMOV oC0, T0.RGBA ; rgba is the identity\n",
     {0xFFFF0200,
      0x0200001F, 0x80000000, 0xB00F0000,
      0x02000001, 0x800F0800, 0xB0E40000,
      0x0000FFFF}},
    {"nop_and_swizzle_replication",
     "vs_1_1\nnop\nmov r0, c0.zw\nmov r1, c1.rgb\n",
     {0xFFFE0101,
      0x00000000,
      0x00000001, 0x800F0000, 0xA0FE0000,              // zww w = 2|3<<2|3<<4|3<<6 = 0xFE
      0x00000001, 0x800F0001, 0xA0A40001,              // xyzz = 0|1<<2|2<<4|2<<6 = 0xA4
      0x0000FFFF}},
};

// gtest finds this overload by argument-dependent lookup in the same unnamed namespace as
// TokenCase. It uses it to print a parameter, so failure messages show the case name instead of
// the struct's raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

// Each TEST_P below runs once per element of kCases; the fixture adds nothing beyond the
// parameter.
class TokenTable : public ::testing::TestWithParam<TokenCase> {};

// Requires S_OK, no messages at all and an exact match of every word, version and end tokens
// included.
TEST_P(TokenTable, AssemblesToTheHandWorkedWords) {
    const TokenCase& c = GetParam();
    const asm_test::Assembled out = asm_test::AssembleText(c.source);
    // ASSERT stops this case on failure, so a rejected source is not also compared word by word;
    // the streamed messages show why it was rejected.
    ASSERT_EQ(out.hr, S_OK) << out.messages;
    // Any message text fails the case even when assembly succeeds, so each source must assemble
    // without producing any message.
    EXPECT_EQ(out.messages, "");
    // The vector comparison also checks length, so a missing or extra word fails here. HexWords
    // prints both streams so the first differing word can be found.
    EXPECT_EQ(out.tokens, c.words) << "got:  " << asm_test::HexWords(out.tokens)
                                   << "\nwant: " << asm_test::HexWords(c.words);
}

// Feeds the assembled stream, not the hand-worked words, to RuntimeRejection and expects an empty
// result. This test runs even when the other one finds a word mismatch, so the two report
// separately on matching the table and on the decoder taking the stream.
TEST_P(TokenTable, RuntimeDecoderAcceptsTheStream) {
    // Assembles again, since each parameterised test runs in its own fixture and shares no output
    // with the other test.
    const asm_test::Assembled out = asm_test::AssembleText(GetParam().source);
    // A source that fails to assemble stops here, leaving no stream to decode.
    ASSERT_EQ(out.hr, S_OK) << out.messages;
    EXPECT_EQ(asm_test::RuntimeRejection(out.tokens), "");
}

// Instantiates both tests over each element of kCases with the prefix Assembler. The lambda names
// each instance after its case, giving names such as
// Assembler/TokenTable.AssemblesToTheHandWorkedWords/vs11_mov_identity.
INSTANTIATE_TEST_SUITE_P(Assembler, TokenTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

}  // namespace
