// Shader programs given as token words, drawn through the pipeline: shader
// pairs, shaders mixed with fixed-function stages, FVF semantics seen by a
// vertex shader, constants, and the pre-transformed rule.
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

constexpr uint32_t kPositionUsage = D3DDECLUSAGE_POSITION;
constexpr uint32_t kColorUsage = D3DDECLUSAGE_COLOR;
constexpr uint32_t kTexUsage = D3DDECLUSAGE_TEXCOORD;

// A 2 x 2 A8R8G8B8 texture: red, green / blue, white.
constexpr uint32_t kQuadrants[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};


// Fixture for draws whose vertex or pixel stage runs a token-encoded shader. Its helpers build the
// common textured quad, check the four colour regions of the quadrant texture, and bind shaders
// through the state tracker.
class ShaderDrawTest : public PipelineTest {
protected:
    // Full-target quad in clip space, with corners at ±1, drawn as a four-vertex strip. Each
    // vertex is three position floats (12 bytes), a D3DCOLOR (4) and two texture floats (8), which
    // gives the stride of 24. The uv runs 0..1 left to right and top to bottom, so a 2 x 2 texture
    // shows one texel per screen quadrant.
    void QuadXyzColorUv(D3DCOLOR color, float z = 0.5f) {
        Vertices v;
        v.F({-1, 1, z}).C(color).F({0, 0});
        v.F({1, 1, z}).C(color).F({1, 0});
        v.F({-1, -1, z}).C(color).F({0, 1});
        v.F({1, -1, z}).C(color).F({1, 1});
        SetStream(0, v, 24);
        SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    }
    // Samples one pixel well inside each quadrant, at 3 and 12 on each axis, away from the texel
    // boundary in the middle. The tolerance of 2 absorbs rounding.
    void ExpectQuadrants(const std::string& what) {
        ExpectRgba(Pixel(3, 3), {255, 0, 0, 255}, 2, what + " top-left");
        ExpectRgba(Pixel(12, 3), {0, 255, 0, 255}, 2, what + " top-right");
        ExpectRgba(Pixel(3, 12), {0, 0, 255, 255}, 2, what + " bottom-left");
        ExpectRgba(Pixel(12, 12), {255, 255, 255, 255}, 2, what + " bottom-right");
    }
    // A null shader unbinds the stage instead of being passed to ToObject.
    void SetVs(IDirect3DVertexShader9* vs) { tracker_->SetVertexShader(vs ? ToObject(vs) : nullptr); }
    void SetPs(IDirect3DPixelShader9* ps) { tracker_->SetPixelShader(ps ? ToObject(ps) : nullptr); }
};

// vs_1_1: position through, colour to oD0, texcoord 0 to oT0.
std::vector<uint32_t> Vs11PassThrough() {
    // Input registers v0, v1 and v2 are declared as position, colour and texcoord, in the same
    // order as QuadXyzColorUv's vertex layout.
    return Stream(VsVersion(1, 1))
        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
        .Op(kDcl, {DclUsage(kColorUsage), Dst(kInput, 1)})
        .Op(kDcl, {DclUsage(kTexUsage), Dst(kInput, 2)})
        .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
        .Op(kMov, {Dst(kAttrOut, 0), Src(kInput, 1)})
        .Op(kMov, {Dst(kTexCrdOut, 0), Src(kInput, 2)})
        .End();
}

// ps_1_1: tex t0; mul r0, t0, v0.
std::vector<uint32_t> Ps11Modulate() {
    // ps_1_1 takes no declarations: tex t0 samples stage 0 at texcoord set 0, and r0 is the
    // pixel's output colour.
    return Stream(PsVersion(1, 1))
        .Op(kTex, {Dst(kTexture, 0)})
        .Op(kMul, {Dst(kTemp, 0), Src(kTexture, 0), Src(kInput, 0)})
        .End();
}

