// 2D, cube and volume textures: creation checks, level descriptions, locks
// reaching GL, level objects, LOD/priority/filter answers and the cast the
// device samples through.
#include <cstring>

#include "device/surface_objects.h"
#include "device/texture_objects.h"
#include "device/volume_object.h"
#include "objects_support.h"

using namespace ossiant::d3d9;
using objects_test::Pattern;
using objects_test::ReadLevel;

namespace {

class TextureObjectsTest : public objects_test::ObjectsFixture {};

// Writes `bytes` (rows packed) into a locked rect, row by row at its pitch.
void WriteRows(const D3DLOCKED_RECT& locked, const std::vector<uint8_t>& bytes, size_t rowBytes)
{
    // Each packed source row of rowBytes lands at row * Pitch, so a pitch wider than the row
    // leaves the gap bytes untouched; for 32 bytes with 16-byte rows, rows 0 and 1 are copied to
    // offsets 0 and Pitch.
    for (size_t row = 0; row * rowBytes < bytes.size(); ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * static_cast<size_t>(locked.Pitch),
                    bytes.data() + row * rowBytes, rowBytes);
}

TEST_F(TextureObjectsTest, LevelLocksReachGl)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // Asking for 0 levels gives the full chain: 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(texture->GetLevelCount(), 4u) << "8 x 4 has a full chain of four";

    // Level 1 is 4 x 2 texels of 4 bytes each, 32 bytes in all.
    const auto level1 = Pattern(4 * 2 * 4, 3);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    // A 4-texel row of A8R8G8B8 is 16 bytes, and the pitch carries no padding.
    EXPECT_EQ(locked.Pitch, 16);
    WriteRows(locked, level1, 16);
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
    // The bytes are read back from the texture's storage right after the unlock, so the unlock is
    // what carries the write into GL.
    EXPECT_EQ(ReadLevel(ToTextureResource(texture)->Storage(), 1, 0), level1);
    EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL) << "not locked";
    // Levels run 0 to 3, so index 4 is one past the end.
    EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "no level 4";
    texture->Release();
}

TEST_F(TextureObjectsTest, CubeFacesAndVolumeSlicesReachGl)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(Link(), 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    // One face of a 4-texel cube is 4 * 4 texels of 4 bytes, 64 bytes.
    const auto face = Pattern(4 * 4 * 4, 5);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, nullptr, 0), D3D_OK);
    WriteRows(locked, face, 16);
    ASSERT_EQ(cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0), D3D_OK);
    const TextureStorage& cubeStorage = ToTextureResource(cube)->Storage();
    EXPECT_EQ(ReadLevel(cubeStorage, 0, D3DCUBEMAP_FACE_NEGATIVE_Y), face);
    // The face that was not locked still reads back as zeros, so a lock writes only its own face.
    EXPECT_EQ(ReadLevel(cubeStorage, 0, D3DCUBEMAP_FACE_POSITIVE_Y), std::vector<uint8_t>(64, 0));
    cube->Release();

    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 4, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume), D3D_OK);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    // A 4-wide row is 16 bytes and a slice of 2 rows is 32; two slices make the 64 bytes copied
    // below in one go.
    EXPECT_EQ(box.RowPitch, 16);
    EXPECT_EQ(box.SlicePitch, 32);
    const auto texels = Pattern(64, 6);
    // One memcpy is enough because the row and slice pitches leave no gaps.
    std::memcpy(box.pBits, texels.data(), texels.size());
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    EXPECT_EQ(ReadLevel(ToTextureResource(volume)->Storage(), 0, 0), texels);
    volume->Release();
}

