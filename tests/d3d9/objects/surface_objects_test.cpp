// Surfaces of every kind: creation checks, descriptions, locks of memory
// surfaces, and the calls render targets and depth buffers refuse.
#include <cstring>

#include "device/surface_objects.h"
#include "device/texture_objects.h"
#include "objects_support.h"

using namespace ossiant::d3d9;

namespace {

class SurfaceObjectsTest : public objects_test::ObjectsFixture {};

// A 5 x 3 R5G6B5 surface has 2 bytes a pixel, so the expected pitch is 5 * 2 = 10 and the whole
// surface spans 10 * 3 = 30 bytes, all of which must start as zero.
TEST_F(SurfaceObjectsTest, MemorySurfacesAreZeroedAndLockInDirect3DLayout)
{
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 5, 3, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &surface), D3D_OK);
    SurfaceObject* object = ToObject(surface);
    EXPECT_EQ(object->Kind(), SurfaceKind::Memory);
    EXPECT_EQ(object->Pitch(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(object->Bits(), object->Bits() + 30), std::vector<uint8_t>(30, 0));

    D3DLOCKED_RECT locked{};
    // Rect {left 2, top 1, right 4, bottom 3} starts at row 1 and column 2, so its first byte is 1
    // * 10 + 2 * 2 = 14 bytes past Bits().
    const RECT rect{2, 1, 4, 3};
    ASSERT_EQ(surface->LockRect(&locked, &rect, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 10);
    EXPECT_EQ(locked.pBits, object->Bits() + 10 + 4) << "the rect's first pixel";
    // A surface holds at most one lock at a time, and a full-surface request does not get round
    // that.
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL) << "not locked";

    // Right edge 6 passes the surface's width of 5, so the lock is refused even though the left
    // edge is inside.
    const RECT outside{4, 0, 6, 1};
    EXPECT_EQ(surface->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL);
    // A null output struct is refused before the rect is looked at.
    EXPECT_EQ(surface->LockRect(nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    // Zero from Release means this was the last reference and the surface is gone.
    EXPECT_EQ(surface->Release(), 0u);
}

TEST_F(SurfaceObjectsTest, DescriptionsAcrossKinds)
{
    gl::BackBuffer buffer;
    ASSERT_EQ(buffer.Create({6, 4, gl::ColorFormat::Rgbx8, gl::DepthFormat::D16, 0}), S_OK);
    // The back-buffer and depth surfaces wrap the GL buffer built above, and they are freed
    // through DestroyImplicitSurface at the end rather than through Release.
    SurfaceObject* back = CreateBackBufferSurface(&Link(), &buffer, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0);
    SurfaceObject* depth = CreateDepthStencilSurface(&Link(), &buffer, D3DFMT_D16);
    IDirect3DSurface9* systemMemory = nullptr;
    IDirect3DSurface9* scratch = nullptr;
    IDirect3DSurface9* defaultPool = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 7, 9, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &systemMemory),
              D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 8, 8, D3DFMT_DXT1, D3DPOOL_SCRATCH, &scratch), D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 3, 2, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, &defaultPool),
              D3D_OK);
    ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 12, 10, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 0, FALSE, &target),
              D3D_OK);
    // Level 1 of a 16 x 8 texture halves each side to 8 x 4, which is the size the "texture level"
    // case expects.
    ASSERT_EQ(CreateTexture2DObject(Link(), 16, 8, 0, 0, D3DFMT_L8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(1, &level), D3D_OK);

    // Expected description for one surface kind, with `what` naming the kind in failure messages.
    struct Case {
        const char* what;
        IDirect3DSurface9* surface;
        D3DFORMAT format;
        DWORD usage;
        D3DPOOL pool;
        UINT width, height;
    };
    const Case cases[] = {
        {"back buffer", back, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 6, 4},
        {"depth buffer", depth, D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 6, 4},
        {"system memory", systemMemory, D3DFMT_A8R8G8B8, 0, D3DPOOL_SYSTEMMEM, 7, 9},
        {"scratch", scratch, D3DFMT_DXT1, 0, D3DPOOL_SCRATCH, 8, 8},
        {"default pool", defaultPool, D3DFMT_A4R4G4B4, 0, D3DPOOL_DEFAULT, 3, 2},
        {"render target", target, D3DFMT_R5G6B5, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 12, 10},
        {"texture level", level, D3DFMT_L8, 0, D3DPOOL_MANAGED, 8, 4},
    };
    // Every kind must report plain surface type and no multisampling, whatever pool or usage it
    // reports.
    for (const Case& c : cases) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(c.surface->GetDesc(&desc), D3D_OK) << c.what;
        EXPECT_EQ(desc.Format, c.format) << c.what;
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE) << c.what;
        EXPECT_EQ(desc.Usage, c.usage) << c.what;
        EXPECT_EQ(desc.Pool, c.pool) << c.what;
        EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_NONE) << c.what;
        EXPECT_EQ(desc.MultiSampleQuality, 0u) << c.what;
        EXPECT_EQ(desc.Width, c.width) << c.what;
        EXPECT_EQ(desc.Height, c.height) << c.what;
        EXPECT_EQ(c.surface->GetType(), D3DRTYPE_SURFACE) << c.what;
        // A null description pointer is refused for every kind, not only for memory surfaces.
        EXPECT_EQ(c.surface->GetDesc(nullptr), D3DERR_INVALIDCALL) << c.what;
    }

    // The back buffer describes its buffer as it is now (after a Reset).
    ASSERT_EQ(buffer.Resize(20, 30), S_OK);
    D3DSURFACE_DESC desc{};
    // Width and height are read from the resized buffer, so the 6 x 4 given at creation no longer
    // shows.
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 20u);
    EXPECT_EQ(desc.Height, 30u);

    // Only the pool-created objects are counted; the back and depth surfaces report the default
    // pool yet are not among the 2.
    EXPECT_EQ(Link().defaultPoolResources, 2) << "the default-pool plain surface and the render target";
    // The level surface is released before its texture, and only the texture is released without a
    // check on the count.
    for (IDirect3DSurface9* each : {systemMemory, scratch, defaultPool, target, level})
        each->Release();
    texture->Release();
    DestroyImplicitSurface(back);
    DestroyImplicitSurface(depth);
}

