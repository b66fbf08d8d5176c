// The HLSL compiler hook, exercised with a stand-in compiler that assembles
// known programs: `compile` reaches it with the function, profile and
// arguments, its constant table feeds parameters to the right registers and
// samplers, and programs the device cannot run make techniques invalid.
#include <gtest/gtest.h>

#include <map>

#include "assembler/assembler.h"
#include "effect/hlsl_hook.h"
#include "effect_test_support.h"

namespace effect_test {
namespace {

using namespace ossiant::d3dx9;

// StandInCompiler answers each Compile by logging the request in requests and then assembling the
// text stored in programs under the requested function name, so every `compile` in an effect
// reaches it once the fixture registers it.
class StandInCompiler : public HlslCompiler {
public:
    struct Program {
        std::string assembly;
        std::vector<HlslConstant> constants;
    };
    // Keyed by function name; a name not found here yields an X3004 error in messages and E_FAIL.
    std::map<std::string, Program> programs;
    // Copies of what each request named (its views live only for the call).
    struct Seen {
        std::string function, profile, arguments;
    };
    std::vector<Seen> requests;

    HRESULT Compile(const HlslCompileRequest& request, HlslCompileResult& result, std::string& messages) override {
        // Recorded before any early return, so unsupported and failing requests are counted too;
        // kCompiledEffect therefore yields three entries.
        requests.push_back(
            {std::string(request.function), std::string(request.profile), std::string(request.arguments)});
        // Returns tokens with no constant table and success, so creating the effect goes on and
        // only validating the technique that uses them fails.
        if (request.profile == "vs_9_9") {
            // A version no device has.
            result.tokens = {0xFFFE0909u, 0x0000FFFFu};
            return D3D_OK;
        }
        const auto found = programs.find(std::string(request.function));
        if (found == programs.end()) {
            // Where turns the request's line into a file and line prefix; for an effect made from
            // memory text with the compile on its third line this reads "memory(3)", which
            // CompilerErrorsReachTheErrorBuffer checks.
            messages += request.source->Where(request.line) + ": error X3004: undeclared identifier '" +
                        std::string(request.function) + "'\n";
            return E_FAIL;
        }
        PreprocessedSource source;
        source.text = found->second.assembly;
        for (size_t i = 0; i <= source.text.size(); ++i)
            if (i == source.text.size() || source.text[i] == '\n')
                source.origins.push_back(SourceOrigin{"standin", static_cast<uint32_t>(source.origins.size() + 1)});
        const HRESULT hr = AssembleProgram(source, 0, result.tokens, messages);
        // The table is returned even when assembly fails; the effect uses it to place parameters
        // in registers and samplers.
        result.constants = found->second.constants;
        return hr;
    }
};

class EffectHlslHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        // The table gives mWVP register 4 with a count of 4, matching the c4 that m4x4 oPos, v0,
        // c4 reads together with the three registers after it.
        compiler_.programs["VsMain"] = {"vs_2_0\ndcl_position v0\ndcl_texcoord v1\nm4x4 oPos, v0, c4\nmov oT0, v1\n",
                                        {{"mWVP", HlslRegisterSet::Float4, 4, 4}}};
        // gTint goes to c3, which mul reads, and sTexture to sampler 1, the s1 declared by dcl_2d,
        // so a texture set on tTexture must land on stage 1.
        compiler_.programs["PsMain"] = {"ps_2_0\ndcl t0.xy\ndcl_2d s1\ntexld r0, t0, s1\nmul r0, r0, c3\nmov oC0, r0\n",
                                        {{"gTint", HlslRegisterSet::Float4, 3, 1},
                                         {"sTexture", HlslRegisterSet::Sampler, 1, 1}}};
        RegisterHlslCompiler(&compiler_);
    }
    void TearDown() override {
        // Cleared before compiler_ is destroyed with the fixture, so no later effect compiles
        // through a pointer to it.
        RegisterHlslCompiler(nullptr);
        if (effect_ != nullptr) effect_->Release();
    }
    // The 32x32 size is what the 32 * 32 pixel count of the read-back picture relies on.
    d3dx_test::OffscreenDevice device_{32, 32};
    StandInCompiler compiler_;
    ID3DXEffect* effect_ = nullptr;
};

const char kCompiledEffect[] = R"(
float4x4 mWVP;
float4 gTint = { 1, 1, 1, 1 };
texture tTexture;
sampler2D sTexture = sampler_state { Texture = <tTexture>; MinFilter = Point; MagFilter = Point; };
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, mWVP); }
float4 PsMain(float2 uv : TEXCOORD0) : COLOR { return tex2D(sTexture, uv) * gTint; }
technique TUnsupported { pass P { VertexShader = compile vs_9_9 VsMain(); } }
technique TCompiled {
    pass P {
        CullMode = None; ZEnable = false;
        VertexShader = compile vs_2_0 VsMain(1, true);
        PixelShader = compile ps_2_0 PsMain();
    }
}
)";

