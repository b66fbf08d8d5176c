// Texture storage: lock/unlock round trips through GL for each kind and a
// table of formats, partial locks, mip chains, cube faces, volume boxes.
#include <array>
#include <cstring>
#include <string>

#include "format/format_size.h"
#include "resource/texture_storage.h"
#include "resource_support.h"

using namespace ossiant::d3d9;
using resource_test::ExpectedLevel;
using resource_test::LevelBytes;
using resource_test::Pattern;
using resource_test::ReadLevel;

namespace {

class TextureStorageTest : public resource_test::GlFixture {
protected:
    // Both DXT paths when the driver has S3TC, the decode alone otherwise.
    std::vector<bool> S3tcChoices() const
    {
        if (HasS3tc())
            return {false, true};
        return {false};
    }
};

// Fills a whole level (of a face) through LockRect with `bytes`.
void FillLevel(TextureStorage& texture, UINT level, UINT face, const std::vector<uint8_t>& bytes, DWORD flags = 0)
{
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture.LockRect(level, face, nullptr, flags, &locked), D3D_OK);
    ASSERT_EQ(locked.pBits, texture.LevelContents(level, face));
    std::memcpy(locked.pBits, bytes.data(), bytes.size());
    ASSERT_EQ(texture.UnlockRect(level, face), D3D_OK);
}

TEST_F(TextureStorageTest, FormatsRoundTripEveryLevelThroughGl)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4,
                                 D3DFMT_L8,       D3DFMT_Q8W8V8U8, D3DFMT_DXT1};
    for (const D3DFORMAT format : formats) {
        for (const bool s3tc : S3tcChoices()) {
            const FormatInfo* info = FindFormat(format);
            ASSERT_NE(info, nullptr);
            const std::string what = std::string(info->name) + (s3tc ? " with S3TC" : " decoded");
            TextureStorage texture;
            ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, format, 16, 8, 1, 0, 0, D3DPOOL_MANAGED}, s3tc),
                      D3D_OK)
                << what;
            ASSERT_EQ(texture.LevelCount(), 5u) << what;
            EXPECT_EQ(texture.Upload().compressed, info->compressed && s3tc) << what;
            for (UINT level = 0; level < texture.LevelCount(); ++level) {
                LevelLayout layout;
                ASSERT_EQ(texture.GetLevelDesc(level, &layout), D3D_OK);
                EXPECT_EQ(layout.rowPitch, RowPitch(*info, layout.width)) << what;
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(texture.LockRect(level, 0, nullptr, 0, &locked), D3D_OK) << what;
                EXPECT_EQ(static_cast<size_t>(locked.Pitch), layout.rowPitch) << what;
                const auto bytes = Pattern(LevelBytes(texture, level), level);
                std::memcpy(locked.pBits, bytes.data(), bytes.size());
                ASSERT_EQ(texture.UnlockRect(level, 0), D3D_OK) << what;
            }
            for (UINT level = 0; level < texture.LevelCount(); ++level)
                EXPECT_EQ(ReadLevel(texture, level, 0), ExpectedLevel(texture, level, 0)) << what << " level " << level;

            std::array<GLint, 4> swizzle{};
            glBindTexture(GL_TEXTURE_2D, texture.GlName());
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
            EXPECT_EQ(swizzle, texture.Upload().swizzle) << what << ": set at creation, kept by uploads";
        }
    }
}

TEST_F(TextureStorageTest, DecodedDxtHoldsTheDecodedTexels)
{
    // Two DXT1 blocks, both four-colour: red to blue and white to black,
    // all texels index 0 so every texel is the first endpoint.
    const uint8_t blocks[16] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
    TextureStorage texture;
    ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_DXT1, 8, 4, 1, 1, 0, D3DPOOL_MANAGED}, false),
              D3D_OK);
    FillLevel(texture, 0, 0, std::vector<uint8_t>(blocks, blocks + 16));
    const auto texels = ReadLevel(texture, 0, 0);
    ASSERT_EQ(texels.size(), 8u * 4u * 4u);
    uint32_t first = 0;
    uint32_t last = 0;
    std::memcpy(&first, texels.data(), 4);
    std::memcpy(&last, texels.data() + texels.size() - 4, 4);
    EXPECT_EQ(first, 0xFFFF0000u);
    EXPECT_EQ(last, 0xFFFFFFFFu);
}