TEST_F(SurfaceObjectsTest, MultisampledRenderTargetsDescribeTheirSamples)
{
    IDirect3DSurface9* target = nullptr;
    const HRESULT status =
        CreateRenderTargetSurfaceObject(Link(), 16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0, FALSE, &target);
    // A refusal of the sample count skips the test instead of failing it, since support depends on
    // the driver.
    if (status == D3DERR_NOTAVAILABLE)
        GTEST_SKIP() << "the driver has no 4-sample render targets";
    ASSERT_EQ(status, D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    // The sample count reaches the GL buffer behind the surface, not only the description.
    EXPECT_TRUE(ToObject(target)->Buffer()->IsMultisampled());
    target->Release();
}

TEST_F(SurfaceObjectsTest, BadCreationsAreRefused)
{
    struct PlainCase {
        const char* what;
        UINT width, height;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    const PlainCase plain[] = {
        {"zero width", 0, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM},
        {"zero height", 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM},
        {"managed pool", 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"depth format", 4, 4, D3DFMT_D24S8, D3DPOOL_SYSTEMMEM},
        {"index format", 4, 4, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM},
        {"unknown format", 4, 4, D3DFMT_UNKNOWN, D3DPOOL_SYSTEMMEM},
    };
    for (const PlainCase& c : plain) {
        // A non-null sentinel proves that a failed creation writes null into the output instead of
        // leaving it untouched.
        IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(0x1);
        EXPECT_EQ(CreateOffscreenPlainSurfaceObject(Link(), c.width, c.height, c.format, c.pool, &surface),
                  D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(surface, nullptr) << c.what;
    }

    struct TargetCase {
        const char* what;
        UINT width, height;
        D3DFORMAT format;
        D3DMULTISAMPLE_TYPE multiSample;
        DWORD quality;
    };
    // These cases pass TRUE for lockable, so the refusals come from size, format or sample
    // settings alone.
    const TargetCase targets[] = {
        {"zero size", 0, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0},
        {"not a colour target", 4, 4, D3DFMT_L8, D3DMULTISAMPLE_NONE, 0},
        {"depth format", 4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0},
        {"quality without samples", 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 1},
        {"quality of a counted type", 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_2_SAMPLES, 1},
        {"beyond the driver's size", 1u << 20, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0},
    };
    // "Not a colour target" uses L8, a format accepted above for textures, so the render-target
    // check is stricter than the texture check.
    for (const TargetCase& c : targets) {
        IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(0x1);
        EXPECT_EQ(CreateRenderTargetSurfaceObject(Link(), c.width, c.height, c.format, c.multiSample, c.quality,
                                                  TRUE, &surface),
                  D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(surface, nullptr) << c.what;
    }
    // Failed creations leave no device reference and no default-pool count behind.
    EXPECT_EQ(Link().deviceReferences, 0);
    EXPECT_EQ(Link().defaultPoolResources, 0);
}

TEST_F(SurfaceObjectsTest, RenderTargetsAndDepthBuffersRefuseCpuAccess)
{
    gl::BackBuffer buffer;
    ASSERT_EQ(buffer.Create({4, 4, gl::ColorFormat::Rgba8, gl::DepthFormat::D24S8, 0}), S_OK);
    SurfaceObject* depth = CreateDepthStencilSurface(&Link(), &buffer, D3DFMT_D24S8);
    IDirect3DSurface9* target = nullptr;
    // The target is created lockable, yet the loop below still expects CPU locks to be refused.
    ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &target),
              D3D_OK);
    EXPECT_EQ(ToObject(target)->Kind(), SurfaceKind::RenderTarget);
    // A render target owns a GL buffer that is already created when the call returns.
    EXPECT_NE(ToObject(target)->Buffer(), nullptr);
    EXPECT_TRUE(ToObject(target)->Buffer()->IsCreated());
    // The depth surface is cast to the base interface so that both kinds go through the same
    // checks.
    for (IDirect3DSurface9* surface : {target, static_cast<IDirect3DSurface9*>(depth)}) {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL);
        HDC dc = nullptr;
        EXPECT_EQ(surface->GetDC(&dc), D3DERR_INVALIDCALL);
        // ReleaseDC is refused here with the null handle left by the failed GetDC.
        EXPECT_EQ(surface->ReleaseDC(dc), D3DERR_INVALIDCALL);
        void* container = reinterpret_cast<void*>(0x1);
        // These surfaces have no container, so the sentinel output must come back null along with
        // E_NOINTERFACE.
        EXPECT_EQ(surface->GetContainer(GUID{}, &container), E_NOINTERFACE);
        EXPECT_EQ(container, nullptr);
    }
    EXPECT_EQ(target->Release(), 0u);
    // The depth surface came from the implicit-surface path, so it is destroyed through that path
    // and not through Release.
    DestroyImplicitSurface(depth);
}

}  // namespace
