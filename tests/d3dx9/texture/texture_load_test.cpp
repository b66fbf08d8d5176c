// D3DXCreate*TextureFromFile*: sizes, levels and formats from files, the
// filters, colour keys, pools and the failures.
#include <cmath>
#include <cstring>

#include "image/bmp_codec.h"
#include "image/dds_codec.h"
#include "image/jpeg_codec.h"
#include "image_fixtures.h"
#include "texture_fixture.h"

namespace texture_test {
namespace {

using namespace ossiant::d3dx9;
using LoadTexture = TextureTest;

// An 8 x 8 picture: red rises with x, green with y, blue is a checker of
// two values, so that a filter's weights show in every channel.
std::vector<uint32_t> Picture8x8() {
    // Red is 32x + 5 (5..229), green is 4y² (0..196), and blue is 200 where x + y is odd,
    // otherwise 40. For example, (3, 5) is 0xFF656428.
    std::vector<uint32_t> argb;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            argb.push_back(0xFF000000u | (x * 32 + 5) << 16 | (y * y * 4) << 8 | ((x + y) % 2 ? 200u : 40u));
    return argb;
}

// The shift picks the channel: 16 for red, 8 for green, 0 for blue.
uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

TEST_F(LoadTexture, TriangleMirrorFilterMakesEachLevelFromTheOneAbove) {
    // The BMP is written without alpha, so it is 24-bit, which is why info.Format is expected as
    // R8G8B8.
    const std::string path = WriteBmp("picture.bmp", FromArgb(8, 8, Picture8x8()));
    Released<IDirect3DTexture9> texture;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0x70004, 0x70004, 0, &info, nullptr,
                                           &texture),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u) << "8 x 8: a full chain of 4 levels";
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.Height, 8u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);

    // Halving with the triangle filter: destination texel i weighs source
    // texels 2i-1, 2i, 2i+1, 2i+2 by 1/8, 3/8, 3/8, 1/8, per axis, and
    // texel -1 mirrors to 0, texel n to n-1.
    const double w[4] = {1.0 / 8, 3.0 / 8, 3.0 / 8, 1.0 / 8};
    // Each level is recomputed from the stored texels of the level above, so rounding in that
    // level does not add up over levels. size is the width of the source level, and the 0.5 margin
    // allows rounding to the nearest byte.
    auto expectHalved = [&](UINT level, UINT size, UINT x, UINT y) {
        for (int shift : {16, 8, 0}) {
            double sum = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    int sx = static_cast<int>(2 * x) - 1 + i, sy = static_cast<int>(2 * y) - 1 + j;
                    // Index -1 mirrors to -1 - (-1) = 0, and index size mirrors to 2·size - 1 -
                    // size = size - 1. With size 8, sx 8 becomes 7.
                    sx = sx < 0 ? -1 - sx : sx >= static_cast<int>(size) ? 2 * static_cast<int>(size) - 1 - sx : sx;
                    sy = sy < 0 ? -1 - sy : sy >= static_cast<int>(size) ? 2 * static_cast<int>(size) - 1 - sy : sy;
                    sum += w[i] * w[j] * Channel(Texel32(texture, level - 1, sx, sy), shift);
                }
            const double got = Channel(Texel32(texture, level, x, y), shift);
            EXPECT_NEAR(got, sum, 0.5 + 1e-9) << "level " << level << " texel " << x << "," << y << " shift " << shift;
        }
    };
    // Texel (0, 0) reads source rows and columns -1..2, so index -1 is mirrored on both axes.
    expectHalved(1, 8, 0, 0);  // the mirrored corner
    expectHalved(1, 8, 1, 2);  // inside
    // Texel (3, 3) reads sources 5..8, so index 8 mirrors to 7 on both axes.
    expectHalved(1, 8, 3, 3);  // the far corner
    // Level 2 is built from the 4 x 4 level 1, so size is 4.
    expectHalved(2, 4, 1, 0);  // from level 1 as stored

    // One texel worked fully by hand. Level 1 (1, 2), red: columns 1..4 of
    // red 37, 69, 101, 133 -> (37 + 3*69 + 3*101 + 133) / 8 = 85 in every row.
    EXPECT_EQ(Channel(Texel32(texture, 1, 1, 2), 16), 85u);
    // Green (4 y^2) over rows 3..6: (36 + 3*64 + 3*100 + 144) / 8 = 84.
    EXPECT_EQ(Channel(Texel32(texture, 1, 1, 2), 8), 84u);
    // Level 0 is the file itself.
    EXPECT_EQ(Texel32(texture, 0, 3, 5), Picture8x8()[5 * 8 + 3]);
}