TEST_F(ShaderDrawTest, Vs11WithPs11SamplesTheStageTexture) {
    SetVs(MakeVertexShader(Vs11PassThrough()));
    SetPs(MakePixelShader(Ps11Modulate()));
    // The pitch of 8 bytes is two A8R8G8B8 texels per row.
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 2, kQuadrants, 8), nullptr);
    // A white diffuse makes the modulation return each texel colour unchanged.
    QuadXyzColorUv(0xFFFFFFFFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectQuadrants("vs_1_1 + ps_1_1");
    // The diffuse colour modulates.
    QuadXyzColorUv(0xFF808080u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // The white texel times 0x80 grey gives 255 * 128 / 255 = 128 per colour channel, and alpha
    // stays at 255.
    ExpectRgba(Pixel(12, 12), {128, 128, 128, 255}, 2, "modulated");
}

TEST_F(ShaderDrawTest, Vs20AndPs20ReadTheirConstants) {
    // vs: oPos = v0 * c0 (a scale), ps: oC0 = c1 of the pixel bank.
    const auto vs = Stream(VsVersion(2, 0))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kMul, {Dst(kRastOut, 0), Src(kInput, 0), Src(kConst, 0)})
                        .End();
    const auto ps = Stream(PsVersion(2, 0)).Op(kMov, {Dst(kColorOut, 0), Src(kConst, 1)}).End();
    SetVs(MakeVertexShader(vs));
    SetPs(MakePixelShader(ps));
    // x and y are halved, so the quad spans -0.5..0.5 in clip space and covers only the middle of
    // the target.
    const float scale[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    tracker_->SetVertexShaderConstantF(0, scale, 1);
    const float colour[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    tracker_->SetPixelShaderConstantF(1, colour, 1);
    // The same register of the other bank must not leak in.
    const float other[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Vertex c1 holds red. If the two banks were shared, the pixel shader's c1 would read red
    // instead of the green expected at the centre.
    tracker_->SetVertexShaderConstantF(1, other, 1);
    QuadXyzColorUv(0xFFFFFFFFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "centre");
    // Pixel (1, 1) lies outside the middle half, so it must stay at the expected black.
    ExpectRgba(Pixel(1, 1), {0, 0, 0, 255}, 0, "outside the half-size quad");
    // A later constant change reaches the next draw.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    tracker_->SetPixelShaderConstantF(1, blue, 1);
    const float full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Scale 1 restores the full-size quad, so pixel (1, 1) is now covered and must show the new
    // pixel constant.
    tracker_->SetVertexShaderConstantF(0, full, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(1, 1), {0, 0, 255, 255}, 0, "new constants");
}

TEST_F(ShaderDrawTest, IntegerAndBooleanConstantsSteerFlowControl) {
    // ps_2_x-free check through a vs_2_0: if b0 -> colour c0 else c1; rep i0
    // adds c2 i0.x times.
    const auto vs = Stream(VsVersion(2, 0))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                        .Op(kMov, {Dst(kTemp, 0), Src(kConst, 1)})
                        .Op(kIf, {Src(kConstBool, 0)})
                        .Op(kMov, {Dst(kTemp, 0), Src(kConst, 0)})
                        .Op(kEndIf, {})
                        .Op(kRep, {Src(kConstInt, 0)})
                        .Op(kAdd, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 2)})
                        .Op(kEndRep, {})
                        .Op(kMov, {Dst(kAttrOut, 0), Src(kTemp, 0)})
                        .End();
    SetVs(MakeVertexShader(vs));
    UseDiffuse();
    // c0 is red (1, 0, 0, 1), c1 is black with alpha 1, and c2 is (0, 0.25, 0, 0). Because c2 adds
    // only green, alpha stays at 1 however many times the loop runs.
    const float c[12] = {1, 0, 0, 1, 0, 0, 0, 1, 0, 0.25f, 0, 0};
    tracker_->SetVertexShaderConstantF(0, c, 3);
    struct Case {
        BOOL b0;
        int reps;
        Rgba want;
    };
    // Traced: b0 true with 0 reps keeps c0, which is red. b0 false keeps c1, which is black. Two
    // reps add 0.5 green, about 128. b0 true with 4 reps adds 1.0 green to red, giving yellow.
    const Case cases[] = {{TRUE, 0, {255, 0, 0, 255}}, {FALSE, 0, {0, 0, 0, 255}}, {FALSE, 2, {0, 128, 0, 255}},
                          {TRUE, 4, {255, 255, 0, 255}}};
    QuadXyzColorUv(0xFFFFFFFFu);
    for (const Case& k : cases) {
        // Both the boolean and the integer constant are rewritten before every draw, so no case
        // depends on the one before it.
        tracker_->SetVertexShaderConstantB(0, &k.b0, 1);
        const int i0[4] = {k.reps, 0, 0, 0};
        tracker_->SetVertexShaderConstantI(0, i0, 1);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
        ExpectRgba(Pixel(8, 8), k.want, 2, "b0 " + std::to_string(k.b0) + " reps " + std::to_string(k.reps));
    }
}

TEST_F(ShaderDrawTest, VertexShaderFeedsFixedFunctionStages) {
    SetVs(MakeVertexShader(Vs11PassThrough()));
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 2, kQuadrants, 8), nullptr);
    // Stage 0 modulates texture and diffuse (the default); stage 1 adds the
    // texture factor.
    SetStage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // With a vertex shader, stage n reads register oTn whatever
    // TEXCOORDINDEX says.
    SetStage(0, D3DTSS_TEXCOORDINDEX, 3);
    QuadXyzColorUv(0xFFFFFFFFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectQuadrants("vertex shader + fixed stages");
    SetStage(1, D3DTSS_COLOROP, D3DTOP_ADD);
    SetStage(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    SetStage(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // The factor is opaque blue. Added to the red top-left texel it gives magenta, with red and
    // blue both saturated.
    SetRs(D3DRS_TEXTUREFACTOR, 0xFF0000FFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(3, 3), {255, 0, 255, 255}, 2, "red + factor blue");
}

TEST_F(ShaderDrawTest, FixedVertexProgramFeedsAPixelShader) {
    // ps_2_0: texld r0, t0, s0; mov oC0, r0 with pre-transformed vertices.
    const auto ps = Stream(PsVersion(2, 0))
                        .Op(kDcl, {0x80000000u, Dst(kTexture, 0, 0x3)})
                        .Op(kDcl, {DclSampler(2), Dst(kSampler, 0)})
                        .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0), Src(kSampler, 0)})
                        .Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)})
                        .End();
    SetPs(MakePixelShader(ps));
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 2, kQuadrants, 8), nullptr);
    // Screen-space quad spanning pixels 0..16 on both axes, with uv 0..1 across it, so the sampled
    // quadrants line up with the screen quadrants.
    Vertices v;
    v.F({0, 0, 0.5f, 1}).C(0xFFFFFFFFu).F({0, 0});
    v.F({16, 0, 0.5f, 1}).C(0xFFFFFFFFu).F({1, 0});
    v.F({0, 16, 0.5f, 1}).C(0xFFFFFFFFu).F({0, 1});
    v.F({16, 16, 0.5f, 1}).C(0xFFFFFFFFu).F({1, 1});
    // Stride 28: the x, y, z and rhw floats (16 bytes), the colour (4) and the uv pair (8).
    SetStream(0, v, 28);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectQuadrants("fixed vertex + ps_2_0");
}

