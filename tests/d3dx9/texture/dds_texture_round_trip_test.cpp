// Textures saved as DDS by D3DXSaveTextureToFileA and loaded back with
// D3DX_FROM_FILE everything: the same bits in every face and level.
#include <cstring>
#include <random>

#include "texture_fixture.h"

namespace texture_test {
namespace {

// Each Kind is one parameter row. The name is used as both the file name and the test name. The
// type chooses which create and load calls run. Depth is compared with the file header, so rows
// that are not volumes give 1. The level count must match what the create call makes, as the test
// asserts.
struct Kind {
    const char* name;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    UINT width, height, depth, levels;
};

class DdsTextureRoundTrip : public TextureTest, public testing::WithParamInterface<Kind> {};

// Fills every face and level of `texture` with bytes from a fixed seed.
void FillNoise(IDirect3DBaseTexture9* texture, UINT faces, uint32_t seed) {
    // A fixed seed makes the noise, and therefore the saved file, the same on every run. Each byte
    // keeps only the low 8 bits of the generator's output.
    std::mt19937 random(seed);
    const D3DRESOURCETYPE type = texture->GetType();
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
            // The noise buffer is sized from LevelBytes, so it holds exactly as many bytes as the
            // later comparison reads for this face and level.
            const size_t bytes = LevelBytes(texture, face, level).size();
            ASSERT_GT(bytes, 0u);
            std::vector<uint8_t> noise(bytes);
            for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
            // Write through the same lock LevelBytes reads with.
            if (type == D3DRTYPE_VOLUMETEXTURE) {
                auto* v = static_cast<IDirect3DVolumeTexture9*>(texture);
                D3DLOCKED_BOX box{};
                ASSERT_EQ(v->LockBox(level, &box, nullptr, 0), D3D_OK);
                D3DVOLUME_DESC desc{};
                v->GetLevelDesc(level, &desc);
                // The byte count is split evenly over slices and rows. For example, if an 8 x 4 x
                // 4 A8R8G8B8 level yields 512 bytes, each row gets 512 / 4 / 4 = 32.
                const size_t rowBytes = bytes / desc.Depth / desc.Height;
                // Rows are copied one at a time because the lock's RowPitch and SlicePitch can be
                // wider than the packed row.
                for (UINT z = 0; z < desc.Depth; ++z)
                    for (UINT y = 0; y < desc.Height; ++y)
                        std::memcpy(static_cast<uint8_t*>(box.pBits) + z * box.SlicePitch + y * box.RowPitch,
                                    &noise[(z * desc.Height + y) * rowBytes], rowBytes);
                v->UnlockBox(level);
                // Volumes have no faces or rects, so the 2D path below is skipped.
                continue;
            }
            D3DLOCKED_RECT locked{};
            D3DSURFACE_DESC desc{};
            if (type == D3DRTYPE_CUBETEXTURE) {
                auto* c = static_cast<IDirect3DCubeTexture9*>(texture);
                c->GetLevelDesc(level, &desc);
                ASSERT_EQ(c->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked, nullptr, 0), D3D_OK);
            } else {
                auto* t = static_cast<IDirect3DTexture9*>(texture);
                t->GetLevelDesc(level, &desc);
                ASSERT_EQ(t->LockRect(level, &locked, nullptr, 0), D3D_OK);
            }
            // DXT formats are stored in 4 x 4 blocks, so one locked row is a row of blocks. A
            // 16-high level has (16 + 3) / 4 = 4 rows, and a 1- or 2-high level still has one.
            const bool blocks = desc.Format == D3DFMT_DXT1 || desc.Format == D3DFMT_DXT3 || desc.Format == D3DFMT_DXT5;
            const size_t rows = blocks ? (desc.Height + 3) / 4 : desc.Height;
            const size_t rowBytes = bytes / rows;
            for (size_t row = 0; row < rows; ++row)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, &noise[row * rowBytes], rowBytes);
            // The unlock must name the same face and level that were locked.
            if (type == D3DRTYPE_CUBETEXTURE)
                static_cast<IDirect3DCubeTexture9*>(texture)->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
            else
                static_cast<IDirect3DTexture9*>(texture)->UnlockRect(level);
        }
}

