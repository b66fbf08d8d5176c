// Fixed-function values the pipeline uploads (transforms, lights,
// material, texture factor, fog) and every vertex element type read
// through a declaration.
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

using FixedDrawTest = PipelineTest;

// XYZ | NORMAL quad over clip x in [x0, x1], whole height, normal toward
// the viewer (-z).
void NormalQuad(Vertices& v, float x0, float x1) {
    // Corners go in strip order. Each vertex is three position floats and three normal floats, 24
    // bytes, which is the stride used with this quad.
    const float corners[4][2] = {{x0, 1}, {x1, 1}, {x0, -1}, {x1, -1}};
    for (const auto& p : corners) v.F({p[0], p[1], 0.5f}).F({0, 0, -1});
}

// The quad spans clip x -1..0 and y -1..1. The world translation moves it to x 0..1 and the view
// halves y to -0.5..0.5, so on the 16-pixel target it covers columns 8..15 and rows 4..11.
TEST_F(FixedDrawTest, TransformsPlaceGeometry) {
    UseDiffuse();
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Vertices v;
    const float corners[4][2] = {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
    for (const auto& p : corners) v.F({p[0], p[1], 0.5f}).C(0xFFFF0000u);
    SetStream(0, v, 16);
    // World moves right by one (row vectors: the translation is row 4), view
    // squeezes y by half, projection is identity.
    D3DMATRIX world = state::IdentityMatrix();
    // With row vectors, _41 is the x translation.
    world._41 = 1.0f;
    D3DMATRIX view = state::IdentityMatrix();
    view._22 = 0.5f;
    tracker_->SetTransform(D3DTS_WORLDMATRIX(0), world);
    tracker_->SetTransform(D3DTS_VIEW, view);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    std::string want;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) want += (x >= 8 && y >= 4 && y < 12) ? '#' : '.';
        want += '\n';
    }
    // A red byte above 200 marks covered pixels, since the vertex colour is full red.
    EXPECT_EQ(Picture([](const Rgba& p) { return p[0] > 200; }), want);
}

TEST_F(FixedDrawTest, LightsAndMaterialReachTheVertexProgram) {
    SetRs(D3DRS_LIGHTING, TRUE);
    // Selecting the diffuse vertex colour sends the lit colour straight to the pixel without
    // texturing.
    SetStage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStage(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    // An ambient reflectance of 1 passes the global ambient colour through unchanged.
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    tracker_->SetMaterial(material);
    // Light 0 white along +z (toward the quad's front); light 5 green.
    D3DLIGHT9 light = state::DefaultLight();
    tracker_->SetLight(0, light);
    tracker_->LightEnable(0, TRUE);
    D3DLIGHT9 green = light;
    green.Diffuse = {0.0f, 0.5f, 0.0f, 1.0f};
    tracker_->SetLight(5, green);
    tracker_->LightEnable(5, TRUE);
    // A global ambient of blue 0x20 adds 0.125 to blue, which the 1.0 diffuse blue already
    // saturates.
    SetRs(D3DRS_AMBIENT, 0xFF000020u);
    SetFvf(D3DFVF_XYZ | D3DFVF_NORMAL);
    Vertices v;
    NormalQuad(v, -1, 1);
    SetStream(0, v, 24);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    // (0.5, 0.25 + 0.25 * 0.5, 1.0) diffuse, plus ambient blue 0x20.
    ExpectRgba(Pixel(8, 8), {128, 96, 255, 255}, 2, "two lights");
    tracker_->LightEnable(5, FALSE);
    // With light 5 off and a red ambient, red is 0.5 + 0.125 = 0.625, about 160; green is 0.25,
    // 64; blue is 1.0, 255.
    SetRs(D3DRS_AMBIENT, 0xFF200000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {160, 64, 255, 255}, 2, "light 5 off, red ambient");
    // A new diffuse of (0, 1, 0) under the white light, plus red ambient 0.125, gives 32, 255, 0.
    material.Diffuse = {0.0f, 1.0f, 0.0f, 1.0f};
    tracker_->SetMaterial(material);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {32, 255, 0, 255}, 2, "new material");
}