TEST_F(LoadTexture, SizesFromTheFile) {
    // 5 x 3: the default rounds up to 8 x 4; NONPOW2 and FROM_FILE keep it.
    std::vector<uint32_t> argb(15);
    // This is a grey ramp, i·0x10 per channel (0 up to 0xE0E0E0), so the two corners checked below
    // are distinct.
    for (uint32_t i = 0; i < 15; ++i) argb[i] = 0xFF000000u | i * 0x101010u;
    const std::string path = WriteBmp("odd.bmp", FromArgb(5, 3, argb));
    struct Case {
        UINT width, height, levels;
        UINT wantWidth, wantHeight, wantLevels;
    };
    // D3DX_DEFAULT and 0 round 5 x 3 up to 8 x 4 with a full chain of 4 levels: 8x4, 4x2, 2x1,
    // 1x1. NONPOW2 keeps 5 x 3 with 3 levels: 5x3, 2x1, 1x1. FROM_FILE keeps the file's size and
    // its single level. Explicit values are used as given.
    const Case cases[] = {
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 8, 4, 4},
        {0, 0, 0, 8, 4, 4},
        {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, 5, 3, 3},
        {D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_FROM_FILE, 5, 3, 1},
        {16, 2, 2, 16, 2, 2},
    };
    for (const Case& c : cases) {
        Released<IDirect3DTexture9> texture;
        ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), c.width, c.height, c.levels, 0, D3DFMT_A8R8G8B8,
                                               D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0, nullptr,
                                               nullptr, &texture),
                  D3D_OK);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, c.wantWidth);
        EXPECT_EQ(desc.Height, c.wantHeight);
        EXPECT_EQ(texture->GetLevelCount(), c.wantLevels) << c.wantWidth << " x " << c.wantHeight;
        // Point sampling keeps the corners.
        EXPECT_EQ(Texel32(texture, 0, 0, 0), argb[0]);
        // The far corner must still be the source's last texel, argb[14] at (4, 2), whatever the
        // destination size.
        EXPECT_EQ(Texel32(texture, 0, c.wantWidth - 1, c.wantHeight - 1), argb[14]);
    }
}

TEST_F(LoadTexture, FormatsFromTheFile) {
    IDirect3D9* d3d = nullptr;
    ASSERT_EQ(device()->GetDirect3D(&d3d), D3D_OK);
    // The test asks whether the HAL device on adapter 0 takes R8G8B8 textures; when it does not, a
    // 24-bit BMP is expected to load as X8R8G8B8.
    const bool r8g8b8 =
        d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8) == D3D_OK;
    d3d->Release();
    std::vector<uint8_t> jpeg, dds;
    ASSERT_EQ(EncodeJpeg(image_test::Pattern(8, 8, false), 90, jpeg), D3D_OK);
    ASSERT_EQ(EncodeDds(image_test::NoiseImage(D3DFMT_DXT5, D3DRTYPE_TEXTURE, 8, 8, 1, 1, 9), dds), D3D_OK);
    struct Case {
        std::string path;
        D3DFORMAT want;
        UINT levels;
    };
    // The plain loader builds a full chain whatever the file holds: 4 levels for 8 x 8 and 3 for 4
    // x 4. A BMP with alpha gives A8R8G8B8, a JPEG gives X8R8G8B8, and DXT5 stays compressed.
    const Case cases[] = {
        {Write("a.jpg", jpeg), D3DFMT_X8R8G8B8, 4},
        {WriteBmp("b.bmp", image_test::Pattern(4, 4, false)), r8g8b8 ? D3DFMT_R8G8B8 : D3DFMT_X8R8G8B8, 3},
        {WriteBmp("c.bmp", image_test::Pattern(4, 4, true), true), D3DFMT_A8R8G8B8, 3},
        {Write("d.dds", dds), D3DFMT_DXT5, 4},
    };
    for (const Case& c : cases) {
        Released<IDirect3DTexture9> texture;
        ASSERT_EQ(D3DXCreateTextureFromFileA(device(), c.path.c_str(), &texture), D3D_OK) << c.path;
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.want) << c.path;
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(texture->GetLevelCount(), c.levels) << c.path << ": the plain form makes a full chain";
    }
}