TEST_F(TextureObjectsTest, LevelDescriptionsAcrossKinds)
{
    IDirect3DTexture9* texture = nullptr;
    IDirect3DTexture9* target = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    // At level 2 the 64 x 16 texture is 64 >> 2 = 16 by 16 >> 2 = 4, the size expected in the
    // second case.
    ASSERT_EQ(CreateTexture2DObject(Link(), 64, 16, 3, D3DUSAGE_DYNAMIC, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                    &target),
              D3D_OK);
    // A full chain on a 16-texel cube runs 16, 8, 4, 2, 1, so level 4 is the 1 x 1 face checked
    // below.
    ASSERT_EQ(CreateCubeTextureObject(Link(), 16, 0, 0, D3DFMT_Q8W8V8U8, D3DPOOL_MANAGED, &cube), D3D_OK);
    // A full chain on 16 x 8 x 4 gives five levels, with level 1 at 8 x 4 x 2.
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 16, 8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume), D3D_OK);

    struct Case {
        IDirect3DBaseTexture9* texture;
        UINT level;
        D3DFORMAT format;
        DWORD usage;
        D3DPOOL pool;
        UINT width, height;
    };
    const Case cases[] = {
        {texture, 0, D3DFMT_A4R4G4B4, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, 64, 16},
        {texture, 2, D3DFMT_A4R4G4B4, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, 16, 4},
        {target, 0, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 32, 32},
        {cube, 4, D3DFMT_Q8W8V8U8, 0, D3DPOOL_MANAGED, 1, 1},
    };
    for (const Case& c : cases) {
        D3DSURFACE_DESC desc{};
        // GetLevelDesc is declared on the derived interfaces, so the case picks the cast by the
        // type the texture reports.
        if (c.texture->GetType() == D3DRTYPE_CUBETEXTURE)
            ASSERT_EQ(static_cast<IDirect3DCubeTexture9*>(c.texture)->GetLevelDesc(c.level, &desc), D3D_OK);
        else
            ASSERT_EQ(static_cast<IDirect3DTexture9*>(c.texture)->GetLevelDesc(c.level, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.format);
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
        EXPECT_EQ(desc.Usage, c.usage);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_NONE);
        EXPECT_EQ(desc.MultiSampleQuality, 0u);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
    }
    D3DVOLUME_DESC volumeDesc{};
    ASSERT_EQ(volume->GetLevelDesc(1, &volumeDesc), D3D_OK);
    EXPECT_EQ(volumeDesc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(volumeDesc.Type, D3DRTYPE_VOLUME);
    EXPECT_EQ(volumeDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(volumeDesc.Width, 8u);
    EXPECT_EQ(volumeDesc.Height, 4u);
    EXPECT_EQ(volumeDesc.Depth, 2u);
    EXPECT_EQ(volume->GetLevelCount(), 5u);

    D3DSURFACE_DESC desc{};
    // The texture was made with 3 levels, so index 3 is past the end.
    EXPECT_EQ(texture->GetLevelDesc(3, &desc), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->GetLevelDesc(0, nullptr), D3DERR_INVALIDCALL);
    // The five volume levels run 0 to 4.
    EXPECT_EQ(volume->GetLevelDesc(5, &volumeDesc), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked{};
    // Render-target texture levels refuse CPU locks just as standalone render targets do.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "render targets are not lockable";

    // Each object must be freed by its only release, so no level object or other reference is
    // still held.
    for (IDirect3DBaseTexture9* each : std::initializer_list<IDirect3DBaseTexture9*>{texture, target, cube, volume})
        EXPECT_EQ(each->Release(), 0u);
}

TEST_F(TextureObjectsTest, BadArgumentsAreRefused)
{
    struct Case {
        const char* what;
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    // A 4 x 4 chain has three levels (4, 2 and 1), so asking for four is one too many.
    const Case cases[] = {
        {"zero width", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"zero height", 4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"more levels than the chain", 4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"system-memory render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM},
        {"scratch pool", 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH},
        {"managed render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"dynamic and managed", 4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"depth usage", 4, 4, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {"buffer usage", 4, 4, 1, D3DUSAGE_WRITEONLY, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"depth format", 4, 4, 1, 0, D3DFMT_D16, D3DPOOL_DEFAULT},
        {"index format", 4, 4, 1, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED},
        {"unknown format", 4, 4, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED},
        {"automatic mipmaps with levels", 4, 4, 2, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"beyond the driver's size", 1u << 20, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
    };
    for (const Case& c : cases) {
        // The sentinel shows that the failed call clears the output.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
        EXPECT_EQ(CreateTexture2DObject(Link(), c.width, c.height, c.levels, c.usage, c.format, c.pool, &texture),
                  D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(texture, nullptr) << c.what;
    }
    IDirect3DVolumeTexture9* volume = nullptr;
    // A volume of depth 0 is refused like a zero width or height.
    EXPECT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume),
              D3DERR_INVALIDCALL)
        << "zero depth";
    // Volume textures refuse render-target usage even in the default pool.
    EXPECT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        &volume),
              D3DERR_INVALIDCALL);
    IDirect3DCubeTexture9* cube = nullptr;
    // A cube edge of 0 is refused.
    EXPECT_EQ(CreateCubeTextureObject(Link(), 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3DERR_INVALIDCALL);
    // A null output pointer is refused even though every other argument is valid.
    EXPECT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
    // While the link refuses to make a context current, a default-pool creation fails; the flag is
    // cleared at the end so the link is left as the test found it.
    Link().refuseMakeCurrent = true;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3DERR_INVALIDCALL)
        << "no context";
    Link().refuseMakeCurrent = false;
}

TEST_F(TextureObjectsTest, DefaultPoolTexturesAreCountedWhileTheyLive)
{
    IDirect3DTexture9* managed = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    // The managed texture is kept alive to show that it does not add to the count.
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(CreateCubeTextureObject(Link(), 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &cube), D3D_OK);
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &volume), D3D_OK);
    // Only the default-pool cube and volume are counted.
    EXPECT_EQ(Link().defaultPoolResources, 2);
    cube->Release();
    volume->Release();
    // Each release takes its object off the count.
    EXPECT_EQ(Link().defaultPoolResources, 0);
    managed->Release();
}

TEST_F(TextureObjectsTest, LodAndPriorityOnlyForManagedTextures)
{
    IDirect3DTexture9* managed = nullptr;
    IDirect3DTexture9* unmanaged = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &unmanaged), D3D_OK);

    // SetLOD returns the LOD it replaced, here the starting 0.
    EXPECT_EQ(managed->SetLOD(2), 0u);
    EXPECT_EQ(managed->GetLOD(), 2u);
    EXPECT_EQ(managed->SetLOD(40), 2u) << "the previous LOD comes back";
    // A 16 x 16 full chain has five levels (16 down to 1), so 40 is clamped to the last index, 4.
    EXPECT_EQ(managed->GetLOD(), 4u) << "clamped to the last of five levels";
    // Textures outside the managed pool ignore SetLOD: it returns 0 and the LOD stays 0.
    EXPECT_EQ(unmanaged->SetLOD(2), 0u);
    EXPECT_EQ(unmanaged->GetLOD(), 0u);

    EXPECT_EQ(managed->SetPriority(3), 0u);
    // SetPriority also returns the value it replaced.
    EXPECT_EQ(managed->SetPriority(1), 3u);
    // Textures outside the managed pool ignore priority, as they ignore LOD.
    EXPECT_EQ(unmanaged->SetPriority(3), 0u);
    EXPECT_EQ(unmanaged->GetPriority(), 0u);
    // A null rect marks the whole texture dirty and is accepted.
    EXPECT_EQ(managed->AddDirtyRect(nullptr), D3D_OK);
    managed->Release();
    unmanaged->Release();
}

