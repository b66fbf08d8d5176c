// Keys: equal states give equal keys (and hashes), each state that changes
// the generated code gives a different key, state that only feeds uniforms
// does not.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixed/fixed_function_key.h"

namespace {

using namespace ossiant::d3d9::fixed;

FixedFunctionInputs Untransformed() {
    FixedFunctionInputs in = DefaultInputs();
    in.layout.hasNormal = true;
    in.layout.hasDiffuse = true;
    in.layout.texCoordCount = 1;
    in.textures[0] = StageTexture::Tex2D;
    return in;
}

TEST(FixedKey, EqualStatesGiveEqualKeysAndHashes) {
    const FixedFunctionKey a = MakeKey(Untransformed());
    const FixedFunctionKey b = MakeKey(Untransformed());
    EXPECT_EQ(a, b);
    EXPECT_EQ(FixedFunctionKeyHash{}(a), FixedFunctionKeyHash{}(b));
}

TEST(FixedKey, DefaultsModulateTextureWithDiffuseInStageZeroOnly) {
    const FixedFunctionKey key = MakeKey(Untransformed());
    ASSERT_EQ(key.stageCount, 1);
    EXPECT_EQ(key.stages[0].colorOp, D3DTOP_MODULATE);
    EXPECT_EQ(key.stages[0].colorArg1, D3DTA_TEXTURE);
    EXPECT_EQ(key.stages[0].colorArg2, D3DTA_CURRENT);
    EXPECT_EQ(key.stages[0].alphaOp, D3DTOP_SELECTARG1);
    EXPECT_EQ(key.stages[0].texCoordSize, 2);
    EXPECT_TRUE(key.lighting);
    EXPECT_EQ(key.diffuseSource, D3DMCS_COLOR1);
    // No specular colour in the stream: the material's.
    EXPECT_EQ(key.specularSource, D3DMCS_MATERIAL);
}

struct Change {
    const char* name;
    std::function<void(FixedFunctionInputs&)> apply;
};

TEST(FixedKey, AStageReadingAMissingTextureEndsTheStages) {
    struct Case {
        const char* what;
        DWORD colorArg1;
        StageTexture texture;
        uint8_t stages;
    };
    const Case cases[] = {
        {"texture first, none bound", D3DTA_TEXTURE, StageTexture::None, 0},
        {"texture first, complemented", D3DTA_TEXTURE | D3DTA_COMPLEMENT, StageTexture::None, 0},
        {"texture first, bound", D3DTA_TEXTURE, StageTexture::Tex2D, 2},
        {"diffuse first, none bound", D3DTA_DIFFUSE, StageTexture::None, 2},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = Untransformed();
        in.stageStates[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
        in.stageStates[0][D3DTSS_COLORARG1] = c.colorArg1;
        in.textures[0] = c.texture;
        // A textured second stage is not reached once the first ends them.
        in.stageStates[1][D3DTSS_COLOROP] = D3DTOP_ADD;
        in.textures[1] = StageTexture::Tex2D;
        const FixedFunctionKey key = MakeKey(in);
        EXPECT_EQ(key.stageCount, c.stages) << c.what;
    }
}

TEST(FixedKey, EachCodeChangingStateGivesADifferentKey) {
    const Change changes[] = {
        {"pre-transformed", [](FixedFunctionInputs& in) { in.layout.preTransformed = true; }},
        {"no normal", [](FixedFunctionInputs& in) { in.layout.hasNormal = false; }},
        {"no diffuse", [](FixedFunctionInputs& in) { in.layout.hasDiffuse = false; }},
        {"specular colour", [](FixedFunctionInputs& in) { in.layout.hasSpecular = true; }},
        {"texcoord size", [](FixedFunctionInputs& in) { in.layout.texCoordSize[0] = 3; }},
        {"lighting off", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_LIGHTING] = FALSE; }},
        {"light 2 on", [](FixedFunctionInputs& in) { in.lights[2].enabled = true; }},
        {"light type",
         [](FixedFunctionInputs& in) {
             in.lights[0].enabled = true;
             in.lights[0].type = D3DLIGHT_POINT;
         }},
        {"colour vertex off", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_COLORVERTEX] = FALSE; }},
        {"ambient from colour 1",
         [](FixedFunctionInputs& in) { in.renderStates[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_COLOR1; }},
        {"specular enable", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_SPECULARENABLE] = TRUE; }},
        {"normalize", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_NORMALIZENORMALS] = TRUE; }},
        {"fog",
         [](FixedFunctionInputs& in) {
             in.renderStates[D3DRS_FOGENABLE] = TRUE;
             in.renderStates[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
         }},
        {"alpha test", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_ALPHATESTENABLE] = TRUE; }},
        {"flat", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT; }},
        {"colour op", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_COLOROP] = D3DTOP_ADD; }},
        {"colour arg", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_COLORARG1] = D3DTA_TFACTOR; }},
        {"alpha arg modifier",
         [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE | D3DTA_COMPLEMENT; }},
        {"second stage",
         [](FixedFunctionInputs& in) {
             in.stageStates[1][D3DTSS_COLOROP] = D3DTOP_MODULATE;
             in.textures[1] = StageTexture::Tex2D;
         }},
        {"cube texture", [](FixedFunctionInputs& in) { in.textures[0] = StageTexture::Cube; }},
        {"texcoord index", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_TEXCOORDINDEX] = 1; }},
    };
    const FixedFunctionKey base = MakeKey(Untransformed());
    const size_t baseHash = FixedFunctionKeyHash{}(base);
    for (const Change& change : changes) {
        FixedFunctionInputs in = Untransformed();
        change.apply(in);
        const FixedFunctionKey key = MakeKey(in);
        EXPECT_NE(key, base) << change.name;
        EXPECT_NE(FixedFunctionKeyHash{}(key), baseHash) << change.name;
    }
}

