// Randomly mutated effects (fixed seed) through D3DXCreateEffect on a real
// device. Every call must return; effects that compile are driven through
// Begin / BeginPass / End with random parameter values. Run under
// AddressSanitizer in CI as well.
#include <gtest/gtest.h>

#include <random>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// Four starting effects, each of which must compile unmutated: fixed-function states, asm shaders
// with constant bindings, shader arrays chosen by int parameters, and structs, annotations,
// samplers and many render states.
const char* const kSeeds[] = {
    R"(float4x4 mW : WORLD; float4x4 mV; float4x4 mP; texture tTexture;
technique TFixed { pass P0 { WorldTransform[0] = <mW>; ViewTransform = <mV>; ProjectionTransform = <mP>;
  Lighting = false; CullMode = None; ZEnable = true; Texture[0] = <tTexture>; ColorOp[0] = Modulate;
  ColorArg1[0] = Texture; ColorArg2[0] = Diffuse; MinFilter[0] = Linear; AddressU[0] = Wrap; } })",
    R"(float4x4 mWVP : WORLDVIEWPROJECTION; float4 vTint = { 1, 0.5, 0.25, 1 };
technique T { pass P { VertexShaderConstant4[0] = <mWVP>; PixelShaderConstant[2] = <vTint>;
  VertexShader = asm { vs_1_1
    dcl_position v0
    dcl_color v1
    m4x4 oPos, v0, c0
    mov oD0, v1 };
  PixelShader = asm { ps_2_0
    dcl v0
    mul r0, v0, c2
    mov oC0, r0 }; } })",
    R"(int nVertexShader = 0; int nPixelShader = 1;
VertexShader vsArray[2] = { asm { vs_1_1
  dcl_position v0
  mov oPos, v0 }, asm { vs_1_1
  dcl_position v0
  def c0, 0.5, 0.5, 1, 1
  mul oPos, v0, c0 } };
PixelShader psArray[2] = { asm { ps_2_0
  def c0, 1, 0, 0, 1
  mov oC0, c0 }, asm { ps_1_1
  mov r0, v0 } };
technique T { pass P { VertexShader = (vsArray[nVertexShader]); PixelShader = (psArray[nPixelShader]); } })",
    R"(struct Light { float3 dir; float4 color; };
Light sun = { 0, 0, 1, 1, 1, 1, 1 };
string sName < string UIName = "Name"; int n = 2; > = "x";
texture tT; sampler2D s = sampler_state { Texture = (tT); MinFilter = Point; MagFilter = Linear; };
row_major float3x4 mRows; float fFog = 0.5; bool bZ = true; float2 arr[3] = { {1,2}, {3,4}, float2(5,6) };
technique TA < string Mode = "a"; > { pass P0 < int Order = 1; > { Sampler[1] = <s>; ZEnable = (bZ);
  FogStart = <fFog>; ColorWriteEnable = Red | Green; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
  VertexShaderConstant[4] = <mRows>; LightEnable[0] = true; LightDiffuse[0] = {1, 1, 1, 1};
  MaterialPower = 2; ClipPlane[0] = {0, 1, 0, 0}; } }
technique TB { pass { FillMode = Wireframe; ShadeMode = Flat; StencilEnable = true; StencilFunc = Always; } })",
};

// Inserted whole by case 2 of Mutate, ranging from single punctuation to complete statements and
// asm instructions.
const char* const kFragments[] = {
    "{", "}", ";", "<", ">", "(", ")", "[", "]", "=", ",", "|", "asm {", "compile vs_2_0 f()", "NULL",
    "technique", "pass", "sampler_state", "VertexShader", "PixelShader", "Texture[0]", "Sampler[0]",
    "float4x4", "int", "string", "\"", "0x7fffffff", "-1", "65536", "1e38", "ZEnable", "CullMode = None;",
    "VertexShaderConstant4[200] = <mWVP>;", "nVertexShader", "[nPixelShader]", "struct S { float a; };",
    "row_major", "static", "#define X", "\n", "vs_1_1", "ps_2_0", "m4x4 oPos, v0, c0", "texld r0, t0, s0",
};

// Values that keep an assignment well formed, so that some mutated effects
// still compile and reach the paths that apply them.
const char* const kValues[] = {"Linear", "Point", "None", "CCW", "true", "false", "Modulate", "0", "1", "-1",
                               "2", "7", "0.5", "Red", "Wrap", "Clamp", "SrcAlpha", "Less", "Always"};

