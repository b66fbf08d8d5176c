/*
 * Copies and fills surface contents according to the surface kind. CopyRenderTargetData reads a
 * render target back through GL into a memory surface of the same size and format, then sets the
 * bits an X format leaves unused. WriteRgbaToSurface swizzles tightly packed RGBA bytes into an
 * A8R8G8B8 memory surface. UpdateSurfaceData copies a system-memory rect, one block row at a time,
 * into a locked default-pool texture level. FillSurface fills a rect in one of three ways: it
 * converts the colour into memory, does a scissored clear of a render target's framebuffer, or,
 * for a texture level, does either one depending on D3DUSAGE_RENDERTARGET.
 */
#include "device/surface_copy.h"

#include <cstring>

#include <epoxy/gl.h>

#include "device/texture_objects.h"
#include "format/format_table.h"
#include "format/pixel_convert.h"
#include "gl/gl_errors.h"

namespace ossiant::d3d9 {

namespace {

// The read-back layout whose bytes are the format's locked memory.
bool LayoutOf(D3DFORMAT format, gl::PixelLayout* layout)
{
    // X and A formats share a layout, and CopyRenderTargetData sets the X bits itself.
    // CopyRenderTargetData refuses any other format.
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: *layout = gl::PixelLayout::Bgra8; return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8: *layout = gl::PixelLayout::Rgba8; return true;
    case D3DFMT_R5G6B5: *layout = gl::PixelLayout::R5G6B5; return true;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: *layout = gl::PixelLayout::A1R5G5B5; return true;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: *layout = gl::PixelLayout::A4R4G4B4; return true;
    case D3DFMT_A2B10G10R10: *layout = gl::PixelLayout::A2B10G10R10; return true;
    default: return false;
    }
}

// Sets the bits an X format leaves unused, which a buffer with alpha may
// have read back as anything.
void FillUnusedBits(D3DFORMAT format, uint8_t* bits, size_t pitch, UINT width, UINT height)
{
    for (UINT y = 0; y < height; ++y) {
        uint8_t* row = bits + pitch * y;
        for (UINT x = 0; x < width; ++x) {
            switch (format) {
            case D3DFMT_X8R8G8B8:
            // In memory, the fourth byte of each 32-bit pixel is the X byte.
            case D3DFMT_X8B8G8R8: row[x * 4 + 3] = 0xff; break;
            // The X bit is the top bit of the 16-bit word, held in its second little-endian byte.
            case D3DFMT_X1R5G5B5: row[x * 2 + 1] |= 0x80; break;
            case D3DFMT_X4R4G4B4: row[x * 2 + 1] |= 0xf0; break;
            // Formats with no unused bits return at the first pixel, untouched.
            default: return;
            }
        }
    }
}

// A rect inside width x height, or the whole of it for null.
bool RectInside(const RECT* rect, UINT width, UINT height, RECT* out)
{
    if (rect == nullptr) {
        *out = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        return true;
    }
    // Empty and inverted rects are refused; for width 64, right 64 passes and 65 fails. The
    // unsigned casts come after left and top are known to be non-negative and below right and
    // bottom.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height)
        return false;
    *out = *rect;
    return true;
}

// Clears `rect` (Direct3D coordinates, which these framebuffers share) of
// the draw framebuffer `framebuffer` and puts back what it touched.
HRESULT ClearFramebufferRect(GLuint framebuffer, const RECT& rect, D3DCOLOR colour)
{
    gl::TakeGlError();  // errors of earlier calls are not ours
    GLint drawFramebuffer = 0;
    GLint scissorBox[4] = {};
    GLboolean colorMask[4] = {};
    GLfloat clearColor[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // Each piece of state the clear changes is read first so it can be put back afterwards.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glEnable(GL_SCISSOR_TEST);
    // The rect's values serve as GL scissor coordinates unchanged.
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Without this, a colour mask the application left set would keep some channels from being
    // filled.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // D3DCOLOR is 0xAARRGGBB: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha 128/255.
    glClearColor(static_cast<float>((colour >> 16) & 0xffu) / 255.0f, static_cast<float>((colour >> 8) & 0xffu) / 255.0f,
                 static_cast<float>(colour & 0xffu) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissor)
        glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    // CheckGl sees only errors raised since the TakeGlError above.
    return FAILED(gl::CheckGl("ColorFill")) ? D3DERR_DRIVERINTERNALERROR : D3D_OK;
}

// A render-target texture level has no memory copy: clear it through a
// framebuffer made for the purpose.
HRESULT ClearTextureLevel(SurfaceObject& dest, const RECT& rect, D3DCOLOR colour)
{
    const TextureStorage& storage = dest.Container()->Storage();
    const GLenum target =
        storage.Desc().kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + dest.Face() : GL_TEXTURE_2D;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, storage.GlName(),
                           static_cast<GLint>(dest.Level()));
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The previous binding is restored before the clear, which saves and restores it again itself.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    HRESULT status = complete ? ClearFramebufferRect(framebuffer, rect, colour) : D3DERR_INVALIDCALL;
    // The temporary framebuffer is deleted whether or not the clear ran.
    glDeleteFramebuffers(1, &framebuffer);
    return status;
}

// Writes `colour` into rect of an image `pitch` bytes a row.
HRESULT FillMemory(D3DFORMAT format, uint8_t* bits, size_t pitch, const RECT& rect, D3DCOLOR colour)
{
    uint8_t pixel[4] = {};
    // The colour is converted once into the format's bytes and then copied to each pixel.
    if (FAILED(ConvertFromArgb(format, &colour, pixel, 1)))
        return D3DERR_INVALIDCALL;
    const size_t bytes = FindFormat(format)->blockBytes;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        // blockBytes serves as the pixel size here: for a 2-byte format with left 2, a row starts
        // 4 bytes in.
        uint8_t* row = bits + pitch * static_cast<size_t>(y) + bytes * static_cast<size_t>(rect.left);
        for (LONG x = rect.left; x < rect.right; ++x, row += bytes)
            std::memcpy(row, pixel, bytes);
    }
    return D3D_OK;
}

}  // namespace

