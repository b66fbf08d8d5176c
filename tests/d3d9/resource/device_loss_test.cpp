// A simulated device loss and reset: managed resources come back with
// their contents, default-pool ones come back zeroed.
#include <array>
#include <cstring>

#include "resource/buffer_storage.h"
#include "resource/texture_storage.h"
#include "resource_support.h"

using namespace ossiant::d3d9;
using resource_test::LevelBytes;
using resource_test::Pattern;
using resource_test::ReadBuffer;
using resource_test::ReadLevel;

namespace {

class DeviceLossTest : public resource_test::GlFixture {};

TEST_F(DeviceLossTest, BuffersKeepManagedAndSystemMemoryContentsOnly)
{
    for (const D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT}) {
        const bool managed = pool != D3DPOOL_DEFAULT;
        BufferStorage buffer;
        ASSERT_EQ(buffer.Create(48, D3DUSAGE_WRITEONLY, pool), D3D_OK);
        const auto bytes = Pattern(48, 60);
        void* data = nullptr;
        ASSERT_EQ(buffer.Lock(0, 0, 0, &data), D3D_OK);
        std::memcpy(data, bytes.data(), bytes.size());
        ASSERT_EQ(buffer.Unlock(), D3D_OK);

        buffer.OnDeviceLost();
        EXPECT_EQ(buffer.GlName(), 0u);
        EXPECT_EQ(buffer.Bind(GL_ARRAY_BUFFER), D3DERR_INVALIDCALL) << "nothing to draw from while lost";
        if (managed) {
            // Managed resources stay lockable while lost; the write arrives at reset.
            ASSERT_EQ(buffer.Lock(0, 1, 0, &data), D3D_OK);
            *static_cast<uint8_t*>(data) = 0x42;
            ASSERT_EQ(buffer.Unlock(), D3D_OK);
        }

        ASSERT_EQ(buffer.OnDeviceReset(), D3D_OK);
        ASSERT_NE(buffer.GlName(), 0u);
        auto expected = managed ? bytes : std::vector<uint8_t>(48, 0);
        if (managed)
            expected[0] = 0x42;
        EXPECT_EQ(ReadBuffer(buffer.GlName(), 48), expected) << "pool " << pool;
        EXPECT_EQ(std::memcmp(buffer.Contents(), expected.data(), 48), 0);
        EXPECT_EQ(buffer.Bind(GL_ARRAY_BUFFER), D3D_OK);
        EXPECT_EQ(buffer.OnDeviceReset(), D3D_OK) << "a second reset changes nothing";
    }
}

TEST_F(DeviceLossTest, TexturesKeepManagedContentsOnly)
{
    struct LossCase {
        TextureKind kind;
        D3DFORMAT format;
        uint32_t depth;
    };
    const LossCase cases[] = {
        {TextureKind::Texture2D, D3DFMT_A4R4G4B4, 1},
        {TextureKind::Cube, D3DFMT_Q8W8V8U8, 1},
        {TextureKind::Volume, D3DFMT_L8, 2},
    };
    for (const LossCase& test : cases) {
        for (const D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_DEFAULT}) {
            const bool managed = pool == D3DPOOL_MANAGED;
            TextureStorage texture;
            ASSERT_EQ(texture.Create(TextureDesc{test.kind, test.format, 8, 8, test.depth, 2, 0, pool}, false), D3D_OK);
            for (UINT face = 0; face < texture.FaceCount(); ++face)
                for (UINT level = 0; level < 2; ++level) {
                    const auto bytes = Pattern(LevelBytes(texture, level), 70 + face * 2 + level);
                    if (test.kind == TextureKind::Volume) {
                        D3DLOCKED_BOX locked{};
                        ASSERT_EQ(texture.LockBox(level, nullptr, 0, &locked), D3D_OK);
                        std::memcpy(locked.pBits, bytes.data(), bytes.size());
                        ASSERT_EQ(texture.UnlockBox(level), D3D_OK);
                    } else {
                        D3DLOCKED_RECT locked{};
                        ASSERT_EQ(texture.LockRect(level, face, nullptr, 0, &locked), D3D_OK);
                        std::memcpy(locked.pBits, bytes.data(), bytes.size());
                        ASSERT_EQ(texture.UnlockRect(level, face), D3D_OK);
                    }
                }

            texture.OnDeviceLost();
            EXPECT_EQ(texture.GlName(), 0u);
            EXPECT_EQ(texture.Bind(0), D3DERR_INVALIDCALL);
            ASSERT_EQ(texture.OnDeviceReset(), D3D_OK);
            ASSERT_NE(texture.GlName(), 0u);

            std::array<GLint, 4> swizzle{};
            glBindTexture(texture.GlTarget(), texture.GlName());
            glGetTexParameteriv(texture.GlTarget(), GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
            EXPECT_EQ(swizzle, texture.Upload().swizzle) << "the new texture has the swizzle too";

            for (UINT face = 0; face < texture.FaceCount(); ++face)
                for (UINT level = 0; level < 2; ++level) {
                    const auto expected = managed ? Pattern(LevelBytes(texture, level), 70 + face * 2 + level)
                                                  : std::vector<uint8_t>(LevelBytes(texture, level), 0);
                    EXPECT_EQ(ReadLevel(texture, level, face), expected)
                        << static_cast<int>(test.kind) << (managed ? " managed" : " default") << " face " << face
                        << " level " << level;
                }
        }
    }
}

TEST_F(DeviceLossTest, RenderTargetsGetNewStorage)
{
    TextureStorage target;
    ASSERT_EQ(target.Create(TextureDesc{TextureKind::Texture2D, D3DFMT_A8R8G8B8, 16, 16, 1, 1, D3DUSAGE_RENDERTARGET,
                                        D3DPOOL_DEFAULT},
                            false),
              D3D_OK);
    target.OnDeviceLost();
    EXPECT_EQ(target.GlName(), 0u);
    ASSERT_EQ(target.OnDeviceReset(), D3D_OK);
    ASSERT_NE(target.GlName(), 0u);
    glBindTexture(GL_TEXTURE_2D, target.GlName());
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(height, 16);
}

TEST_F(DeviceLossTest, ResetBeforeCreateIsAnInvalidCall)
{
    BufferStorage buffer;
    TextureStorage texture;
    EXPECT_EQ(buffer.OnDeviceReset(), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture.OnDeviceReset(), D3DERR_INVALIDCALL);
}

}  // namespace
