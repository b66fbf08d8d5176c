// The generated media: the program writes the same bytes on every run, and
// every file loads with the D3DX loaders as what it is meant to be.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "media_items.h"
#include "texture_fixture.h"

namespace texture_test {
namespace {

using MediaTest = TextureTest;

std::vector<uint8_t> Item(const char* name) {
    for (const ossiant::media::MediaItem& item : ossiant::media::MediaItems())
        if (std::strcmp(item.fileName, name) == 0) return item.make();
    return {};
}

TEST_F(MediaTest, TwoRunsOfTheGeneratorWriteTheSameBytes) {
    const std::string first = File("first"), second = File("second");
    ASSERT_EQ(std::system((std::string(OSSIANT_MEDIA_GENERATOR) + " " + first).c_str()), 0);
    ASSERT_EQ(std::system((std::string(OSSIANT_MEDIA_GENERATOR) + " " + second).c_str()), 0);
    ASSERT_GE(ossiant::media::MediaItems().size(), 3u);
    for (const ossiant::media::MediaItem& item : ossiant::media::MediaItems()) {
        const std::vector<uint8_t> a = ReadFile(first + "/" + item.fileName);
        ASSERT_FALSE(a.empty()) << item.fileName;
        EXPECT_EQ(ReadFile(second + "/" + item.fileName), a) << item.fileName;
        EXPECT_EQ(item.make(), a) << item.fileName << ": the library makes what the program wrote";
    }
}

TEST_F(MediaTest, NormalizationCubeMapHoldsDirections) {
    const std::string path = Write("NormalizationCubeMap.dds", Item("NormalizationCubeMap.dds"));
    D3DXIMAGE_INFO info{};
    Released<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileExA(device(), path.c_str(), D3DX_FROM_FILE, D3DX_FROM_FILE, 0,
                                               D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                               0, &info, nullptr, &cube),
              D3D_OK);
    EXPECT_EQ(info.Width, 256u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(cube->GetLevelCount(), 1u);
    // Direct3D's faces: at texel (x, y), s = 2 (x + 0.5) / 256 - 1 across
    // and t likewise down; +X is (1, -t, -s), -Y is (s, -1, -t), -Z (-s, -t, -1).
    struct Probe {
        D3DCUBEMAP_FACES face;
        UINT x, y;
    };
    const Probe probes[] = {{D3DCUBEMAP_FACE_POSITIVE_X, 10, 200}, {D3DCUBEMAP_FACE_NEGATIVE_X, 128, 30},
                            {D3DCUBEMAP_FACE_POSITIVE_Y, 250, 5},  {D3DCUBEMAP_FACE_NEGATIVE_Y, 40, 90},
                            {D3DCUBEMAP_FACE_POSITIVE_Z, 0, 0},    {D3DCUBEMAP_FACE_NEGATIVE_Z, 77, 160}};
    for (const Probe& p : probes) {
        const float s = 2.0f * (p.x + 0.5f) / 256 - 1, t = 2.0f * (p.y + 0.5f) / 256 - 1;
        const float dirs[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
        const float* d = dirs[p.face];
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const std::vector<uint8_t> bytes = LevelBytes(cube, p.face, 0);
        ASSERT_EQ(bytes.size(), 256u * 256u * 4u);
        const uint8_t* texel = &bytes[(p.y * 256 + p.x) * 4];  // B, G, R, A
        for (int c = 0; c < 3; ++c) {
            const float want = (0.5f * d[c] / length + 0.5f) * 255;
            EXPECT_NEAR(texel[2 - c], want, 0.51f) << "face " << p.face << " channel " << c;
        }
        EXPECT_EQ(texel[3], 255);
    }
}

TEST_F(MediaTest, NormalizationCubeMapLoadsSignedIntoTheDefaultPool) {
    // The pixel-shading benchmark's load when the adapter offers signed
    // cube maps: converted to Q8W8V8U8, full chain, default pool.
    IDirect3D9* d3d = nullptr;
    ASSERT_EQ(device()->GetDirect3D(&d3d), D3D_OK);
    const HRESULT offered =
        d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_Q8W8V8U8);
    d3d->Release();
    if (FAILED(offered)) GTEST_SKIP() << "this adapter offers no signed cube maps";
    const std::string path = Write("NormalizationCubeMap.dds", Item("NormalizationCubeMap.dds"));
    Released<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileExA(device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_Q8W8V8U8,
                                               D3DPOOL_DEFAULT, 0x70004, 0x70004, 0, nullptr, nullptr, &cube),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(cube->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Format, D3DFMT_Q8W8V8U8);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(cube->GetLevelCount(), 9u);

    // Looked up along (+-1, 0.1, 0.1): x is +-0.99 and y, z 0.099, which
    // the signed texels carry as 127 (or -127) and 12; the unsigned target
    // clamps the negative x to 0 and shows 12 / 127 as about 24.
    IDirect3DDevice9* d = device();
    ASSERT_EQ(d->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(d->SetTexture(0, cube), D3D_OK);
    ASSERT_EQ(d->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0)), D3D_OK);
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    struct Vertex {
        float x, y, z, rhw;
        float s, t, r;
    };
    for (const float sign : {1.0f, -1.0f}) {
        const float left = sign > 0 ? 0.0f : 32.0f;
        const Vertex quad[4] = {{left, 0, 0.5f, 1, sign, 0.1f, 0.1f},
                                {left + 32, 0, 0.5f, 1, sign, 0.1f, 0.1f},
                                {left, 32, 0.5f, 1, sign, 0.1f, 0.1f},
                                {left + 32, 32, 0.5f, 1, sign, 0.1f, 0.1f}};
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    }
    const std::vector<uint32_t> pixels = device_.ReadTarget();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[16 * 64 + 16], 0xFFFF1818u, 4)) << std::hex << pixels[16 * 64 + 16];
    EXPECT_TRUE(d3dx_test::ColorNear(pixels[16 * 64 + 48], 0xFF001818u, 4)) << std::hex << pixels[16 * 64 + 48];
    ASSERT_EQ(d->SetTexture(0, nullptr), D3D_OK);
}

