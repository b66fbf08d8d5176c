// The .fx text to an effect description, without a device: parameter
// types, initial values, annotations, state assignments and their values.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d9/d3d9.h"
#include "effect/state_tables.h"
#include "effect_test_support.h"

namespace effect_test {
namespace {

using namespace ossiant::d3dx9;

// Searches only the top-level parameter list, so annotations, struct members and array element
// nodes are never matched even if they share the name. Returns the first match, or nullptr when
// none exists.
const ParameterNode* Top(const EffectDescription& d, const std::string& name) {
    for (uint32_t index : d.parameters)
        if (d.nodes[index].name == name) return &d.nodes[index];
    return nullptr;
}

// Parameter values are stored as raw 32-bit words in d.words. This reinterprets a word's bits as
// an IEEE float; memcpy avoids the aliasing problem a pointer cast would have.
float WordFloat(uint32_t word) {
    float f;
    std::memcpy(&f, &word, 4);
    return f;
}

// Expected result for one declaration. For numeric classes, words is rows × columns ×
// max(elements, 1): float2 p[3] gives 1 × 2 × 3 = 6. Object types take no value words.
struct TypeCase {
    const char* declaration;
    D3DXPARAMETER_CLASS cls;
    D3DXPARAMETER_TYPE type;
    uint32_t rows, columns, elements, words;
};

TEST(EffectParser, DeclaredTypesGiveClassTypeAndShape) {
    // half and double both come out as D3DXPT_FLOAT, and uniform, const and shared do not change
    // the type. A bare matrix defaults to a 4x4 float that is column-major, as is any matrix
    // without row_major. An object array such as pixelshader p[2] still counts 2 elements but 0
    // words.
    const TypeCase cases[] = {
        {"float p;", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 1},
        {"half3 p;", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 0, 3},
        {"double p;", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 1},
        {"int4 p;", D3DXPC_VECTOR, D3DXPT_INT, 1, 4, 0, 4},
        {"bool2 p;", D3DXPC_VECTOR, D3DXPT_BOOL, 1, 2, 0, 2},
        {"uniform const float4x4 p;", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 16},
        {"row_major float3x4 p;", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 4, 0, 12},
        {"column_major float4x3 p;", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 3, 0, 12},
        {"matrix<float, 2, 3> p;", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 2, 3, 0, 6},
        {"vector<int, 2> p;", D3DXPC_VECTOR, D3DXPT_INT, 1, 2, 0, 2},
        {"matrix p;", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 16},
        {"float2 p[3];", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 2, 3, 6},
        {"shared float p;", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 1},
        {"texture p;", D3DXPC_OBJECT, D3DXPT_TEXTURE, 0, 0, 0, 0},
        {"Texture2D p;", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 0, 0, 0, 0},
        {"textureCUBE p;", D3DXPC_OBJECT, D3DXPT_TEXTURECUBE, 0, 0, 0, 0},
        {"texture3D p;", D3DXPC_OBJECT, D3DXPT_TEXTURE3D, 0, 0, 0, 0},
        {"sampler p;", D3DXPC_OBJECT, D3DXPT_SAMPLER, 0, 0, 0, 0},
        {"samplerCUBE p;", D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE, 0, 0, 0, 0},
        {"string p = \"x\";", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0, 0, 0},
        {"VertexShader p;", D3DXPC_OBJECT, D3DXPT_VERTEXSHADER, 0, 0, 0, 0},
        {"pixelshader p[2];", D3DXPC_OBJECT, D3DXPT_PIXELSHADER, 0, 0, 2, 0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.declaration);
        EffectDescription d;
        std::string errors;
        ASSERT_EQ(Parse(c.declaration, d, &errors), D3D_OK) << errors;
        const ParameterNode* p = Top(d, "p");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->cls, c.cls);
        EXPECT_EQ(p->type, c.type);
        // Rows and columns are asserted only for numeric classes; the zeros in the object rows of
        // the table are never checked.
        if (c.cls != D3DXPC_OBJECT) {
            EXPECT_EQ(p->rows, c.rows);
            EXPECT_EQ(p->columns, c.columns);
        }
        EXPECT_EQ(p->elements, c.elements);
        EXPECT_EQ(p->wordCount, c.words);
        // Each array element gets its own node, so a non-array parameter has no element nodes.
        EXPECT_EQ(p->elementNodes.size(), c.elements);
    }
}

TEST(EffectParser, StaticGlobalsAndFunctionsAreNotParameters) {
    EffectDescription d;
    std::string errors;
    // The static global and the struct declaration must not become parameters. The braces inside
    // Main's body must not end the function early. Functions are recorded in source order.
    ASSERT_EQ(Parse("static const float kPi = 3.14159;\n"
                    "struct VsOut { float4 pos : POSITION; float4 color : COLOR0; };\n"
                    "VsOut Main(float4 p : POSITION) { VsOut o; o.pos = p; o.color = float4(1, {0}, 0, 1); return o; }\n"
                    "float4 Shade() : COLOR { return 1; }\n"
                    "float visible;",
                    d, &errors),
              D3D_OK)
        << errors;
    ASSERT_EQ(d.parameters.size(), 1u);
    EXPECT_EQ(d.nodes[d.parameters[0]].name, "visible");
    ASSERT_EQ(d.functions.size(), 2u);
    EXPECT_EQ(d.functions[0].name, "Main");
    EXPECT_EQ(d.functions[1].name, "Shade");
    // The stored text runs from the return type through the closing brace, semantic included.
    EXPECT_EQ(d.functions[1].text, "float4 Shade() : COLOR { return 1; }");
    // Eleven characters is exactly "VsOut Main(". The body is checked only at its two ends, so
    // whitespace inside it may be normalised.
    EXPECT_EQ(d.functions[0].text.substr(0, 11), "VsOut Main(");
    EXPECT_EQ(d.functions[0].text.back(), '}');
}

TEST(EffectParser, InitialValuesAreStoredInTheParameterType) {
    EffectDescription d;
    std::string errors;
    // Covers constructors, brace lists, constant arithmetic (3 * 2 + 0.5 = 6.5), and a scalar
    // splatted across all four components. It also covers int truncation (2.75 gives 2), bool true
    // stored as 1, nested and constructor elements mixed inside one array, and adjacent string
    // literals joined with escapes decoded.
    ASSERT_EQ(Parse("float4 v = float4(1, 2, 3, 4);\n"
                    "float3 e = { 1, -2, 3 * 2 + 0.5 };\n"
                    "int i = 7;\n"
                    "int truncated = 2.75;\n"
                    "bool b = true;\n"
                    "float4 splat = 2;\n"
                    "float2 arr[2] = { {1, 2}, float2(3, 4) };\n"
                    "string s = \"a\" \"b\\n\";\n",
                    d, &errors),
              D3D_OK)
        << errors;
    const auto floats = [&](const char* name) {
        std::vector<float> out;
        const ParameterNode* p = Top(d, name);
        // Reads wordCount consecutive words starting at wordOffset. A missing parameter yields an
        // empty vector, so the EXPECT fails instead of dereferencing null.
        for (uint32_t i = 0; p != nullptr && i < p->wordCount; ++i) out.push_back(WordFloat(d.words[p->wordOffset + i]));
        return out;
    };
    EXPECT_EQ(floats("v"), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(floats("e"), (std::vector<float>{1, -2, 6.5f}));
    EXPECT_EQ(floats("splat"), (std::vector<float>{2, 2, 2, 2}));
    EXPECT_EQ(floats("arr"), (std::vector<float>{1, 2, 3, 4}));
    // Ints are stored as two's-complement words, so the cast recovers a signed value.
    EXPECT_EQ(static_cast<int32_t>(d.words[Top(d, "i")->wordOffset]), 7);
    EXPECT_EQ(static_cast<int32_t>(d.words[Top(d, "truncated")->wordOffset]), 2);
    EXPECT_EQ(d.words[Top(d, "b")->wordOffset], 1u);
    // Strings live in the object table rather than in d.words; objectOffset indexes d.objects.
    EXPECT_EQ(d.objects[Top(d, "s")->objectOffset].text, "ab\n");
}

TEST(EffectParser, SemanticsAndAnnotationsAreKept) {
    EffectDescription d;
    std::string errors;
    ASSERT_EQ(Parse("float4x4 mWVP : WORLDVIEWPROJECTION < string UIName = \"World\"; int n = 2; float2 r = {0, 1}; >;\n"
                    "technique T < string Mode = \"fast\"; > { pass P < bool On = true; > { } }\n",
                    d, &errors),
              D3D_OK)
        << errors;
    const ParameterNode* m = Top(d, "mWVP");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->semantic, "WORLDVIEWPROJECTION");
    // Annotations are node indices in declaration order: UIName, n, r.
    ASSERT_EQ(m->annotations.size(), 3u);
    const ParameterNode& ui = d.nodes[m->annotations[0]];
    EXPECT_EQ(ui.name, "UIName");
    EXPECT_TRUE(ui.annotation);
    EXPECT_EQ(d.objects[ui.objectOffset].text, "World");
    // The second annotation, int n = 2, keeps its value in the shared word array like an ordinary
    // parameter.
    EXPECT_EQ(d.words[d.nodes[m->annotations[1]].wordOffset], 2u);
    ASSERT_EQ(d.techniques.size(), 1u);
    ASSERT_EQ(d.techniques[0].annotations.size(), 1u);
    ASSERT_EQ(d.techniques[0].passes.size(), 1u);
    EXPECT_EQ(d.techniques[0].passes[0].name, "P");
    ASSERT_EQ(d.techniques[0].passes[0].annotations.size(), 1u);
    // Annotations are not parameters of the effect.
    EXPECT_EQ(d.parameters.size(), 1u);
}

struct StateCase {
    // Expected outcome of one pass assignment. value is a double so that 0xff00ff00 (4278255360)
    // and fractional values like 0.25 both compare exactly against the parsed literal.
    const char* assignment;
    StateKind kind;
    uint32_t state;
    uint32_t index;
    double value;
};

TEST(EffectParser, StateNamesAndValueNamesIgnoreCase) {
    // A value name resolves against the state it is assigned to. "None" becomes D3DCULL_NONE for
    // CullMode but D3DTEXF_NONE for MipFilter, and "Linear" becomes D3DFOG_LINEAR or
    // D3DTEXF_LINEAR depending on the state. Flags combine with |. Red | Green | Alpha = 1 + 2 + 8
    // = 11, U | V = 1 + 2 = 3, and Texture | Complement = 0x2 | 0x10 = 0x12. Unbracketed states
    // use index 0.
    const StateCase cases[] = {
        {"ZEnable = true;", StateKind::Render, D3DRS_ZENABLE, 0, 1},
        {"zenable = FALSE;", StateKind::Render, D3DRS_ZENABLE, 0, 0},
        {"ZEnable = UseW;", StateKind::Render, D3DRS_ZENABLE, 0, D3DZB_USEW},
        {"CULLMODE = ccw;", StateKind::Render, D3DRS_CULLMODE, 0, D3DCULL_CCW},
        {"CullMode = None;", StateKind::Render, D3DRS_CULLMODE, 0, D3DCULL_NONE},
        {"ZFunc = LessEqual;", StateKind::Render, D3DRS_ZFUNC, 0, D3DCMP_LESSEQUAL},
        {"SrcBlend = SrcAlpha;", StateKind::Render, D3DRS_SRCBLEND, 0, D3DBLEND_SRCALPHA},
        {"DestBlend = InvSrcAlpha;", StateKind::Render, D3DRS_DESTBLEND, 0, D3DBLEND_INVSRCALPHA},
        {"BlendOp = RevSubtract;", StateKind::Render, D3DRS_BLENDOP, 0, D3DBLENDOP_REVSUBTRACT},
        {"StencilPass = IncrSat;", StateKind::Render, D3DRS_STENCILPASS, 0, D3DSTENCILOP_INCRSAT},
        {"FillMode = Wireframe;", StateKind::Render, D3DRS_FILLMODE, 0, D3DFILL_WIREFRAME},
        {"ShadeMode = Flat;", StateKind::Render, D3DRS_SHADEMODE, 0, D3DSHADE_FLAT},
        {"ColorWriteEnable = Red | Green | Alpha;", StateKind::Render, D3DRS_COLORWRITEENABLE, 0, 11},
        {"AlphaRef = 0x80;", StateKind::Render, D3DRS_ALPHAREF, 0, 128},
        {"TextureFactor = 0xff00ff00;", StateKind::Render, D3DRS_TEXTUREFACTOR, 0, 4278255360.0},
        {"FogStart = 0.25;", StateKind::Render, D3DRS_FOGSTART, 0, 0.25},
        {"FogTableMode = Linear;", StateKind::Render, D3DRS_FOGTABLEMODE, 0, D3DFOG_LINEAR},
        {"PointSize_Min = 2;", StateKind::Render, D3DRS_POINTSIZE_MIN, 0, 2},
        {"Wrap3 = U | V;", StateKind::Render, D3DRS_WRAP3, 0, 3},
        {"SeparateAlphaBlendEnable = true;", StateKind::Render, D3DRS_SEPARATEALPHABLENDENABLE, 0, 1},
        {"ColorOp[1] = Modulate2x;", StateKind::TextureStage, D3DTSS_COLOROP, 1, D3DTOP_MODULATE2X},
        {"ColorArg1[0] = Texture | Complement;", StateKind::TextureStage, D3DTSS_COLORARG1, 0, 0x12},
        {"AlphaOp[7] = SelectArg2;", StateKind::TextureStage, D3DTSS_ALPHAOP, 7, D3DTOP_SELECTARG2},
        {"TexCoordIndex[2] = CameraSpaceNormal | 1;", StateKind::TextureStage, D3DTSS_TEXCOORDINDEX, 2, 0x10001},
        {"TextureTransformFlags[0] = Count2;", StateKind::TextureStage, D3DTSS_TEXTURETRANSFORMFLAGS, 0, 2},
        {"MinFilter[2] = Linear;", StateKind::Sampler, D3DSAMP_MINFILTER, 2, D3DTEXF_LINEAR},
        {"MipFilter[0] = None;", StateKind::Sampler, D3DSAMP_MIPFILTER, 0, D3DTEXF_NONE},
        {"AddressV[15] = Mirror;", StateKind::Sampler, D3DSAMP_ADDRESSV, 15, D3DTADDRESS_MIRROR},
        {"LightType[1] = Spot;", StateKind::Light, kLightType, 1, D3DLIGHT_SPOT},
        {"LightEnable[3] = true;", StateKind::LightEnable, 0, 3, 1},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.assignment);
        EffectDescription d;
        std::string errors;
        // Each assignment is wrapped in a one-technique, one-pass effect, so it is always the
        // pass's only state.
        ASSERT_EQ(Parse(std::string("technique T { pass P { ") + c.assignment + " } }", d, &errors), D3D_OK)
            << errors;
        ASSERT_EQ(d.techniques.size(), 1u);
        ASSERT_EQ(d.techniques[0].passes[0].states.size(), 1u);
        const StateAssignment& s = d.techniques[0].passes[0].states[0];
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.index, c.index);
        EXPECT_EQ(s.source, ValueSource::Literal);
        ASSERT_EQ(s.literal.size(), 1u);
        // A constant assignment is stored as exactly one literal value, never as a parameter
        // reference.
        EXPECT_DOUBLE_EQ(s.literal[0], c.value);
    }
}

