// Render-target read-backs, the front-buffer copy, UpdateSurface and
// ColorFill, checked pixel by pixel.
#include <cstring>

#include "device/surface_copy.h"
#include "device/texture_objects.h"
#include "objects_support.h"

using namespace ossiant::d3d9;
using objects_test::ReadLevel;

namespace {

class SurfaceCopyTest : public objects_test::ObjectsFixture {};

struct Rgba {
    float r, g, b, a;
};

// Clears the render target to `whole`, then its top `topRows` rows (in
// Direct3D's order) to `top`, with plain GL.
void Paint(gl::BackBuffer& buffer, Rgba whole, Rgba top, int topRows)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer.DrawFramebuffer());
    glClearColor(whole.r, whole.g, whole.b, whole.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, buffer.Width(), topRows);  // framebuffer row 0 is Direct3D's top row
    glClearColor(top.r, top.g, top.b, top.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

uint32_t PixelAt(const SurfaceObject& surface, UINT x, UINT y, size_t bytes)
{
    uint32_t pixel = 0;
    std::memcpy(&pixel, surface.Bits() + surface.Pitch() * y + bytes * x, bytes);
    return pixel;
}

TEST_F(SurfaceCopyTest, RenderTargetDataArrivesTopRowFirstInEachLayout)
{
    struct Case {
        D3DFORMAT format;
        size_t bytes;
        Rgba whole, top;
        uint32_t wholePixel, topPixel;
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 4, {1, 0, 0, 1}, {0, 0, 1, 0.2f}, 0xFFFF0000u, 0x330000FFu},
        {D3DFMT_X8R8G8B8, 4, {0, 1, 0, 1}, {0, 0, 1, 0.2f}, 0xFF00FF00u, 0xFF0000FFu},
        {D3DFMT_R5G6B5, 2, {1, 0, 0, 1}, {0, 0, 1, 1}, 0xF800u, 0x001Fu},
        {D3DFMT_A1R5G5B5, 2, {0, 1, 0, 1}, {1, 0, 0, 0}, 0x83E0u, 0x7C00u},
        {D3DFMT_X1R5G5B5, 2, {0, 1, 0, 1}, {1, 0, 0, 0}, 0x83E0u, 0xFC00u},
        {D3DFMT_A4R4G4B4, 2, {0, 0, 1, 1}, {1, 1, 0, 0}, 0xF00Fu, 0x0FF0u},
    };
    for (const Case& c : cases) {
        IDirect3DSurface9* target = nullptr;
        IDirect3DSurface9* memory = nullptr;
        ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 5, 4, c.format, D3DMULTISAMPLE_NONE, 0, FALSE, &target),
                  D3D_OK)
            << c.format;
        ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 5, 4, c.format, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);
        Paint(*ToObject(target)->Buffer(), c.whole, c.top, 1);

        ASSERT_EQ(CopyRenderTargetData(*ToObject(target), *ToObject(memory)), D3D_OK) << c.format;
        const SurfaceObject& out = *ToObject(memory);
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 5; ++x)
                EXPECT_EQ(PixelAt(out, x, y, c.bytes), y == 0 ? c.topPixel : c.wholePixel)
                    << "format " << c.format << " at " << x << "," << y;
        target->Release();
        memory->Release();
    }
}

TEST_F(SurfaceCopyTest, TheBackBufferCanBeReadBack)
{
    gl::BackBuffer buffer;
    ASSERT_EQ(buffer.Create({3, 3, gl::ColorFormat::Rgbx8, gl::DepthFormat::None, 0}), S_OK);
    SurfaceObject* back = CreateBackBufferSurface(&Link(), &buffer, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0);
    IDirect3DSurface9* memory = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 3, 3, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);
    Paint(buffer, {0.2f, 0.4f, 0.6f, 0}, {0.2f, 0.4f, 0.6f, 0}, 0);
    ASSERT_EQ(CopyRenderTargetData(*back, *ToObject(memory)), D3D_OK);
    EXPECT_EQ(PixelAt(*ToObject(memory), 2, 2, 4), 0xFF336699u);
    memory->Release();
    DestroyImplicitSurface(back);
}

