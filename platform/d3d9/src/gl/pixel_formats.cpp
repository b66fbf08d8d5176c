#include "gl/pixel_formats.h"

namespace ossiant::d3d9::gl {

GLenum InternalFormatOf(ColorFormat format)
{
    switch (format) {
    case ColorFormat::Rgba8: return GL_RGBA8;
    case ColorFormat::Rgbx8: return GL_RGB8;
    case ColorFormat::Rgb565: return GL_RGB565;
    case ColorFormat::Rgb5A1: return GL_RGB5_A1;
    case ColorFormat::Rgba4: return GL_RGBA4;
    case ColorFormat::Rgb10A2: return GL_RGB10_A2;
    }
    return GL_NONE;
}

GLenum InternalFormatOf(DepthFormat format)
{
    switch (format) {
    case DepthFormat::None: return GL_NONE;
    case DepthFormat::D16: return GL_DEPTH_COMPONENT16;
    case DepthFormat::D24X8: return GL_DEPTH_COMPONENT24;
    case DepthFormat::D24S8: return GL_DEPTH24_STENCIL8;
    case DepthFormat::D32: return GL_DEPTH_COMPONENT32;
    }
    return GL_NONE;
}

bool HasStencil(DepthFormat format)
{
    return format == DepthFormat::D24S8;
}

PixelTransfer TransferOf(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Bgra8: return {GL_BGRA, GL_UNSIGNED_BYTE, 4};
    case PixelLayout::Rgba8: return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case PixelLayout::R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    case PixelLayout::A1R5G5B5: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    case PixelLayout::A4R4G4B4: return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    case PixelLayout::A2B10G10R10: return {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

}  // namespace ossiant::d3d9::gl
