// Textures sampled through the pipeline: sampler address modes, filters,
// mip selection, texel formats, cube and volume textures.
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

// Fixture for sampling textures through fixed stages or pixel shaders on screen-space quads. Its
// helpers set stage 0 to pass the texture through and build rectangles with chosen texture
// coordinates.
class TextureDrawTest : public PipelineTest {
protected:
    // Stage 0 outputs the texture as it is.
    void UseTexture() {
        // Colour and alpha both take arg1 alone, so each pixel shows the sampled texel with no
        // diffuse or factor mixed in.
        SetStage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetStage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        SetStage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
    // A screen rectangle (XYZRHW | TEX1) with u, v running from u0, v0 at
    // the top-left corner to u1, v1 at the bottom-right.
    void TexturedRect(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1) {
        Vertices v;
        v.F({left, top, 0.5f, 1}).F({u0, v0});
        v.F({right, top, 0.5f, 1}).F({u1, v0});
        v.F({left, bottom, 0.5f, 1}).F({u0, v1});
        v.F({right, bottom, 0.5f, 1}).F({u1, v1});
        // Stride 24: the x, y, z and rhw floats (16 bytes) and the u, v pair (8).
        SetStream(0, v, 24);
        SetFvf(D3DFVF_XYZRHW | D3DFVF_TEX1);
    }
    // A quad with three-component coordinates (for cube and volume maps).
    void Rect3(float s, float t, float r) {
        Vertices v;
        const float corners[4][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
        // Every corner gets the same (s, t, r), so the whole 16 x 16 quad samples one direction or
        // point and interpolation cannot change it.
        for (const auto& p : corners) v.F({p[0], p[1], 0.5f, 1}).F({s, t, r});
        // Stride 28: four position floats (16 bytes) plus three coordinate floats (12).
        // TEXCOORDSIZE3 declares set 0 as three components wide.
        SetStream(0, v, 28);
        SetFvf(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    }
};

TEST_F(TextureDrawTest, AddressModes) {
    // Red, green; pixel x samples u = (x + 0.5) / 8, away from texel edges.
    const uint32_t texels[2] = {0xFFFF0000u, 0xFF00FF00u};
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 1, texels, 8), nullptr);
    UseTexture();
    // The border colour is blue, so BORDER is the only mode that can produce a 'B'.
    SetSampler(0, D3DSAMP_BORDERCOLOR, 0xFF0000FFu);
    struct Case {
        DWORD mode;
        const char* row;  // R, G or B per pixel
    };
    // u spans about 0..2 over the 16 pixels, and each texel covers half a unit. Traced for pixels
    // 8 to 11, where u lies in 1..1.5: WRAP repeats to red, MIRROR flips back onto green, CLAMP
    // and MIRRORONCE hold the last green texel, and BORDER yields blue.
    const Case cases[] = {
        {D3DTADDRESS_WRAP, "RRRRGGGGRRRRGGGG"},   {D3DTADDRESS_MIRROR, "RRRRGGGGGGGGRRRR"},
        {D3DTADDRESS_CLAMP, "RRRRGGGGGGGGGGGG"},  {D3DTADDRESS_BORDER, "RRRRGGGGBBBBBBBB"},
        // Mirrored once around 0, then clamped.
        {D3DTADDRESS_MIRRORONCE, "RRRRGGGGGGGGGGGG"},
    };
    TexturedRect(0, 0, 16, 16, 0.0625f, 0.5f, 2.0625f, 0.5f);
    for (const Case& c : cases) {
        SetSampler(0, D3DSAMP_ADDRESSU, c.mode);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        std::string row;
        for (int x = 0; x < kSize; ++x) {
            const Rgba p = Pixel(x, 8);
            // Each pixel is classed by its first channel above 200. A '?' marks a mixed or missing
            // colour and fails the row comparison.
            row += p[0] > 200 ? 'R' : p[1] > 200 ? 'G' : p[2] > 200 ? 'B' : '?';
        }
        EXPECT_EQ(row, c.row) << "address mode " << c.mode;
    }
    // Negative coordinates: MIRRORONCE mirrors them, CLAMP does not.
    TexturedRect(0, 0, 16, 16, -0.0625f, 0.5f, -2.0625f, 0.5f);
    for (const Case& c : {Case{D3DTADDRESS_MIRRORONCE, "RRRRGGGGGGGGGGGG"}, Case{D3DTADDRESS_CLAMP, "RRRRRRRRRRRRRRRR"}}) {
        SetSampler(0, D3DSAMP_ADDRESSU, c.mode);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        std::string row;
        for (int x = 0; x < kSize; ++x) row += Pixel(x, 8)[0] > 200 ? 'R' : Pixel(x, 8)[1] > 200 ? 'G' : '?';
        EXPECT_EQ(row, c.row) << "negative u, address mode " << c.mode;
    }
}

TEST_F(TextureDrawTest, DefaultSamplingIsPointAndLinearFilters) {
    const uint32_t texels[2] = {0xFF000000u, 0xFFFFFFFFu};
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 2, 1, texels, 8), nullptr);
    UseTexture();
    TexturedRect(0, 0, 16, 16, 0.0f, 0.5f, 1.0f, 0.5f);
    // Counts the pixels in the middle row whose red is neither near 0 nor near 255, that is,
    // blends of the black and white texels.
    auto greys = [this] {
        int n = 0;
        for (int x = 0; x < kSize; ++x) n += (Pixel(x, 8)[0] > 30 && Pixel(x, 8)[0] < 225) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // With u running from 0 to 1, the texel boundary sits mid-row. Point sampling leaves only pure
    // black and pure white there.
    EXPECT_EQ(greys(), 0) << "Direct3D's default filter is POINT";
    SetSampler(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_GT(greys(), 4) << "LINEAR blends neighbours";
    SetSampler(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_EQ(greys(), 0) << "back to POINT";
}

TEST_F(TextureDrawTest, MipFilterAndMaxMipLevel) {
    // Level 0 red (4 x 4), level 1 green (2 x 2), level 2 blue (1 x 1).
    IDirect3DTexture9* texture = nullptr;
    // Three levels of edge 4, 2 and 1. Each level is locked and filled separately, and rows are
    // offset by the pitch that the lock returns.
    ASSERT_EQ(CreateTexture2DObject(*link_, 4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    objects_.push_back(texture);
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (UINT level = 0; level < 3; ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT edge = 4u >> level;
        for (UINT y = 0; y < edge; ++y)
            for (UINT x = 0; x < edge; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * static_cast<UINT>(locked.Pitch) + x * 4,
                            &colours[level], 4);
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    tracker_->SetTexture(0, ToTextureResource(texture));
    UseTexture();
    struct Case {
        float size;  // on-screen edge of the whole texture
        DWORD mip, maxMip;
        Rgba want;
    };
    // The texture's 4 texels shrink to c.size pixels. 2 pixels is a ratio of 2, selecting level 1;
    // 1 pixel is a ratio of 4, selecting level 2. MAXMIPLEVEL names the most detailed level
    // allowed: 1 forces green at 1:1, and 9, past the last level, still ends on blue level 2.
    const Case cases[] = {
        {2.0f, D3DTEXF_NONE, 0, {255, 0, 0, 255}},   // no mipmapping: level 0
        {2.0f, D3DTEXF_POINT, 0, {0, 255, 0, 255}},  // halved: level 1
        {1.0f, D3DTEXF_POINT, 0, {0, 0, 255, 255}},  // quartered: level 2
        {4.0f, D3DTEXF_POINT, 1, {0, 255, 0, 255}},  // 1:1 but level 1 is the most detailed allowed
        {4.0f, D3DTEXF_POINT, 0, {255, 0, 0, 255}},
        // Without mipmapping the limit still picks the level sampled.
        {4.0f, D3DTEXF_NONE, 2, {0, 0, 255, 255}},
        {4.0f, D3DTEXF_NONE, 9, {0, 0, 255, 255}},
        {4.0f, D3DTEXF_NONE, 0, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh clear, so nothing from the previous case can remain.
        Clear();
        SetSampler(0, D3DSAMP_MIPFILTER, c.mip);
        SetSampler(0, D3DSAMP_MAXMIPLEVEL, c.maxMip);
        TexturedRect(4, 4, 4 + c.size, 4 + c.size, 0, 0, 1, 1);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        // Pixel (4, 4) is the rectangle's top-left pixel, covered at every size down to 1.
        ExpectRgba(Pixel(4, 4), c.want, 0,
                   "size " + std::to_string(c.size) + " mip " + std::to_string(c.mip) + " max " +
                       std::to_string(c.maxMip));
    }
}

TEST_F(TextureDrawTest, TexelFormatsThroughTheFixedStage) {
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> texel;  // one texel in memory order
        Rgba want;
        int tolerance;
    };
    // A8R8G8B8 bytes in memory are B, G, R, A, so 0x99, 0x66, 0x33, 0x80 read back as R 0x33, G
    // 0x66, B 0x99 and alpha 0x80. X8R8G8B8 ignores its fourth byte and reads alpha 255. In
    // A4R4G4B4 0xF84C each nibble n becomes n * 17: 8 gives 0x88, 4 gives 0x44 and C gives 0xCC.
    // L8 copies its value to R, G and B.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0x99, 0x66, 0x33, 0x80}, {0x33, 0x66, 0x99, 0x80}, 0},
        {D3DFMT_X8R8G8B8, {0x99, 0x66, 0x33, 0x00}, {0x33, 0x66, 0x99, 0xFF}, 0},
        {D3DFMT_R5G6B5, {0xE0, 0x07}, {0, 255, 0, 255}, 0},                 // 0x07E0: green
        {D3DFMT_A4R4G4B4, {0x4C, 0xF8}, {0x88, 0x44, 0xCC, 0xFF}, 0},       // 0xF84C
        {D3DFMT_L8, {0x80}, {0x80, 0x80, 0x80, 0xFF}, 0},
    };
    UseTexture();
    TexturedRect(0, 0, 16, 16, 0, 0, 1, 1);
    for (const Case& c : cases) {
        // Each case replaces the stage 0 texture with a 1 x 1 texture whose pitch is the size of
        // one texel.
        ASSERT_NE(MakeTexture(c.format, 1, 1, c.texel.data(), static_cast<UINT>(c.texel.size())), nullptr);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        ExpectRgba(Pixel(8, 8), c.want, c.tolerance, "format " + std::to_string(c.format));
    }
}

TEST_F(TextureDrawTest, CompressedDxt1) {
    // One 4 x 4 block: colour 0 red (565 0xF800), colour 1 blue, all
    // indices 0.
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    ASSERT_NE(MakeTexture(D3DFMT_DXT1, 4, 4, block, 8), nullptr);
    UseTexture();
    TexturedRect(0, 0, 16, 16, 0, 0, 1, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {255, 0, 0, 255}, 0, "DXT1");
}

// ps_2_0: texld r0, t0, s0 with a sampler of `type`, then oC0 = r0 * c0 + c1.
std::vector<uint32_t> SamplePs(uint32_t type, uint32_t mask) {
    return Stream(PsVersion(2, 0))
        .Op(kDcl, {0x80000000u, Dst(kTexture, 0, mask)})
        .Op(kDcl, {DclSampler(type), Dst(kSampler, 0)})
        .Op(kTex, {Dst(kTemp, 0), Src(kTexture, 0), Src(kSampler, 0)})
        .Op(kMad, {Dst(kTemp, 0), Src(kTemp, 0), Src(kConst, 0), Src(kConst, 1)})
        .Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)})
        .End();
}

TEST_F(TextureDrawTest, SignedQ8W8V8U8SampledByAPixelShader) {
    IDirect3DPixelShader9* ps = MakePixelShader(SamplePs(2, 0x3));
    ASSERT_NE(ps, nullptr);
    tracker_->SetPixelShader(ToObject(ps));
    // Signed values shown as value * 0.5 + 0.5.
    const float scale[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    tracker_->SetPixelShaderConstantF(0, scale, 2);
    // U = 127 (1.0), V = -127 (-1.0), W = 0, Q = 64 (about 0.5).
    const uint8_t texel[4] = {0x7F, 0x81, 0x00, 0x40};
    ASSERT_NE(MakeTexture(D3DFMT_Q8W8V8U8, 1, 1, texel, 4), nullptr);
    TexturedRect(0, 0, 16, 16, 0, 0, 1, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {255, 0, 128, 192}, 2, "Q8W8V8U8");
}

TEST_F(TextureDrawTest, CubeMapSampledByAPixelShader) {
    IDirect3DPixelShader9* ps = MakePixelShader(SamplePs(3, 0x7));
    ASSERT_NE(ps, nullptr);
    tracker_->SetPixelShader(ToObject(ps));
    // With c0 = 1 and c1 = 0, the shader passes the sampled texel through unchanged.
    const float pass[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    tracker_->SetPixelShaderConstantF(0, pass, 2);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(*link_, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    objects_.push_back(cube);
    // One colour per face, in D3DCUBEMAP_FACES order: +X, -X, +Y, -Y, +Z, -Z. The cases check that
    // each axis direction reaches its own face.
    const uint32_t faces[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    for (int f = 0; f < 6; ++f) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, &faces[f], 4);
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0), D3D_OK);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    tracker_->SetTexture(0, ToTextureResource(cube));
    struct Case {
        float s, t, r;
        Rgba want;
    };
    const Case cases[] = {{1, 0, 0, {255, 0, 0, 255}},   {-1, 0, 0, {0, 255, 0, 255}},
                          {0, 1, 0, {0, 0, 255, 255}},   {0, -1, 0, {255, 255, 0, 255}},
                          {0, 0, 1, {0, 255, 255, 255}}, {0, 0, -1, {255, 0, 255, 255}}};
    for (const Case& c : cases) {
        Rect3(c.s, c.t, c.r);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
        ExpectRgba(Pixel(8, 8), c.want, 0, "direction " + std::to_string(c.s) + "," + std::to_string(c.t) + "," +
                                               std::to_string(c.r));
    }
}

TEST_F(TextureDrawTest, VolumeTextureSampledByAPixelShader) {
    IDirect3DPixelShader9* ps = MakePixelShader(SamplePs(4, 0x7));
    ASSERT_NE(ps, nullptr);
    tracker_->SetPixelShader(ToObject(ps));
    const float pass[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    tracker_->SetPixelShaderConstantF(0, pass, 2);
    IDirect3DVolumeTexture9* volume = nullptr;
    // A 1 x 1 x 2 volume with a single level.
    ASSERT_EQ(CreateVolumeTextureObject(*link_, 1, 1, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume), D3D_OK);
    objects_.push_back(volume);
    D3DLOCKED_BOX locked{};
    ASSERT_EQ(volume->LockBox(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
    std::memcpy(locked.pBits, &red, 4);
    // Slice 1 starts SlicePitch bytes after slice 0.
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + locked.SlicePitch, &green, 4);
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    tracker_->SetTexture(0, ToTextureResource(volume));
    // r = 0.25 is the centre of the first of the two depth slices, and 0.75 the centre of the
    // second, so point sampling returns a single slice's colour.
    Rect3(0.5f, 0.5f, 0.25f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {255, 0, 0, 255}, 0, "slice 0");
    Rect3(0.5f, 0.5f, 0.75f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "slice 1");
}

TEST_F(TextureDrawTest, Ps11TakesTheKindOfTheBoundTexture) {
    // ps_1_1 has no sampler declarations: a cube bound to stage 0 must be
    // sampled as a cube.
    const auto ps = Stream(PsVersion(1, 1)).Op(kTex, {Dst(kTexture, 0)}).Op(kMov, {Dst(kTemp, 0), Src(kTexture, 0)}).End();
    IDirect3DPixelShader9* shader = MakePixelShader(ps);
    ASSERT_NE(shader, nullptr);
    tracker_->SetPixelShader(ToObject(shader));
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(*link_, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    objects_.push_back(cube);
    for (int f = 0; f < 6; ++f) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &locked, nullptr, 0), D3D_OK);
        // Only face 1, the -X face, is green; any other face shows red.
        const uint32_t colour = f == 1 ? 0xFF00FF00u : 0xFFFF0000u;
        std::memcpy(locked.pBits, &colour, 4);
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0), D3D_OK);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    tracker_->SetTexture(0, ToTextureResource(cube));
    Rect3(-1, 0, 0);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "negative X face");
    // A 2D texture again: the default translation.
    const uint32_t texel = 0xFF0000FFu;
    // Binding a 2D texture to the same stage after the cube checks that the shader follows the new
    // kind. The full rectangle samples its single blue texel.
    ASSERT_NE(MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &texel, 4), nullptr);
    TexturedRect(0, 0, 16, 16, 0, 0, 1, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {0, 0, 255, 255}, 0, "2D");
}

}  // namespace
}  // namespace pipeline_test