TEST_F(SurfaceCopyTest, MismatchedReadBacksAreRefused)
{
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* other = nullptr;
    IDirect3DSurface9* wrongSize = nullptr;
    IDirect3DSurface9* wrongFormat = nullptr;
    IDirect3DSurface9* right = nullptr;
    ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target),
              D3D_OK);
    ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &other),
              D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 5, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &wrongSize), D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &wrongFormat),
              D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &right), D3D_OK);
    SurfaceObject& t = *ToObject(target);
    EXPECT_EQ(CopyRenderTargetData(t, *ToObject(wrongSize)), D3DERR_INVALIDCALL);
    EXPECT_EQ(CopyRenderTargetData(t, *ToObject(wrongFormat)), D3DERR_INVALIDCALL);
    EXPECT_EQ(CopyRenderTargetData(t, *ToObject(other)), D3DERR_INVALIDCALL) << "destination not in memory";
    EXPECT_EQ(CopyRenderTargetData(*ToObject(right), *ToObject(right)), D3DERR_INVALIDCALL) << "source not a target";
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(right->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(CopyRenderTargetData(t, *ToObject(right)), D3DERR_INVALIDCALL) << "destination locked";
    ASSERT_EQ(right->UnlockRect(), D3D_OK);
    EXPECT_EQ(CopyRenderTargetData(t, *ToObject(right)), D3D_OK);
    for (IDirect3DSurface9* each : {target, other, wrongSize, wrongFormat, right})
        each->Release();
}

TEST_F(SurfaceCopyTest, FrontBufferBytesBecomeD3DColors)
{
    IDirect3DSurface9* memory = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 2, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);
    const uint8_t rgba[16] = {0x10, 0x20, 0x30, 0x40, 0x11, 0x21, 0x31, 0x41,
                              0x12, 0x22, 0x32, 0x42, 0x13, 0x23, 0x33, 0x43};
    ASSERT_EQ(WriteRgbaToSurface(*ToObject(memory), rgba, 2, 2), D3D_OK);
    const SurfaceObject& out = *ToObject(memory);
    EXPECT_EQ(PixelAt(out, 0, 0, 4), 0x40102030u);
    EXPECT_EQ(PixelAt(out, 1, 0, 4), 0x41112131u);
    EXPECT_EQ(PixelAt(out, 0, 1, 4), 0x42122232u);
    EXPECT_EQ(PixelAt(out, 1, 1, 4), 0x43132333u);

    EXPECT_EQ(WriteRgbaToSurface(*ToObject(memory), rgba, 1, 4), D3DERR_INVALIDCALL) << "other size";
    EXPECT_EQ(WriteRgbaToSurface(*ToObject(memory), nullptr, 2, 2), D3DERR_INVALIDCALL);
    IDirect3DSurface9* x8 = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 2, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &x8), D3D_OK);
    EXPECT_EQ(WriteRgbaToSurface(*ToObject(x8), rgba, 2, 2), D3DERR_INVALIDCALL) << "only A8R8G8B8";
    memory->Release();
    x8->Release();
}

TEST_F(SurfaceCopyTest, UpdateSurfaceCopiesARectangleIntoATextureLevel)
{
    IDirect3DSurface9* source = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    auto* pixels = reinterpret_cast<uint32_t*>(ToObject(source)->Bits());
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = 0xFF000000u | i;  // pixel (x, y) holds y * 4 + x

    const RECT rect{1, 2, 3, 4};
    const POINT point{5, 6};
    ASSERT_EQ(UpdateSurfaceData(*ToObject(source), &rect, *ToObject(level), &point), D3D_OK);
    const auto texels = ReadLevel(ToTextureResource(texture)->Storage(), 0, 0);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            uint32_t texel = 0;
            std::memcpy(&texel, texels.data() + (y * 8 + x) * 4, 4);
            const bool inside = x >= 5 && x < 7 && y >= 6;
            const uint32_t expected = inside ? 0xFF000000u | ((y - 6 + 2) * 4 + (x - 5 + 1)) : 0u;
            EXPECT_EQ(texel, expected) << x << "," << y;
        }
    }

    // The whole source to the origin.
    ASSERT_EQ(UpdateSurfaceData(*ToObject(source), nullptr, *ToObject(level), nullptr), D3D_OK);
    const auto whole = ReadLevel(ToTextureResource(texture)->Storage(), 0, 0);
    EXPECT_EQ(std::memcmp(whole.data() + 8 * 4 * 3, pixels + 12, 16), 0) << "row 3";

    const POINT tooFar{6, 0};
    EXPECT_EQ(UpdateSurfaceData(*ToObject(source), nullptr, *ToObject(level), &tooFar), D3DERR_INVALIDCALL);
    const RECT outside{0, 0, 5, 1};
    EXPECT_EQ(UpdateSurfaceData(*ToObject(source), &outside, *ToObject(level), nullptr), D3DERR_INVALIDCALL);
    level->Release();
    texture->Release();
    source->Release();
}