TEST_F(FixedDrawTest, TextureFactorAndFog) {
    SetStage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // With TFACTOR as the only argument, the texture factor's red replaces the green vertex
    // colour.
    SetStage(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    SetRs(D3DRS_TEXTUREFACTOR, 0xFFFF0000u);
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Vertices v;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& p : corners) v.F({p[0], p[1], 0.5f}).C(0xFF00FF00u);
    SetStream(0, v, 16);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {255, 0, 0, 255}, 0, "texture factor");
    // Linear pixel fog from 0 to 1 at depth 0.5: half fog colour.
    const float start = 0.0f, end = 1.0f;
    DWORD bits = 0;
    SetRs(D3DRS_FOGENABLE, TRUE);
    SetRs(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    // Float render states carry the float's bit pattern in the DWORD, so memcpy copies the bits
    // instead of converting the value.
    std::memcpy(&bits, &start, 4);
    SetRs(D3DRS_FOGSTART, bits);
    std::memcpy(&bits, &end, 4);
    SetRs(D3DRS_FOGEND, bits);
    SetRs(D3DRS_FOGCOLOR, 0xFF0000FFu);
    // The linear fog factor is (end - z) / (end - start) = (1 - 0.5) / 1 = 0.5, which mixes red
    // and the blue fog colour half each into 128, 0, 128.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << pipeline_.LastProgramError();
    ExpectRgba(Pixel(8, 8), {128, 0, 128, 255}, 2, "half fogged");
}

