// Texture stages: each op the caps claim on a 1 x 1 texture, the diffuse
// colour and TFACTOR; argument modifiers; the cascade; specular; alpha test.
#include <gtest/gtest.h>

#include "fixed_draw.h"

namespace fixed_test {
namespace {

struct Stage {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

// Diffuse (64, 128, 255, 128), texel (128, 64, 0, 64), TFACTOR
// (255, 255, 0, 96), specular (10, 20, 30, 40).
constexpr Rgba kTexel{128, 64, 0, 64};
constexpr D3DCOLOR kFactor = 0x60FFFF00u;
const float kDiffuse[4] = {64 / 255.0f, 128 / 255.0f, 1.0f, 128 / 255.0f};
const float kSpecular[4] = {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f};

FixedFunctionInputs StageInputs(const std::vector<Stage>& stages) {
    FixedFunctionInputs in = DefaultInputs();
    in.layout.preTransformed = true;
    in.layout.hasDiffuse = true;
    in.layout.hasSpecular = true;
    in.layout.texCoordCount = 1;
    for (size_t s = 0; s < stages.size(); ++s) {
        auto& ts = in.stageStates[s];
        ts[D3DTSS_COLOROP] = stages[s].colorOp;
        ts[D3DTSS_COLORARG1] = stages[s].colorArg1;
        ts[D3DTSS_COLORARG2] = stages[s].colorArg2;
        ts[D3DTSS_ALPHAOP] = stages[s].alphaOp;
        ts[D3DTSS_ALPHAARG1] = stages[s].alphaArg1;
        ts[D3DTSS_ALPHAARG2] = stages[s].alphaArg2;
        ts[D3DTSS_TEXCOORDINDEX] = 0;
        in.textures[s] = StageTexture::Tex2D;
    }
    return in;
}

std::vector<float> FullScreen() {
    std::vector<float> v;
    for (float y : {0.0f, float(kSize)}) {
        for (float x : {0.0f, float(kSize)}) {
            v.insert(v.end(), {x, y, 0.5f, 1.0f});
            v.insert(v.end(), kDiffuse, kDiffuse + 4);
            v.insert(v.end(), kSpecular, kSpecular + 4);
            v.insert(v.end(), {x / kSize, y / kSize});
        }
    }
    return v;
}

// One stage, the same op and arguments for colour and alpha.
Stage Same(DWORD op, DWORD a1, DWORD a2) { return {op, a1, a2, op, a1, a2}; }

constexpr DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, F = D3DTA_TFACTOR, C = D3DTA_CURRENT, S = D3DTA_SPECULAR;

class StageTest : public FixedDraw {
protected:
    void SetUp() override {
        FixedDraw::SetUp();
        if (HasFatalFailure()) return;
        for (int unit = 0; unit < 3; ++unit) BindTexel(unit, kTexel);
    }
    Rgba Run(const std::vector<Stage>& stages, bool specularEnable = false) {
        FixedFunctionInputs in = StageInputs(stages);
        in.renderStates[D3DRS_SPECULARENABLE] = specularEnable ? TRUE : FALSE;
        FixedFunctionParams p = Params();
        p.textureFactor = kFactor;
        EXPECT_EQ(Draw(in, p, FullScreen(), 4), S_OK);
        return Pixel(3, 5);
    }
};

TEST_F(StageTest, EachOpOnTextureDiffuseAndFactor) {
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        Rgba want;
    };
    const Case cases[] = {
        {"SELECTARG1", {Same(D3DTOP_SELECTARG1, T, D)}, {128, 64, 0, 64}},
        {"SELECTARG2", {Same(D3DTOP_SELECTARG2, T, D)}, {64, 128, 255, 128}},
        {"MODULATE", {Same(D3DTOP_MODULATE, T, D)}, {32, 32, 0, 32}},
        {"MODULATE2X", {Same(D3DTOP_MODULATE2X, T, D)}, {64, 64, 0, 64}},
        {"MODULATE4X", {Same(D3DTOP_MODULATE4X, T, D)}, {128, 128, 0, 128}},
        {"ADD (saturates)", {Same(D3DTOP_ADD, T, D)}, {192, 192, 255, 192}},
        {"ADDSIGNED", {Same(D3DTOP_ADDSIGNED, T, D)}, {64, 64, 128, 64}},
        {"SUBTRACT (clamps at 0)", {Same(D3DTOP_SUBTRACT, T, D)}, {64, 0, 0, 0}},
        {"BLENDDIFFUSEALPHA", {Same(D3DTOP_BLENDDIFFUSEALPHA, T, D)}, {96, 96, 127, 96}},
        {"BLENDTEXTUREALPHA", {Same(D3DTOP_BLENDTEXTUREALPHA, T, D)}, {80, 112, 191, 112}},
        {"BLENDFACTORALPHA", {Same(D3DTOP_BLENDFACTORALPHA, T, D)}, {88, 104, 159, 104}},
        // Stage 0 puts TFACTOR in CURRENT, so stage 1 blends by its alpha.
        {"BLENDCURRENTALPHA",
         {Same(D3DTOP_SELECTARG1, F, D), Same(D3DTOP_BLENDCURRENTALPHA, T, D)},
         {88, 104, 159, 104}},
        // The dot product fills alpha too, whatever the alpha op says.
        {"DOTPRODUCT3",
         {{D3DTOP_DOTPRODUCT3, T, F, D3DTOP_SELECTARG1, F, D}},
         {129, 129, 129, 129}},
        {"DISABLE in stage 0 leaves diffuse", {Same(D3DTOP_DISABLE, T, D)}, {64, 128, 255, 128}},
    };
    for (const Case& c : cases) ExpectRgba(Run(c.stages), c.want, 2, c.name);
}

TEST_F(StageTest, ArgumentsAndModifiers) {
    struct Case {
        const char* name;
        DWORD arg;
        Rgba want;
    };
    const Case cases[] = {
        {"DIFFUSE", D, {64, 128, 255, 128}},
        {"TEXTURE", T, {128, 64, 0, 64}},
        {"TFACTOR", F, {255, 255, 0, 96}},
        {"SPECULAR", S, {10, 20, 30, 40}},
        {"CURRENT in stage 0 is diffuse", C, {64, 128, 255, 128}},
        {"COMPLEMENT", D | D3DTA_COMPLEMENT, {191, 127, 0, 127}},
        {"ALPHAREPLICATE", T | D3DTA_ALPHAREPLICATE, {64, 64, 64, 64}},
        {"both", F | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE, {159, 159, 159, 159}},
    };
    for (const Case& c : cases) ExpectRgba(Run({Same(D3DTOP_SELECTARG1, c.arg, D)}), c.want, 1, c.name);
}

TEST_F(StageTest, CascadeRunsInOrderAndEndsAtADisabledColourOp) {
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        Rgba want;
    };
    const Case cases[] = {
        // texture * diffuse (32, 32, 0, 32), minus the texture (clamps to 0),
        // plus TFACTOR.
        {"three stages",
         {Same(D3DTOP_MODULATE, T, D), Same(D3DTOP_SUBTRACT, C, T), Same(D3DTOP_ADD, C, F)},
         {255, 255, 0, 96}},
        {"two stages: current minus texture",
         {Same(D3DTOP_MODULATE, T, D), Same(D3DTOP_SUBTRACT, F, C)},
         {223, 223, 0, 64}},
        {"stage 2 after a disabled stage 1 never runs",
         {Same(D3DTOP_SELECTARG1, T, D), Same(D3DTOP_DISABLE, F, D), Same(D3DTOP_SELECTARG1, F, D)},
         {128, 64, 0, 64}},
        // Alpha op disabled in a running stage: alpha passes through.
        {"alpha op disabled keeps current alpha",
         {{D3DTOP_SELECTARG1, T, D, D3DTOP_DISABLE, T, D}},
         {128, 64, 0, 128}},
    };
    for (const Case& c : cases) ExpectRgba(Run(c.stages), c.want, 2, c.name);
}

TEST_F(StageTest, SpecularIsAddedAfterTheStagesWhenEnabled) {
    ExpectRgba(Run({Same(D3DTOP_SELECTARG1, T, D)}, true), {138, 84, 30, 64}, 1, "enabled");
    ExpectRgba(Run({Same(D3DTOP_SELECTARG1, T, D)}, false), {128, 64, 0, 64}, 1, "disabled");
}

using AlphaTest = FixedDraw;

TEST_F(AlphaTest, FunctionsAgainstTheReference) {
    struct Case {
        D3DCMPFUNC func;
        DWORD ref;
        bool passes;
    };
    // The drawn alpha is 128.
    const Case cases[] = {
        {D3DCMP_NEVER, 0, false},        {D3DCMP_ALWAYS, 255, true},      {D3DCMP_LESS, 129, true},
        {D3DCMP_LESS, 128, false},       {D3DCMP_EQUAL, 128, true},       {D3DCMP_EQUAL, 127, false},
        {D3DCMP_LESSEQUAL, 128, true},   {D3DCMP_LESSEQUAL, 127, false},  {D3DCMP_GREATER, 127, true},
        {D3DCMP_GREATER, 128, false},    {D3DCMP_NOTEQUAL, 127, true},    {D3DCMP_NOTEQUAL, 128, false},
        {D3DCMP_GREATEREQUAL, 128, true}, {D3DCMP_GREATEREQUAL, 129, false},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = StageInputs({Same(D3DTOP_SELECTARG1, D, T)});
        in.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
        in.renderStates[D3DRS_ALPHAFUNC] = c.func;
        FixedFunctionParams p = Params();
        p.alphaRef = c.ref;
        ASSERT_EQ(Draw(in, p, FullScreen(), 4, {9, 9, 9, 9}), S_OK);
        ExpectRgba(Pixel(1, 1), c.passes ? Rgba{64, 128, 255, 128} : Rgba{9, 9, 9, 9}, 1,
                   "func " + std::to_string(c.func) + " ref " + std::to_string(c.ref));
    }
}

}  // namespace
}  // namespace fixed_test