TEST_F(SurfaceCopyTest, UpdateSurfaceMovesWholeBlocksOfCompressedFormats)
{
    IDirect3DSurface9* source = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 8, 8, D3DFMT_DXT1, D3DPOOL_SYSTEMMEM, &source), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_DEFAULT, &texture), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    SurfaceObject& from = *ToObject(source);
    EXPECT_EQ(from.Pitch(), 16u) << "two 8-byte blocks a row of blocks";
    for (size_t i = 0; i < 32; ++i)
        from.Bits()[i] = static_cast<uint8_t>(i + 1);  // block (bx, by) = bytes 8 * (by * 2 + bx) + 1..8

    const RECT rightTop{4, 0, 8, 4};
    const POINT leftBottom{0, 4};
    ASSERT_EQ(UpdateSurfaceData(from, &rightTop, *ToObject(level), &leftBottom), D3D_OK);
    const uint8_t* copy = ToTextureResource(texture)->Storage().LevelContents(0, 0);
    for (size_t i = 0; i < 32; ++i) {
        const uint8_t expected = i >= 16 && i < 24 ? static_cast<uint8_t>(8 + (i - 16) + 1) : 0;
        EXPECT_EQ(copy[i], expected) << "byte " << i;
    }

    const RECT offGrid{2, 0, 6, 4};
    EXPECT_EQ(UpdateSurfaceData(from, &offGrid, *ToObject(level), nullptr), D3DERR_INVALIDCALL);
    const POINT offGridPoint{2, 0};
    EXPECT_EQ(UpdateSurfaceData(from, &rightTop, *ToObject(level), &offGridPoint), D3DERR_INVALIDCALL);
    level->Release();
    texture->Release();
    source->Release();
}

TEST_F(SurfaceCopyTest, UpdateSurfaceRefusesOtherPoolsFormatsAndKinds)
{
    IDirect3DSurface9* systemMemory = nullptr;
    IDirect3DSurface9* scratch = nullptr;
    IDirect3DTexture9* managed = nullptr;
    IDirect3DTexture9* otherFormat = nullptr;
    IDirect3DSurface9* managedLevel = nullptr;
    IDirect3DSurface9* otherLevel = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &systemMemory),
              D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &scratch), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &otherFormat), D3D_OK);
    ASSERT_EQ(managed->GetSurfaceLevel(0, &managedLevel), D3D_OK);
    ASSERT_EQ(otherFormat->GetSurfaceLevel(0, &otherLevel), D3D_OK);
    SurfaceObject& source = *ToObject(systemMemory);
    EXPECT_EQ(UpdateSurfaceData(source, nullptr, *ToObject(managedLevel), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(UpdateSurfaceData(source, nullptr, *ToObject(otherLevel), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(UpdateSurfaceData(*ToObject(scratch), nullptr, *ToObject(otherLevel), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(UpdateSurfaceData(source, nullptr, *ToObject(scratch), nullptr), D3DERR_INVALIDCALL);
    for (IDirect3DSurface9* each : {systemMemory, scratch, managedLevel, otherLevel})
        each->Release();
    managed->Release();
    otherFormat->Release();
}

TEST_F(SurfaceCopyTest, ColorFillWritesMemorySurfacesInTheirFormat)
{
    struct Case {
        D3DFORMAT format;
        size_t bytes;
        uint32_t pixel;
    };
    const D3DCOLOR colour = 0x80FF0000u;
    for (const Case& c : {Case{D3DFMT_A8R8G8B8, 4, 0x80FF0000u}, Case{D3DFMT_X8R8G8B8, 4, 0xFFFF0000u},
                          Case{D3DFMT_R5G6B5, 2, 0xF800u}, Case{D3DFMT_A1R5G5B5, 2, 0xFC00u},
                          Case{D3DFMT_A4R4G4B4, 2, 0x8F00u}}) {
        IDirect3DSurface9* memory = nullptr;
        ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 3, c.format, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);
        const RECT rect{1, 1, 3, 3};
        ASSERT_EQ(FillSurface(*ToObject(memory), &rect, colour), D3D_OK) << c.format;
        for (UINT y = 0; y < 3; ++y)
            for (UINT x = 0; x < 4; ++x)
                EXPECT_EQ(PixelAt(*ToObject(memory), x, y, c.bytes),
                          (x >= 1 && x < 3 && y >= 1) ? c.pixel : 0u)
                    << c.format << " at " << x << "," << y;
        memory->Release();
    }
    IDirect3DSurface9* luminance = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_L8, D3DPOOL_SYSTEMMEM, &luminance), D3D_OK);
    EXPECT_EQ(FillSurface(*ToObject(luminance), nullptr, colour), D3DERR_INVALIDCALL);
    luminance->Release();

    IDirect3DSurface9* locked = nullptr;
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &locked), D3D_OK);
    D3DLOCKED_RECT rect{};
    ASSERT_EQ(locked->LockRect(&rect, nullptr, 0), D3D_OK);
    EXPECT_EQ(FillSurface(*ToObject(locked), nullptr, colour), D3DERR_INVALIDCALL) << "locked";
    ASSERT_EQ(locked->UnlockRect(), D3D_OK);
    locked->Release();
}