TEST_F(MediaTest, NoiseLutIsAVolumeWithAFullChain) {
    const std::string path = Write("NoiseLUT.dds", Item("NoiseLUT.dds"));
    Released<IDirect3DVolumeTexture9> volume;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateVolumeTextureFromFileExA(device(), path.c_str(), D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_FROM_FILE,
                                                 D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                 D3DX_FILTER_NONE, 0, &info, nullptr, &volume),
              D3D_OK);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(info.Depth, 64u);
    EXPECT_EQ(volume->GetLevelCount(), 7u);
    // Noise, not a constant: the top level spreads over most of 0..255 in
    // every channel, and neighbouring texels are close (value noise is smooth).
    const std::vector<uint8_t> top = LevelBytes(volume, 0, 0);
    ASSERT_EQ(top.size(), 64u * 64u * 64u * 4u);
    for (int c = 0; c < 4; ++c) {
        int lo = 255, hi = 0, jump = 0;
        for (size_t i = c; i + 4 < top.size(); i += 4) {
            lo = std::min<int>(lo, top[i]);
            hi = std::max<int>(hi, top[i]);
            if ((i / 4) % 64 != 63) jump = std::max(jump, std::abs(top[i] - top[i + 4]));
        }
        EXPECT_GT(hi - lo, 120) << "channel " << c;
        EXPECT_LT(jump, 40) << "channel " << c;
    }
    // The last level is the mean of everything, near the middle.
    const std::vector<uint8_t> last = LevelBytes(volume, 0, 6);
    ASSERT_EQ(last.size(), 4u);
    EXPECT_NEAR(last[0], 128, 40);
    // Each channel is noise of its own seed, not a copy of another.
    size_t redDiffersFromGreen = 0;
    for (size_t i = 0; i < top.size(); i += 4) redDiffersFromGreen += top[i + 2] != top[i + 1];
    EXPECT_GT(redDiffersFromGreen, top.size() / 4 / 2);
}

