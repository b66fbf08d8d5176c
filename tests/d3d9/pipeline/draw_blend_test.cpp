// Blending and alpha testing through the pipeline, checked against the
// documented Direct3D 9 blend equations on one pixel.
#include <algorithm>
#include <cmath>

#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

using Color4 = std::array<float, 4>;  // r, g, b, a in 0..1

// Unpacks an ARGB D3DCOLOR into r, g, b, a floats; 0x40FF2060 gives r 1.0, g 32/255, b 96/255 and
// a 64/255.
Color4 FromD3D(D3DCOLOR c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, ((c >> 24) & 0xFF) / 255.0f};
}

// The documented factor of a D3DBLEND for channel i.
float Factor(DWORD blend, const Color4& s, const Color4& d, const Color4& k, int i) {
    // Alpha factors read s[3] or d[3] for every channel, while colour factors read channel i
    // itself.
    switch (blend) {
        case D3DBLEND_ZERO: return 0.0f;
        case D3DBLEND_ONE: return 1.0f;
        case D3DBLEND_SRCCOLOR: return s[i];
        case D3DBLEND_INVSRCCOLOR: return 1.0f - s[i];
        case D3DBLEND_SRCALPHA: return s[3];
        case D3DBLEND_INVSRCALPHA: return 1.0f - s[3];
        case D3DBLEND_DESTALPHA: return d[3];
        case D3DBLEND_INVDESTALPHA: return 1.0f - d[3];
        case D3DBLEND_DESTCOLOR: return d[i];
        case D3DBLEND_INVDESTCOLOR: return 1.0f - d[i];
        // On colour channels this is min(source alpha, 1 - destination alpha); on alpha it is 1.
        case D3DBLEND_SRCALPHASAT: return i == 3 ? 1.0f : std::min(s[3], 1.0f - d[3]);
        case D3DBLEND_BLENDFACTOR: return k[i];
        case D3DBLEND_INVBLENDFACTOR: return 1.0f - k[i];
        default: return -1.0f;
    }
}

// a and b are source and destination already multiplied by their factors. MIN and MAX ignore the
// factors and compare the unscaled sa and db. Any other operation adds.
float Combine(DWORD op, float a, float b, float sa, float db) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return a - b;
        case D3DBLENDOP_REVSUBTRACT: return b - a;
        case D3DBLENDOP_MIN: return std::min(sa, db);
        case D3DBLENDOP_MAX: return std::max(sa, db);
        default: return a + b;
    }
}

struct BlendCase {
    DWORD src, dst, op;
    // Zero is not a D3DBLEND value (ZERO is 1), so it can mark the cases that leave separate alpha
    // blending off.
    DWORD srcAlpha = 0, dstAlpha = 0, opAlpha = 0;  // 0: no separate alpha
};

Rgba Expected(const BlendCase& c, D3DCOLOR source, D3DCOLOR dest, D3DCOLOR factor) {
    const Color4 s = FromD3D(source), d = FromD3D(dest), k = FromD3D(factor);
    Rgba out{};
    for (int i = 0; i < 4; ++i) {
        DWORD src = c.src, dst = c.dst, op = c.op;
        // Only the alpha channel switches to the separate factors and operation, and only in the
        // cases that set them.
        if (i == 3 && c.srcAlpha != 0) {
            src = c.srcAlpha;
            dst = c.dstAlpha;
            op = c.opAlpha;
        }
        // BOTH* as the source factor decide the destination factor too.
        if (src == D3DBLEND_BOTHSRCALPHA) {
            src = D3DBLEND_SRCALPHA;
            dst = D3DBLEND_INVSRCALPHA;
        } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
            src = D3DBLEND_INVSRCALPHA;
            dst = D3DBLEND_SRCALPHA;
        }
        const float v = Combine(op, s[i] * Factor(src, s, d, k, i), d[i] * Factor(dst, s, d, k, i), s[i], d[i]);
        // Clamping before scaling keeps ADD results at 255 when they pass 1, as ONE plus ONE on
        // red does, and SUBTRACT results at 0 when they go below.
        out[i] = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

using BlendTest = PipelineTest;

TEST_F(BlendTest, BlendFactorsAndOperations) {
    constexpr D3DCOLOR kDest = 0x80408000u | 0xC0u;  // a 0x80, r 0x40, g 0x80, b 0xC0
    constexpr D3DCOLOR kSource = 0x40FF2060u;
    constexpr D3DCOLOR kFactor = 0x20A0C0E0u;
    // The last two rows turn on separate alpha blending, with their own factors and operation for
    // the alpha channel.
    const BlendCase cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},
        {D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA, D3DBLENDOP_ADD},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD},
        {D3DBLEND_BOTHSRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_BOTHINVSRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHASAT, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_SUBTRACT},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX},
        {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
    };
    UseDiffuse();
    SetRs(D3DRS_ALPHABLENDENABLE, TRUE);
    // The blend factor is set once; only the BLENDFACTOR and INVBLENDFACTOR rows read it.
    SetRs(D3DRS_BLENDFACTOR, kFactor);
    for (const BlendCase& c : cases) {
        // Clearing each time restores kDest, because the previous case's result stays in the
        // target.
        Clear(kDest);
        SetRs(D3DRS_SRCBLEND, c.src);
        SetRs(D3DRS_DESTBLEND, c.dst);
        SetRs(D3DRS_BLENDOP, c.op);
        // This is set in every case because render states persist, and rows without separate alpha
        // come after rows that use it.
        SetRs(D3DRS_SEPARATEALPHABLENDENABLE, c.srcAlpha != 0);
        if (c.srcAlpha != 0) {
            SetRs(D3DRS_SRCBLENDALPHA, c.srcAlpha);
            SetRs(D3DRS_DESTBLENDALPHA, c.dstAlpha);
            SetRs(D3DRS_BLENDOPALPHA, c.opAlpha);
        }
        ScreenQuad(kSource);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        // A tolerance of 2 absorbs rounding differences between this float reference and the
        // rendered pixel.
        ExpectRgba(Pixel(5, 5), Expected(c, kSource, kDest, kFactor), 2,
                   "src " + std::to_string(c.src) + " dst " + std::to_string(c.dst) + " op " + std::to_string(c.op) +
                       " alpha " + std::to_string(c.srcAlpha));
    }
    // Blending off writes the source as it is.
    Clear(kDest);
    SetRs(D3DRS_ALPHABLENDENABLE, FALSE);
    // The quad from the last iteration is still bound, so the pixel shows kSource's own r, g, b,
    // a.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(5, 5), {0xFF, 0x20, 0x60, 0x40}, 1, "blending off");
}