TEST_F(LoadTexture, BumpFormatFromAJpegSpreadsBytesOverTheSignedRange) {
    // Left half black, right half white, on the 8 x 8 block grid so that
    // JPEG keeps them exact.
    RgbaVolume texels;
    // The split at x = 8 falls on the 8 x 8 block grid, and quality 100 keeps each half flat.
    texels.width = texels.height = 16;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) texels.texels.push_back(x < 8 ? Rgba{0, 0, 0, 1} : Rgba{1, 1, 1, 1});
    std::vector<uint8_t> jpeg;
    ASSERT_EQ(EncodeJpeg(texels, 100, jpeg), D3D_OK);
    const std::string path = Write("halves.jpg", jpeg);
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_Q8W8V8U8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                           nullptr, nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    ASSERT_EQ(desc.Format, D3DFMT_Q8W8V8U8);
    int8_t black[4], white[4];
    // The texels at (2, 5) and (13, 5) lie well inside each half, away from the edge at x = 8.
    const uint32_t b = Texel32(texture, 0, 2, 5), w = Texel32(texture, 0, 13, 5);
    // Copying through memcpy reads the four bytes as signed values in memory order.
    std::memcpy(black, &b, 4);
    std::memcpy(white, &w, 4);
    // Bytes U, V, W, Q: U from red, V from green, W from blue, Q from the
    // (opaque) alpha. 0 becomes -127, 255 becomes +127.
    EXPECT_EQ(black[0], -127);
    EXPECT_EQ(black[1], -127);
    EXPECT_EQ(black[2], -127);
    EXPECT_EQ(black[3], 127);
    EXPECT_EQ(white[0], 127);
    EXPECT_EQ(white[1], 127);
    EXPECT_EQ(white[2], 127);
    EXPECT_EQ(white[3], 127);
}

TEST_F(LoadTexture, ColourKeyMakesTransparentBlack) {
    // The colour key is 0xFFFF00FF, which matches texels (0, 0) and (1, 1) exactly. 0xFFFF00FE
    // differs only by one in blue and must stay as it is, which shows the match is exact. Matched
    // texels become zero, alpha included.
    const std::vector<uint32_t> argb = {0xFFFF00FFu, 0xFF102030u, 0xFFFF00FEu, 0xFFFF00FFu};
    const std::string path = WriteBmp("keyed.bmp", FromArgb(2, 2, argb));
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFFFF00FFu, nullptr,
                                           nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(Texel32(texture, 0, 0, 0), 0x00000000u);
    EXPECT_EQ(Texel32(texture, 0, 1, 0), 0xFF102030u);
    EXPECT_EQ(Texel32(texture, 0, 0, 1), 0xFFFF00FEu);
    EXPECT_EQ(Texel32(texture, 0, 1, 1), 0x00000000u);
}

TEST_F(LoadTexture, FailuresGiveD3DXStatuses) {
    // The file is never written, so every loader and the info query must return
    // D3DXERR_FILENOTFOUND and leave their outputs null.
    const std::string missing = File("missing.bmp");
    Released<IDirect3DTexture9> texture;
    Released<IDirect3DCubeTexture9> cube;
    Released<IDirect3DVolumeTexture9> volume;
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(D3DXCreateTextureFromFileA(device(), missing.c_str(), &texture), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(D3DXCreateCubeTextureFromFileA(device(), missing.c_str(), &cube), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(D3DXCreateVolumeTextureFromFileA(device(), missing.c_str(), &volume), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(D3DXGetImageInfoFromFileA(missing.c_str(), &info), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(texture.p, nullptr);

    std::vector<uint8_t> bmp, dds, jpeg;
    ASSERT_EQ(EncodeBmp(image_test::Pattern(8, 8, false), false, bmp), D3D_OK);
    ASSERT_EQ(EncodeDds(image_test::NoiseImage(D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, 8, 8, 1, 4, 1), dds), D3D_OK);
    ASSERT_EQ(EncodeJpeg(image_test::Pattern(32, 32, false), 90, jpeg), D3D_OK);
    std::vector<uint8_t> hugeDds = dds;
    for (int i = 12; i < 20; ++i) hugeDds[i] = 0xFF;  // height and width 0xFFFFFFFF
    std::vector<uint8_t> hugeBmp = bmp;
    hugeBmp[18] = hugeBmp[19] = hugeBmp[20] = 0xFF;  // width 0x00FFFFFF
    const std::string text = "this is not an image at all";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Only the truncated JPEG keeps a whole header, so the info query succeeds for it while
        // loading still fails.
        bool headerIntact;  // info reads only the header
    };
    const Case cases[] = {
        {"garbage", std::vector<uint8_t>(text.begin(), text.end()), false},
        {"empty", {}, false},
        {"truncated bitmap", std::vector<uint8_t>(bmp.begin(), bmp.end() - 40), false},
        {"truncated DDS", std::vector<uint8_t>(dds.begin(), dds.end() - 1), false},
        {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), true},
        {"DDS of a huge size", hugeDds, false},
        {"bitmap of a huge width", hugeBmp, false},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.bin", c.bytes);
        Released<IDirect3DTexture9> bad;
        EXPECT_EQ(D3DXCreateTextureFromFileA(device(), path.c_str(), &bad), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_EQ(bad.p, nullptr) << c.what;
        Released<IDirect3DVolumeTexture9> badVolume;
        EXPECT_EQ(D3DXCreateVolumeTextureFromFileA(device(), path.c_str(), &badVolume), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_EQ(D3DXGetImageInfoFromFileA(path.c_str(), &info), c.headerIntact ? D3D_OK : D3DXERR_INVALIDDATA)
            << c.what;
        Released<IDirect3DTexture9> fromMemory;
        // For the empty case, text.data() is passed with size 0 because an empty vector's data()
        // may be null. The call then sees a non-null pointer with no bytes and must report
        // D3DXERR_INVALIDDATA, not D3DERR_INVALIDCALL.
        EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device(), c.bytes.empty() ? static_cast<const void*>(text.data()) : c.bytes.data(),
                                                    static_cast<UINT>(c.bytes.size()), &fromMemory),
                  D3DXERR_INVALIDDATA)
            << c.what;
    }
    // A 2-D file is not a cube map.
    const std::string flat = Write("flat.bmp", bmp);
    EXPECT_EQ(D3DXCreateCubeTextureFromFileA(device(), flat.c_str(), &cube), D3DXERR_INVALIDDATA);
    // A null device is an argument error, D3DERR_INVALIDCALL, not a data error.
    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, flat.c_str(), &texture), D3DERR_INVALIDCALL);
}

