// What the OpenGL implementation can do with each Direct3D format of the
// format table, probed once per adapter by making the GL objects the
// device would make. CheckDeviceFormat, CheckDeviceType,
// CheckDepthStencilMatch and CheckDeviceMultiSampleType answer from it.
#pragma once

#include <vector>

#include "d3d9/formats.h"
#include "format/format_table.h"
#include "gl/gl_limits.h"
#include "gl/pixel_formats.h"

namespace ossiant::d3d9 {

struct FormatSupport {
    const FormatInfo* info = nullptr;
    bool texture = false;       // 2D texture (and offscreen plain surface)
    bool cubeTexture = false;
    bool volumeTexture = false;
    bool renderTarget = false;  // colour attachment of a framebuffer
    bool depthStencil = false;  // depth attachment of a framebuffer
    bool srgbRead = false;      // the sRGB variant can be sampled
    bool srgbWrite = false;     // the sRGB variant can be rendered to
    // Sample counts (2..16) the driver renders exactly for this format as a
    // back buffer or depth buffer; empty for formats with no multisampled
    // storage in the runtime.
    std::vector<int> sampleCounts;
};

class FormatSupportTable {
public:
    // Probes every row of the format table. Needs a current context.
    // Decisions:
    // - DXT1/3/5 textures and cube textures: the S3TC upload when the driver
    //   has S3TC, else the decoded A8R8G8B8 upload the runtime falls back to
    //   (software decompression). Never volume textures: GL has no 3D S3TC
    //   and the fallback decodes 2D images only.
    // - Render targets: RGB-family colour formats whose sampled channels are
    //   stored in place (no luminance/alpha-only swizzle, which rendering
    //   would not respect), not signed, not compressed, and only when a
    //   framebuffer with them is complete.
    // - Depth buffers: D16, D24X8, D24S8, D32, D24FS8 when a framebuffer
    //   with them is complete. The lockable depth formats are not offered:
    //   the runtime does not read depth buffers back.
    // - sRGB read/write: the 8-bit RGB formats (A8R8G8B8, X8R8G8B8,
    //   A8B8G8R8, X8B8G8R8) through GL_SRGB8_ALPHA8.
    static FormatSupportTable Probe(const gl::GlLimits& limits);

    // The row of `format`, nullptr for a format the runtime does not know.
    const FormatSupport* Find(D3DFORMAT format) const;
    const std::vector<FormatSupport>& Rows() const { return rows_; }

private:
    std::vector<FormatSupport> rows_;
};

// The GL storage behind a back-buffer or depth format, for the multisample
// probes; false for formats with none.
bool ColorFormatOf(D3DFORMAT format, gl::ColorFormat* color);
bool DepthFormatOf(D3DFORMAT format, gl::DepthFormat* depth);

}  // namespace ossiant::d3d9
