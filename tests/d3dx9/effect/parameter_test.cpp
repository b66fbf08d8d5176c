// Parameters through ID3DXEffect: descriptions, handles (which read as
// names), annotations, typed values with their conversions and size checks,
// strings and textures.
#include <gtest/gtest.h>

#include <cstring>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// Fourteen parameters in all (Light is a type, not a parameter) and one technique with two passes;
// fScale carries two annotations, TMain and PFirst one each.
const char kParameterEffect[] = R"(
struct Light { float3 dir; float4 color; };
float fScale : SCALE < string UIName = "Scale"; int UIOrder = 3; > = 1.5;
int nCount = 4;
bool bOn = true;
float3 vDir : Direction = { 0, 1, 0 };
float4 vColors[3];
float4x4 mWorld : World;
row_major float3x4 mRows;
float4x4 mArray[2];
string sName = "effect";
texture2D tDiffuse;
textureCUBE tSky;
texture3D tVolume;
Light sun = { 0, 0, 1, 1, 1, 1, 1 };
sampler sDiffuse = sampler_state { Texture = <tDiffuse>; };
technique TMain < string Description = "main"; > { pass PFirst < int Order = 1; > { } pass PSecond { } }
)";

// Each test starts from a fresh effect made from kParameterEffect, so values set in one test never
// reach another.
class EffectParameterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        std::string errors;
        ASSERT_EQ(CreateEffect(device_.get(), kParameterEffect, &effect_, &errors), D3D_OK) << errors;
    }
    void TearDown() override {
        if (effect_ != nullptr) effect_->Release();
    }
    d3dx_test::OffscreenDevice device_{16, 16};
    ID3DXEffect* effect_ = nullptr;
};

// One row of expected description; bytes is the total size including every element, and a null
// semantic means none is declared.
struct DescCase {
    const char* name;
    D3DXPARAMETER_CLASS cls;
    D3DXPARAMETER_TYPE type;
    UINT rows, columns, elements, annotations, members, bytes;
    const char* semantic;
};

TEST_F(EffectParameterTest, DescriptionsOfEveryKind) {
    // Bytes follow components times four times elements: vColors 4 * 4 * 3 = 48, mRows 3 * 4 * 4 =
    // 48, mArray 64 * 2 = 128, sun 3 + 4 floats = 28, while objects hold a pointer; tVolume has no
    // row here.
    const DescCase cases[] = {
        {"fScale", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 2, 0, 4, "SCALE"},
        {"nCount", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, 0, 4, nullptr},
        {"bOn", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0, 0, 4, nullptr},
        {"vDir", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 0, 0, 0, 12, "Direction"},
        {"vColors", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 3, 0, 0, 48, nullptr},
        {"mWorld", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0, 0, 64, "World"},
        {"mRows", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 4, 0, 0, 0, 48, nullptr},
        {"mArray", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 2, 0, 0, 128, nullptr},
        {"sName", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0, 0, 0, 0, sizeof(void*), nullptr},
        {"tDiffuse", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 0, 0, 0, 0, 0, sizeof(void*), nullptr},
        {"tSky", D3DXPC_OBJECT, D3DXPT_TEXTURECUBE, 0, 0, 0, 0, 0, sizeof(void*), nullptr},
        {"sun", D3DXPC_STRUCT, D3DXPT_VOID, 1, 1, 0, 0, 2, 28, nullptr},
        {"sDiffuse", D3DXPC_OBJECT, D3DXPT_SAMPLER, 0, 0, 0, 0, 0, sizeof(void*), nullptr},
    };
    D3DXEFFECT_DESC effect{};
    ASSERT_EQ(effect_->GetDesc(&effect), D3D_OK);
    // Fourteen counts every top-level parameter, tVolume included, but neither sun's members nor
    // the annotations.
    EXPECT_EQ(effect.Parameters, 14u);
    EXPECT_EQ(effect.Techniques, 1u);
    for (const DescCase& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXPARAMETER_DESC d{};
        ASSERT_EQ(effect_->GetParameterDesc(c.name, &d), D3D_OK);
        EXPECT_STREQ(d.Name, c.name);
        EXPECT_EQ(d.Class, c.cls);
        EXPECT_EQ(d.Type, c.type);
        // Rows and columns are compared only for numeric parameters, not for objects and structs.
        if (c.cls != D3DXPC_OBJECT && c.cls != D3DXPC_STRUCT) {
            EXPECT_EQ(d.Rows, c.rows);
            EXPECT_EQ(d.Columns, c.columns);
        }
        EXPECT_EQ(d.Elements, c.elements);
        EXPECT_EQ(d.Annotations, c.annotations);
        EXPECT_EQ(d.StructMembers, c.members);
        EXPECT_EQ(d.Bytes, c.bytes);
        // A parameter without a semantic must report a null pointer rather than an empty string.
        if (c.semantic == nullptr)
            EXPECT_EQ(d.Semantic, nullptr);
        else
            EXPECT_STREQ(d.Semantic, c.semantic);
    }
}