TEST_F(LoadTexture, InfoWithoutLoading) {
    std::vector<uint8_t> dds;
    ASSERT_EQ(EncodeDds(image_test::NoiseImage(D3DFMT_DXT1, D3DRTYPE_CUBETEXTURE, 16, 16, 1, 3, 1), dds), D3D_OK);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(dds.data(), static_cast<UINT>(dds.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.MipLevels, 3u);
    EXPECT_EQ(info.Format, D3DFMT_DXT1);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    // A null pointer with a nonzero size is refused before any parsing.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 4, &info), D3DERR_INVALIDCALL);
}

TEST_F(LoadTexture, DefaultPoolTextureFromAFileRenders) {
    // Four 2 x 2 quadrants: red, green / blue, white.
    std::vector<uint32_t> argb(16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            argb[y * 4 + x] = y < 2 ? (x < 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 2 ? 0xFF0000FFu : 0xFFFFFFFFu);
    const std::string path = WriteBmp("quadrants.bmp", FromArgb(4, 4, argb));
    Released<IDirect3DTexture9> texture;
    // Default-pool textures without the dynamic usage flag are not locked here, so the contents
    // are checked by drawing. A 4 x 4 file gives a 3-level chain.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_POINT, D3DX_FILTER_BOX, 0,
                                           nullptr, nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(texture->GetLevelCount(), 3u);

    IDirect3DDevice9* d = device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->SetTexture(0, texture);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Point filtering with no mip filter samples only level 0, so each pixel gets an exact texel
    // colour.
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    // XYZRHW vertices are already in screen space, so no transform matrices are needed.
    ASSERT_EQ(d->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1), D3D_OK);
    struct Vertex {
        float x, y, z, rhw, u, v;
    };
    // The -0.5 offsets line up texel centres with pixel centres. The quad spans the 64 x 64 target
    // with uv 0..1, so each 2 x 2 quadrant covers 32 x 32 pixels, and pixels (16, 16), (48, 16),
    // (16, 48) and (48, 48) sit in the middle of each.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0},
                            {63.5f, -0.5f, 0.5f, 1, 1, 0},
                            {-0.5f, 63.5f, 0.5f, 1, 0, 1},
                            {63.5f, 63.5f, 0.5f, 1, 1, 1}};
    ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(d->EndScene(), D3D_OK);
    // The texture is unbound before the target is read back.
    d->SetTexture(0, nullptr);
    const std::vector<uint32_t> pixels = device_.ReadTarget();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // ColorNear allows a difference of 2 per channel.
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[16 * 64 + 16], 0xFFFF0000u, 2)) << std::hex << pixels[16 * 64 + 16];
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[16 * 64 + 48], 0xFF00FF00u, 2)) << std::hex << pixels[16 * 64 + 48];
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[48 * 64 + 16], 0xFF0000FFu, 2)) << std::hex << pixels[48 * 64 + 16];
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[48 * 64 + 48], 0xFFFFFFFFu, 2)) << std::hex << pixels[48 * 64 + 48];
}