TEST(EffectParser, ParameterReferencesInEveryForm) {
    EffectDescription d;
    std::string errors;
    // A parameter can be referenced as <name>, (name), a bare name, or an array element. NULL is
    // accepted for Texture.
    ASSERT_EQ(Parse("bool bZ; int cull; float4x4 mW; float4 colors[3]; texture t;\n"
                    "technique T { pass P {\n"
                    "  ZEnable = <bZ>; CullMode = (cull); ZWriteEnable = bZ;\n"
                    "  WorldTransform[1] = <mW>; VertexShaderConstant[4] = (colors[2]);\n"
                    "  Texture[3] = (t); Texture[4] = NULL;\n"
                    "} }",
                    d, &errors),
              D3D_OK)
        << errors;
    const std::vector<StateAssignment>& s = d.techniques[0].passes[0].states;
    ASSERT_EQ(s.size(), 7u);
    // handleName is the full path of the referenced node, so an element reference reads
    // "colors[2]" rather than "colors".
    const auto name = [&](const StateAssignment& a) { return d.nodes[a.parameter].handleName; };
    // Only the first six states are references; the seventh is the NULL texture.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s[i].source, ValueSource::Parameter) << i;
    EXPECT_EQ(name(s[0]), "bZ");
    EXPECT_EQ(name(s[1]), "cull");
    EXPECT_EQ(name(s[2]), "bZ");
    EXPECT_EQ(name(s[3]), "mW");
    EXPECT_EQ(s[3].kind, StateKind::Transform);
    // WorldTransform[1] is world matrix 1, which is transform 256 + 1. Only the sum is checked, so
    // how the value is split between state and index may change.
    EXPECT_EQ(s[3].state + s[3].index, 257u);
    EXPECT_EQ(name(s[4]), "colors[2]");
    EXPECT_EQ(s[4].kind, StateKind::VertexConstantF);
    EXPECT_EQ(s[4].index, 4u);
    EXPECT_EQ(name(s[5]), "t");
    EXPECT_EQ(s[5].index, 3u);
    EXPECT_EQ(s[6].source, ValueSource::Null);
}