TEST_F(ShaderDrawTest, MeshFvfDeliversTangentAndBinormalAsTexcoord1And2) {
    // vs_1_1 reading TEXCOORD1 into oD0 and TEXCOORD2 into oD1; ps_1_1
    // outputs v0 or v1.
    const auto vs = Stream(VsVersion(1, 1))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kDcl, {DclUsage(kTexUsage, 1), Dst(kInput, 1)})
                        .Op(kDcl, {DclUsage(kTexUsage, 2), Dst(kInput, 2)})
                        .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                        .Op(kMov, {Dst(kAttrOut, 0), Src(kInput, 1)})
                        .Op(kMov, {Dst(kAttrOut, 1), Src(kInput, 2)})
                        .Op(kMov, {Dst(kAttrOut, 0, 0x8), Src(kConst, 0)})
                        .Op(kMov, {Dst(kAttrOut, 1, 0x8), Src(kConst, 0)})
                        .End();
    const auto ps0 = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End();
    const auto ps1 = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 1)}).End();
    SetVs(MakeVertexShader(vs));
    // Both pixel shaders are built up front and swapped between draws, so the second draw also
    // checks that changing only the pixel shader takes effect.
    IDirect3DPixelShader9* first = MakePixelShader(ps0);
    IDirect3DPixelShader9* second = MakePixelShader(ps1);
    const float one[4] = {1, 1, 1, 1};
    tracker_->SetVertexShaderConstantF(0, one, 1);
    Vertices v;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    // Each vertex holds a position (12 bytes), a normal (12), a two-float TEXCOORD0 (8) and two
    // three-float sets (12 each). That is 56 bytes in all, matching the stride given to SetStream.
    for (const auto& p : corners) {
        v.F({p[0], p[1], 0.5f});            // position
        v.F({0, 0, 1});                     // normal
        v.F({0.9f, 0.9f});                  // TEXCOORD0
        v.F({0.25f, 0.5f, 0.75f});          // tangent: TEXCOORD1
        v.F({1.0f, 0.0f, 0.5f});            // binormal: TEXCOORD2
    }
    SetStream(0, v, 56);
    SetFvf(0x140312);
    SetPs(first);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    // 0.25, 0.5 and 0.75 times 255 round to 64, 128 and 191.
    ExpectRgba(Pixel(8, 8), {64, 128, 191, 255}, 2, "TEXCOORD1");
    SetPs(second);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    // The binormal (1, 0, 0.5) gives 255, 0 and 127.5, which falls within the tolerance of 128.
    ExpectRgba(Pixel(8, 8), {255, 0, 128, 255}, 2, "TEXCOORD2");
}