TEST_F(EffectHlslHookTest, CompiledProgramsReadParametersThroughTheirConstantTable) {
    std::string errors;
    ASSERT_EQ(CreateEffect(device_.get(), kCompiledEffect, &effect_, &errors), D3D_OK) << errors;
    // Request 0 is TUnsupported's vs_9_9 compile, which comes first in the text; requests 1 and 2
    // come from TCompiled's pass.
    ASSERT_EQ(compiler_.requests.size(), 3u);
    EXPECT_EQ(compiler_.requests[1].function, "VsMain");
    EXPECT_EQ(compiler_.requests[1].profile, "vs_2_0");
    // Arguments after the function name arrive as raw text, here "1, true", even though VsMain
    // declares one parameter.
    EXPECT_EQ(compiler_.requests[1].arguments, "1, true");
    EXPECT_EQ(compiler_.requests[2].profile, "ps_2_0");

    // A program the device cannot run makes its technique invalid.
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechniqueByName("TCompiled"));
    EXPECT_EQ(effect_->ValidateTechnique("TUnsupported"), E_FAIL);
    D3DXHANDLE next = nullptr;
    // Starting from null, the search passes over TUnsupported and stops at TCompiled.
    ASSERT_EQ(effect_->FindNextValidTechnique(nullptr, &next), D3D_OK);
    EXPECT_EQ(next, effect_->GetTechniqueByName("TCompiled"));

    IDirect3DTexture9* texture = SolidTexture(device_.get(), 0xFFFFFFFFu);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect_->SetTexture("tTexture", texture), D3D_OK);
    // The effect keeps its own reference, so releasing here leaves the texture bound to the
    // parameter.
    texture->Release();
    D3DXMATRIX half;
    // Halving x and y shrinks the quad to the middle 16 of 32 pixels on each axis, which is why
    // the test expects 16 * 16 tinted pixels and a dark corner.
    D3DXMatrixScaling(&half, 0.5f, 0.5f, 1.0f);
    ASSERT_EQ(effect_->SetMatrix("mWVP", &half), D3D_OK);
    const D3DXVECTOR4 tint(0, 1, 1, 1);
    ASSERT_EQ(effect_->SetVector("gTint", &tint), D3D_OK);

    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    ASSERT_EQ(DrawTriangles(device_.get(), ScreenQuad(0xFFFFFFFFu)), D3D_OK);
    // Read back inside the pass, before EndPass and End change device state.
    const std::vector<uint32_t> picture = device_.ReadTarget();
    // The sampler's stage came from the table: the texture is on stage 1.
    IDirect3DBaseTexture9* onStage = nullptr;
    // GetTexture adds a reference, released just below.
    device_->GetTexture(1, &onStage);
    EXPECT_NE(onStage, nullptr);
    if (onStage != nullptr) onStage->Release();
    EXPECT_EQ(effect_->EndPass(), D3D_OK);
    EXPECT_EQ(effect_->End(), D3D_OK);

    ASSERT_EQ(picture.size(), 32u * 32u);
    // The white texture times gTint (0, 1, 1, 1) leaves red at zero and the other channels full.
    EXPECT_TRUE(d3dx_test::ColorNear(picture[16 * 32 + 16], 0xFF00FFFFu, 2)) << std::hex << picture[16 * 32 + 16];
    EXPECT_TRUE(d3dx_test::ColorNear(picture[1 * 32 + 1], 0xFF000000u, 2)) << std::hex << picture[1 * 32 + 1];
    EXPECT_EQ(CountNear(picture, 0xFF00FFFFu, 2), 16u * 16u);
    // End put the stage back.
    device_->GetTexture(1, &onStage);
    EXPECT_EQ(onStage, nullptr);
}

TEST_F(EffectHlslHookTest, CompilerErrorsReachTheErrorBuffer) {
    std::string errors;
    EXPECT_EQ(CreateEffect(device_.get(), "technique T {\n pass P {\n  PixelShader = compile ps_2_0 Nowhere();\n } }",
                           &effect_, &errors),
              E_FAIL);
    // A failed creation leaves the out pointer null, so TearDown has nothing to release.
    EXPECT_EQ(effect_, nullptr);
    EXPECT_NE(errors.find("memory(3): error X3004: undeclared identifier 'Nowhere'"), std::string::npos) << errors;
}

TEST_F(EffectHlslHookTest, ShaderInitialisersCompileToo) {
    std::string errors;
    // The effect declares no VsMain; the compiler supplies it by name, and a VertexShader
    // variable's initialiser goes through the same hook as a pass state.
    ASSERT_EQ(CreateEffect(device_.get(),
                           "float4x4 mWVP;\nVertexShader vs = compile vs_2_0 VsMain();\n"
                           "technique T { pass P { VertexShader = <vs>; } }",
                           &effect_, &errors),
              D3D_OK)
        << errors;
    D3DXPASS_DESC pass{};
    ASSERT_EQ(effect_->GetPassDesc(effect_->GetPass(effect_->GetTechnique(0), 0), &pass), D3D_OK);
    ASSERT_NE(pass.pVertexShaderFunction, nullptr);
    // The pass's shader function must begin with the token the test expects from VsMain's vs_2_0
    // program.
    EXPECT_EQ(pass.pVertexShaderFunction[0], 0xFFFE0200u);
}

}  // namespace
}  // namespace effect_test