TEST(EffectParser, SamplerStateBlocksKeepTheirStatesAndTexture) {
    EffectDescription d;
    std::string errors;
    // Three sampler blocks result: sDiffuse, sOther, and the block written inline in the pass.
    // State names in sOther are lower-case to check case-insensitivity inside sampler_state.
    ASSERT_EQ(Parse("texture tDiffuse;\n"
                    "sampler2D sDiffuse = sampler_state { Texture = <tDiffuse>; MinFilter = Linear; AddressU = Clamp; };\n"
                    "sampler sOther = sampler_state { texture = (tDiffuse); magfilter = point; };\n"
                    "technique T { pass P { Sampler[2] = (sDiffuse);\n"
                    "  Sampler[0] = sampler_state { Texture = <tDiffuse>; AddressV = Border; }; } }",
                    d, &errors),
              D3D_OK)
        << errors;
    ASSERT_EQ(d.samplers.size(), 3u);
    const ParameterNode* sampler = Top(d, "sDiffuse");
    ASSERT_NE(sampler, nullptr);
    // A sampler parameter's object entry holds an index into d.samplers, the table of state
    // blocks.
    const std::vector<StateAssignment>& block = d.samplers[d.objects[sampler->objectOffset].sampler];
    // Block entries keep the order they were written: Texture, MinFilter, AddressU.
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].kind, StateKind::Texture);
    EXPECT_EQ(d.nodes[block[0].parameter].name, "tDiffuse");
    EXPECT_EQ(block[1].kind, StateKind::Sampler);
    EXPECT_EQ(block[1].state, static_cast<uint32_t>(D3DSAMP_MINFILTER));
    EXPECT_EQ(block[1].literal[0], D3DTEXF_LINEAR);
    EXPECT_EQ(block[2].literal[0], D3DTADDRESS_CLAMP);
    const StateAssignment& use = d.techniques[0].passes[0].states[0];
    EXPECT_EQ(use.kind, StateKind::SamplerObject);
    EXPECT_EQ(use.index, 2u);
    // A block written in the pass itself.
    const StateAssignment& inline_ = d.techniques[0].passes[0].states[1];
    EXPECT_EQ(inline_.kind, StateKind::SamplerObject);
    EXPECT_EQ(inline_.source, ValueSource::SamplerBlock);
    // The inline block is appended after the two parameter blocks, so it lands at index 2.
    ASSERT_EQ(inline_.samplerBlock, 2u);
    EXPECT_EQ(d.samplers[2][1].literal[0], D3DTADDRESS_BORDER);
}