// Draws a full-screen quad whose colour comes from one element in stream 1, once per declaration
// type, then expects a packed type to be refused.
TEST_F(FixedDrawTest, VertexElementTypesThroughADeclaration) {
    // vs_1_1 copies COLOR0 to oD0, ps_1_1 outputs it: the element's value
    // shows as the pixel.
    const auto vs = Stream(VsVersion(1, 1))
                        .Op(kDcl, {DclUsage(D3DDECLUSAGE_POSITION), Dst(kInput, 0)})
                        .Op(kDcl, {DclUsage(D3DDECLUSAGE_COLOR), Dst(kInput, 1)})
                        .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                        .Op(kMov, {Dst(kAttrOut, 0), Src(kInput, 1)})
                        .End();
    // In ps_1_1, r0 is the colour output, so this mov writes v0 to the pixel.
    const auto ps = Stream(PsVersion(1, 1)).Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)}).End();
    tracker_->SetVertexShader(ToObject(MakeVertexShader(vs)));
    tracker_->SetPixelShader(ToObject(MakePixelShader(ps)));
    Vertices positions;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& p : corners) positions.F({p[0], p[1], 0.5f});
    // Stream 0 holds only positions at 12 bytes each; the element under test comes from stream 1.
    SetStream(0, positions, 12);
    struct Case {
        BYTE type;
        std::vector<uint8_t> bytes;  // one element
        Rgba want;
    };
    // f copies each float's bytes in host order; u16 below writes each value low byte first.
    auto f = [](std::initializer_list<float> vs) {
        std::vector<uint8_t> b;
        for (float v : vs) {
            uint8_t w[4];
            std::memcpy(w, &v, 4);
            b.insert(b.end(), w, w + 4);
        }
        return b;
    };
    auto u16 = [](std::initializer_list<uint16_t> vs) {
        std::vector<uint8_t> b;
        for (uint16_t v : vs) {
            b.push_back(static_cast<uint8_t>(v & 0xFF));
            b.push_back(static_cast<uint8_t>(v >> 8));
        }
        return b;
    };
    // Components a type lacks read as 0 for colour and 1 for alpha, so FLOAT1 0.5 gives 128, 0, 0,
    // 255. D3DCOLOR bytes are stored B, G, R, A, so 0x20, 0x40, 0xFF, 0x80 gives red 255, green
    // 64, blue 32. Unnormalised UBYTE4 and SHORT values of 1 saturate to 255. SHORT2N 16384 /
    // 32767 and USHORT2N 32768 / 65535 both come to about 0.5, or 128. The half floats 0x3800 and
    // 0x3400 are 0.5 and 0.25.
    const Case cases[] = {
        {D3DDECLTYPE_FLOAT1, f({0.5f}), {128, 0, 0, 255}},
        {D3DDECLTYPE_FLOAT2, f({0.25f, 0.5f}), {64, 128, 0, 255}},
        {D3DDECLTYPE_FLOAT3, f({0.25f, 0.5f, 0.75f}), {64, 128, 191, 255}},
        {D3DDECLTYPE_FLOAT4, f({1.0f, 0.0f, 0.5f, 0.25f}), {255, 0, 128, 64}},
        {D3DDECLTYPE_D3DCOLOR, {0x20, 0x40, 0xFF, 0x80}, {255, 64, 32, 128}},
        {D3DDECLTYPE_UBYTE4, {1, 0, 1, 0}, {255, 0, 255, 0}},
        {D3DDECLTYPE_UBYTE4N, {255, 128, 0, 64}, {255, 128, 0, 64}},
        {D3DDECLTYPE_SHORT2, u16({1, 0}), {255, 0, 0, 255}},
        {D3DDECLTYPE_SHORT4, u16({0, 1, 1, 0}), {0, 255, 255, 0}},
        {D3DDECLTYPE_SHORT2N, u16({16384, 32767}), {128, 255, 0, 255}},
        {D3DDECLTYPE_SHORT4N, u16({0, 32767, 16384, 32767}), {0, 255, 128, 255}},
        {D3DDECLTYPE_USHORT2N, u16({32768, 65535}), {128, 255, 0, 255}},
        {D3DDECLTYPE_USHORT4N, u16({65535, 0, 0, 65535}), {255, 0, 0, 255}},
        {D3DDECLTYPE_FLOAT16_2, u16({0x3800, 0x3400}), {128, 64, 0, 255}},
        {D3DDECLTYPE_FLOAT16_4, u16({0x3C00, 0x0000, 0x3800, 0x3C00}), {255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        // Each type gets a fresh declaration, with the colour element at offset 0 of stream 1.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {1, 0, c.type, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            D3DDECL_END()};
        IDirect3DVertexDeclaration9* decl = nullptr;
        ASSERT_EQ(CreateVertexDeclarationObject(*link_, elements, &decl), D3D_OK) << int(c.type);
        objects_.push_back(decl);
        SetDecl(decl);
        std::vector<uint8_t> raw;
        // The same element is repeated for all four vertices, so the colour is constant over the
        // quad and any sampled pixel shows it.
        for (int i = 0; i < 4; ++i) raw.insert(raw.end(), c.bytes.begin(), c.bytes.end());
        IDirect3DVertexBuffer9* vb = nullptr;
        ASSERT_EQ(CreateVertexBufferObject(*link_, static_cast<UINT>(raw.size()), 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
        objects_.push_back(vb);
        void* p = nullptr;
        // Offset and size 0 lock the whole buffer, which holds exactly four elements.
        ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
        std::memcpy(p, raw.data(), raw.size());
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        // The stride is one element, so vertex n reads the bytes at n times the element size.
        tracker_->SetStreamSource(1, ToObject(vb), 0, static_cast<UINT>(c.bytes.size()));
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK) << int(c.type) << pipeline_.LastProgramError();
        ExpectRgba(Pixel(8, 8), c.want, 2, "type " + std::to_string(c.type));
    }
    // Types GL cannot read as Direct3D defines them are refused at draw.
    const D3DVERTEXELEMENT9 packed[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_DEC3N, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    // The declaration itself is accepted; the refusal comes only from PrepareDraw, as E_NOTIMPL
    // rather than an invalid-call error.
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, packed, &decl), D3D_OK);
    objects_.push_back(decl);
    SetDecl(decl);
    EXPECT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), E_NOTIMPL);
}

}  // namespace
}  // namespace pipeline_test
