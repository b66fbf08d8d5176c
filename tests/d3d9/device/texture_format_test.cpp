// Every texture format the device reports as supported can be made, filled
// through a lock and sampled with the documented meaning of its bits; cube
// and volume textures sample the face and slice their coordinates name.
#include <cstring>

#include "device_fixture.h"

namespace device_test {
namespace {

class TextureTest : public DeviceTest {
protected:
    // The fixture's device is released and replaced by one with an A8R8G8B8 back buffer, so
    // texture alpha reaches the read-back pixels. Z testing is off so no earlier depth can hide
    // the quad.
    void SetUp() override {
        DeviceTest::SetUp();
        device_->Release();
        D3DPRESENT_PARAMETERS p = WindowlessParameters(kWidth, kHeight, D3DFMT_A8R8G8B8);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
                  D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
        // The texture alone, colour and alpha.
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE), D3D_OK);
    }

    // A quad over pixels 0..7 with coordinates 0..1 (and `w` for volumes).
    void DrawTexturedQuad(DWORD fvf, int coordinateSize, float w = 0.0f, float cubeX = 0.0f) {
        struct Vertex {
            float x, y, z, rhw;
            float t[3];
        };
        // Positions are already in pixels, from 0 to 8, and texture coordinates run 0 to 1 across
        // the quad, so pixel (4, 4) samples near the middle. w is read only when the FVF declares
        // three-component coordinates, because the stride is always sizeof(Vertex).
        Vertex v[4] = {{0, 0, 0.5f, 1, {0, 0, w}}, {8, 0, 0.5f, 1, {1, 0, w}},
                       {0, 8, 0.5f, 1, {0, 1, w}}, {8, 8, 0.5f, 1, {1, 1, w}}};
        // A nonzero cubeX gives every vertex the same direction (cubeX, 0.1, 0.1), so the whole
        // quad samples one face: +X for 1 and -X for -1.
        if (coordinateSize == 3 && cubeX != 0.0f) {
            // Cube lookups: a direction dominated by x.
            for (Vertex& vertex : v) {
                vertex.t[0] = cubeX;
                vertex.t[1] = 0.1f;
                vertex.t[2] = 0.1f;
            }
        }
        ASSERT_EQ(device_->SetFVF(fvf), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), D3D_OK);
    }
};

struct FormatCase {
    D3DFORMAT format;
    bool required;  // every OpenGL 3.3 driver can take it
    // One texel (the whole 4 x 4 is filled with it), or one 4 x 4 block.
    std::vector<uint8_t> texel;
    // When set, texel holds one whole compressed 4 x 4 block rather than one texel to repeat.
    bool block;
    D3DCOLOR expected;
    // The per-channel tolerance passed to ColorNear.
    int tolerance;
};

