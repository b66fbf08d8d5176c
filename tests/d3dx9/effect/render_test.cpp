// Pictures drawn through effects on a real device and read back: the
// fixed-function path with transforms and textures, asm shaders fed by
// constants, shaders picked from arrays by SetInt, and techniques chosen by
// name.
#include <gtest/gtest.h>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// Every picture is kSize × kSize = 4096 pixels, read back row by row.
constexpr UINT kSize = 64;

// The fixture owns one offscreen device and at most one effect, which is released after each test.
class EffectRenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }
    void TearDown() override {
        if (effect_ != nullptr) effect_->Release();
    }

    void Create(const std::string& text) {
        std::string errors;
        ASSERT_EQ(CreateEffect(device_.get(), text, &effect_, &errors), D3D_OK) << errors;
        ASSERT_NE(effect_, nullptr);
    }

    // Draws `vertices` through every pass of the current technique.
    std::vector<uint32_t> DrawWithEffect(const std::vector<ColorVertex>& vertices, DWORD flags = 0) {
        UINT passes = 0;
        // Begin reports the current technique's pass count before any pass is applied.
        EXPECT_EQ(effect_->Begin(&passes, flags), D3D_OK);
        // The target is cleared to opaque black, so pixels the triangles miss have RGB 0.
        // CoverageDifference and Covered rely on this.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        // The effects used here never set the vertex format, so it is set on the device for every
        // draw.
        device_->SetFVF(kColorVertexFvf);
        device_->BeginScene();
        for (UINT p = 0; p < passes; ++p) {
            EXPECT_EQ(effect_->BeginPass(p), D3D_OK);
            // The triangle count is vertices.size() / 3; any trailing incomplete triangle is
            // dropped.
            EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3),
                                               vertices.data(), sizeof(ColorVertex)),
                      D3D_OK);
            EXPECT_EQ(effect_->EndPass(), D3D_OK);
        }
        device_->EndScene();
        EXPECT_EQ(effect_->End(), D3D_OK);
        return device_.ReadTarget();
    }

    d3dx_test::OffscreenDevice device_{kSize, kSize};
    ID3DXEffect* effect_ = nullptr;
};

// A triangle in world space and the camera that looks at it.
std::vector<ColorVertex> WorldTriangle(DWORD color) {
    // All z are 0, so the triangle lies in the world XY plane and faces the camera placed at z =
    // -3.
    return {{-1.0f, -1.0f, 0.0f, color, 0, 1}, {0.0f, 1.0f, 0.0f, color, 0.5f, 0}, {1.0f, -1.0f, 0.0f, color, 1, 1}};
}

struct Camera {
    D3DXMATRIX world, view, projection;
};

Camera TestCamera() {
    Camera c;
    // The world is a rotation of 0.6 radians about Z. The 60° field of view with aspect 1 matches
    // the square target, and the near/far range of 0.1 to 10 contains the triangle about 3 units
    // away.
    D3DXMatrixRotationZ(&c.world, 0.6f);
    const D3DXVECTOR3 eye(0.5f, 0.3f, -3.0f), at(0.2f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&c.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&c.projection, D3DX_PI / 3.0f, 1.0f, 0.1f, 10.0f);
    return c;
}

// The reference picture: the same triangle through device->SetTransform.
std::vector<uint32_t> ReferencePicture(d3dx_test::OffscreenDevice& device, const Camera& c, DWORD color) {
    // Lighting off and stage 0 selecting diffuse make the pixel colour the vertex colour. Cull
    // none makes winding irrelevant.
    device->SetTransform(D3DTS_WORLDMATRIX(0), &c.world);
    device->SetTransform(D3DTS_VIEW, &c.view);
    device->SetTransform(D3DTS_PROJECTION, &c.projection);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    EXPECT_EQ(DrawTriangles(device.get(), WorldTriangle(color)), D3D_OK);
    return device.ReadTarget();
}

// Pixels whose coverage (lit or black) differs between two pictures.
size_t CoverageDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Only whether RGB is non-zero is compared, because the clear colour's alpha is FF and would
    // otherwise count as coverage.
    size_t differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (((a[i] & 0x00FFFFFFu) != 0) != ((b[i] & 0x00FFFFFFu) != 0)) ++differ;
    // Pixels present in only one picture all count as differences.
    return differ + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

size_t Covered(const std::vector<uint32_t>& pixels) {
    size_t covered = 0;
    for (uint32_t p : pixels)
        if ((p & 0x00FFFFFFu) != 0) ++covered;
    return covered;
}

