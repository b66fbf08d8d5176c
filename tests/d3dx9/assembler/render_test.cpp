// Assembled programs drawn on the real offscreen device: matrix transforms
// (m4x4 and dp4), texture modulation in ps_1_1 and ps_2_0, a dp3 lighting
// term, the _bx2 and _sat modifiers, a co-issued pair and 3.0 semantics,
// checked by the pixels read back.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "assembler_test_support.h"
#include "offscreen_device.h"

namespace {

// Side of the square render target. At reads rows of exactly kSize pixels, and the probe points 16
// and 48 are the centres of the four 32-pixel quarters.
constexpr UINT kSize = 64;

// The field order follows the FVF layout rule for kFvf: position, normal, diffuse, then one
// two-float texture coordinate. Every field is four bytes, so sizeof(Vertex) is the 36-byte stride
// that DrawQuad passes.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// gtest builds a fresh fixture for each test, and with it a fresh device_. Render states that one
// test sets, such as blending, therefore never reach the next.
class AssembledDraw : public ::testing::Test {
protected:
    // Culling is off so both strip triangles draw whatever their winding after a transform. Depth
    // testing is off so the quad at z 0.5 draws over each clear without depending on the depth
    // buffer.
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    }
    void TearDown() override {
        // If the device failed to open, SetUp stopped before any shader or texture was made, so
        // there is nothing to unbind or release.
        if (!device_.ok()) return;
        // Unbinding first leaves the device holding no binding to the objects released below.
        device_->SetVertexShader(nullptr);
        device_->SetPixelShader(nullptr);
        device_->SetTexture(0, nullptr);
        if (vs_ != nullptr) vs_->Release();
        if (ps_ != nullptr) ps_->Release();
        if (texture_ != nullptr) texture_->Release();
    }