std::vector<uint8_t> Dxt1Red() {
    // colour0 red (F800) > colour1 blue (001F): four-colour mode, every
    // index 0 -> colour0.
    return {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
}

// a is taken by value, so the caller's vector is left as it was and the returned copy has b
// appended.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(TextureTest, SupportedFormatsSampleAsDocumented) {
    const FormatCase cases[] = {
        {D3DFMT_A8R8G8B8, true, {0x40, 0x80, 0xC0, 0x7F}, false, 0x7FC08040u, 1},
        {D3DFMT_X8R8G8B8, true, {0x40, 0x80, 0xC0, 0x00}, false, 0xFFC08040u, 1},
        {D3DFMT_R5G6B5, true, {0x1F, 0xF8}, false, 0xFFFF00FFu, 1},
        {D3DFMT_X1R5G5B5, true, {0x00, 0x7C}, false, 0xFFFF0000u, 1},
        {D3DFMT_A1R5G5B5, true, {0xE0, 0x03}, false, 0x0000FF00u, 1},
        {D3DFMT_A4R4G4B4, true, {0x0F, 0x8F}, false, 0x88FF00FFu, 1},
        {D3DFMT_L8, true, {0x80}, false, 0xFF808080u, 1},
        {D3DFMT_A8, true, {0x80}, false, 0x80000000u, 1},
        {D3DFMT_A8L8, true, {0x40, 0xC0}, false, 0xC0404040u, 1},
        // U = +1, V = -1 (clamped to 0 on an unsigned target), W = 0.5, Q = +1.
        {D3DFMT_Q8W8V8U8, true, {0x7F, 0x81, 0x40, 0x7F}, false, 0xFFFF0081u, 2},
        {D3DFMT_DXT1, true, Dxt1Red(), true, 0xFFFF0000u, 1},
        // Explicit alpha 8 (0x88) in every nibble.
        {D3DFMT_DXT3, true, Concat(std::vector<uint8_t>(8, 0x88), Dxt1Red()), true, 0x88FF0000u, 1},
        // Interpolated alpha: alpha0 0x80, alpha1 0, every index 0.
        {D3DFMT_DXT5, true, Concat({0x80, 0x00, 0, 0, 0, 0, 0, 0}, Dxt1Red()), true, 0x80FF0000u, 1},
        // Half floats: red 1.0, green 0.5, blue 0, alpha 1.0.
        {D3DFMT_A16B16G16R16F, false, {0x00, 0x3C, 0x00, 0x38, 0x00, 0x00, 0x00, 0x3C}, false, 0xFFFF8000u, 1},
        // One-channel float formats fill green, blue and alpha with 1.
        {D3DFMT_R32F, false, {0x00, 0x00, 0x00, 0x3F}, false, 0xFF80FFFFu, 1},
        {D3DFMT_R16F, false, {0x00, 0x38}, false, 0xFF80FFFFu, 1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << std::hex << c.format);
        const HRESULT supported =
            d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, c.format);
        // Formats marked required must be offered. Any format that is not offered is skipped,
        // whether required or not.
        if (c.required) {
            EXPECT_EQ(supported, D3D_OK);
        }
        if (FAILED(supported)) continue;
        IDirect3DTexture9* texture = nullptr;
        // A single 4 x 4 level in the managed pool, so it can be locked and filled directly.
        ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // In a block format the single 4 x 4 block is the whole level, so one copy fills it.
        // Otherwise each texel goes at y * Pitch + x * size; for example, texel (1, 2) of a 4-byte
        // format starts at 2 * Pitch + 4.
        if (c.block) {
            std::memcpy(locked.pBits, c.texel.data(), c.texel.size());
        } else {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * c.texel.size(),
                                c.texel.data(), c.texel.size());
        }
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        ClearTo(0xFF000000u);
        DrawTexturedQuad(D3DFVF_XYZRHW | D3DFVF_TEX1, 2);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        // Pixel (4, 4) lies well inside the quad, and every texel holds the same value, so
        // filtering cannot change what is sampled.
        EXPECT_TRUE(ColorNear(Pixel(pixels, 4, 4), c.expected, c.tolerance));
        ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(TextureTest, CubeFacesAnswerTheirDirections) {
    ASSERT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8),
              D3D_OK);
    IDirect3DCubeTexture9* cube = nullptr;
    // Four-texel faces with one level, each filled with its own colour in D3DCUBEMAP_FACES order,
    // so faces[0] belongs to +X and faces[1] to -X.
    ASSERT_EQ(device_->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    const D3DCOLOR faces[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    for (int face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = faces[face];
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    ASSERT_EQ(device_->SetTexture(0, cube), D3D_OK);
    // TEXCOORDSIZE3 makes set 0 three floats, the direction that a cube lookup needs.
    const DWORD fvf = D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
    ClearTo(0xFF000000u);
    DrawTexturedQuad(fvf, 3, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), faces[D3DCUBEMAP_FACE_POSITIVE_X]);
    ClearTo(0xFF000000u);
    DrawTexturedQuad(fvf, 3, 0.0f, -1.0f);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), faces[D3DCUBEMAP_FACE_NEGATIVE_X]);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(cube->Release(), 0u);
}

TEST_F(TextureTest, SignedCubeMapsAreOfferedOnlyWhenTheySample) {
    // The normalisation cube map is Q8W8V8U8 when the adapter says so.
    const HRESULT offered =
        d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_Q8W8V8U8);
    IDirect3DCubeTexture9* cube = nullptr;
    const HRESULT made = device_->CreateCubeTexture(4, 1, 0, D3DFMT_Q8W8V8U8, D3DPOOL_DEFAULT, &cube, nullptr);
    // Creation must succeed exactly when the adapter offers the format for cube textures. When it
    // fails, nothing further is checked.
    ASSERT_EQ(SUCCEEDED(made), SUCCEEDED(offered));
    if (FAILED(made)) return;
    // Every face: U = +1, V = -1, W = +0.5, Q = +1 (bytes U, V, W, Q).
    for (int face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* texel = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x;
                texel[0] = 0x7F;
                texel[1] = 0x81;
                texel[2] = 0x40;
                texel[3] = 0x7F;
            }
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    ASSERT_EQ(device_->SetTexture(0, cube), D3D_OK);
    ClearTo(0xFF000000u);
    // The direction points along +X, but every face holds the same texel, so any face would give
    // the same result.
    DrawTexturedQuad(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 3, 0.0f, 1.0f);
    // Negative V clamps to 0 on the unsigned target.
    EXPECT_TRUE(ColorNear(Pixel(ReadTarget(), 4, 4), 0xFFFF0081u, 2));
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(cube->Release(), 0u);
}