TEST_F(TextureStorageTest, PartialRectChangesOnlyItsRegion)
{
    TextureStorage texture;
    ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_A8R8G8B8, 16, 8, 1, 1, 0, D3DPOOL_MANAGED}, false),
              D3D_OK);
    const auto before = Pattern(16 * 8 * 4, 7);
    FillLevel(texture, 0, 0, before);

    const RECT rect{4, 2, 10, 6};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture.LockRect(0, 0, &rect, 0, &locked), D3D_OK);
    EXPECT_EQ(locked.Pitch, 64);
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits), texture.LevelContents(0, 0) + 2 * 64 + 4 * 4);
    for (int y = 0; y < 4; ++y)
        std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 0xC3, 6 * 4);
    ASSERT_EQ(texture.UnlockRect(0, 0), D3D_OK);

    const auto after = ReadLevel(texture, 0, 0);
    ASSERT_EQ(after.size(), before.size());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 2 && y < 6;
            const size_t at = static_cast<size_t>(y * 64 + x * 4);
            EXPECT_EQ(after[at], inside ? 0xC3 : before[at]) << x << "," << y;
        }
}

TEST_F(TextureStorageTest, PartialDxtRectWritesItsBlocks)
{
    for (const bool s3tc : S3tcChoices()) {
        TextureStorage texture;
        ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_DXT1, 16, 16, 1, 1, 0, D3DPOOL_MANAGED}, s3tc),
                  D3D_OK);
        const auto before = Pattern(LevelBytes(texture, 0), 8);
        FillLevel(texture, 0, 0, before);
        const RECT rect{4, 4, 12, 8};  // blocks 1 and 2 of block row 1
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture.LockRect(0, 0, &rect, 0, &locked), D3D_OK);
        EXPECT_EQ(locked.Pitch, 32);
        std::memset(locked.pBits, 0x66, 16);
        ASSERT_EQ(texture.UnlockRect(0, 0), D3D_OK);

        auto expected = before;
        std::memset(expected.data() + 32 + 8, 0x66, 16);
        EXPECT_EQ(std::vector<uint8_t>(texture.LevelContents(0, 0), texture.LevelContents(0, 0) + expected.size()),
                  expected);
        EXPECT_EQ(ReadLevel(texture, 0, 0), ExpectedLevel(texture, 0, 0)) << (s3tc ? "S3TC" : "decoded");
    }
}