    // Returns the assembled token words, or an empty vector when no shader buffer came back. Any
    // text in the error buffer is reported as a failure even when hr is D3D_OK. The length is
    // passed explicitly, so the source needs no terminator.
    std::vector<uint32_t> Assemble(const std::string& source) {
        ID3DXBuffer* shader = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                              &shader, &errors);
        std::vector<uint32_t> words;
        if (errors != nullptr) {
            ADD_FAILURE() << static_cast<const char*>(errors->GetBufferPointer());
            errors->Release();
        }
        EXPECT_EQ(hr, D3D_OK);
        if (shader != nullptr) {
            // The buffer size is in bytes, so dividing by 4 gives the DWORD token count. The copy
            // is made before Release frees the buffer.
            words.resize(shader->GetBufferSize() / 4);
            std::memcpy(words.data(), shader->GetBufferPointer(), words.size() * 4);
            shader->Release();
        }
        return words;
    }

    // Replaces the bound pair with new shaders from source.
    void UseShaders(const std::string& vsSource, const std::string& psSource) {
        // The old shaders are unbound, released and nulled before the new ones are built. If an
        // assertion below returns early, TearDown then finds null pointers instead of releasing
        // the same objects a second time.
        device_->SetVertexShader(nullptr);
        device_->SetPixelShader(nullptr);
        if (vs_ != nullptr) vs_->Release();
        if (ps_ != nullptr) ps_->Release();
        vs_ = nullptr;
        ps_ = nullptr;
        const auto vs = Assemble(vsSource);
        const auto ps = Assemble(psSource);
        // A fatal assertion here returns only from UseShaders; the calling test body keeps
        // running.
        ASSERT_FALSE(vs.empty());
        ASSERT_FALSE(ps.empty());
        // CreateVertexShader reads DWORD tokens, so the uint32_t words are reinterpreted in place.
        // The vectors live until this function ends, past both create calls.
        ASSERT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(vs.data()), &vs_), D3D_OK);
        ASSERT_EQ(device_->CreatePixelShader(reinterpret_cast<const DWORD*>(ps.data()), &ps_), D3D_OK);
        ASSERT_EQ(device_->SetVertexShader(vs_), D3D_OK);
        ASSERT_EQ(device_->SetPixelShader(ps_), D3D_OK);
    }

    // count is in four-float registers: VertexConstants(0, kHalfRight, 4) loads 16 floats into
    // c0..c3.
    void VertexConstants(UINT start, const float* values, UINT count) {
        ASSERT_EQ(device_->SetVertexShaderConstantF(start, values, count), D3D_OK);
    }
    void PixelConstants(UINT start, const float* values, UINT count) {
        ASSERT_EQ(device_->SetPixelShaderConstantF(start, values, count), D3D_OK);
    }

    // A 2 x 2 texture on stage 0: red, green / blue, white.
    void QuadrantTexture() {
        // A8R8G8B8 texels are 4 bytes, so each 8-byte memcpy writes one row of two texels. Rows
        // advance by Pitch, which can be wider than 8 bytes.
        ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // With the default point filtering, each screen quarter of the full-screen quad samples
        // one texel. At (16,16) u and v are near 0.25, which gives red; at (48,48) they are near
        // 0.75, which gives white.
        const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
        for (int row = 0; row < 2; ++row) {
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, texels + row * 2, 8);
        }
        ASSERT_EQ(texture_->UnlockRect(0), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, texture_), D3D_OK);
    }

    // The full-screen quad with one colour and normal, texture 0..1 across.
    std::vector<uint32_t> DrawQuad(D3DCOLOR color, float nx = 0, float ny = 0, float nz = 1) {
        // Clip-space corners at z 0.5 in strip order: top-left, top-right, bottom-left,
        // bottom-right. v runs from 0 at the top to 1 at the bottom, matching the texture rows. A
        // three-float position reaches the shader with w 1, so mov oPos, v0 covers the whole
        // target.
        const Vertex quad[4] = {
            {-1, 1, 0.5f, nx, ny, nz, color, 0, 0},
            {1, 1, 0.5f, nx, ny, nz, color, 1, 0},
            {-1, -1, 0.5f, nx, ny, nz, color, 0, 1},
            {1, -1, 0.5f, nx, ny, nz, color, 1, 1},
        };
        // Each draw starts from opaque black, the value every outside-the-quad check expects.
        EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        EXPECT_EQ(device_->SetFVF(kFvf), D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        return device_.ReadTarget();
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, UINT x, UINT y) {
        // An empty readback gives 0 at every point, so each check fails with a message instead of
        // indexing past the end.
        return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * kSize + x];
    }

    void ExpectPixel(const std::vector<uint32_t>& pixels, UINT x, UINT y, uint32_t want, int tolerance,
                     const char* what) {
        const uint32_t got = At(pixels, x, y);
        // ColorNear judges closeness with the given tolerance; the message prints both colours in
        // hex.
        EXPECT_TRUE(d3dx_test::ColorNear(got, want, tolerance))
            << what << " at (" << x << ", " << y << "): got " << std::hex << got << ", want " << want;
    }

    d3dx_test::OffscreenDevice device_{kSize, kSize};
    IDirect3DVertexShader9* vs_ = nullptr;
    IDirect3DPixelShader9* ps_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
};

// Passes the interpolated diffuse colour v0 straight to the output.
const char kPs11Colour[] = "ps_1_1\nmov r0, v0\n";

