// D3DXCheck*Requirements and D3DXCreate*Texture: D3DX's defaults and the
// device's limits.
#include "texture_fixture.h"

namespace texture_test {
namespace {

using CreateTexture = TextureTest;

// D3DX_DEFAULT levels give a full chain down to 1 x 1, set by the larger side: 1024 halves ten
// times, so 11 levels, while the height stays 1 at every level. The loop runs the same check for a
// signed bump format and a plain colour format.
TEST_F(CreateTexture, DefaultLevelsAreAFullChain) {
    for (const D3DFORMAT format : {D3DFMT_Q8W8V8U8, D3DFMT_A8R8G8B8}) {
        Released<IDirect3DTexture9> texture;
        ASSERT_EQ(D3DXCreateTexture(device(), 1024, 1, D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK)
            << "format " << format;
        EXPECT_EQ(texture->GetLevelCount(), 11u) << "1024 x 1 down to 1 x 1, format " << format;
        D3DSURFACE_DESC desc{};
        // Level 10 is the last of the 11, so it is the 1 x 1 level. It must keep the requested
        // format, so neither format was swapped for another.
        ASSERT_EQ(texture->GetLevelDesc(10, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 1u);
        EXPECT_EQ(desc.Format, format);
    }
    Released<IDirect3DTexture9> zeroLevels;
    // Zero levels also mean a full chain: the larger side, 32, gives 32, 16, 8, 4, 2, 1, which is
    // 6 levels.
    ASSERT_EQ(D3DXCreateTexture(device(), 32, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &zeroLevels), D3D_OK);
    EXPECT_EQ(zeroLevels->GetLevelCount(), 6u);
}

// Each case feeds in width, height, levels and format, and lists the values
// D3DXCheckTextureRequirements writes back. For "too many levels", 16 x 16 has only 16, 8, 4, 2,
// 1, so 20 is cut to 5. The DXT case rounds 5 x 6 up to 4 x 4 blocks, giving 8 x 8. Zero levels on
// 8 x 8 give 4 levels.
TEST_F(CreateTexture, RequirementsFillInDefaults) {
    struct Case {
        const char* what;
        UINT width, height, levels;
        D3DFORMAT format;
        UINT wantWidth, wantHeight, wantLevels;
        D3DFORMAT wantFormat;
    };
    const Case cases[] = {
        {"all defaults", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 256, 256, 9, D3DFMT_A8R8G8B8},
        {"zero sizes", 0, 0, 0, D3DFMT_A8R8G8B8, 256, 256, 9, D3DFMT_A8R8G8B8},
        {"one side given", 64, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8, 64, 64, 1, D3DFMT_A8R8G8B8},
        {"too many levels", 16, 16, 20, D3DFMT_A8R8G8B8, 16, 16, 5, D3DFMT_A8R8G8B8},
        {"DXT sizes round up to blocks", 5, 6, 1, D3DFMT_DXT1, 8, 8, 1, D3DFMT_DXT1},
        {"bump format kept", 8, 8, 0, D3DFMT_V8U8, 8, 8, 4, D3DFMT_V8U8},
    };
    for (const Case& c : cases) {
        // The values are copied into locals because the call writes its answers back through these
        // pointers.
        UINT w = c.width, h = c.height, levels = c.levels;
        D3DFORMAT format = c.format;
        ASSERT_EQ(D3DXCheckTextureRequirements(device(), &w, &h, &levels, 0, &format, D3DPOOL_MANAGED), D3D_OK)
            << c.what;
        EXPECT_EQ(w, c.wantWidth) << c.what;
        EXPECT_EQ(h, c.wantHeight) << c.what;
        EXPECT_EQ(levels, c.wantLevels) << c.what;
        EXPECT_EQ(format, c.wantFormat) << c.what;
    }
    // Null pointers are allowed for what the caller does not ask.
    EXPECT_EQ(D3DXCheckTextureRequirements(device(), nullptr, nullptr, nullptr, 0, nullptr, D3DPOOL_MANAGED), D3D_OK);
    // A null device fails even when nothing is asked for.
    EXPECT_EQ(D3DXCheckTextureRequirements(nullptr, nullptr, nullptr, nullptr, 0, nullptr, D3DPOOL_MANAGED),
              D3DERR_INVALIDCALL);
}

TEST_F(CreateTexture, UnsupportedFormatsBecomeTheNearestSupported) {
    // Formats the runtime has no texture for: the stand-in keeps the
    // channels (alpha stays alpha, bump stays bump).
    IDirect3D9* d3d = nullptr;
    // GetDirect3D adds a reference to the returned object, so the Release at the end of the test
    // is needed.
    ASSERT_EQ(device()->GetDirect3D(&d3d), D3D_OK);
    struct Case {
        D3DFORMAT asked;
        bool wantAlpha;
        bool wantSigned;
    };
    const Case cases[] = {{D3DFMT_A8R3G3B2, true, false}, {D3DFMT_L16, false, false}, {D3DFMT_V16U16, false, true},
                          {D3DFMT_A4L4, true, false}};
    for (const Case& c : cases) {
        D3DFORMAT format = c.asked;
        ASSERT_EQ(D3DXCheckTextureRequirements(device(), nullptr, nullptr, nullptr, 0, &format, D3DPOOL_MANAGED), D3D_OK);
        // Whatever format comes back must be one that adapter 0's HAL device can create as a
        // texture on an X8R8G8B8 display.
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, format), D3D_OK)
            << "asked " << c.asked << " got " << format;
        // The channel checks apply only when the format was replaced. A format the adapter
        // supports comes back unchanged and is skipped.
        if (format != c.asked) {
            // These are the returned formats that count as having alpha. The list below is the
            // ones that count as signed bump formats. A substitute outside both lists counts as
            // neither.
            const bool alpha = format == D3DFMT_A8R8G8B8 || format == D3DFMT_A8L8 || format == D3DFMT_A4R4G4B4 ||
                               format == D3DFMT_A1R5G5B5 || format == D3DFMT_A8B8G8R8 || format == D3DFMT_A2R10G10B10 ||
                               format == D3DFMT_A2B10G10R10 || format == D3DFMT_A16B16G16R16;
            const bool bump = format == D3DFMT_V8U8 || format == D3DFMT_Q8W8V8U8 || format == D3DFMT_V16U16 ||
                              format == D3DFMT_Q16W16V16U16;
            EXPECT_EQ(alpha, c.wantAlpha) << "asked " << c.asked << " got " << format;
            EXPECT_EQ(bump, c.wantSigned) << "asked " << c.asked << " got " << format;
        }
    }
    d3d->Release();
}

// A 16-sided cube with default levels has 16, 8, 4, 2, 1, which is 5 levels.
TEST_F(CreateTexture, CubeAndVolume) {
    Released<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTexture(device(), 16, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 5u);
    Released<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(D3DXCreateVolumeTexture(device(), 8, 4, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume), D3D_OK);
    EXPECT_EQ(volume->GetLevelCount(), 5u) << "the largest side, 16, sets the chain";
    D3DVOLUME_DESC desc{};
    // Level 4 of the 8 x 4 x 16 volume is 1 x 1 x 1. Sides that reach 1 stay at 1 while depth
    // keeps halving.
    ASSERT_EQ(volume->GetLevelDesc(4, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Depth, 1u);
    UINT size = 100, levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // A non-power-of-two size, 100, tests whether the device needs power-of-two cube maps.
    ASSERT_EQ(D3DXCheckCubeTextureRequirements(device(), &size, &levels, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_TRUE(size == 100 || size == 128) << "kept, or a power of two if the device wants one";
    UINT chain = 1;
    // This counts the full chain for whichever size came back. 100 gives 100, 50, 25, 12, 6, 3, 1,
    // which is 7 levels. 128 gives 8.
    for (UINT s = size; s > 1; s >>= 1) ++chain;
    EXPECT_EQ(levels, chain);
    EXPECT_EQ(format, D3DFMT_A8R8G8B8);
}

}  // namespace
}  // namespace texture_test