TEST(EffectParser, ShaderArraysIndexedByAParameter) {
    EffectDescription d;
    std::string errors;
    // Each asm block is assembled into a shader token stream. psNone = NULL adds no shader,
    // leaving two.
    ASSERT_EQ(Parse("int nVertexShader = 1;\n"
                    "VertexShader vsArray[2] = { asm { vs_1_1\n dcl_position v0\n mov oPos, v0 },\n"
                    "                            asm { vs_1_1\n dcl_position v0\n mov oPos, v0 } };\n"
                    "PixelShader psNone = NULL;\n"
                    "technique T { pass P { VertexShader = (vsArray[nVertexShader]); PixelShader = <psNone>; } }",
                    d, &errors),
              D3D_OK)
        << errors;
    EXPECT_EQ(d.shaders.size(), 2u);
    EXPECT_FALSE(d.shaders[0].pixel);
    // In the D3D9 token format, vs_1_1 begins with version token 0xFFFE0101 and every stream ends
    // with 0x0000FFFF.
    EXPECT_EQ(d.shaders[0].tokens.front(), 0xFFFE0101u);
    EXPECT_EQ(d.shaders[0].tokens.back(), 0x0000FFFFu);
    const StateAssignment& vs = d.techniques[0].passes[0].states[0];
    // An array indexed by another parameter keeps both nodes, so the element can be chosen when
    // the pass is applied.
    EXPECT_EQ(vs.source, ValueSource::IndexedArray);
    EXPECT_EQ(d.nodes[vs.parameter].name, "vsArray");
    EXPECT_EQ(d.nodes[vs.indexParameter].name, "nVertexShader");
    const ParameterNode* none = Top(d, "psNone");
    // A NULL shader parameter has no shader, which is marked with kNoIndex.
    EXPECT_EQ(d.objects[none->objectOffset].shader, kNoIndex);
}

