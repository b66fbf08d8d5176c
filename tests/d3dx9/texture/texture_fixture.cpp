/*
 * Implements the fixture helpers: writing test files into the scratch folder, building images from
 * packed ARGB words, and reading textures back through locks. WriteBmp encodes and then hands the
 * bytes to Write, which records a failure with EXPECT and still returns the path, so a bad file
 * shows up later as a load failure. LevelBytes handles 2-D, cube and volume textures and copies
 * packed rows; Texel32 reads one 32-bit texel. Whenever a lock succeeds, the helpers unlock before
 * returning.
 */
#include "texture_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "image/bmp_codec.h"
#include "image/image.h"
#include "image/pixel_format.h"

namespace texture_test {

using namespace ossiant::d3dx9;

std::string TextureTest::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = File(name);
    EXPECT_TRUE(d3dx_test::WriteFile(path, bytes.data(), bytes.size()));
    return path;
}

std::string TextureTest::WriteBmp(const std::string& name, const RgbaVolume& texels, bool alpha) const {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(EncodeBmp(texels, alpha, bytes), D3D_OK);
    return Write(name, bytes);
}

// Each 8-bit channel is divided by 255, and ARGB order is rearranged into r, g, b, a. For example,
// 0x80FF0000 gives r 1, g 0, b 0, a 128/255 ≈ 0.502. Texels keep the input order, so the first row
// comes first.
RgbaVolume FromArgb(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    RgbaVolume v;
    v.width = width;
    v.height = height;
    for (uint32_t c : argb)
        v.texels.push_back(Rgba{((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                                (c >> 24) / 255.0f});
    return v;
}

// The function picks the interface from GetType and copies only layout.rowPitch bytes of each row,
// leaving out any pitch padding. The result's size therefore depends only on format and
// dimensions; a 1 x 1 A8R8G8B8 level gives 4 bytes. A failed layout or lock gives an empty vector.
std::vector<uint8_t> LevelBytes(IDirect3DBaseTexture9* texture, UINT face, UINT level) {
    std::vector<uint8_t> out;
    const D3DRESOURCETYPE type = texture->GetType();
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        auto* volume = static_cast<IDirect3DVolumeTexture9*>(texture);
        D3DVOLUME_DESC desc{};
        volume->GetLevelDesc(level, &desc);
        ImageLevel layout;
        // An unknown layout returns before anything is locked, so there is nothing to unlock.
        if (!PackedLayout(desc.Format, desc.Width, desc.Height, desc.Depth, layout)) return out;
        D3DLOCKED_BOX box{};
        if (volume->LockBox(level, &box, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
        for (UINT z = 0; z < desc.Depth; ++z)
            for (size_t row = 0; row < layout.rowCount; ++row) {
                // Slices are walked outermost, so the output is slice 0's rows, then slice 1's
                // rows, and so on.
                const auto* p = static_cast<const uint8_t*>(box.pBits) + z * box.SlicePitch + row * box.RowPitch;
                out.insert(out.end(), p, p + layout.rowPitch);
            }
        volume->UnlockBox(level);
        return out;
    }
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (type == D3DRTYPE_CUBETEXTURE) {
        auto* cube = static_cast<IDirect3DCubeTexture9*>(texture);
        cube->GetLevelDesc(level, &desc);
        if (cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return out;
    } else {
        auto* plain = static_cast<IDirect3DTexture9*>(texture);
        plain->GetLevelDesc(level, &desc);
        if (plain->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
    }
    ImageLevel layout;
    // If PackedLayout fails after a successful lock, no rows are copied but the level is still
    // unlocked below.
    if (PackedLayout(desc.Format, desc.Width, desc.Height, 1, layout))
        for (size_t row = 0; row < layout.rowCount; ++row) {
            const auto* p = static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch;
            out.insert(out.end(), p, p + layout.rowPitch);
        }
    // The unlock goes through the same interface and face used for the lock.
    if (type == D3DRTYPE_CUBETEXTURE)
        static_cast<IDirect3DCubeTexture9*>(texture)->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
    else
        static_cast<IDirect3DTexture9*>(texture)->UnlockRect(level);
    return out;
}

uint32_t Texel32(IDirect3DTexture9* texture, UINT level, UINT x, UINT y) {
    D3DLOCKED_RECT locked{};
    // A failed lock returns this fixed marker value instead of a texel.
    if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEADDEADu;
    uint32_t v;
    // The 4 * x offset assumes four bytes per texel, so only 32-bit formats read correctly.
    std::memcpy(&v, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, 4);
    texture->UnlockRect(level);
    return v;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the declaration from parsing as a function. A missing file gives
    // an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace texture_test