// Rows of a matrix scaling x and y by a half and moving x right by a half:
// the quad covers the right half of the middle band.
const float kHalfRight[16] = {0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(AssembledDraw, Vs11TransformsByTheMatrixInC0ToC3) {
    const char* transforms[] = {
        "vs_1_1\ndcl_position v0\ndcl_color v1\nm4x4 oPos, v0, c0\nmov oD0, v1\n",
        "vs_1_1\ndcl_position v0\ndcl_color v1\n"
        "dp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\nmov oD0, v1\n",
    };
    for (const char* vs : transforms) {
        // Tags any failure with the program text that produced it.
        SCOPED_TRACE(vs);
        UseShaders(vs, kPs11Colour);
        VertexConstants(0, kHalfRight, 4);
        const auto pixels = DrawQuad(0xFF20C040u);
        ExpectPixel(pixels, 48, 32, 0xFF20C040u, 1, "inside the moved quad");
        ExpectPixel(pixels, 40, 20, 0xFF20C040u, 1, "inside, upper part");
        ExpectPixel(pixels, 16, 32, 0xFF000000u, 0, "left half, outside");
        ExpectPixel(pixels, 48, 4, 0xFF000000u, 0, "above the scaled quad");
        ExpectPixel(pixels, 48, 60, 0xFF000000u, 0, "below the scaled quad");
    }
}

TEST_F(AssembledDraw, Ps11ModulatesTheTextureByTheDiffuseColour) {
    // tex t0 samples stage 0 at texture coordinate set 0, and mul multiplies by the diffuse
    // colour. White leaves each texel unchanged. 0x80 grey halves each colour channel (0xFF * 0x80
    // / 0xFF = 0x80), so red becomes 0xFF800000.
    UseShaders("vs_1_1\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\nmov oPos, v0\nmov oD0, v1\nmov oT0, v2\n",
               "ps_1_1\ntex t0\nmul r0, t0, v0\n");
    QuadrantTexture();
    const auto white = DrawQuad(0xFFFFFFFFu);
    ExpectPixel(white, 16, 16, 0xFFFF0000u, 2, "red texel");
    ExpectPixel(white, 48, 16, 0xFF00FF00u, 2, "green texel");
    ExpectPixel(white, 16, 48, 0xFF0000FFu, 2, "blue texel");
    ExpectPixel(white, 48, 48, 0xFFFFFFFFu, 2, "white texel");
    const auto grey = DrawQuad(0xFF808080u);
    ExpectPixel(grey, 16, 16, 0xFF800000u, 2, "red texel, half");
    ExpectPixel(grey, 48, 48, 0xFF808080u, 2, "white texel, half");
}

TEST_F(AssembledDraw, Ps20TexldModulatesTheTextureByTheDiffuseColour) {
    // The identity in c0..c3 lets m4x4 pass positions through. The colour (0x80, 0xFF, 0x80)
    // halves only red and blue: the red texel gives 0x80 red, green stays 0xFF, blue gives 0x80
    // blue, and white gives the colour itself.
    UseShaders("vs_2_0\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n"
               "m4x4 oPos, v0, c0\nmov oD0, v1\nmov oT0.xy, v2\n",
               "ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, v0\nmov oC0, r0\n");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    VertexConstants(0, identity, 4);
    QuadrantTexture();
    const auto pixels = DrawQuad(0xFF80FF80u);
    ExpectPixel(pixels, 16, 16, 0xFF800000u, 2, "red texel");
    ExpectPixel(pixels, 48, 16, 0xFF00FF00u, 2, "green texel");
    ExpectPixel(pixels, 16, 48, 0xFF000080u, 2, "blue texel");
    ExpectPixel(pixels, 48, 48, 0xFF80FF80u, 2, "white texel");
}

TEST_F(AssembledDraw, Vs11Dp3LightingTerm) {
    // colour = max(dot(normal, light), 0) * c6
    UseShaders("vs_1_1\ndcl_position v0\ndcl_normal v1\n"
               "mov oPos, v0\ndp3 r0.x, v1, c4\nmax r0.x, r0.x, c5.x\nmul oD0, r0.x, c6\n",
               kPs11Colour);
    // c4 is the light direction (0, 0.6, 0.8), c5.x the zero floor for max, and c6 the light
    // colour (1, 0.5, 0.25, 1). That is three registers of twelve floats, loaded starting at c4.
    const float light[12] = {0, 0.6f, 0.8f, 0, 0, 0, 0, 0, 1.0f, 0.5f, 0.25f, 1.0f};
    VertexConstants(4, light, 3);
    const auto facing = DrawQuad(0xFFFFFFFFu, 0, 0, 1);
    // 0.8 * (1, 0.5, 0.25) = (204, 102, 51)
    ExpectPixel(facing, 32, 32, 0xFFCC6633u, 2, "lit at 0.8");
    // With normal (0, 0, -1) the dot product is -0.8; max with c5.x gives 0, so the output is
    // black.
    const auto away = DrawQuad(0xFFFFFFFFu, 0, 0, -1);
    ExpectPixel(away, 32, 32, 0xFF000000u, 1, "facing away, clamped by max");
}

TEST_F(AssembledDraw, Ps11Bx2AndSatInALightingTerm) {
    // The diffuse colour holds a normal packed as 0.5 + n / 2, c0 the
    // light the same way; _bx2 unpacks both. _sat clamps the dot product
    // before the 0.5 is added, so a light from behind gives 0.5, not 0.
    UseShaders("vs_1_1\ndcl_position v0\ndcl_color v1\nmov oPos, v0\nmov oD0, v1\n",
               "ps_1_1\ndef c1, 0.5, 0.5, 0.5, 1.0\ndp3_sat r0, v0_bx2, c0_bx2\nadd r0, r0, c1\n");
    const float front[4] = {0.5f, 0.5f, 1.0f, 1.0f};  // unpacks to (0, 0, 1)
    PixelConstants(0, front, 1);
    // 0x80 is about 0.502, so _bx2 gives about (0.004, 0.004, 1), close to (0, 0, 1). The dot of 1
    // plus 0.5 is 1.5, which the write to the 8-bit target clamps to 1.
    const auto lit = DrawQuad(0xFF8080FFu);  // normal (0, 0, 1)
    ExpectPixel(lit, 32, 32, 0xFFFFFFFFu, 2, "light along the normal: 1 + 0.5, shown as 1");
    const float behind[4] = {0.5f, 0.5f, 0.0f, 1.0f};  // unpacks to (0, 0, -1)
    PixelConstants(0, behind, 1);
    const auto back = DrawQuad(0xFF8080FFu);
    ExpectPixel(back, 32, 32, 0xFF808080u, 2, "dot -1 saturated to 0, plus 0.5");
}

TEST_F(AssembledDraw, Ps11WithoutSatKeepsTheNegativeDot) {
    // The same program without _sat: -1 + 0.5 is below zero, black.
    UseShaders("vs_1_1\ndcl_position v0\ndcl_color v1\nmov oPos, v0\nmov oD0, v1\n",
               "ps_1_1\ndef c1, 0.5, 0.5, 0.5, 1.0\ndp3 r0, v0_bx2, c0_bx2\nadd r0, r0, c1\n");
    const float behind[4] = {0.5f, 0.5f, 0.0f, 1.0f};
    PixelConstants(0, behind, 1);
    const auto back = DrawQuad(0xFF8080FFu);
    ExpectPixel(back, 32, 32, 0xFF000000u, 2, "dot -1 + 0.5");
}

TEST_F(AssembledDraw, Ps11CoissuedAlphaAndColourHalves) {
    // rgb from the constant, alpha from the vertex colour in the co-issued
    // half; blending by that alpha over black shows both halves.
    UseShaders("vs_1_1\ndcl_position v0\ndcl_color v1\nmov oPos, v0\nmov oD0, v1\n",
               "ps_1_1\nmov r0.rgb, c0\n+mov r0.a, v0.a\n");
    const float c0[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    PixelConstants(0, c0, 1);
    // Source times its alpha plus destination times one minus that alpha; over the black clear
    // only the source term remains.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    const auto quarter = DrawQuad(0x40FFFFFFu);
    // (0.25, 0.5, 1) * 64 / 255
    ExpectPixel(quarter, 32, 32, 0xFF102040u, 2, "colour scaled by the co-issued alpha");
    // Alpha 0xFF leaves the constant unchanged: 0.25, 0.5 and 1 become about 0x40, 0x80 and 0xFF.
    const auto full = DrawQuad(0xFFFFFFFFu);
    ExpectPixel(full, 32, 32, 0xFF4080FFu, 2, "opaque");
}

TEST_F(AssembledDraw, Version3ProgramsPassSemanticsAndBranchOnConstants) {
    // vs_3_0 hands the colour on through an output of its own choosing;
    // ps_3_0 takes it by semantic and picks c0 or the colour by b0.
    UseShaders("vs_3_0\ndcl_position v0\ndcl_color v1\ndcl_position o0\ndcl_color o3\nmov o0, v0\nmov o3, v1\n",
               "ps_3_0\ndcl_color v0\ndefb b1, true\nmov r0, v0\nif b0\nmov r0, c0\nendif\nmov oC0, r0\n");
    // defb sets only b1, while the if reads b0, which the test sets with SetPixelShaderConstantB
    // before each draw. c0 is (0, 0, 1, 1), opaque blue.
    const float c0[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    PixelConstants(0, c0, 1);
    const BOOL off = FALSE;
    // With b0 false the if body is skipped, so r0 keeps the interpolated colour 0xFFFF8000.
    ASSERT_EQ(device_->SetPixelShaderConstantB(0, &off, 1), D3D_OK);
    ExpectPixel(DrawQuad(0xFFFF8000u), 32, 32, 0xFFFF8000u, 1, "b0 false: the colour");
    const BOOL on = TRUE;
    ASSERT_EQ(device_->SetPixelShaderConstantB(0, &on, 1), D3D_OK);
    ExpectPixel(DrawQuad(0xFFFF8000u), 32, 32, 0xFF0000FFu, 1, "b0 true: c0");
}

}  // namespace
