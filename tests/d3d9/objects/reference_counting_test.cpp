// Public references, holds and the device reference, for objects on their
// own and for the level objects that count on their texture.
#include "device/buffer_objects.h"
#include "device/surface_objects.h"
#include "device/texture_objects.h"
#include "device/volume_object.h"
#include "objects_support.h"

using namespace ossiant::d3d9;

namespace {

class ReferenceCountingTest : public objects_test::ObjectsFixture {};

TEST_F(ReferenceCountingTest, ReleaseReturnsTheCountAndTheDeviceIsHeldMeanwhile)
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    ASSERT_EQ(CreateIndexBufferObject(Link(), 32, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    EXPECT_EQ(Link().deviceReferences, 1);
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(Link().deviceReferences, 1) << "one device reference, however many public ones";
    EXPECT_EQ(buffer->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(Link().deviceReferences, 1);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(Link().deviceReferences, 0);
    EXPECT_EQ(Link().defaultPoolResources, 0) << "destroyed";
}

TEST_F(ReferenceCountingTest, AHeldObjectOutlivesItsLastReleaseUntilUnheld)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 32, 0, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    VertexBufferObject* object = ToObject(buffer);
    object->Hold();
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(Link().deviceReferences, 0) << "holds do not keep the device";
    EXPECT_EQ(Link().defaultPoolResources, 1) << "still alive";
    EXPECT_NE(object->Storage().GlName(), 0u);

    // A caller may take it back while it is held.
    EXPECT_EQ(buffer->AddRef(), 1u);
    EXPECT_EQ(Link().deviceReferences, 1);
    EXPECT_EQ(buffer->Release(), 0u);

    object->Unhold();
    EXPECT_EQ(Link().defaultPoolResources, 0) << "destroyed at the last unhold";
}

TEST_F(ReferenceCountingTest, LevelSurfacesCountOnTheirTexture)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    IDirect3DSurface9* level0 = nullptr;
    IDirect3DSurface9* level2 = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level0), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(2, &level2), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 4u) << "each level handed out added one to the texture";
    EXPECT_EQ(texture->Release(), 3u);
    EXPECT_EQ(level0->AddRef(), 4u);
    EXPECT_EQ(level0->Release(), 3u);
    EXPECT_EQ(Link().deviceReferences, 1);

    // The texture goes only when its levels are released too, in any order.
    EXPECT_EQ(texture->Release(), 2u);
    EXPECT_EQ(level2->Release(), 1u);
    EXPECT_EQ(Link().defaultPoolResources, 1);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(level0->GetDesc(&desc), D3D_OK) << "the level still works through the texture";
    EXPECT_EQ(level0->Release(), 0u);
    EXPECT_EQ(Link().defaultPoolResources, 0);
    EXPECT_EQ(Link().deviceReferences, 0);
}

TEST_F(ReferenceCountingTest, HoldingALevelHoldsItsTexture)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(Link(), 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &cube),
              D3D_OK);
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_X, 0, &face), D3D_OK);
    ToObject(face)->Hold();  // as SetRenderTarget does
    EXPECT_EQ(face->Release(), 1u);
    EXPECT_EQ(cube->Release(), 0u);
    EXPECT_EQ(Link().defaultPoolResources, 1) << "the held level keeps the cube";
    EXPECT_EQ(Link().deviceReferences, 0);
    ToObject(face)->Unhold();
    EXPECT_EQ(Link().defaultPoolResources, 0);
}

TEST_F(ReferenceCountingTest, VolumeLevelsCountOnTheirTexture)
{
    IDirect3DVolumeTexture9* texture = nullptr;
    ASSERT_EQ(CreateVolumeTextureObject(Link(), 4, 4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    IDirect3DVolume9* volume = nullptr;
    ASSERT_EQ(texture->GetVolumeLevel(1, &volume), D3D_OK);
    EXPECT_EQ(volume->AddRef(), 3u);
    EXPECT_EQ(volume->Release(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(Link().defaultPoolResources, 1);
    EXPECT_EQ(volume->Release(), 0u);
    EXPECT_EQ(Link().defaultPoolResources, 0);
    EXPECT_EQ(Link().deviceReferences, 0);
}

TEST_F(ReferenceCountingTest, ImplicitSurfacesStartUncountedAndSurviveRelease)
{
    gl::BackBuffer buffer;
    ASSERT_EQ(buffer.Create({8, 8, gl::ColorFormat::Rgba8, gl::DepthFormat::D24S8, 0}), S_OK);
    SurfaceObject* back = CreateBackBufferSurface(&Link(), &buffer, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0);
    SurfaceObject* depth = CreateDepthStencilSurface(&Link(), &buffer, D3DFMT_D24S8);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(back->PublicCount(), 0u);
    EXPECT_EQ(Link().deviceReferences, 0) << "the device's own surfaces do not keep it";

    // Handed out (GetBackBuffer), they hold the device like any object.
    EXPECT_EQ(back->AddRef(), 1u);
    EXPECT_EQ(depth->AddRef(), 1u);
    EXPECT_EQ(Link().deviceReferences, 2);
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(depth->Release(), 0u);
    EXPECT_EQ(Link().deviceReferences, 0);

    // Still there: only the device ends them.
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(back->Buffer(), &buffer);
    EXPECT_EQ(depth->Buffer(), nullptr) << "a depth buffer is no render target";
    EXPECT_EQ(depth->DepthOwner(), &buffer);
    EXPECT_EQ(depth->Kind(), SurfaceKind::DepthStencil);
    EXPECT_EQ(back->AddRef(), 1u);
    EXPECT_EQ(back->Release(), 0u);
    DestroyImplicitSurface(back);
    DestroyImplicitSurface(depth);
    EXPECT_TRUE(buffer.IsCreated()) << "a borrowed buffer stays with its owner";
}

}  // namespace
