// The generated media: the program writes the same bytes on every run, and
// every file loads with the D3DX loaders as what it is meant to be.
#include <cmath>
#include <cstdlib>
#include <cstring>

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

}  // namespace
}  // namespace texture_test