const char kFixedFunctionEffect[] = R"(
float4x4 mW : WORLD;
float4x4 mV : VIEW;
float4x4 mP : PROJECTION;
texture tTexture;
technique TFixed {
    pass P0 {
        WorldTransform[0] = <mW>;
        ViewTransform = <mV>;
        ProjectionTransform = (mP);
        Lighting = false;
        CullMode = None;
        ZEnable = true;
        Texture[0] = <tTexture>;
        ColorOp[0] = Modulate;
        ColorArg1[0] = Texture;
        ColorArg2[0] = Diffuse;
        AlphaOp[0] = SelectArg1;
        AlphaArg1[0] = Diffuse;
        MinFilter[0] = Point;
        MagFilter[0] = Point;
        ColorOp[1] = Disable;
        VertexShader = NULL;
        PixelShader = NULL;
    }
}
)";

// The reference must cover more than 4096 / 20 = 204 pixels and fewer than 3072. This guarantees
// the camera really frames the triangle before any comparison.
TEST_F(EffectRenderTest, FixedFunctionTransformsMatchSetTransform) {
    const Camera camera = TestCamera();
    const std::vector<uint32_t> reference = ReferencePicture(device_, camera, 0xFFFFFFFFu);
    const size_t covered = Covered(reference);
    ASSERT_GT(covered, kSize * kSize / 20) << "the triangle should be clearly visible";
    ASSERT_LT(covered, kSize * kSize * 3 / 4) << "and not cover the whole target";

    Create(kFixedFunctionEffect);
    // The texture is released before drawing. The later green check therefore depends on the
    // effect keeping its own reference.
    IDirect3DTexture9* texture = SolidTexture(device_.get(), 0xFF00FF00u);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect_->SetTexture("tTexture", texture), D3D_OK);
    texture->Release();
    ASSERT_EQ(effect_->SetMatrix("mW", &camera.world), D3D_OK);
    // The view matrix is reached through its semantic handle rather than by name, exercising the
    // second lookup path.
    ASSERT_EQ(effect_->SetMatrix(effect_->GetParameterBySemantic(nullptr, "VIEW"), &camera.view), D3D_OK);
    ASSERT_EQ(effect_->SetMatrix("mP", &camera.projection), D3D_OK);
    // The device's own transforms are something else entirely.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The reference left the camera in the device. Resetting to identity means a match can only
    // come from the pass applying the effect's matrices.
    device_->SetTransform(D3DTS_VIEW, &identity);
    device_->SetTransform(D3DTS_PROJECTION, &identity);

    const std::vector<uint32_t> picture = DrawWithEffect(WorldTriangle(0xFFFFFFFFu));
    // White diffuse modulated by the green texture, exactly where the
    // reference triangle is.
    EXPECT_EQ(CoverageDifference(picture, reference), 0u);
    // Every covered pixel must be green within 4, the white vertex colour modulated by the
    // texture.
    EXPECT_EQ(CountNear(picture, 0xFF00FF00u, 4), covered);
}

// TColumns loads the column-major mWVP into c0–c3, and m4x4 takes dot products of the position
// with those four registers. TRows puts the row-major mRows in c8–c11 and sums x·c8 + y·c9 + z·c10
// + w·c11. Both give the same clip position only if each layout reaches the registers correctly.
// The tint reaches c2 in the ps_2_0 shader and c0 in the ps_1_1 shader.
const char kAsmEffect[] = R"(
float4x4 mWVP : WORLDVIEWPROJECTION;
row_major float4x4 mRows;
float4 vTint = { 1.0, 0.5, 0.25, 1.0 };
technique TColumns {
    pass P0 {
        CullMode = None;
        VertexShaderConstant4[0] = <mWVP>;
        PixelShaderConstant[2] = <vTint>;
        VertexShader = asm {
            vs_1_1
            dcl_position v0
            dcl_color v1
            m4x4 oPos, v0, c0
            mov oD0, v1
        };
        PixelShader = asm {
            ps_2_0
            dcl v0
            mul r0, v0, c2
            mov oC0, r0
        };
    }
}
technique TRows {
    pass P0 {
        CullMode = None;
        VertexShaderConstant[8] = <mRows>;
        PixelShaderConstant1[0] = (vTint);
        VertexShader = asm {
            vs_1_1
            dcl_position v0
            dcl_color v1
            mul r0, v0.x, c8
            mad r0, v0.y, c9, r0
            mad r0, v0.z, c10, r0
            mad oPos, v0.w, c11, r0
            mov oD0, v1
        };
        PixelShader = asm {
            ps_1_1
            mul r0, v0, c0
        };
    }
}
)";