TEST_F(EffectParameterTest, HandlesReadAsNamesAndFindMembersAndElements) {
    // Handles are the parameters' names, so a handle can be compared as a string.
    D3DXHANDLE first = effect_->GetParameter(nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "fScale");
    // Index 14 is one past the last parameter.
    EXPECT_EQ(effect_->GetParameter(nullptr, 14), nullptr);
    EXPECT_EQ(effect_->GetParameterByName(nullptr, "fScale"), first);
    EXPECT_EQ(effect_->GetParameterByName(nullptr, "nothing"), nullptr);
    // A null name is refused rather than matching anything.
    EXPECT_EQ(effect_->GetParameterByName(nullptr, nullptr), nullptr);

    D3DXHANDLE sun = effect_->GetParameterByName(nullptr, "sun");
    // A struct member is found by name under its parent, by a dotted path from the top, or by
    // index; color is member 1.
    D3DXHANDLE color = effect_->GetParameterByName(sun, "color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(effect_->GetParameterByName(nullptr, "sun.color"), color);
    EXPECT_EQ(effect_->GetParameter(sun, 1), color);
    D3DXVECTOR4 value;
    ASSERT_EQ(effect_->GetVector(color, &value), D3D_OK);
    // sun's seven initial values fill dir with (0, 0, 1) and color with (1, 1, 1, 1).
    EXPECT_EQ(value, D3DXVECTOR4(1, 1, 1, 1));

    D3DXHANDLE colors = effect_->GetParameterByName(nullptr, "vColors");
    D3DXHANDLE second = effect_->GetParameterElement(colors, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(effect_->GetParameterByName(nullptr, "vColors[1]"), second);
    // Index 3 is past vColors' three elements, and fScale has no elements at all.
    EXPECT_EQ(effect_->GetParameterElement(colors, 3), nullptr);
    EXPECT_EQ(effect_->GetParameterElement(first, 0), nullptr);
    const D3DXVECTOR4 red(1, 0, 0, 1);
    ASSERT_EQ(effect_->SetVector(second, &red), D3D_OK);
    float all[12] = {};
    // Element 1 starts at float 4, so all[4] and all[7] hold red's first and last 1; all[0]
    // belongs to element 0, which was never set.
    ASSERT_EQ(effect_->GetValue(colors, all, sizeof all), D3D_OK);
    EXPECT_EQ(all[4], 1.0f);
    EXPECT_EQ(all[7], 1.0f);
    EXPECT_EQ(all[0], 0.0f);

    // Semantics match without regard to case.
    EXPECT_EQ(effect_->GetParameterBySemantic(nullptr, "world"), effect_->GetParameterByName(nullptr, "mWorld"));
    EXPECT_EQ(effect_->GetParameterBySemantic(nullptr, "DIRECTION"), effect_->GetParameterByName(nullptr, "vDir"));
    // No parameter declares VIEW, so the lookup finds nothing.
    EXPECT_EQ(effect_->GetParameterBySemantic(nullptr, "VIEW"), nullptr);
}

TEST_F(EffectParameterTest, AnnotationsOfParametersTechniquesAndPasses) {
    // A parameter's name string works wherever a parameter handle is asked for.
    D3DXHANDLE ui = effect_->GetAnnotationByName("fScale", "UIName");
    ASSERT_NE(ui, nullptr);
    LPCSTR text = nullptr;
    ASSERT_EQ(effect_->GetString(ui, &text), D3D_OK);
    EXPECT_STREQ(text, "Scale");
    INT order = 0;
    ASSERT_EQ(effect_->GetInt(effect_->GetAnnotationByName("fScale", "UIOrder"), &order), D3D_OK);
    EXPECT_EQ(order, 3);
    EXPECT_EQ(effect_->GetAnnotationByName("fScale", "Missing"), nullptr);

    D3DXHANDLE technique = effect_->GetTechniqueByName("TMain");
    ASSERT_EQ(effect_->GetString(effect_->GetAnnotationByName(technique, "Description"), &text), D3D_OK);
    EXPECT_STREQ(text, "main");
    D3DXHANDLE pass = effect_->GetPassByName(technique, "PFirst");
    ASSERT_EQ(effect_->GetInt(effect_->GetAnnotationByName(pass, "Order"), &order), D3D_OK);
    EXPECT_EQ(order, 1);
    // Annotations are not parameters.
    EXPECT_EQ(effect_->GetParameterByName(nullptr, "UIName"), nullptr);
}

TEST_F(EffectParameterTest, ScalarsConvertBetweenBoolIntAndFloat) {
    FLOAT f = 0;
    INT n = 0;
    BOOL b = FALSE;
    ASSERT_EQ(effect_->GetFloat("fScale", &f), D3D_OK);
    EXPECT_EQ(f, 1.5f);
    // Float to int truncates: 1.5 reads as 1, and 7.9 written to nCount reads back as 7.
    ASSERT_EQ(effect_->GetInt("fScale", &n), D3D_OK);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(effect_->SetFloat("nCount", 7.9f), D3D_OK);
    ASSERT_EQ(effect_->GetInt("nCount", &n), D3D_OK);
    EXPECT_EQ(n, 7);
    ASSERT_EQ(effect_->SetInt("bOn", 0), D3D_OK);
    ASSERT_EQ(effect_->GetBool("bOn", &b), D3D_OK);
    EXPECT_EQ(b, FALSE);
    // TRUE written to a float parameter reads back as 1.0.
    ASSERT_EQ(effect_->SetBool("fScale", TRUE), D3D_OK);
    ASSERT_EQ(effect_->GetFloat("fScale", &f), D3D_OK);
    EXPECT_EQ(f, 1.0f);
    ASSERT_EQ(effect_->SetInt("bOn", 5), D3D_OK);
    INT raw = 0;
    // Reading the raw 4 bytes shows that the 5 written to a bool was stored as 1.
    ASSERT_EQ(effect_->GetValue("bOn", &raw, 4), D3D_OK);
    EXPECT_EQ(raw, 1) << "booleans are kept as TRUE";
    // Objects take no numbers.
    EXPECT_EQ(effect_->SetFloat("tDiffuse", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->GetInt("sName", &n), D3DERR_INVALIDCALL);
    // An unknown name and a null out pointer are refused with the same code as a wrong type.
    EXPECT_EQ(effect_->SetInt("nothing", 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->GetFloat("fScale", nullptr), D3DERR_INVALIDCALL);
}

TEST_F(EffectParameterTest, ValuesAreSizeChecked) {
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, 0.5f);
    unsigned char big[80] = {};
    std::memcpy(big, &m, sizeof m);
    // Only the exact 64 bytes of a float4x4 are accepted: writing 68 or 6 fails, and so does
    // reading into 60.
    EXPECT_EQ(effect_->SetValue("mWorld", big, 68), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetValue("mWorld", big, 6), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect_->SetValue("mWorld", big, 64), D3D_OK);
    D3DXMATRIX back;
    EXPECT_EQ(effect_->GetValue("mWorld", &back, 60), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect_->GetValue("mWorld", &back, sizeof back), D3D_OK);
    // SetValue and GetValue round-trip the raw 64 bytes unchanged.
    EXPECT_EQ(back, m);
    ASSERT_EQ(effect_->GetMatrix("mWorld", &back), D3D_OK);
    EXPECT_EQ(back, m) << "SetValue and SetMatrix store a matrix the same way";
    // Null data is refused even with the right size.
    EXPECT_EQ(effect_->SetValue("mWorld", nullptr, 64), D3DERR_INVALIDCALL);
}

TEST_F(EffectParameterTest, VectorsAndMatricesWithTheirArrays) {
    const D3DXVECTOR4 v(1, 2, 3, 4);
    ASSERT_EQ(effect_->SetVector("vDir", &v), D3D_OK);
    D3DXVECTOR4 back;
    ASSERT_EQ(effect_->GetVector("vDir", &back), D3D_OK);
    EXPECT_EQ(back, D3DXVECTOR4(1, 2, 3, 0)) << "a float3 keeps three components";
    EXPECT_EQ(effect_->SetVector("mWorld", &v), D3DERR_INVALIDCALL);
    // A whole array takes no single vector; an element or SetVectorArray is needed.
    EXPECT_EQ(effect_->SetVector("vColors", &v), D3DERR_INVALIDCALL);

    const D3DXVECTOR4 three[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ASSERT_EQ(effect_->SetVectorArray("vColors", three, 3), D3D_OK);
    // Four exceeds vColors' three elements.
    EXPECT_EQ(effect_->SetVectorArray("vColors", three, 4), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect_->GetVector("vColors[2]", &back), D3D_OK);
    EXPECT_EQ(back, three[2]);

    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 5, 6, 7);
    // The translation puts 5 in _41; the transpose is what gets stored, so GetMatrix reads it at
    // _14 and _41 comes back 0.
    ASSERT_EQ(effect_->SetMatrixTranspose("mWorld", &m), D3D_OK);
    D3DXMATRIX out;
    ASSERT_EQ(effect_->GetMatrix("mWorld", &out), D3D_OK);
    EXPECT_EQ(out._14, 5.0f);
    EXPECT_EQ(out._41, 0.0f);
    EXPECT_EQ(effect_->SetMatrix("vDir", &m), D3DERR_INVALIDCALL);

    D3DXMATRIX pair[2];
    D3DXMatrixScaling(&pair[0], 2, 2, 2);
    D3DXMatrixScaling(&pair[1], 3, 3, 3);
    ASSERT_EQ(effect_->SetMatrixArray("mArray", pair, 2), D3D_OK);
    // Three exceeds mArray's two elements.
    EXPECT_EQ(effect_->SetMatrixArray("mArray", pair, 3), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect_->GetMatrix(effect_->GetParameterElement("mArray", 1), &out), D3D_OK);
    EXPECT_EQ(out, pair[1]);

    // A 3x4 row-major matrix keeps the upper three rows of a D3DX matrix.
    ASSERT_EQ(effect_->SetMatrix("mRows", &m), D3D_OK);
    ASSERT_EQ(effect_->GetMatrix("mRows", &out), D3D_OK);
    EXPECT_EQ(out._11, 1.0f);
    // _41 held the translation's 5 and the 3x4 drops that row, so it reads back 0 while _11 keeps
    // its 1.
    EXPECT_EQ(out._41, 0.0f);

    // Float and int arrays fill components in order; extra values are ignored.
    const float floats[5] = {9, 8, 7, 6, 5};
    // Five floats go into a float3: 9, 8 and 7 are kept.
    ASSERT_EQ(effect_->SetFloatArray("vDir", floats, 5), D3D_OK);
    ASSERT_EQ(effect_->GetVector("vDir", &back), D3D_OK);
    EXPECT_EQ(back, D3DXVECTOR4(9, 8, 7, 0));
    const INT ints[2] = {11, 12};
    ASSERT_EQ(effect_->SetIntArray("vColors", ints, 2), D3D_OK);
    ASSERT_EQ(effect_->GetVector("vColors[0]", &back), D3D_OK);
    // The two ints become x and y of element 0; z and w keep 0 and 1 from three[0], set by the
    // earlier SetVectorArray.
    EXPECT_EQ(back, D3DXVECTOR4(11, 12, 0, 1));
}

TEST_F(EffectParameterTest, StringsAreCopied) {
    LPCSTR text = nullptr;
    ASSERT_EQ(effect_->GetString("sName", &text), D3D_OK);
    EXPECT_STREQ(text, "effect");
    std::string changing = "first";
    ASSERT_EQ(effect_->SetString("sName", changing.c_str()), D3D_OK);
    // Changing the source buffer after SetString leaves the stored text as it was, so the effect
    // keeps its own copy.
    changing = "other";
    ASSERT_EQ(effect_->GetString("sName", &text), D3D_OK);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(effect_->SetString("fScale", "x"), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetString("sName", nullptr), D3DERR_INVALIDCALL);
}

TEST_F(EffectParameterTest, TexturesOfEveryShapeAreHeldWhileSet) {
    IDirect3DTexture9* flat = SolidTexture(device_.get(), 0xFFFFFFFFu);
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(device_->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), D3D_OK);
    // AddRef returns the count after adding, so this reads one above the current count; every
    // comparison below uses it the same way.
    const auto references = [](IUnknown* object) {
        const ULONG count = object->AddRef();
        object->Release();
        return count;
    };
    const ULONG alone = references(flat);
    ASSERT_EQ(effect_->SetTexture("tDiffuse", flat), D3D_OK);
    ASSERT_EQ(effect_->SetTexture("tSky", cube), D3D_OK);
    ASSERT_EQ(effect_->SetTexture("tVolume", volume), D3D_OK);
    // Setting a texture adds exactly one reference to it.
    EXPECT_EQ(references(flat), alone + 1);
    IDirect3DBaseTexture9* got = nullptr;
    ASSERT_EQ(effect_->GetTexture("tSky", &got), D3D_OK);
    EXPECT_EQ(got, cube);
    // GetTexture returns with a reference added, released here.
    got->Release();
    ASSERT_EQ(effect_->GetTexture("tVolume", &got), D3D_OK);
    EXPECT_EQ(got, volume);
    got->Release();
    ASSERT_EQ(effect_->SetTexture("tDiffuse", nullptr), D3D_OK);
    // Setting null drops the reference the effect held.
    EXPECT_EQ(references(flat), alone);
    EXPECT_EQ(effect_->SetTexture("fScale", flat), D3DERR_INVALIDCALL);
    // A sampler parameter takes no texture; only texture parameters do.
    EXPECT_EQ(effect_->SetTexture("sDiffuse", flat), D3DERR_INVALIDCALL);
    // Reaching zero shows that nothing else still holds the flat texture.
    EXPECT_EQ(flat->Release(), 0u);
    cube->Release();
    volume->Release();
}

TEST(EffectFlags, PackMatrixRowMajorChangesOnlyTheDefaultMajority) {
    d3dx_test::OffscreenDevice device(16, 16);
    ASSERT_TRUE(device.ok());
    ID3DXEffect* effect = nullptr;
    std::string errors;
    // D3DXSHADER_PACKMATRIX_ROWMAJOR turns matrices without a declared majority into row-major
    // ones; explicit column_major and row_major keep theirs.
    ASSERT_EQ(CreateEffect(device.get(), "float4x4 a; column_major float4x4 b; row_major float4x4 c;", &effect, &errors,
                           D3DXSHADER_PACKMATRIX_ROWMAJOR),
              D3D_OK)
        << errors;
    const std::pair<const char*, D3DXPARAMETER_CLASS> expected[] = {
        {"a", D3DXPC_MATRIX_ROWS}, {"b", D3DXPC_MATRIX_COLUMNS}, {"c", D3DXPC_MATRIX_ROWS}};
    for (const auto& [name, cls] : expected) {
        D3DXPARAMETER_DESC desc{};
        ASSERT_EQ(effect->GetParameterDesc(name, &desc), D3D_OK);
        EXPECT_EQ(desc.Class, cls) << name;
    }
    effect->Release();
}

TEST(EffectLifetime, DeviceReleasesToZeroAfterTheEffect) {
    d3dx_test::OffscreenDevice device(16, 16);
    ASSERT_TRUE(device.ok());
    ID3DXEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(CreateEffect(device.get(),
                           "texture t; VertexShader vs = asm { vs_1_1\n dcl_position v0\n mov oPos, v0 };\n"
                           "technique T { pass P { Texture[0] = <t>; VertexShader = <vs>;\n"
                           "  PixelShader = asm { ps_2_0\n mov oC0, c0 }; } }",
                           &effect, &errors),
              D3D_OK)
        << errors;
    IDirect3DTexture9* texture = SolidTexture(device.get(), 0xFFFFFFFFu);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect->SetTexture("t", texture), D3D_OK);
    // The effect's own reference keeps the texture alive for the pass.
    texture->Release();
    IDirect3DDevice9* fromEffect = nullptr;
    // GetDevice adds a reference to the device, released at once.
    ASSERT_EQ(effect->GetDevice(&fromEffect), D3D_OK);
    EXPECT_EQ(fromEffect, device.get());
    fromEffect->Release();
    // A pass applied and undone leaves nothing of the effect on the device.
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    // A count of 2 after AddRef shows that the test held the only reference.
    EXPECT_EQ(effect->AddRef(), 2u);
    EXPECT_EQ(effect->Release(), 1u);
    EXPECT_EQ(effect->Release(), 0u);
    // Zero shows that nothing left over from the effect or the pass it applied still holds the
    // device.
    EXPECT_EQ(device.Release(), 0u);
}

}  // namespace
}  // namespace effect_test