TEST_F(ShaderDrawTest, PreTransformedVerticesIgnoreTheBoundVertexShader) {
    // This shader would put every vertex at the origin: nothing visible.
    const auto vs = Stream(VsVersion(1, 1))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kMov, {Dst(kRastOut, 0), Src(kConst, 0)})
                        .End();
    SetVs(MakeVertexShader(vs));
    UseDiffuse();
    // The screen-space quad must appear even though the bound shader would collapse every vertex
    // it ran on.
    ScreenQuad(0xFFFF0000u, 0.5f, 4.0f, 4.0f, 8.0f, 8.0f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(5, 5), {255, 0, 0, 255}, 0, "screen-space quad");
    ExpectRgba(Pixel(9, 9), {0, 0, 0, 255}, 0, "outside it");
    // An untransformed FVF takes the shader again.
    QuadXyzColorUv(0xFF00FF00u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // No clear comes between the two draws, and pixel (12, 12) lies outside the earlier screen
    // quad. Black there therefore means this quad did not reach it.
    ExpectRgba(Pixel(12, 12), {0, 0, 0, 255}, 0, "the shader collapses the quad");
}

TEST_F(ShaderDrawTest, OverlayTextDrawsWhileAVertexShaderStaysBound) {
    // The overlay's state: a vs_1_1 left bound, no pixel shader, an
    // XYZRHW | DIFFUSE | TEX1 quad over an A4R4G4B4 glyph texture, stage 0
    // modulating, alpha blending and an alpha test against 8.
    SetVs(MakeVertexShader(Vs11PassThrough()));
    // Glyph texels: opaque white on the left, transparent on the right.
    const uint16_t glyph[2] = {0xFFFF, 0x0FFF};
    ASSERT_NE(MakeTexture(D3DFMT_A4R4G4B4, 2, 1, glyph, 4), nullptr);
    SetStage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetStage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetStage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStage(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    SetRs(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRs(D3DRS_ALPHATESTENABLE, TRUE);
    // The reference 8 is on a 0..255 scale. The transparent texel's alpha of 0 fails the test and
    // writes nothing, while the glyph texel's 255 passes.
    SetRs(D3DRS_ALPHAREF, 8);
    SetRs(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    SetRs(D3DRS_ZENABLE, D3DZB_FALSE);
    // Dark blue background, {0, 0, 128}, which every uncovered or rejected pixel must keep.
    Clear(0xFF000080u);
    // Half-pixel offset as the overlay writes it: 4..12 covers pixels 4..11.
    Vertices v;
    // The diffuse is opaque yellow; modulated with the white glyph texel it stays yellow.
    v.F({3.5f, 3.5f, 0.9f, 1}).C(0xFFFFFF00u).F({0, 0});
    v.F({11.5f, 3.5f, 0.9f, 1}).C(0xFFFFFF00u).F({1, 0});
    v.F({3.5f, 11.5f, 0.9f, 1}).C(0xFFFFFF00u).F({0, 1});
    v.F({11.5f, 11.5f, 0.9f, 1}).C(0xFFFFFF00u).F({1, 1});
    SetStream(0, v, 28);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    // Pixel 5's centre at 5.5 gives u = (5.5 - 3.5) / 8 = 0.25, the left texel. Pixel 10 gives
    // 0.875, the right texel.
    ExpectRgba(Pixel(5, 6), {255, 255, 0, 255}, 0, "glyph texel, yellow text");
    ExpectRgba(Pixel(10, 6), {0, 0, 128, 255}, 0, "transparent texel: background kept");
    ExpectRgba(Pixel(3, 6), {0, 0, 128, 255}, 0, "left of the quad");
    ExpectRgba(Pixel(7, 12), {0, 0, 128, 255}, 0, "below the quad");
}

TEST_F(ShaderDrawTest, FlatShadingReachesShaderColours) {
    SetVs(MakeVertexShader(Vs11PassThrough()));
    const auto ps = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End();
    SetPs(MakePixelShader(ps));
    SetRs(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    Vertices v;
    // One triangle over the top-left half of the target. Pixel (12, 1) sits near its green
    // top-right vertex.
    v.F({-1, 1, 0.5f}).C(0xFFFF0000u).F({0, 0});
    v.F({1, 1, 0.5f}).C(0xFF00FF00u).F({0, 0});
    v.F({-1, -1, 0.5f}).C(0xFF0000FFu).F({0, 0});
    SetStream(0, v, 24);
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK) << pipeline_.LastProgramError();
    // With flat shading the whole triangle takes the first vertex's red, even next to the green
    // vertex.
    ExpectRgba(Pixel(12, 1), {255, 0, 0, 255}, 0, "flat");
    SetRs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK) << pipeline_.LastProgramError();
    // Gouraud interpolation weights pixel (12, 1) towards the nearby green vertex, so its green
    // channel rises above 150.
    EXPECT_GT(Pixel(12, 1)[1], 150) << "smooth";
}

TEST_F(ShaderDrawTest, ShaderInputWithoutAnElementReadsAConstant) {
    // The shader reads COLOR0 but the FVF has none: (0, 0, 0, 1) arrives.
    SetVs(MakeVertexShader(Vs11PassThrough()));
    UseDiffuse();
    Vertices v;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    // Position only: three floats per vertex, stride 12.
    for (const auto& p : corners) v.F({p[0], p[1], 0.5f});
    SetStream(0, v, 12);
    SetFvf(D3DFVF_XYZ);
    // A white clear makes the black result distinguishable from a target the draw never touched.
    Clear(0xFFFFFFFFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 0, 0, 255}, 0, "constant colour");
}

TEST_F(ShaderDrawTest, Vs30AndPs30MatchBySemantic) {
    // vs_3_0 writes COLOR0 to o3; ps_3_0 reads COLOR0 from v5.
    const auto vs = Stream(VsVersion(3, 0))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kInput, 1)})
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kOutput, 0)})
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kOutput, 3)})
                        .Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)})
                        .Op(kMov, {Dst(kOutput, 3), Src(kInput, 1)})
                        .End();
    const auto ps = Stream(PsVersion(3, 0))
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kInput, 5)})
                        .Op(kMov, {Dst(kColorOut, 0), Src(kInput, 5)})
                        .End();
    SetVs(MakeVertexShader(vs));
    SetPs(MakePixelShader(ps));
    // 0xFF2080C0 unpacks to R 0x20, G 0x80 and B 0xC0, which must reach the centre unchanged.
    QuadXyzColorUv(0xFF2080C0u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0x20, 0x80, 0xC0, 255}, 1, "vs_3_0 + ps_3_0");
}