TEST_F(MediaTest, NormalMapLoadsAsUnitNormals) {
    const std::vector<uint8_t> jpeg = Item("NormalMap.jpg");
    Released<IDirect3DTexture9> texture;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device(), jpeg.data(), static_cast<UINT>(jpeg.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(info.Width, 512u);
    EXPECT_EQ(info.Height, 512u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    // Every sampled texel unpacks to a vector of length near 1 pointing
    // out of the surface (z > 0), and they are not all the same.
    int distinct = 0;
    uint32_t previous = 0;
    for (UINT y = 3; y < 512; y += 37)
        for (UINT x = 5; x < 512; x += 41) {
            const uint32_t c = Texel32(texture, 0, x, y);
            const float n[3] = {((c >> 16) & 0xFF) / 127.5f - 1, ((c >> 8) & 0xFF) / 127.5f - 1, (c & 0xFF) / 127.5f - 1};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            EXPECT_NEAR(length, 1.0f, 0.06f) << x << "," << y;
            EXPECT_GT(n[2], 0.2f) << x << "," << y;
            distinct += c != previous;
            previous = c;
        }
    EXPECT_GT(distinct, 100);
}

// The hidden surface removal and state profiler tests' pictures: each loads
// as the file type and size the test and its settings window expect, and is
// a picture, not a flat fill.
struct PictureCase {
    const char* file;
    UINT width, height;
    D3DXIMAGE_FILEFORMAT format;
};

TEST_F(MediaTest, ModulePicturesLoadAtTheirSizes) {
    const PictureCase cases[] = {{"HSR.jpg", 256, 256, D3DXIFF_JPG},
                                 {"Occludra_SplashScreen.jpg", 512, 512, D3DXIFF_JPG},
                                 {"Occludra_Banner.bmp", 390, 80, D3DXIFF_BMP},
                                 {"Togglon.jpg", 256, 256, D3DXIFF_JPG},
                                 {"Togglon_SplashScreen.jpg", 512, 512, D3DXIFF_JPG},
                                 {"Togglon_Banner.bmp", 390, 80, D3DXIFF_BMP}};
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = Item(c.file);
        ASSERT_FALSE(bytes.empty());
        Released<IDirect3DTexture9> texture;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device(), bytes.data(), static_cast<UINT>(bytes.size()),
                                                      D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                      D3DX_FILTER_NONE, 0, &info, nullptr, &texture),
                  D3D_OK);
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
        EXPECT_EQ(info.ImageFileFormat, c.format);
        // Not flat: a grid of samples holds many colours and a wide range
        // of brightness.
        std::set<uint32_t> colours;
        int darkest = 255 * 3, brightest = 0;
        for (UINT y = 1; y < c.height; y += c.height / 16)
            for (UINT x = 2; x < c.width; x += c.width / 16) {
                const uint32_t t = Texel32(texture, 0, x, y) & 0xFFFFFFu;
                colours.insert(t);
                const int sum = static_cast<int>((t >> 16) + ((t >> 8) & 0xFF) + (t & 0xFF));
                darkest = std::min(darkest, sum);
                brightest = std::max(brightest, sum);
            }
        EXPECT_GT(colours.size(), 20u);
        EXPECT_GT(brightest - darkest, 200);
    }
}

TEST_F(MediaTest, TogglonTextureQuadrantsDifferAndItsInverseDoesToo) {
    const std::vector<uint8_t> jpeg = Item("Togglon.jpg");
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device(), jpeg.data(), static_cast<UINT>(jpeg.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture),
              D3D_OK);
    // The second pixel shader inverts the texture and the second vertex
    // shader mirrors it: both show only if the quadrants are far apart and
    // no texel sits near mid-grey.
    const uint32_t centres[4] = {Texel32(texture, 0, 40, 40), Texel32(texture, 0, 200, 40),
                                 Texel32(texture, 0, 40, 200), Texel32(texture, 0, 200, 200)};
    const auto distance = [](uint32_t a, uint32_t b) {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        return sum;
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(centres[i] >> 24, 0xFFu) << i;
        EXPECT_GT(distance(centres[i], 0xFF808080u), 150) << i;
        for (int j = i + 1; j < 4; ++j) EXPECT_GT(distance(centres[i], centres[j]), 120) << i << " " << j;
    }
}

TEST_F(MediaTest, HsrTextureIsColourfulAndWraps) {
    const std::vector<uint8_t> jpeg = Item("HSR.jpg");
    Released<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device(), jpeg.data(), static_cast<UINT>(jpeg.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture),
              D3D_OK);
    // Every primary leads somewhere: texels where red, green and blue each
    // clearly outweigh the other two.
    int dominant[3] = {0, 0, 0};
    for (UINT y = 0; y < 256; y += 4)
        for (UINT x = 0; x < 256; x += 4) {
            const uint32_t t = Texel32(texture, 0, x, y);
            const int rgb[3] = {static_cast<int>((t >> 16) & 0xFF), static_cast<int>((t >> 8) & 0xFF),
                                static_cast<int>(t & 0xFF)};
            for (int c = 0; c < 3; ++c)
                dominant[c] += rgb[c] > rgb[(c + 1) % 3] + 60 && rgb[c] > rgb[(c + 2) % 3] + 60;
        }
    for (int c = 0; c < 3; ++c) EXPECT_GT(dominant[c], 50) << "channel " << c;
    // The scene repeats it across triangles: crossing a wrapped edge looks
    // like crossing any checker border inside (the checker alternates and
    // the hues run on), no sharper.
    const auto step = [&](UINT x0, UINT y0, UINT x1, UINT y1) {
        const uint32_t a = Texel32(texture, 0, x0, y0), b = Texel32(texture, 0, x1, y1);
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return most;
    };
    for (UINT i = 8; i < 256; i += 40) {
        EXPECT_LE(step(255, i, 0, i), step(31, i, 32, i) + 40) << "row " << i;
        EXPECT_LE(step(i, 255, i, 0), step(i, 31, i, 32) + 40) << "column " << i;
    }
}

}  // namespace
}  // namespace texture_test
