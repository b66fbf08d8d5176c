// Effects that do not compile: the status, and an error buffer naming the
// file and line of each error (inside asm blocks too); missing files;
// macros, includes and flags passed through.
#include <gtest/gtest.h>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// Each test gets a 16 x 16 offscreen device, and SetUp stops the test if it could not be made.
class EffectErrorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }
    d3dx_test::OffscreenDevice device_{16, 16};
};

// place and message are each searched for as a substring anywhere in the error text.
struct ErrorCase {
    const char* source;
    const char* place;    // "memory(N): error"
    const char* message;  // part of the message
};

TEST_F(EffectErrorTest, SyntaxErrorsFailWithTheirLine) {
    const ErrorCase cases[] = {
        {"float a = 1\nfloat b;", "memory(2): error", "expected ';'"},
        {"technique T {\n pass P {\n  ZEnabled = true;\n } }", "memory(3): error", "unknown state 'ZEnabled'"},
        {"technique T { pass P {\n CullMode = Sideways; } }", "memory(2): error", "unknown value 'Sideways'"},
        {"\n\nfloat5 v;", "memory(3): error", "float5"},
        {"technique T { pass P {\n\n ColorOp[8] = Modulate; } }", "memory(3): error", "ColorOp"},
        {"technique T { pass P {\n Texture[0] = <missing>; } }", "memory(2): error", "unknown parameter 'missing'"},
        {"float f;\ntechnique T { pass P {\n Texture[0] = <f>; } }", "memory(3): error", "cannot be assigned"},
        {"float4 v = { 1, 2, 3 };", "memory(1): error", "needs 4 initial values"},
        {"float a;\nint a;", "memory(2): error", "redefinition of 'a'"},
        {"float2 a[100000];", "memory(1): error", "array size"},
        {"\nstring s = \"open;\n", "memory(2): error", "unterminated string"},
        {"technique T { pass P { VertexShader = <missing>; } }", "memory(1): error", "unknown parameter"},
        {"texture t;\ntechnique T { pass P {\n VertexShader = <t>; } }", "memory(3): error", "cannot be assigned"},
        {"technique T { pass P {\n PixelShader = asm { vs_1_1\n dcl_position v0\n mov oPos, v0 }; } }", "memory(2): error",
         "vertex shader cannot be used as a pixel shader"},
        {"technique T {\n pass P {\n  VertexShader = compile vs_2_0 main();\n } }", "memory(3): error",
         "HLSL compilation is not available (compile vs_2_0 main)"},
        {"technique T { pass P { ZEnable = true; }", "memory(1): error", "end of file"},
        {"sampler s = sampler_state {\n MinFilterz = Linear; };", "memory(2): error", "unknown state 'MinFilterz'"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        ID3DXEffect* effect = nullptr;
        std::string errors;
        // Every failing source must give E_FAIL, leave the effect null and put text in the error
        // buffer.
        EXPECT_EQ(CreateEffect(device_.get(), c.source, &effect, &errors), E_FAIL);
        EXPECT_EQ(effect, nullptr);
        EXPECT_NE(errors.find(c.place), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST_F(EffectErrorTest, EveryErrorIsReported) {
    ID3DXEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(CreateEffect(device_.get(),
                           "float4 ok;\n"
                           "floot bad1;\n"
                           "float fine = 2;\n"
                           "technique T { pass P {\n"
                           "  NoSuchState = 1; } }\n"
                           "float4 v = { 1 2 };\n",
                           &effect, &errors),
              E_FAIL);
    EXPECT_NE(errors.find("memory(2): error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("memory(5): error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("memory(6): error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("memory(1)"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("memory(3)"), std::string::npos) << errors;
}

TEST_F(EffectErrorTest, UntrustedNestingAndSizesFailCleanly) {
    // The sources nest 500 parentheses or 500 braces, or chain 5000 unary minus signs. Each must
    // end with a nesting error, not a compiled effect.
    const std::string deep = "float f = " + std::string(500, '(') + "1" + std::string(500, ')') + ";";
    const std::string braces = "float f = " + std::string(500, '{') + "1" + std::string(500, '}') + ";";
    const std::string minus = "float f = " + std::string(5000, '-') + "1;";
    for (const std::string& source : {deep, braces, minus}) {
        ID3DXEffect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(CreateEffect(device_.get(), source, &effect, &errors), E_FAIL);
        EXPECT_NE(errors.find("nested too deeply"), std::string::npos) << errors;
    }
}

TEST_F(EffectErrorTest, MissingFileIsFileNotFound) {
    d3dx_test::TempFolder folder;
    // effect starts non-null so the test shows a missing file writes null to it. errors must stay
    // null because no error buffer is made.
    ID3DXEffect* effect = reinterpret_cast<ID3DXEffect*>(1);
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXCreateEffectFromFileA(device_.get(), folder.File("absent.fx").c_str(), nullptr, nullptr, 0,
                                        nullptr, &effect, &errors),
              D3DXERR_FILENOTFOUND);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(errors, nullptr);
}

TEST_F(EffectErrorTest, FileErrorsNameTheFileAndTheLineInsideAsmBlocks) {
    d3dx_test::TempFolder folder;
    const std::string path = folder.File("broken.fx");
    ASSERT_TRUE(d3dx_test::WriteFile(path,
                                     "float4x4 mWVP;\n"
                                     "technique T {\n"
                                     "    pass P {\n"
                                     "        VertexShader = asm {\n"
                                     "            vs_1_1\n"
                                     "            dcl_position v0\n"
                                     "            bogus oPos, v0\n"
                                     "        };\n"
                                     "    }\n"
                                     "}\n"));
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3DXCreateEffectFromFileA(device_.get(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &buffer),
              E_FAIL);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(buffer, nullptr);
    const std::string errors = BufferText(buffer);
    buffer->Release();
    // The message begins with the path as passed in, then the line in parentheses.
    EXPECT_NE(errors.find(path + "(7): error"), std::string::npos) << errors;

    // The same file is rewritten, and effect and buffer are reused; the first buffer was released
    // above.
    ASSERT_TRUE(d3dx_test::WriteFile(path, "float a;\ntechnique T { pass P {\n  FogEnable = maybe; } }\n"));
    EXPECT_EQ(D3DXCreateEffectFromFileA(device_.get(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &buffer),
              E_FAIL);
    ASSERT_NE(buffer, nullptr);
    // The message names both the bad value and the state it was given to.
    EXPECT_NE(BufferText(buffer).find(path + "(3): error: unknown value 'maybe' for FogEnable"), std::string::npos)
        << BufferText(buffer);
    buffer->Release();
}

TEST_F(EffectErrorTest, IncludesBesideTheFileMacrosAndFlagsPassThrough) {
    d3dx_test::TempFolder folder;
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("common.fxh"), "float4 vShared = { 1, 2, 3, 4 };\n"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("main.fx"),
                                     "#include \"common.fxh\"\n"
                                     "float fScale = SCALE;\n"
                                     "technique T { pass P { FogStart = SCALE; } }\n"));
    // The macro list ends with a null pair. SCALE expands to 0.25 both in the parameter's initial
    // value and in the pass state.
    const D3DXMACRO defines[] = {{"SCALE", "0.25"}, {nullptr, nullptr}};
    ID3DXEffect* effect = nullptr;
    // buffer starts non-null so the check below shows a successful create writes null when there
    // are no warnings.
    ID3DXBuffer* buffer = reinterpret_cast<ID3DXBuffer*>(1);
    // common.fxh is found beside main.fx although no include handler is passed.
    ASSERT_EQ(D3DXCreateEffectFromFileA(device_.get(), folder.File("main.fx").c_str(), defines, nullptr,
                                        D3DXSHADER_PARTIALPRECISION, nullptr, &effect, &buffer),
              D3D_OK)
        << BufferText(buffer);
    EXPECT_EQ(buffer, nullptr) << "no warnings";
    ASSERT_NE(effect, nullptr);
    D3DXVECTOR4 shared;
    ASSERT_EQ(effect->GetVector("vShared", &shared), D3D_OK);
    EXPECT_EQ(shared, D3DXVECTOR4(1, 2, 3, 4));
    FLOAT scale = 0;
    ASSERT_EQ(effect->GetFloat("fScale", &scale), D3D_OK);
    EXPECT_EQ(scale, 0.25f);
    effect->Release();

    // An error inside the included file names that file.
    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("common.fxh"), "float4 ok;\nfloat4 broken = {;\n"));
    EXPECT_EQ(D3DXCreateEffectFromFileA(device_.get(), folder.File("main.fx").c_str(), defines, nullptr, 0, nullptr,
                                        &effect, &buffer),
              E_FAIL);
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(BufferText(buffer).find("common.fxh(2): error"), std::string::npos) << BufferText(buffer);
    buffer->Release();
}

// A null device, null text, null effect pointer or null file name each give D3DERR_INVALIDCALL.
TEST_F(EffectErrorTest, BadArgumentsAreInvalidCalls) {
    ID3DXEffect* effect = nullptr;
    const char text[] = "float f;";
    EXPECT_EQ(D3DXCreateEffect(nullptr, text, sizeof text, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateEffect(device_.get(), nullptr, 4, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateEffect(device_.get(), text, sizeof text, nullptr, nullptr, 0, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateEffectFromFileA(device_.get(), nullptr, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              D3DERR_INVALIDCALL);
    // A terminating zero inside the length is fine.
    ASSERT_EQ(D3DXCreateEffect(device_.get(), text, sizeof text, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              D3D_OK);
    // Only the successful create produced an effect, so only it is released.
    effect->Release();
}

}  // namespace
}  // namespace effect_test
