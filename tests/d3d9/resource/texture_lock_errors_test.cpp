// Texture calls Direct3D refuses: bad creations, locks and unlocks.
#include "resource/texture_storage.h"
#include "resource_support.h"

using namespace ossiant::d3d9;

namespace {

class TextureErrorsTest : public resource_test::GlFixture {};

struct CreateCase {
    const char* what;
    TextureDesc desc;
};

TEST_F(TextureErrorsTest, BadCreatesAreInvalidCalls)
{
    const CreateCase cases[] = {
        {"unknown format", {TextureKind::Texture2D, D3DFMT_UNKNOWN, 8, 8, 1, 1, 0, D3DPOOL_MANAGED}},
        {"index format", {TextureKind::Texture2D, D3DFMT_INDEX16, 8, 8, 1, 1, 0, D3DPOOL_MANAGED}},
        {"depth format", {TextureKind::Texture2D, D3DFMT_D24S8, 8, 8, 1, 1, 0, D3DPOOL_MANAGED}},
        {"zero width", {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 0, 8, 1, 1, 0, D3DPOOL_MANAGED}},
        {"zero depth", {TextureKind::Volume, D3DFMT_A8R8G8B8, 8, 8, 0, 1, 0, D3DPOOL_MANAGED}},
        {"2D with depth", {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 8, 8, 2, 1, 0, D3DPOOL_MANAGED}},
        {"cube not square", {TextureKind::Cube, D3DFMT_A8R8G8B8, 8, 4, 1, 1, 0, D3DPOOL_MANAGED}},
        {"more levels than the chain", {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 1024, 1, 1, 12, 0, D3DPOOL_MANAGED}},
        {"scratch pool", {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 8, 8, 1, 1, 0, D3DPOOL_SCRATCH}},
        {"system-memory render target",
         {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 8, 8, 1, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_SYSTEMMEM}},
        {"managed render target",
         {TextureKind::Texture2D, D3DFMT_A8R8G8B8, 8, 8, 1, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED}},
        {"compressed render target",
         {TextureKind::Texture2D, D3DFMT_DXT1, 8, 8, 1, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT}},
        {"volume render target",
         {TextureKind::Volume, D3DFMT_A8R8G8B8, 8, 8, 2, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT}},
    };
    for (const CreateCase& test : cases) {
        TextureStorage texture;
        EXPECT_EQ(texture.Create(test.desc, HasS3tc()), D3DERR_INVALIDCALL) << test.what;
        EXPECT_EQ(texture.GlName(), 0u) << test.what;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture.LockRect(0, 0, nullptr, 0, &locked), D3DERR_INVALIDCALL) << test.what;
    }
    TextureStorage texture;
    const TextureDesc good{TextureKind::Texture2D, D3DFMT_A8R8G8B8, 1024, 1, 1, 11, 0, D3DPOOL_MANAGED};
    ASSERT_EQ(texture.Create(good, false), D3D_OK);
    EXPECT_EQ(texture.Create(good, false), D3DERR_INVALIDCALL) << "second create";
}

struct LockCase {
    const char* what;
    UINT level;
    UINT face;
    bool useRect;
    RECT rect;
};

TEST_F(TextureErrorsTest, BadLockRectsAreInvalidCalls)
{
    // DXT1 12 x 12, two levels (12 x 12, 6 x 6), as a 2D texture and a cube.
    for (const TextureKind kind : {TextureKind::Texture2D, TextureKind::Cube}) {
        TextureStorage texture;
        ASSERT_EQ(texture.Create(TextureDesc{kind, D3DFMT_DXT1, 12, 12, 1, 2, 0, D3DPOOL_MANAGED}, HasS3tc()), D3D_OK);
        const UINT faces = texture.FaceCount();
        const LockCase cases[] = {
            {"level out of range", 2, 0, false, {}},
            {"face out of range", 0, faces, false, {}},
            {"rect outside the level", 1, 0, true, {0, 0, 8, 4}},
            {"rect past the right edge", 0, 0, true, {8, 0, 16, 4}},
            {"empty rect", 0, 0, true, {4, 4, 4, 8}},
            {"negative rect", 0, 0, true, {-4, 0, 4, 4}},
            {"left off the block grid", 0, 0, true, {2, 0, 8, 4}},
            {"bottom off the block grid", 0, 0, true, {0, 0, 4, 6}},
        };
        for (const LockCase& test : cases) {
            D3DLOCKED_RECT locked{};
            EXPECT_EQ(texture.LockRect(test.level, test.face, test.useRect ? &test.rect : nullptr, 0, &locked),
                      D3DERR_INVALIDCALL)
                << test.what;
            EXPECT_EQ(texture.UnlockRect(test.level, test.face), D3DERR_INVALIDCALL) << test.what << " (unlock)";
        }
        // The level edge ends a partial block: 6 x 6 has blocks at 0 and 4.
        const RECT edge{4, 4, 6, 6};
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture.LockRect(1, 0, &edge, 0, &locked), D3D_OK);
        EXPECT_EQ(texture.LockRect(1, 0, nullptr, 0, &locked), D3DERR_INVALIDCALL) << "locked twice";
        EXPECT_EQ(texture.LockRect(0, 0, nullptr, 0, nullptr), D3DERR_INVALIDCALL) << "no output";
        ASSERT_EQ(texture.UnlockRect(1, 0), D3D_OK);
        EXPECT_EQ(texture.UnlockRect(1, 0), D3DERR_INVALIDCALL) << "unlocked twice";
        D3DLOCKED_BOX box{};
        EXPECT_EQ(texture.LockBox(0, nullptr, 0, &box), D3DERR_INVALIDCALL) << "box lock of a non-volume";
        EXPECT_EQ(texture.UnlockBox(0), D3DERR_INVALIDCALL);
    }
}

TEST_F(TextureErrorsTest, BadLockBoxesAreInvalidCalls)
{
    TextureStorage volume;
    ASSERT_EQ(volume.Create(TextureDesc{TextureKind::Volume, D3DFMT_L8, 8, 8, 4, 2, 0, D3DPOOL_MANAGED}, HasS3tc()),
              D3D_OK);
    const D3DBOX outside{0, 0, 8, 8, 0, 3};  // level 1 is 4 x 4 x 2
    const D3DBOX empty{0, 0, 4, 4, 1, 1};
    D3DLOCKED_BOX locked{};
    EXPECT_EQ(volume.LockBox(2, nullptr, 0, &locked), D3DERR_INVALIDCALL) << "level out of range";
    EXPECT_EQ(volume.LockBox(1, &outside, 0, &locked), D3DERR_INVALIDCALL);
    EXPECT_EQ(volume.LockBox(1, &empty, 0, &locked), D3DERR_INVALIDCALL);
    EXPECT_EQ(volume.UnlockBox(0), D3DERR_INVALIDCALL) << "not locked";
    D3DLOCKED_RECT rect{};
    EXPECT_EQ(volume.LockRect(0, 0, nullptr, 0, &rect), D3DERR_INVALIDCALL) << "rect lock of a volume";
    ASSERT_EQ(volume.LockBox(0, nullptr, 0, &locked), D3D_OK);
    EXPECT_EQ(volume.LockBox(0, nullptr, 0, &locked), D3DERR_INVALIDCALL) << "locked twice";
    EXPECT_EQ(volume.UnlockBox(0), D3D_OK);
}

}  // namespace