TEST_F(EffectRenderTest, AsmShadersGetMatricesInTheEffectRegisterLayout) {
    const Camera camera = TestCamera();
    const std::vector<uint32_t> reference = ReferencePicture(device_, camera, 0xFFFFFFFFu);
    const size_t covered = Covered(reference);
    ASSERT_GT(covered, 0u);

    Create(kAsmEffect);
    // D3DX uses row vectors, so world is applied first and projection last.
    const D3DXMATRIX wvp = camera.world * camera.view * camera.projection;
    ASSERT_EQ(effect_->SetMatrix("mWVP", &wvp), D3D_OK);
    // The same matrix goes to both parameters; only their declared layouts differ.
    ASSERT_EQ(effect_->SetMatrix("mRows", &wvp), D3D_OK);
    for (const char* technique : {"TColumns", "TRows"}) {
        SCOPED_TRACE(technique);
        ASSERT_EQ(effect_->SetTechnique(technique), D3D_OK);
        const std::vector<uint32_t> picture = DrawWithEffect(WorldTriangle(0xFFFFFFFFu));
        // Shader and fixed-function rasterisation may differ on edge pixels.
        EXPECT_LE(CoverageDifference(picture, reference), covered / 30 + 2);
        // White times the tint from the pixel constants.
        EXPECT_GE(CountNear(picture, 0xFFFF8040u, 3), covered * 9 / 10);
    }
}

// vsArray[0] passes positions through; vsArray[1] halves x and y, shrinking the full-screen quad
// to the centre. psArray[0] outputs red and psArray[1] outputs green.
const char kShaderArrayEffect[] = R"(
int nVertexShader = 0;
int nPixelShader = 0;
VertexShader vsArray[2] = {
    asm {
        vs_1_1
        dcl_position v0
        mov oPos, v0
    },
    asm {
        vs_1_1
        dcl_position v0
        def c0, 0.5, 0.5, 1, 1
        mul oPos, v0, c0
    }
};
PixelShader psArray[2] = {
    asm { ps_2_0
          def c0, 1, 0, 0, 1
          mov oC0, c0 },
    asm { ps_2_0
          def c0, 0, 1, 0, 1
          mov oC0, c0 }
};
technique TArrays {
    pass P0 {
        CullMode = None;
        ZEnable = false;
        VertexShader = (vsArray[nVertexShader]);
        PixelShader = (psArray[nPixelShader]);
    }
}
)";

TEST_F(EffectRenderTest, ShaderArraysIndexedBySetIntPickThePrograms) {
    Create(kShaderArrayEffect);
    struct Case {
        int vs, ps;
        uint32_t centre, corner;
    };
    // The centre is always covered and takes the pixel shader's colour. Pixel (2, 2) lies outside
    // the shrunken quad, which spans only the middle half of the target, so it stays black when vs
    // is 1.
    const Case cases[] = {{0, 0, 0xFFFF0000u, 0xFFFF0000u},
                          {0, 1, 0xFF00FF00u, 0xFF00FF00u},
                          {1, 0, 0xFFFF0000u, 0xFF000000u},
                          {1, 1, 0xFF00FF00u, 0xFF000000u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vs " << c.vs << " ps " << c.ps);
        ASSERT_EQ(effect_->SetInt("nVertexShader", c.vs), D3D_OK);
        // Sets the pixel-shader index through a handle instead of a name, covering both SetInt
        // forms.
        ASSERT_EQ(effect_->SetInt(effect_->GetParameterByName(nullptr, "nPixelShader"), c.ps), D3D_OK);
        const std::vector<uint32_t> picture = DrawWithEffect(ScreenQuad(0xFFFFFFFFu));
        ASSERT_EQ(picture.size(), kSize * kSize);
        // Index 32 × 64 + 32 is the centre pixel.
        EXPECT_TRUE(d3dx_test::ColorNear(picture[(kSize / 2) * kSize + kSize / 2], c.centre, 2));
        EXPECT_TRUE(d3dx_test::ColorNear(picture[2 * kSize + 2], c.corner, 2));
    }
}

TEST_F(EffectRenderTest, ShaderIndexOutOfRangeFailsThePassWithoutDrawing) {
    Create(kShaderArrayEffect);
    // SetInt does not range-check. An index past the end, a negative index, or a huge index must
    // only make applying the pass fail.
    for (int bad : {2, -1, 1000000}) {
        SCOPED_TRACE(bad);
        ASSERT_EQ(effect_->SetInt("nPixelShader", bad), D3D_OK);
        UINT passes = 0;
        ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
        EXPECT_LT(effect_->BeginPass(0), 0);
        // The older Pass call fails on the same index.
        EXPECT_LT(effect_->Pass(0), 0);
        // No pass became active, so EndPass has nothing to end.
        EXPECT_EQ(effect_->EndPass(), D3DERR_INVALIDCALL);
        // End still succeeds, leaving the effect ready for the next iteration's Begin.
        EXPECT_EQ(effect_->End(), D3D_OK);
    }
}

const char kTwoTechniquesEffect[] = R"(
texture tTexture;
sampler2D sTexture = sampler_state {
    Texture = <tTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};
technique TNoTextures {
    pass P0 {
        Lighting = false; CullMode = None; ZEnable = false;
        Texture[0] = NULL;
        ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;
        ColorOp[1] = Disable;
    }
}
technique TTextures {
    pass P0 {
        Lighting = false; CullMode = None; ZEnable = false;
        Sampler[0] = (sTexture);
        ColorOp[0] = Modulate; ColorArg1[0] = Texture; ColorArg2[0] = Diffuse;
        ColorOp[1] = Disable;
    }
}
)";