TEST_P(DdsTextureRoundTrip, SameBitsInEveryFaceAndLevel) {
    const Kind& k = GetParam();
    Released<IDirect3DBaseTexture9> original;
    // Only cube maps have more than one face, 6, and FillNoise and the comparison loop both walk
    // that many.
    UINT faces = 1;
    if (k.type == D3DRTYPE_TEXTURE) {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTexture(device(), k.width, k.height, k.levels, 0, k.format, D3DPOOL_MANAGED, &t), D3D_OK);
        original.p = t;
    } else if (k.type == D3DRTYPE_CUBETEXTURE) {
        IDirect3DCubeTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateCubeTexture(device(), k.width, k.levels, 0, k.format, D3DPOOL_MANAGED, &t), D3D_OK);
        original.p = t;
        faces = 6;
    } else {
        IDirect3DVolumeTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateVolumeTexture(device(), k.width, k.height, k.depth, k.levels, 0, k.format, D3DPOOL_MANAGED,
                                          &t),
                  D3D_OK);
        original.p = t;
    }
    // This checks that the device made the level count the Kind row asked for, since later loops
    // run over k.levels.
    ASSERT_EQ(original->GetLevelCount(), k.levels);
    FillNoise(original, faces, 7);
    // The file is named after the case, so each case writes its own file.
    const std::string path = File(std::string(k.name) + ".dds");
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, original, nullptr), D3D_OK);

    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(path.c_str(), &info), D3D_OK);
    // The DDS header must record the same format, levels, type and depth the texture had before
    // anything is loaded from it.
    EXPECT_EQ(info.Format, k.format);
    EXPECT_EQ(info.MipLevels, k.levels);
    EXPECT_EQ(info.ResourceType, k.type);
    EXPECT_EQ(info.Depth, k.depth);

    Released<IDirect3DBaseTexture9> loaded;
    if (k.type == D3DRTYPE_TEXTURE) {
        IDirect3DTexture9* t = nullptr;
        // Sizes, levels and format are taken from the file, and both filters are none. Nothing is
        // resized, converted or regenerated, so any byte difference comes from the save or the
        // load itself.
        ASSERT_EQ(D3DXCreateTextureFromFileExA(device(), path.c_str(), D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_FROM_FILE,
                                               0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                               D3DX_FILTER_NONE, 0, nullptr, nullptr, &t),
                  D3D_OK);
        loaded.p = t;
    } else if (k.type == D3DRTYPE_CUBETEXTURE) {
        IDirect3DCubeTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateCubeTextureFromFileExA(device(), path.c_str(), D3DX_FROM_FILE, D3DX_FROM_FILE, 0,
                                                   D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                   D3DX_FILTER_NONE, 0, nullptr, nullptr, &t),
                  D3D_OK);
        loaded.p = t;
    } else {
        IDirect3DVolumeTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateVolumeTextureFromFileExA(device(), path.c_str(), D3DX_FROM_FILE, D3DX_FROM_FILE,
                                                     D3DX_FROM_FILE, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE,
                                                     D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
                                                     nullptr, &t),
                  D3D_OK);
        loaded.p = t;
    }
    ASSERT_EQ(loaded->GetLevelCount(), k.levels);
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < k.levels; ++level) {
            // Expected bytes are read back from the original texture rather than the noise buffer,
            // so both sides go through the same LevelBytes read.
            const std::vector<uint8_t> want = LevelBytes(original, face, level);
            // An empty result would make the comparison pass with nothing checked.
            ASSERT_FALSE(want.empty());
            EXPECT_EQ(LevelBytes(loaded, face, level), want) << "face " << face << " level " << level;
        }
}

// Each row's levels are at most a full chain: 16 x 8 gives 16, 8, 4, 2, 1, which is 5, and the 4 x
// 4 x 8 volume halves 8 down to 1, which is 4. Names become test names, so they must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DdsTextureRoundTrip,
    testing::Values(Kind{"Mips_A8R8G8B8", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 16, 8, 1, 5},
                    Kind{"Mips_R5G6B5", D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, 8, 8, 1, 4},
                    Kind{"Mips_Q8W8V8U8", D3DRTYPE_TEXTURE, D3DFMT_Q8W8V8U8, 8, 4, 1, 4},
                    Kind{"Mips_A16B16G16R16F", D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F, 4, 4, 1, 3},
                    Kind{"Mips_DXT1", D3DRTYPE_TEXTURE, D3DFMT_DXT1, 16, 16, 1, 5},
                    Kind{"Mips_DXT3", D3DRTYPE_TEXTURE, D3DFMT_DXT3, 16, 8, 1, 5},
                    Kind{"Mips_DXT5", D3DRTYPE_TEXTURE, D3DFMT_DXT5, 8, 8, 1, 4},
                    Kind{"Cube_A8R8G8B8", D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 4},
                    Kind{"Cube_DXT1", D3DRTYPE_CUBETEXTURE, D3DFMT_DXT1, 8, 8, 1, 4},
                    Kind{"Cube_DXT3", D3DRTYPE_CUBETEXTURE, D3DFMT_DXT3, 8, 8, 1, 1},
                    Kind{"Cube_DXT5", D3DRTYPE_CUBETEXTURE, D3DFMT_DXT5, 16, 16, 1, 5},
                    Kind{"Volume_A8R8G8B8", D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 8, 4, 4, 4},
                    Kind{"Volume_L8", D3DRTYPE_VOLUMETEXTURE, D3DFMT_L8, 4, 4, 8, 4}),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace texture_test
