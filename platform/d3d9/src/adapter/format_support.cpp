#include "adapter/format_support.h"

#include "adapter/gl_format_probe.h"
#include "gl/sample_counts.h"

namespace ossiant::d3d9 {
namespace {

bool IsStoredInPlace(const GlUpload& upload) {
    for (int i = 0; i < 4; ++i) {
        const GLint s = upload.swizzle[static_cast<size_t>(i)];
        if (s != GL_RED + i && s != GL_ONE && s != GL_ZERO) return false;
    }
    return true;
}

bool IsSrgbCapable(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8B8G8R8 ||
           format == D3DFMT_X8B8G8R8;
}

bool IsLockableDepth(D3DFORMAT format) {
    return format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D32F_LOCKABLE;
}

}  // namespace

bool ColorFormatOf(D3DFORMAT format, gl::ColorFormat* color) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A8B8G8R8: *color = gl::ColorFormat::Rgba8; return true;
        case D3DFMT_X8R8G8B8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_R8G8B8: *color = gl::ColorFormat::Rgbx8; return true;
        case D3DFMT_R5G6B5: *color = gl::ColorFormat::Rgb565; return true;
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5: *color = gl::ColorFormat::Rgb5A1; return true;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: *color = gl::ColorFormat::Rgba4; return true;
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10: *color = gl::ColorFormat::Rgb10A2; return true;
        default: return false;
    }
}

bool DepthFormatOf(D3DFORMAT format, gl::DepthFormat* depth) {
    switch (format) {
        case D3DFMT_D16: *depth = gl::DepthFormat::D16; return true;
        case D3DFMT_D24X8: *depth = gl::DepthFormat::D24X8; return true;
        case D3DFMT_D24S8: *depth = gl::DepthFormat::D24S8; return true;
        case D3DFMT_D32: *depth = gl::DepthFormat::D32; return true;
        default: return false;
    }
}

FormatSupportTable FormatSupportTable::Probe(const gl::GlLimits& limits) {
    FormatSupportTable table;
    for (const FormatInfo& info : AllFormats()) {
        FormatSupport row;
        row.info = &info;
        if (info.index) {
            table.rows_.push_back(row);
            continue;
        }
        if (info.depth) {
            row.depthStencil = !IsLockableDepth(info.format) &&
                               ProbeDepthTarget(info.gl.internalFormat, info.stencilBits > 0);
            gl::DepthFormat depth{};
            if (row.depthStencil && DepthFormatOf(info.format, &depth))
                row.sampleCounts = gl::ExactSampleCounts(gl::ColorFormat::Rgba8, depth);
            table.rows_.push_back(row);
            continue;
        }
        const GlUpload& upload = UploadFor(info, limits.s3tc);
        const auto blockBytes = static_cast<GLsizei>(info.blockBytes);
        row.texture = ProbeTexture(GL_TEXTURE_2D, upload, blockBytes);
        row.cubeTexture = ProbeTexture(GL_TEXTURE_CUBE_MAP, upload, blockBytes);
        row.volumeTexture = !info.compressed && ProbeTexture(GL_TEXTURE_3D, upload, blockBytes);
        row.renderTarget = !info.compressed && !info.signedData && IsStoredInPlace(upload) &&
                           ProbeColorTarget(upload.internalFormat);
        if (IsSrgbCapable(info.format)) {
            GlUpload srgb = upload;
            srgb.internalFormat = GL_SRGB8_ALPHA8;
            row.srgbRead = row.texture && ProbeTexture(GL_TEXTURE_2D, srgb);
            row.srgbWrite = row.renderTarget && ProbeColorTarget(GL_SRGB8_ALPHA8);
        }
        gl::ColorFormat color{};
        if (row.renderTarget && ColorFormatOf(info.format, &color))
            row.sampleCounts = gl::ExactSampleCounts(color, gl::DepthFormat::None);
        table.rows_.push_back(row);
    }
    return table;
}

const FormatSupport* FormatSupportTable::Find(D3DFORMAT format) const {
    for (const FormatSupport& row : rows_)
        if (row.info->format == format) return &row;
    return nullptr;
}

}  // namespace ossiant::d3d9