TEST_F(LoadTexture, DynamicDefaultPoolTextureHoldsTheFile) {
    // Dynamic textures can be locked, so their texels can be checked.
    const std::vector<uint32_t> argb = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu};
    const std::string path = WriteBmp("dynamic.bmp", FromArgb(2, 2, argb));
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DUSAGE_DYNAMIC,
                                           D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Usage, D3DUSAGE_DYNAMIC);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    // i % 2 and i / 2 walk the 2 x 2 texels in row-major order, matching argb.
    for (UINT i = 0; i < 4; ++i) EXPECT_EQ(Texel32(texture, 0, i % 2, i / 2), argb[i]) << i;
    // Dynamic textures cannot be managed: the device's own refusal comes back.
    Released<IDirect3DTexture9> refused;
    // The dynamic usage flag combined with the managed pool must come back as D3DERR_INVALIDCALL.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DUSAGE_DYNAMIC,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &refused),
              D3DERR_INVALIDCALL);
}

TEST_F(LoadTexture, CubeAndVolumeLoaders) {
    // A cube whose faces are flat colours 1..6.
    Image cubeImage;
    cubeImage.format = D3DFMT_A8R8G8B8;
    cubeImage.type = D3DRTYPE_CUBETEXTURE;
    cubeImage.faces = 6;
    cubeImage.levels = 1;
    cubeImage.subresources.resize(6);
    for (uint32_t face = 0; face < 6; ++face) {
        ASSERT_TRUE(MakeLevel(D3DFMT_A8R8G8B8, 4, 4, 1, cubeImage.subresources[face]));
        // The faces run from 0xFF202020 for face 0 up to 0xFFC0C0C0 for face 5.
        const uint32_t colour = 0xFF000000u | (face + 1) * 0x202020u;
        for (size_t i = 0; i < 16; ++i) std::memcpy(&cubeImage.subresources[face].bytes[4 * i], &colour, 4);
    }
    std::vector<uint8_t> cubeFile;
    ASSERT_EQ(EncodeDds(cubeImage, cubeFile), D3D_OK);
    const std::string cubePath = Write("cube.dds", cubeFile);
    Released<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileA(device(), cubePath.c_str(), &cube), D3D_OK);
    // The file holds one 4 x 4 level, and the loader builds the chain 4x4, 2x2, 1x1.
    EXPECT_EQ(cube->GetLevelCount(), 3u) << "missing levels are made";
    for (UINT face = 0; face < 6; ++face) {
        // Level 2 is 1 x 1, so 4 bytes. Each face is flat, so any filter must keep the face
        // colour.
        const std::vector<uint8_t> bytes = LevelBytes(cube, face, 2);
        ASSERT_EQ(bytes.size(), 4u);
        uint32_t texel;
        std::memcpy(&texel, bytes.data(), 4);
        EXPECT_EQ(texel, 0xFF000000u | (face + 1) * 0x202020u) << "face " << face;
    }
    Released<IDirect3DVolumeTexture9> notVolume;
    // A cube file is not taken as a volume.
    EXPECT_EQ(D3DXCreateVolumeTextureFromFileA(device(), cubePath.c_str(), &notVolume), D3DXERR_INVALIDDATA);

    // A 2-D image makes a volume of one slice.
    const std::vector<uint32_t> argb = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu};
    const std::string flat = WriteBmp("flat.bmp", FromArgb(2, 2, argb));
    Released<IDirect3DVolumeTexture9> volume;
    D3DXIMAGE_INFO info{};
    // Width, height and depth are D3DX_DEFAULT with one mip level, so the volume takes its size
    // from the 2 x 2 file.
    ASSERT_EQ(D3DXCreateVolumeTextureFromFileExA(device(), flat.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                 D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                 0, &info, nullptr, &volume),
              D3D_OK);
    D3DVOLUME_DESC desc{};
    ASSERT_EQ(volume->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Depth, 1u);
    EXPECT_EQ(desc.Width, 2u);
    const std::vector<uint8_t> bytes = LevelBytes(volume, 0, 0);
    ASSERT_EQ(bytes.size(), 16u);
    // The 2 x 2 A8R8G8B8 slice is 16 bytes and must equal the argb words as they lie in memory.
    EXPECT_EQ(std::memcmp(bytes.data(), argb.data(), 16), 0);
}

}  // namespace
}  // namespace texture_test