TEST_F(TextureTest, VolumeSlicesAnswerTheirDepth) {
    ASSERT_EQ(
        d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8),
        D3D_OK);
    IDirect3DVolumeTexture9* volume = nullptr;
    // Two slices of 2 x 2 texels, each slice filled with one colour.
    ASSERT_EQ(device_->CreateVolumeTexture(2, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), D3D_OK);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    const D3DCOLOR slices[2] = {0xFF102030u, 0xFFC0B0A0u};
    // Texel (x, y, z) sits x 32-bit words past z * SlicePitch + y * RowPitch bytes.
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.pBits) + z * box.SlicePitch +
                                            y * box.RowPitch)[x] = slices[z];
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, volume), D3D_OK);
    const DWORD fvf = D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
    for (int z = 0; z < 2; ++z) {
        ClearTo(0xFF000000u);
        // w = 0.25 and w = 0.75 are the centres of slices 0 and 1, since slice z spans z / 2 to (z
        // + 1) / 2.
        DrawTexturedQuad(fvf, 3, z == 0 ? 0.25f : 0.75f);
        EXPECT_EQ(Pixel(ReadTarget(), 4, 4), slices[z]) << "slice " << z;
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(volume->Release(), 0u);
}

TEST_F(TextureTest, ManagedTextureSurvivesReset) {
    IDirect3DTexture9* texture = nullptr;
    // In Direct3D 9 the managed pool keeps texture contents across Reset, which is what this test
    // relies on.
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0xFF3366CCu;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    // The new back buffer is 48 x 40. The fixture's size fields are updated to match, and the
    // read-back size check confirms the Reset took effect.
    D3DPRESENT_PARAMETERS p = WindowlessParameters(48, 40, D3DFMT_A8R8G8B8);
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    width_ = 48;
    height_ = 40;
    // Reset returns every state to its default, so set the stage up again.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ClearTo(0xFF000000u);
    DrawTexturedQuad(D3DFVF_XYZRHW | D3DFVF_TEX1, 2);
    const auto pixels = ReadTarget();
    ASSERT_EQ(pixels.size(), 48u * 40u);
    // Default stage 0 modulates the texture with the (absent, white) diffuse.
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF3366CCu);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, SystemMemoryTextureFillsADefaultOneThroughUpdateTexture) {
    // The Direct3D way to fill a texture that cannot be locked: levels
    // written in system memory, then copied over.
    IDirect3DTexture9* staging = nullptr;
    IDirect3DTexture9* texture = nullptr;
    // The staging and destination textures share size, format and level count and differ only in
    // pool. UpdateTexture copies from system memory into the default-pool texture, which is not
    // locked here.
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(staging->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(staging->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0xFF55AA11u;
    ASSERT_EQ(staging->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device_->UpdateTexture(staging, texture), D3D_OK);

    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ClearTo(0xFF000000u);
    DrawTexturedQuad(D3DFVF_XYZRHW | D3DFVF_TEX1, 2);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF55AA11u);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);

    // Textures of another format or size are not copied between.
    IDirect3DTexture9* other = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &other, nullptr), D3D_OK);
    // X8R8G8B8 and A8R8G8B8 differ only in format, yet the copy is refused.
    EXPECT_EQ(device_->UpdateTexture(other, texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(other->Release(), 0u);
    EXPECT_EQ(staging->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, FullMipChainForLevelsZero) {
    IDirect3DTexture9* texture = nullptr;
    // Levels = 0 asks for the full chain. Widths run 1024, 512, ..., 1 while the height stays 1,
    // giving log2(1024) + 1 = 11 levels, the last at index 10.
    ASSERT_EQ(device_->CreateTexture(1024, 1, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 11u);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(10, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    // Index 11 is one past the last level.
    EXPECT_EQ(texture->GetLevelDesc(11, &desc), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace device_test