TEST_F(TextureStorageTest, MipChainsCountAndSizeTheirLevels)
{
    struct ChainCase {
        TextureKind kind;
        uint32_t width, height, depth, levels;
        uint32_t expectedLevels;
        uint32_t lastWidth, lastHeight, lastDepth;
    };
    const ChainCase cases[] = {
        {TextureKind::Texture2D, 1024, 1, 1, 0, 11, 1, 1, 1},
        {TextureKind::Texture2D, 256, 64, 1, 0, 9, 1, 1, 1},
        {TextureKind::Texture2D, 256, 64, 1, 3, 3, 64, 16, 1},
        {TextureKind::Cube, 32, 32, 1, 0, 6, 1, 1, 1},
        {TextureKind::Volume, 16, 4, 8, 0, 5, 1, 1, 1},
        {TextureKind::Volume, 16, 4, 8, 2, 2, 8, 2, 4},
    };
    for (const ChainCase& test : cases) {
        TextureStorage texture;
        ASSERT_EQ(texture.Create(TextureDesc{test.kind, D3DFMT_A8R8G8B8, test.width, test.height, test.depth, test.levels,
                                             0, D3DPOOL_MANAGED},
                                 false),
                  D3D_OK);
        EXPECT_EQ(texture.LevelCount(), test.expectedLevels) << test.width << "x" << test.height;
        LevelLayout last;
        ASSERT_EQ(texture.GetLevelDesc(test.expectedLevels - 1, &last), D3D_OK);
        EXPECT_EQ(last.width, test.lastWidth);
        EXPECT_EQ(last.height, test.lastHeight);
        EXPECT_EQ(last.depth, test.lastDepth);
        EXPECT_EQ(last.rowPitch, size_t{test.lastWidth} * 4);
        EXPECT_EQ(texture.GetLevelDesc(test.expectedLevels, &last), D3DERR_INVALIDCALL);

        // GL has the same chain, so the texture is complete.
        const GLenum target = texture.GlTarget();
        const GLenum levelTarget = test.kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_NEGATIVE_Z : target;
        glBindTexture(target, texture.GlName());
        GLint maxLevel = -1;
        glGetTexParameteriv(target, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        EXPECT_EQ(maxLevel, static_cast<GLint>(test.expectedLevels) - 1);
        GLint width = 0;
        glGetTexLevelParameteriv(levelTarget, maxLevel, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, static_cast<GLint>(test.lastWidth));
    }
}

TEST_F(TextureStorageTest, CubeFacesAreIndependent)
{
    TextureStorage cube;
    ASSERT_EQ(cube.Create(TextureDesc{TextureKind::Cube, D3DFMT_Q8W8V8U8, 8, 8, 1, 2, 0, D3DPOOL_DEFAULT}, false), D3D_OK);
    EXPECT_EQ(cube.GlTarget(), static_cast<GLenum>(GL_TEXTURE_CUBE_MAP));
    for (UINT face = 0; face < 6; ++face)
        FillLevel(cube, 0, face, Pattern(LevelBytes(cube, 0), 20 + face));
    for (UINT face = 0; face < 6; ++face)
        EXPECT_EQ(ReadLevel(cube, 0, face), Pattern(LevelBytes(cube, 0), 20 + face)) << "face " << face;

    // Rewriting one face, and a level of another, leaves the rest alone.
    FillLevel(cube, 0, D3DCUBEMAP_FACE_NEGATIVE_Y, Pattern(LevelBytes(cube, 0), 40));
    FillLevel(cube, 1, D3DCUBEMAP_FACE_POSITIVE_Z, Pattern(LevelBytes(cube, 1), 41));
    for (UINT face = 0; face < 6; ++face) {
        const unsigned seed = face == D3DCUBEMAP_FACE_NEGATIVE_Y ? 40 : 20 + face;
        EXPECT_EQ(ReadLevel(cube, 0, face), Pattern(LevelBytes(cube, 0), seed)) << "face " << face;
        const auto levelOne = face == D3DCUBEMAP_FACE_POSITIVE_Z ? Pattern(LevelBytes(cube, 1), 41)
                                                                  : std::vector<uint8_t>(LevelBytes(cube, 1), 0);
        EXPECT_EQ(ReadLevel(cube, 1, face), levelOne) << "face " << face << " level 1";
    }
}

TEST_F(TextureStorageTest, VolumeBoxLocksWriteTheirTexels)
{
    TextureStorage volume;
    ASSERT_EQ(volume.Create(TextureDesc{TextureKind::Volume, D3DFMT_A8R8G8B8, 8, 4, 4, 0, 0, D3DPOOL_MANAGED}, true),
              D3D_OK);
    D3DLOCKED_BOX whole{};
    ASSERT_EQ(volume.LockBox(0, nullptr, 0, &whole), D3D_OK);
    EXPECT_EQ(whole.RowPitch, 32);
    EXPECT_EQ(whole.SlicePitch, 128);
    const auto before = Pattern(8 * 4 * 4 * 4, 30);
    std::memcpy(whole.pBits, before.data(), before.size());
    ASSERT_EQ(volume.UnlockBox(0), D3D_OK);

    const D3DBOX box{2, 1, 6, 3, 1, 3};
    D3DLOCKED_BOX locked{};
    ASSERT_EQ(volume.LockBox(0, &box, 0, &locked), D3D_OK);
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            std::memset(static_cast<uint8_t*>(locked.pBits) + z * locked.SlicePitch + y * locked.RowPitch, 0x5D, 4 * 4);
    ASSERT_EQ(volume.UnlockBox(0), D3D_OK);

    const auto after = ReadLevel(volume, 0, 0);
    ASSERT_EQ(after.size(), before.size());
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3 && z >= 1 && z < 3;
                const size_t at = static_cast<size_t>(z * 128 + y * 32 + x * 4);
                EXPECT_EQ(after[at], inside ? 0x5D : before[at]) << x << "," << y << "," << z;
            }
}