HRESULT CopyRenderTargetData(SurfaceObject& source, SurfaceObject& dest)
{
    gl::PixelLayout layout;
    // Requires the same format and size, an unlocked memory destination, a layout the read-back
    // knows and a render target that has a buffer.
    if (source.Kind() != SurfaceKind::RenderTarget || dest.Kind() != SurfaceKind::Memory || dest.IsLocked() ||
        source.Format() != dest.Format() || source.Width() != dest.Width() || source.Height() != dest.Height() ||
        !LayoutOf(dest.Format(), &layout) || source.Buffer() == nullptr)
        return D3DERR_INVALIDCALL;
    if (source.Link() == nullptr || !source.Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    // Reads the whole surface into the destination at its own pitch.
    const gl::PixelRect rect{0, 0, static_cast<int>(dest.Width()), static_cast<int>(dest.Height())};
    const HRESULT status = source.Buffer()->ReadPixels(rect, layout, dest.Bits(), dest.Pitch());
    if (FAILED(status))
        return status == E_INVALIDARG ? D3DERR_INVALIDCALL : D3DERR_DRIVERINTERNALERROR;
    FillUnusedBits(dest.Format(), dest.Bits(), dest.Pitch(), dest.Width(), dest.Height());
    return D3D_OK;
}

HRESULT WriteRgbaToSurface(SurfaceObject& dest, const uint8_t* rgba, int width, int height)
{
    if (rgba == nullptr || width <= 0 || height <= 0 || dest.Kind() != SurfaceKind::Memory || dest.IsLocked() ||
        dest.Format() != D3DFMT_A8R8G8B8 || dest.Width() != static_cast<UINT>(width) ||
        dest.Height() != static_cast<UINT>(height))
        return D3DERR_INVALIDCALL;
    for (int y = 0; y < height; ++y) {
        // Input rows are packed at width times 4 bytes, while output rows follow the surface's
        // pitch.
        const uint8_t* in = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        uint8_t* out = dest.Bits() + dest.Pitch() * static_cast<size_t>(y);
        // Red and blue swap: input bytes 10, 20, 30, 255 become 30, 20, 10, 255 in memory.
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            // D3DCOLOR in memory: a little-endian 0xAARRGGBB word.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    return D3D_OK;
}

HRESULT UpdateSurfaceData(SurfaceObject& source, const RECT* sourceRect, SurfaceObject& dest, const POINT* destPoint)
{
    // Only an unlocked memory source and a texture level destination of the same format are
    // accepted.
    if (source.Kind() != SurfaceKind::Memory || source.IsLocked() || dest.Kind() != SurfaceKind::TextureLevel ||
        source.Format() != dest.Format())
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC sourceDesc{};
    D3DSURFACE_DESC destDesc{};
    // The source must be in the system-memory pool and the destination in the default pool.
    if (FAILED(source.GetDesc(&sourceDesc)) || FAILED(dest.GetDesc(&destDesc)) ||
        sourceDesc.Pool != D3DPOOL_SYSTEMMEM || destDesc.Pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    const FormatInfo* info = FindFormat(source.Format());
    RECT from{};
    if (info == nullptr || !RectInside(sourceRect, source.Width(), source.Height(), &from))
        return D3DERR_INVALIDCALL;
    D3DBOX box{};
    size_t offset = 0;
    // LockOffset gives the byte offset of the rect's first block within the source's memory.
    if (FAILED(BoxFromRect(from, &box)) || FAILED(LockOffset(*info, source.Layout(), &box, &offset)))
        return D3DERR_INVALIDCALL;
    const LONG x = destPoint != nullptr ? destPoint->x : 0;
    const LONG y = destPoint != nullptr ? destPoint->y : 0;
    // The destination rect has the source rect's size and sits at destPoint, or at the origin when
    // destPoint is null.
    const RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    RECT checked{};
    // checked is not used afterwards; the call only makes sure the destination rect fits.
    if (!RectInside(&to, dest.Width(), dest.Height(), &checked))
        return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked{};
    HRESULT status = dest.LockRect(&locked, &to, 0);
    if (FAILED(status))
        return status;
    const auto width = static_cast<uint32_t>(from.right - from.left);
    const auto height = static_cast<uint32_t>(from.bottom - from.top);
    // Widths round up to whole blocks: with 4-pixel blocks of 8 bytes, width 10 copies 3 blocks,
    // 24 bytes a row.
    const size_t rowBytes = size_t{(width + info->blockWidth - 1) / info->blockWidth} * info->blockBytes;
    // Rows count block rows, rounded up the same way.
    const uint32_t rows = (height + info->blockHeight - 1) / info->blockHeight;
    const uint8_t* in = source.Bits() + offset;
    auto* out = static_cast<uint8_t*>(locked.pBits);
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(out + static_cast<size_t>(locked.Pitch) * row, in + source.Pitch() * row, rowBytes);
    // The unlock's result becomes the call's result.
    return dest.UnlockRect();
}

HRESULT FillSurface(SurfaceObject& dest, const RECT* rect, D3DCOLOR colour)
{
    RECT area{};
    // Depth-stencil surfaces are refused before the switch on kind.
    if (dest.Kind() == SurfaceKind::DepthStencil || !RectInside(rect, dest.Width(), dest.Height(), &area))
        return D3DERR_INVALIDCALL;
    switch (dest.Kind()) {
    case SurfaceKind::Memory:
        // IsArgbConvertible decides which memory formats FillMemory is asked to write.
        if (dest.IsLocked() || !IsArgbConvertible(dest.Format()))
            return D3DERR_INVALIDCALL;
        return FillMemory(dest.Format(), dest.Bits(), dest.Pitch(), area, colour);
    case SurfaceKind::RenderTarget:
        if (dest.Buffer() == nullptr || dest.Link() == nullptr || !dest.Link()->MakeCurrent())
            return D3DERR_INVALIDCALL;
        // A render target is cleared in place through its draw framebuffer.
        return ClearFramebufferRect(dest.Buffer()->DrawFramebuffer(), area, colour);
    case SurfaceKind::TextureLevel: {
        if (!IsArgbConvertible(dest.Format()) || dest.Link() == nullptr || !dest.Link()->MakeCurrent())
            return D3DERR_INVALIDCALL;
        // Textures made with D3DUSAGE_RENDERTARGET are cleared through GL; other textures are
        // filled through a lock.
        if ((dest.Container()->Storage().Desc().usage & D3DUSAGE_RENDERTARGET) != 0)
            return ClearTextureLevel(dest, area, colour);
        D3DLOCKED_RECT locked{};
        HRESULT status = dest.LockRect(&locked, &area, 0);
        if (FAILED(status))
            return status;
        // locked.pBits points at the area's top-left, so the fill uses area-relative coordinates:
        // area 8,4 to 16,12 becomes 0,0 to 8,8.
        const RECT local{0, 0, area.right - area.left, area.bottom - area.top};
        status = FillMemory(dest.Format(), static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch),
                            local, colour);
        const HRESULT unlocked = dest.UnlockRect();
        // The unlock runs even after a failed fill, and the fill's error takes precedence.
        return FAILED(status) ? status : unlocked;
    }
    case SurfaceKind::DepthStencil: break;
    }
    return D3DERR_INVALIDCALL;
}

}  // namespace ossiant::d3d9