TEST(EffectParser, StructParametersHaveMembersOverContiguousValues) {
    EffectDescription d;
    std::string errors;
    // The flat initializer fills members in order: dir takes 0,0,1, color takes 1,0.5,0.25,1, and
    // kind takes 3.
    ASSERT_EQ(Parse("struct Light { float3 dir; float4 color; int kind; };\n"
                    "Light sun = { 0, 0, 1, 1, 0.5, 0.25, 1, 3 };\n"
                    "Light lamps[2];",
                    d, &errors),
              D3D_OK)
        << errors;
    const ParameterNode* sun = Top(d, "sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->cls, D3DXPC_STRUCT);
    ASSERT_EQ(sun->members.size(), 3u);
    // 3 + 4 + 1 = 8 words, and the members sit contiguously inside the struct's words.
    EXPECT_EQ(sun->wordCount, 8u);
    EXPECT_EQ(d.nodes[sun->members[1]].handleName, "sun.color");
    // Word +1 of color is its second component, 0.5.
    EXPECT_FLOAT_EQ(WordFloat(d.words[d.nodes[sun->members[1]].wordOffset + 1]), 0.5f);
    EXPECT_EQ(d.words[d.nodes[sun->members[2]].wordOffset], 3u);
    const ParameterNode* lamps = Top(d, "lamps");
    ASSERT_EQ(lamps->elementNodes.size(), 2u);
    EXPECT_EQ(d.nodes[d.nodes[lamps->elementNodes[1]].members[2]].handleName, "lamps[1].kind");
    // 2 elements × 8 words = 16. Each element node has its own member nodes named with the element
    // path.
    EXPECT_EQ(lamps->wordCount, 16u);
}

}  // namespace
}  // namespace effect_test