TEST(FixedKey, StateThatDoesNotChangeTheCodeLeavesTheKeyAlone) {
    const Change same[] = {
        // Uniform values.
        {"fog start", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_FOGSTART] = 0x3f000000u; }},
        {"texture factor", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_TEXTUREFACTOR] = 0x12345678u; }},
        {"alpha ref", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_ALPHAREF] = 8; }},
        // Stages after the first disabled colour op never run.
        {"stage after the cascade ends", [](FixedFunctionInputs& in) { in.stageStates[2][D3DTSS_COLOROP] = D3DTOP_ADD; }},
        // The alpha function matters only with the test on.
        {"alpha func while off", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_LESS; }},
        // Fog modes matter only with fog on.
        {"fog mode while off", [](FixedFunctionInputs& in) { in.renderStates[D3DRS_FOGTABLEMODE] = D3DFOG_EXP; }},
    };
    const FixedFunctionKey base = MakeKey(Untransformed());
    for (const Change& change : same) {
        FixedFunctionInputs in = Untransformed();
        change.apply(in);
        EXPECT_EQ(MakeKey(in), base) << change.name;
    }
}

TEST(FixedKey, PreTransformedVerticesAreNeverLit) {
    FixedFunctionInputs in = Untransformed();
    in.layout.preTransformed = true;
    in.lights[0].enabled = true;
    const FixedFunctionKey key = MakeKey(in);
    EXPECT_FALSE(key.lighting);
    EXPECT_FALSE(key.hasNormal);
    EXPECT_EQ(key.lightTypes[0], 0);
}

TEST(FixedKey, TableFogWinsOverVertexFog) {
    FixedFunctionInputs in = Untransformed();
    in.renderStates[D3DRS_FOGENABLE] = TRUE;
    in.renderStates[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
    in.renderStates[D3DRS_FOGTABLEMODE] = D3DFOG_EXP;
    const FixedFunctionKey key = MakeKey(in);
    EXPECT_EQ(key.fogTableMode, D3DFOG_EXP);
    EXPECT_EQ(key.fogVertexMode, D3DFOG_NONE);
}

TEST(FixedKey, MissingTexCoordSetHasSizeZero) {
    FixedFunctionInputs in = Untransformed();
    in.stageStates[0][D3DTSS_TEXCOORDINDEX] = 3;
    EXPECT_EQ(MakeKey(in).stages[0].texCoordSize, 0);
}

}  // namespace