TEST_F(EffectRenderTest, TechniquesChosenByNameDrawUntexturedAndTextured) {
    Create(kTwoTechniquesEffect);
    // A technique handle compares as its name string. With no SetTechnique call, the first
    // declared technique is current.
    ASSERT_STREQ(effect_->GetCurrentTechnique(), "TNoTextures");
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechniqueByName("TNoTextures"));
    IDirect3DTexture9* texture = SolidTexture(device_.get(), 0xFF0000FFu);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect_->SetTexture("tTexture", texture), D3D_OK);
    texture->Release();
    // Pre-transformed: identity transforms put the quad over the target.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The fixed-function passes set no transforms, so identity keeps the quad over the whole
    // target.
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLDMATRIX(0), D3DTS_VIEW, D3DTS_PROJECTION}) device_->SetTransform(t, &identity);

    const std::vector<ColorVertex> quad = ScreenQuad(0xFFFFFFFFu);
    std::vector<uint32_t> picture = DrawWithEffect(quad);
    EXPECT_EQ(CountNear(picture, 0xFFFFFFFFu, 2), kSize * kSize);

    ASSERT_EQ(effect_->SetTechnique("TTextures"), D3D_OK);
    picture = DrawWithEffect(quad);
    EXPECT_EQ(CountNear(picture, 0xFF0000FFu, 2), kSize * kSize);

    // Index 0 is the first declared technique, so this returns to the untextured output.
    ASSERT_EQ(effect_->SetTechnique(effect_->GetTechnique(0)), D3D_OK);
    picture = DrawWithEffect(quad);
    EXPECT_EQ(CountNear(picture, 0xFFFFFFFFu, 2), kSize * kSize);
}

// Sampler 0 receives the same texture in four ways: a sampler parameter, an inline sampler_state,
// Texture[0] with stage sampler states, and ps_1_1 tex. In the last two techniques the blue vColor
// is added to the red texel, giving magenta.
const char kSampledShaderEffect[] = R"(
texture tTexture;
float4 vColor = { 0, 0, 1, 1 };
sampler sTexture = sampler_state { Texture = (tTexture); MinFilter = Point; MagFilter = Point; };
technique TPs20 {
    pass P0 {
        CullMode = None; ZEnable = false;
        Sampler[0] = <sTexture>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mov oC0, r0 };
    }
}
technique TInline {
    pass P0 {
        CullMode = None; ZEnable = false;
        Sampler[0] = sampler_state { Texture = <tTexture>; MinFilter = Point; MagFilter = Point; };
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mov oC0, r0 };
    }
}
technique TPs20Texture {
    pass P0 {
        CullMode = None; ZEnable = false;
        Texture[0] = <tTexture>;
        MinFilter[0] = Point; MagFilter[0] = Point;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            add oC0, r0, c0 };
        PixelShaderConstant[0] = <vColor>;
    }
}
technique TPs11 {
    pass P0 {
        CullMode = None; ZEnable = false;
        Texture[0] = <tTexture>;
        PixelShaderConstant[0] = <vColor>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_1_1
            tex t0
            add r0, t0, c0 };
    }
}
)";