TEST_F(TextureStorageTest, DxtVolumesAreDecodedEvenWithS3tc)
{
    TextureStorage volume;
    ASSERT_EQ(volume.Create(TextureDesc{TextureKind::Volume, D3DFMT_DXT1, 8, 8, 2, 1, 0, D3DPOOL_MANAGED}, true), D3D_OK);
    EXPECT_FALSE(volume.Upload().compressed);
    D3DLOCKED_BOX locked{};
    ASSERT_EQ(volume.LockBox(0, nullptr, 0, &locked), D3D_OK);
    EXPECT_EQ(locked.RowPitch, 16);
    EXPECT_EQ(locked.SlicePitch, 32);
    const auto blocks = Pattern(64, 31);
    std::memcpy(locked.pBits, blocks.data(), blocks.size());
    ASSERT_EQ(volume.UnlockBox(0), D3D_OK);
    EXPECT_EQ(ReadLevel(volume, 0, 0), ExpectedLevel(volume, 0, 0));
}

TEST_F(TextureStorageTest, ReadOnlyLockUploadsNothing)
{
    TextureStorage texture;
    ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_A4R4G4B4, 8, 8, 1, 1, 0, D3DPOOL_MANAGED}, false),
              D3D_OK);
    const auto bytes = Pattern(8 * 8 * 2, 50);
    FillLevel(texture, 0, 0, bytes);
    FillLevel(texture, 0, 0, std::vector<uint8_t>(bytes.size(), 0x0F), D3DLOCK_READONLY);
    EXPECT_EQ(ReadLevel(texture, 0, 0), bytes);
}

TEST_F(TextureStorageTest, BindUsesTheUnitAndUnlockLeavesGlStateAlone)
{
    TextureStorage texture;
    ASSERT_EQ(texture.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_L8, 4, 4, 1, 1, 0, D3DPOOL_MANAGED}, false),
              D3D_OK);
    ASSERT_EQ(texture.Bind(3), D3D_OK);
    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture.GlName());

    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    FillLevel(texture, 0, 0, Pattern(16, 51));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), other);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(ReadLevel(texture, 0, 0), Pattern(16, 51)) << "odd-width rows went up byte-aligned";
    glDeleteTextures(1, &other);

    EXPECT_EQ(texture.Bind(100000), D3DERR_INVALIDCALL);
}

TEST_F(TextureStorageTest, RenderTargetsHaveStorageButNoLocks)
{
    TextureStorage target;
    ASSERT_EQ(target.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_X8R8G8B8, 64, 32, 1, 1, D3DUSAGE_RENDERTARGET,
                                        D3DPOOL_DEFAULT},
                            false),
              D3D_OK);
    EXPECT_NE(target.GlName(), 0u);
    EXPECT_EQ(target.LevelContents(0, 0), nullptr);
    glBindTexture(GL_TEXTURE_2D, target.GlName());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 64);
    // It can be drawn into.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.GlName(), 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);

    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target.LockRect(0, 0, nullptr, 0, &locked), D3DERR_INVALIDCALL);
    EXPECT_EQ(target.UnlockRect(0, 0), D3DERR_INVALIDCALL);
}

}  // namespace
