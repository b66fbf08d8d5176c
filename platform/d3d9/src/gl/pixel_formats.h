// The GL formats behind back buffers and depth buffers, and the memory
// layouts pixels are read back in (the Direct3D lock layouts).
#pragma once

#include <epoxy/gl.h>

namespace ossiant::d3d9::gl {

// Colour storage of a render target; the Direct3D formats map onto these.
enum class ColorFormat {
    Rgba8,    // A8R8G8B8, A8B8G8R8
    Rgbx8,    // X8R8G8B8, R8G8B8: no alpha stored, reads back as opaque
    Rgb565,   // R5G6B5
    Rgb5A1,   // A1R5G5B5, X1R5G5B5
    Rgba4,    // A4R4G4B4, X4R4G4B4
    Rgb10A2,  // A2B10G10R10, A2R10G10B10
};

enum class DepthFormat {
    None,
    D16,    // 16 depth bits
    D24X8,  // 24 depth bits
    D24S8,  // 24 depth bits and 8 stencil bits
    D32,    // 32 depth bits (not every driver can render to it)
};

GLenum InternalFormatOf(ColorFormat format);
GLenum InternalFormatOf(DepthFormat format);  // GL_NONE for None
bool HasStencil(DepthFormat format);

// Read-back layouts, named after the Direct3D format whose locked memory
// they match byte for byte (little-endian words).
enum class PixelLayout {
    Bgra8,        // A8R8G8B8 / X8R8G8B8: bytes B, G, R, A
    Rgba8,        // A8B8G8R8: bytes R, G, B, A
    R5G6B5,       // 16-bit word, red in the top bits
    A1R5G5B5,     // 16-bit word, alpha in bit 15
    A4R4G4B4,     // 16-bit word, alpha in bits 12..15
    A2B10G10R10,  // 32-bit word, red in bits 0..9
};

struct PixelTransfer {
    GLenum format;
    GLenum type;
    int bytesPerPixel;
};

PixelTransfer TransferOf(PixelLayout layout);

}  // namespace ossiant::d3d9::gl