TEST_F(ShaderDrawTest, Vs30FeedsFixedFunctionStages) {
    // Only position and COLOR0 written; the fixed stages read more.
    const auto vs = Stream(VsVersion(3, 0))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kInput, 1)})
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kOutput, 0)})
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kOutput, 1)})
                        .Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)})
                        .Op(kMov, {Dst(kOutput, 1), Src(kInput, 1)})
                        .End();
    SetVs(MakeVertexShader(vs));
    UseDiffuse();
    SetRs(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    QuadXyzColorUv(0xFF2080C0u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0x20, 0x80, 0xC0, 255}, 1, "vs_3_0 + fixed stages");
}

TEST_F(ShaderDrawTest, Vs30ReadsAVertexTexture) {
    // texldl o1, c0, s0 from D3DVERTEXTEXTURESAMPLER0.
    const auto vs = Stream(VsVersion(3, 0))
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kInput, 0)})
                        .Op(kDcl, {DclSampler(2), Dst(kSampler, 0)})
                        .Op(kDcl, {DclUsage(kPositionUsage), Dst(kOutput, 0)})
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kOutput, 1)})
                        .Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)})
                        .Op(95, {Dst(kOutput, 1), Src(kConst, 0), Src(kSampler, 0)})
                        .End();
    // The pixel shader forwards COLOR0 from v0. The vertex shader writes that colour to o1 under
    // the same usage.
    const auto ps = Stream(PsVersion(3, 0))
                        .Op(kDcl, {DclUsage(kColorUsage), Dst(kInput, 0)})
                        .Op(kMov, {Dst(kColorOut, 0), Src(kInput, 0)})
                        .End();
    SetVs(MakeVertexShader(vs));
    SetPs(MakePixelShader(ps));
    // u = 0.75 and v = 0.25 fall in the right column and top row of the 2 x 2 quadrant texture,
    // which is green.
    const float uv[4] = {0.75f, 0.25f, 0.0f, 0.0f};  // top-right texel
    tracker_->SetVertexShaderConstantF(0, uv, 1);
    // The extra argument binds the texture to the vertex sampler instead of pixel stage 0.
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 2, kQuadrants, 8, D3DVERTEXTEXTURESAMPLER0), nullptr);
    QuadXyzColorUv(0xFFFFFFFFu);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 1, "vertex texture");
}

}  // namespace
}  // namespace pipeline_test