TEST_F(EffectRenderTest, PixelShadersSampleTheEffectTextures) {
    Create(kSampledShaderEffect);
    IDirect3DTexture9* texture = SolidTexture(device_.get(), 0xFFFF0000u);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect_->SetTexture("tTexture", texture), D3D_OK);
    texture->Release();
    // Black vertices make any colour that appears come from the texture and constants alone.
    const std::vector<ColorVertex> quad = ScreenQuad(0xFF000000u);

    ASSERT_EQ(effect_->SetTechnique("TPs20"), D3D_OK);
    EXPECT_EQ(CountNear(DrawWithEffect(quad), 0xFFFF0000u, 2), kSize * kSize);

    ASSERT_EQ(effect_->SetTechnique("TInline"), D3D_OK);
    EXPECT_EQ(CountNear(DrawWithEffect(quad), 0xFFFF0000u, 2), kSize * kSize);

    ASSERT_EQ(effect_->SetTechnique("TPs20Texture"), D3D_OK);
    EXPECT_EQ(CountNear(DrawWithEffect(quad), 0xFFFF00FFu, 2), kSize * kSize);

    ASSERT_EQ(effect_->SetTechnique("TPs11"), D3D_OK);
    EXPECT_EQ(CountNear(DrawWithEffect(quad), 0xFFFF00FFu, 2), kSize * kSize);
}

TEST_F(EffectRenderTest, CommitChangesReachesTheNextDrawInsideThePass) {
    // The pass's shader outputs c0 directly, so the pixel colour is exactly vColor.
    Create(R"(
float4 vColor = { 1, 0, 0, 1 };
technique T { pass P {
    CullMode = None; ZEnable = false;
    PixelShaderConstant[0] = <vColor>;
    VertexShader = asm { vs_1_1
        dcl_position v0
        mov oPos, v0 };
    PixelShader = asm { ps_2_0
        mov oC0, c0 };
} }
)");
    const std::vector<ColorVertex> quad = ScreenQuad(0xFFFFFFFFu);
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    // Draws go straight to the device inside the pass, with no clear in between. Each full-screen
    // quad overwrites the previous picture.
    ASSERT_EQ(DrawTriangles(device_.get(), quad), D3D_OK);
    EXPECT_EQ(CountNear(device_.ReadTarget(), 0xFFFF0000u, 2), kSize * kSize);

    const D3DXVECTOR4 green(0, 1, 0, 1);
    ASSERT_EQ(effect_->SetVector("vColor", &green), D3D_OK);
    // Not applied until committed.
    ASSERT_EQ(DrawTriangles(device_.get(), quad), D3D_OK);
    EXPECT_EQ(CountNear(device_.ReadTarget(), 0xFFFF0000u, 2), kSize * kSize);
    // CommitChanges pushes the changed vColor to c0, and the next draw turns green.
    ASSERT_EQ(effect_->CommitChanges(), D3D_OK);
    ASSERT_EQ(DrawTriangles(device_.get(), quad), D3D_OK);
    EXPECT_EQ(CountNear(device_.ReadTarget(), 0xFF00FF00u, 2), kSize * kSize);
    EXPECT_EQ(effect_->EndPass(), D3D_OK);
    EXPECT_EQ(effect_->End(), D3D_OK);
}

TEST_F(EffectRenderTest, OlderPassCallAppliesWithoutEndPass) {
    Create(kShaderArrayEffect);
    ASSERT_EQ(effect_->SetInt("nPixelShader", 1), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(passes, 1u);
    // Pass applies pass 0 in place of BeginPass/EndPass, so End follows with no EndPass.
    // nVertexShader is left at 0, so the quad fills the target and psArray[1] colours it green.
    ASSERT_EQ(effect_->Pass(0), D3D_OK);
    ASSERT_EQ(DrawTriangles(device_.get(), ScreenQuad(0xFFFFFFFFu)), D3D_OK);
    EXPECT_EQ(effect_->End(), D3D_OK);
    EXPECT_EQ(CountNear(device_.ReadTarget(), 0xFF00FF00u, 2), kSize * kSize);
}

}  // namespace
}  // namespace effect_test