// The quad's alpha is 0x80; each case says whether it survives the test.
struct AlphaCase {
    DWORD func;
    DWORD ref;
    bool drawn;
};
// Compared with the quad's alpha of 0x80, GREATEREQUAL with 0x81 fails because 0x80 < 0x81, and
// LESSEQUAL with 0x7F fails because 0x80 > 0x7F.
const AlphaCase kAlphaCases[] = {
    {D3DCMP_GREATEREQUAL, 0x80, true}, {D3DCMP_GREATEREQUAL, 0x81, false}, {D3DCMP_GREATER, 0x80, false},
    {D3DCMP_LESS, 0x81, true},         {D3DCMP_EQUAL, 0x80, true},         {D3DCMP_NOTEQUAL, 0x80, false},
    {D3DCMP_NEVER, 0x00, false},       {D3DCMP_ALWAYS, 0xFF, true},        {D3DCMP_LESSEQUAL, 0x7F, false},
};

TEST_F(BlendTest, AlphaTestWithFixedFunction) {
    UseDiffuse();
    SetRs(D3DRS_ALPHATESTENABLE, TRUE);
    for (const AlphaCase& c : kAlphaCases) {
        Clear();
        SetRs(D3DRS_ALPHAFUNC, c.func);
        SetRs(D3DRS_ALPHAREF, c.ref);
        ScreenQuad(0x80FF0000u);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        // The quad is full red, so a red byte of 255 at the sampled pixel means it passed the
        // alpha test.
        EXPECT_EQ(Pixel(5, 5)[0] == 255, c.drawn) << "func " << c.func << " ref " << c.ref;
    }
}

// Runs the same alpha table with a pixel shader bound, so the comparison must apply to the
// shader's output and not only to fixed-function colour.
TEST_F(BlendTest, AlphaTestAppliesAfterAPixelShader) {
    // ps_2_0: oC0 = v0 (the diffuse colour).
    const auto ps = Stream(PsVersion(2, 0))
                        .Op(kDcl, {0x80000000u, Dst(kInput, 0)})
                        .Op(kMov, {Dst(kColorOut, 0), Src(kInput, 0)})
                        .End();
    IDirect3DPixelShader9* shader = MakePixelShader(ps);
    ASSERT_NE(shader, nullptr);
    tracker_->SetPixelShader(ToObject(shader));
    SetRs(D3DRS_ALPHATESTENABLE, TRUE);
    for (const AlphaCase& c : kAlphaCases) {
        Clear();
        SetRs(D3DRS_ALPHAFUNC, c.func);
        SetRs(D3DRS_ALPHAREF, c.ref);
        ScreenQuad(0x80FF0000u);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
        EXPECT_EQ(Pixel(5, 5)[0] == 255, c.drawn) << "func " << c.func << " ref " << c.ref;
    }
    // Turned off, everything passes again.
    Clear();
    SetRs(D3DRS_ALPHATESTENABLE, FALSE);
    // NEVER is set while the test is off, so a red pixel shows that the function is ignored when
    // the test is disabled.
    SetRs(D3DRS_ALPHAFUNC, D3DCMP_NEVER);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_EQ(Pixel(5, 5)[0], 255);
}

}  // namespace
}  // namespace pipeline_test