// Applies one to three random edits, each at a position from 0 up to the text's length; the same
// random stream always gives the same result, so a failing round repeats on every run.
std::string Mutate(std::string text, std::mt19937& random) {
    const int steps = 1 + static_cast<int>(random() % 3);
    for (int s = 0; s < steps; ++s) {
        // at may equal size, which insert and resize accept; the edits that index a character use
        // at % size instead.
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 7) {
            // Scans forward from at, wrapping to the start, and rewrites the first digit found; on
            // empty text the loop does not run, so the modulo never divides by zero, and text
            // without digits stays as it is.
            case 5: {  // another digit
                for (size_t i = 0; i < text.size(); ++i) {
                    const size_t k = (at + i) % text.size();
                    if (text[k] >= '0' && text[k] <= '9') {
                        text[k] = static_cast<char>('0' + random() % 10);
                        break;
                    }
                }
                break;
            }
            case 6: {  // another value after some '='
                // Replaces what lies between an '=' at or after at and the next ';' with a space
                // and one of kValues, e.g. "ZEnable = true;" becomes "ZEnable = Less;"; nothing
                // changes when either is missing or they are 64 or more characters apart.
                const size_t equals = text.find('=', at);
                // Stays npos when no '=' was found; the end check below then fails first, so
                // equals + 1 is never computed from npos.
                const size_t end = equals == std::string::npos ? equals : text.find(';', equals);
                if (end != std::string::npos && end - equals < 64)
                    text.replace(equals + 1, end - equals - 1,
                                 std::string(" ") + kValues[random() % (sizeof kValues / sizeof kValues[0])]);
                break;
            }
            case 0:  // flip a byte
                if (!text.empty()) text[at % text.size()] = static_cast<char>(random() % 256);
                break;
            case 1:  // remove a run
                // erase clamps a run that reaches past the end, so between 1 and 24 characters go.
                if (!text.empty()) text.erase(at % text.size(), 1 + random() % 24);
                break;
            case 2:  // insert a fragment
                text.insert(at, kFragments[random() % (sizeof kFragments / sizeof kFragments[0])]);
                break;
            case 3: {  // duplicate a run
                if (text.empty()) break;
                const size_t from = random() % text.size();
                // substr clamps the same way, so a run taken near the end is shorter than drawn.
                const std::string run = text.substr(from, 1 + random() % 40);
                text.insert(at, run);
                break;
            }
            default:  // cut the text short
                // Only case 4 lands here; when at equals size the text is unchanged.
                text.resize(at);
                break;
        }
    }
    return text;
}

TEST(EffectMutation, MutatedEffectsReturnWithoutCrashing) {
    d3dx_test::OffscreenDevice device(16, 16);
    ASSERT_TRUE(device.ok());
    // Mutations start from effects that compile as written.
    for (const char* seed : kSeeds) {
        ID3DXEffect* effect = nullptr;
        std::string errors;
        ASSERT_EQ(CreateEffect(device.get(), seed, &effect, &errors), D3D_OK) << errors;
        effect->Release();
    }
    // The fixed seed makes all 20000 rounds the same on every run.
    std::mt19937 random(20240917u);
    int created = 0;
    for (int round = 0; round < 20000; ++round) {
        // Seeds are taken in turn, and each round mutates a fresh copy, so edits never accumulate
        // across rounds.
        const std::string text = Mutate(kSeeds[round % (sizeof kSeeds / sizeof kSeeds[0])], random);
        ID3DXEffect* effect = nullptr;
        std::string errors;
        const HRESULT hr = CreateEffect(device.get(), text, &effect, &errors);
        if (FAILED(hr)) {
            // A failed creation must leave the out pointer null.
            ASSERT_EQ(effect, nullptr);
            // Only an empty text is refused as a bad call; every other
            // failure says why.
            if (text.empty())
                ASSERT_EQ(hr, D3DERR_INVALIDCALL);
            else
                ASSERT_FALSE(errors.empty()) << "a failure always says why:\n" << text;
            continue;
        }
        ASSERT_NE(effect, nullptr);
        ++created;
        // Random values for every integer parameter, then every pass.
        D3DXEFFECT_DESC desc{};
        effect->GetDesc(&desc);
        // Values run from -1 to 2, so -1 and 2 fall outside the two-element arrays indexed by
        // nVertexShader and nPixelShader; results are ignored because object and string parameters
        // refuse numbers.
        for (UINT p = 0; p < desc.Parameters; ++p) effect->SetInt(effect->GetParameter(nullptr, p), static_cast<INT>(random() % 4) - 1);
        for (UINT t = 0; t < desc.Techniques; ++t) {
            if (FAILED(effect->SetTechnique(effect->GetTechnique(t)))) continue;
            UINT passes = 0;
            // About half the rounds pass D3DXFX_DONOTSAVESTATE, so Begin and End run both with and
            // without saving state.
            if (FAILED(effect->Begin(&passes, random() % 2 ? 0 : D3DXFX_DONOTSAVESTATE))) continue;
            for (UINT p = 0; p < passes; ++p) {
                if (SUCCEEDED(effect->BeginPass(p))) {
                    effect->CommitChanges();
                    effect->EndPass();
                }
            }
            // End follows only a Begin that succeeded, and EndPass only a BeginPass that
            // succeeded.
            effect->End();
        }
        effect->Release();
    }
    // The mutations should not all be fatal, or the apply paths go untried.
    EXPECT_GT(created, 500);
    // Zero remaining means no effect, whether or not it was applied, kept a reference to the
    // device.
    EXPECT_EQ(device.Release(), 0u);
}

}  // namespace
}  // namespace effect_test
