// Shader-like sources that the mutation test and the fuzzer corpus start
// from, and the include files their handler serves.
#pragma once

namespace pp_test {

inline constexpr const char* kShaderSamples[] = {
    "vs_2_0\n"
    "#include \"common.h\"\n"
    "#define TRANSFORM(dst, src) \\\n"
    "    dp4 dst.x, src, c0 \\\n"
    "    dp4 dst.y, src, c1\n"
    "dcl_position v0\n"
    "TRANSFORM(oPos, v0) ; don't forget w\n"
    "#if defined(USE_FOG) && FOG_MODE > 1\n"
    "mov oFog, c4.x /* fog\n   factor */\n"
    "#elif LIGHTS * 2 >= 4\n"
    "mov oD0, c5\n"
    "#else\n"
    "mov oD0, c6 // default\n"
    "#endif\n",

    "ps_2_0\n"
    "#define STR(x) #x\n"
    "#define CAT(a, b) a ## b\n"
    "#define REG(n) CAT(r, n)\n"
    "#define V(...) __VA_ARGS__\n"
    "texld REG(0), t0, s0\n"
    "mul REG(1), REG(0), V(c0, c1)\n"
    "#line 40 \"renamed.psh\"\n"
    "mov oC0, REG(1) ; \"unbalanced\n"
    "#include <other.h>\n"
    "#pragma message\n"
    "#undef CAT\n",

    "#ifndef GUARD\n"
    "#define GUARD 1\n"
    "#define SELF SELF + 1\n"
    "#define F(a, b) F(b, a) + G(a)\n"
    "#define G(x) F(x, x)\n"
    "SELF F(1, 2) G(3)\n"
    "#if (0x10 << 2) / 4 == 16 && 'A' == 65 ? 1 : 0\n"
    "#error unreachable\n"
    "#endif\n"
    "#endif\n",
};

// Served by the include handler: the two include each other.
inline constexpr const char* kCommonHeader = "#define LIGHTS 2\n#include \"other.h\"\nmov r9, c9\n";
inline constexpr const char* kOtherHeader = "#ifdef LIGHTS\n#include \"common.h\"\n#endif\n#define USE_FOG\n";

}  // namespace pp_test