TEST_F(SurfaceCopyTest, ColorFillReachesTextureLevelsInGl)
{
    IDirect3DTexture9* texture = nullptr;
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(CreateTexture2DObject(Link(), 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    for (IDirect3DTexture9* each : {texture, target}) {
        IDirect3DSurface9* level = nullptr;
        ASSERT_EQ(each->GetSurfaceLevel(0, &level), D3D_OK);
        ASSERT_EQ(FillSurface(*ToObject(level), nullptr, 0xFF000000u), D3D_OK);
        const RECT rect{0, 2, 4, 4};
        ASSERT_EQ(FillSurface(*ToObject(level), &rect, 0x8011AA33u), D3D_OK);
        const auto texels = ReadLevel(ToTextureResource(each)->Storage(), 0, 0);
        for (uint32_t y = 0; y < 4; ++y) {
            uint32_t texel = 0;
            std::memcpy(&texel, texels.data() + y * 16 + 4, 4);
            EXPECT_EQ(texel, y >= 2 ? 0x8011AA33u : 0xFF000000u) << "row " << y;
        }
        level->Release();
    }
    texture->Release();
    target->Release();
}

TEST_F(SurfaceCopyTest, ColorFillReachesARenderTargetCubeFace)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(CreateCubeTextureObject(Link(), 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &cube),
              D3D_OK);
    IDirect3DSurface9* face = nullptr;
    IDirect3DSurface9* opposite = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Z, 0, &face), D3D_OK);
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Z, 0, &opposite), D3D_OK);
    ASSERT_EQ(FillSurface(*ToObject(opposite), nullptr, 0u), D3D_OK);  // render targets start undefined
    ASSERT_EQ(FillSurface(*ToObject(face), nullptr, 0xFF204060u), D3D_OK);
    const TextureStorage& storage = ToTextureResource(cube)->Storage();
    const auto filled = ReadLevel(storage, 0, D3DCUBEMAP_FACE_NEGATIVE_Z);
    const auto other = ReadLevel(storage, 0, D3DCUBEMAP_FACE_POSITIVE_Z);
    uint32_t texel = 0;
    std::memcpy(&texel, filled.data() + 20, 4);
    EXPECT_EQ(texel & 0x00FFFFFFu, 0x204060u);
    std::memcpy(&texel, other.data() + 20, 4);
    EXPECT_EQ(texel & 0x00FFFFFFu, 0u) << "only the face asked for";
    opposite->Release();
    face->Release();
    cube->Release();
}

TEST_F(SurfaceCopyTest, ColorFillClearsARenderTargetRectAndPutsGlStateBack)
{
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* memory = nullptr;
    ASSERT_EQ(CreateRenderTargetSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target),
              D3D_OK);
    ASSERT_EQ(CreateOffscreenPlainSurfaceObject(Link(), 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);

    // State the device may have set: it must survive the fill.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, 1, 1);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    ASSERT_EQ(FillSurface(*ToObject(target), nullptr, 0xFF0000FFu), D3D_OK);
    const RECT rect{2, 0, 4, 1};
    ASSERT_EQ(FillSurface(*ToObject(target), &rect, 0xFFFFFFFFu), D3D_OK);

    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[2], 1);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[1], GL_FALSE);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    ASSERT_EQ(CopyRenderTargetData(*ToObject(target), *ToObject(memory)), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(*ToObject(memory), x, y, 4), (y == 0 && x >= 2) ? 0xFFFFFFFFu : 0xFF0000FFu)
                << x << "," << y;

    const RECT outside{0, 0, 5, 1};
    EXPECT_EQ(FillSurface(*ToObject(target), &outside, 0), D3DERR_INVALIDCALL);
    const RECT empty{2, 2, 2, 3};
    EXPECT_EQ(FillSurface(*ToObject(target), &empty, 0), D3DERR_INVALIDCALL);
    target->Release();
    memory->Release();
}

TEST_F(SurfaceCopyTest, ColorFillRefusesDepthBuffers)
{
    gl::BackBuffer buffer;
    ASSERT_EQ(buffer.Create({4, 4, gl::ColorFormat::Rgba8, gl::DepthFormat::D16, 0}), S_OK);
    SurfaceObject* depth = CreateDepthStencilSurface(&Link(), &buffer, D3DFMT_D16);
    EXPECT_EQ(FillSurface(*depth, nullptr, 0), D3DERR_INVALIDCALL);
    DestroyImplicitSurface(depth);
}

}  // namespace
