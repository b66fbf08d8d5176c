// A render target in framebuffer objects: the device's back buffer (and any
// render-target surface), with colour, an optional depth/stencil buffer,
// optional multisampling with a resolve, resizing and read-back.
//
// ROW ORDER. Direct3D's origin is the top-left corner; OpenGL's is the
// bottom-left. The device renders with Y turned over (clip-space y negated
// in every vertex program, viewport and scissor rectangles passed through
// unchanged), so that framebuffer row 0 (OpenGL's lowest row) holds
// Direct3D's TOP row, row 1 the next one down, and so on. In other words,
// in these framebuffers Direct3D pixel (x, y) is OpenGL pixel (x, y):
//   - viewport and scissor rectangles in Direct3D coordinates are given to
//     glViewport/glScissor as they are;
//   - ReadPixels returns rows top-down (Direct3D order) with no flip;
//   - a render target sampled as a texture has its top row at v = 0, as a
//     texture uploaded from Direct3D memory does.
// Only the copy into a window (present.h) turns the image over, because a
// window's framebuffer shows OpenGL row 0 at the bottom.
//
// Every call needs the owning context current, the destructor included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "gl/pixel_formats.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::gl {

struct BackBufferDesc {
    int width = 0;
    int height = 0;
    ColorFormat color = ColorFormat::Rgba8;
    DepthFormat depth = DepthFormat::None;
    // 0 or 1: single-sampled; 2 and up: multisampled with a resolve.
    int samples = 0;
};

// A rectangle in Direct3D pixel coordinates (top-left origin).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer() { Release(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // E_INVALIDARG: size below 1 or above the driver's limit, negative
    // samples; E_NOTIMPL: the driver cannot render to that combination
    // (incomplete framebuffer, more samples than it has); E_OUTOFMEMORY;
    // E_FAIL: created already. On failure nothing is left allocated.
    HRESULT Create(const BackBufferDesc& desc);

    // New size, same formats; the framebuffer and texture names stay the
    // same. The contents are undefined afterwards (as after a Reset). On
    // failure the buffer is released.
    HRESULT Resize(int width, int height);

    void Release();
    // Forgets the GL names without deleting them, for when the context
    // that held them has been destroyed already.
    void Abandon();

    bool IsCreated() const { return framebuffer_ != 0; }
    const BackBufferDesc& Desc() const { return desc_; }
    int Width() const { return desc_.width; }
    int Height() const { return desc_.height; }
    // Samples the driver actually gave (it may round up); 0 single-sampled.
    int Samples() const { return samples_; }
    bool IsMultisampled() const { return resolveFramebuffer_ != framebuffer_; }

    // The framebuffer to render into (multisampled when samples >= 2).
    GLuint DrawFramebuffer() const { return framebuffer_; }
    // A single-sampled framebuffer with the colour only; after Resolve() it
    // holds what was rendered. The same as DrawFramebuffer() without
    // multisampling.
    GLuint ResolvedFramebuffer() const { return resolveFramebuffer_; }
    // The single-sampled colour as a 2D texture (top row at v = 0).
    GLuint ColorTexture() const { return colorTexture_; }

    // Copies the multisampled colour into the resolved framebuffer;
    // nothing to do without multisampling.
    HRESULT Resolve();

    // Reads `rect` (Direct3D coordinates) top row first into `dest`, one
    // row every `pitch` bytes, in `layout`; resolves first when
    // multisampled. E_INVALIDARG when the rect leaves the buffer or the
    // pitch is too small for a row.
    HRESULT ReadPixels(const PixelRect& rect, PixelLayout layout, void* dest, size_t pitch);

    // The whole buffer, rows packed.
    HRESULT ReadAll(PixelLayout layout, std::vector<uint8_t>& pixels);

private:
    HRESULT AllocateStorage();

    BackBufferDesc desc_;
    int samples_ = 0;
    GLuint framebuffer_ = 0;
    GLuint resolveFramebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorSamples_ = 0;  // multisampled colour renderbuffer
    GLuint depthBuffer_ = 0;
};

}  // namespace ossiant::d3d9::gl