TEST_F(TextureObjectsTest, AutomaticMipmapsMakeOneLevelWithAFilter)
{
    IDirect3DTexture9* automatic = nullptr;
    IDirect3DTexture9* plain = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 16, 16, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                    &automatic),
              D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain), D3D_OK);
    // Automatic mipmaps expose a single level even though 0 asked for the full chain.
    EXPECT_EQ(automatic->GetLevelCount(), 1u);
    EXPECT_EQ(automatic->GetAutoGenFilterType(), D3DTEXF_LINEAR) << "the documented default";
    EXPECT_EQ(automatic->SetAutoGenFilterType(D3DTEXF_POINT), D3D_OK);
    EXPECT_EQ(automatic->GetAutoGenFilterType(), D3DTEXF_POINT);
    // A refused filter leaves the previous one in place, as the next line checks.
    EXPECT_EQ(automatic->SetAutoGenFilterType(D3DTEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(automatic->GetAutoGenFilterType(), D3DTEXF_POINT);

    EXPECT_EQ(plain->GetAutoGenFilterType(), D3DTEXF_NONE) << "no automatic mipmaps, no filter";
    // Setting a filter on a texture without automatic mipmaps succeeds but changes nothing that
    // can be read back.
    EXPECT_EQ(plain->SetAutoGenFilterType(D3DTEXF_POINT), D3D_OK) << "accepted without effect";
    EXPECT_EQ(plain->GetAutoGenFilterType(), D3DTEXF_NONE);
    automatic->Release();
    plain->Release();
}

TEST_F(TextureObjectsTest, LevelObjectsAreMadeOnceAndLockTheirLevel)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DSurface9* first = nullptr;
    IDirect3DSurface9* again = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &first), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(1, &again), D3D_OK);
    // Both calls hand back the same object, made once for level 1, and each call adds a reference,
    // hence the two releases below.
    EXPECT_EQ(first, again);
    EXPECT_EQ(ToObject(first)->Kind(), SurfaceKind::TextureLevel);
    EXPECT_EQ(ToObject(first)->Level(), 1u);
    IDirect3DSurface9* none = reinterpret_cast<IDirect3DSurface9*>(0x1);
    // Level 2 does not exist in a 2-level chain, and the output is cleared on refusal.
    EXPECT_EQ(texture->GetSurfaceLevel(2, &none), D3DERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);

    // The surface locks the texture's level: the bytes reach GL.
    const auto texels = Pattern(2 * 2 * 4, 9);
    // Level 1 of a 4 x 4 texture is 2 x 2 texels of 4 bytes, so each row is 8 bytes and the level
    // 16.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(first->LockRect(&locked, nullptr, 0), D3D_OK);
    WriteRows(locked, texels, 8);
    // The surface and the texture share one lock state per level, so locking through either blocks
    // the other.
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked through the surface";
    ASSERT_EQ(first->UnlockRect(), D3D_OK);
    EXPECT_EQ(ReadLevel(ToTextureResource(texture)->Storage(), 1, 0), texels);

    first->Release();
    again->Release();
    // With both level references gone, the texture's own release is the last one.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureObjectsTest, CubeFaceSurfacesAndVolumeLevelsDescribeTheirPart)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(Link(), 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Z, 1, &face), D3D_OK);
    // Face() returns the cube face index the surface was obtained for.
    EXPECT_EQ(ToObject(face)->Face(), static_cast<UINT>(D3DCUBEMAP_FACE_POSITIVE_Z));
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(face->GetDesc(&desc), D3D_OK);
    // Level 1 of an 8-texel cube is 4 texels wide, and the face keeps the cube's pool.
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    const auto texels = Pattern(4 * 4 * 4, 11);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(face->LockRect(&locked, nullptr, 0), D3D_OK);
    WriteRows(locked, texels, 16);
    ASSERT_EQ(face->UnlockRect(), D3D_OK);
    // The face surface writes into level 1 of the cube's storage under its own face index.
    EXPECT_EQ(ReadLevel(ToTextureResource(cube)->Storage(), 1, D3DCUBEMAP_FACE_POSITIVE_Z), texels);
    IDirect3DSurface9* bad = nullptr;
    // Faces are numbered 0 to 5, so 6 is past the last one.
    EXPECT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(6), 0, &bad), D3DERR_INVALIDCALL);
    face->Release();
    cube->Release();

    IDirect3DVolumeTexture9* texture = nullptr;
    // A full chain on 4 x 4 x 2 runs 4 x 4 x 2, 2 x 2 x 1 and 1 x 1 x 1.
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DVolume9* volume = nullptr;
    ASSERT_EQ(texture->GetVolumeLevel(1, &volume), D3D_OK);
    D3DVOLUME_DESC volumeDesc{};
    ASSERT_EQ(volume->GetDesc(&volumeDesc), D3D_OK);
    EXPECT_EQ(volumeDesc.Width, 2u);
    EXPECT_EQ(volumeDesc.Depth, 1u);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(&box, nullptr, 0), D3D_OK);
    // Level 1 is 2 x 2 x 1 texels of 4 bytes, 16 bytes copied in one go.
    const auto voxels = Pattern(2 * 2 * 4, 12);
    std::memcpy(box.pBits, voxels.data(), voxels.size());
    ASSERT_EQ(volume->UnlockBox(), D3D_OK);
    EXPECT_EQ(ReadLevel(ToTextureResource(texture)->Storage(), 1, 0), voxels);
    void* container = reinterpret_cast<void*>(0x1);
    // Like render targets, a volume level answers E_NOINTERFACE to GetContainer and clears the
    // output.
    EXPECT_EQ(volume->GetContainer(GUID{}, &container), E_NOINTERFACE);
    EXPECT_EQ(container, nullptr);
    IDirect3DVolume9* missing = nullptr;
    EXPECT_EQ(texture->GetVolumeLevel(3, &missing), D3DERR_INVALIDCALL) << "4 x 4 x 2 has three levels";
    volume->Release();
    texture->Release();
}

TEST_F(TextureObjectsTest, EveryKindCastsToItsResource)
{
    IDirect3DTexture9* texture = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(CreateCubeTextureObject(Link(), 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume), D3D_OK);
    struct Case {
        IDirect3DBaseTexture9* texture;
        TextureKind kind;
    };
    for (const Case& c : {Case{texture, TextureKind::Texture2D}, Case{cube, TextureKind::Cube},
                          Case{volume, TextureKind::Volume}}) {
        // The cast must work from the base interface for all three kinds.
        TextureResource* resource = ToTextureResource(c.texture);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->Storage().Desc().kind, c.kind);
        // BaseInterface leads back to the same interface pointer the cast started from.
        EXPECT_EQ(resource->BaseInterface(), c.texture);
        // A non-zero GL name shows that the storage holds a live GL texture.
        EXPECT_NE(resource->Storage().GlName(), 0u);
    }
    // A null texture maps to a null resource instead of failing.
    EXPECT_EQ(ToTextureResource(nullptr), nullptr);
    texture->Release();
    cube->Release();
    volume->Release();
}

}  // namespace
