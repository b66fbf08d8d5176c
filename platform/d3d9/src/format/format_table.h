// What the runtime knows about each Direct3D format it supports: memory
// layout (for locks, pitches and level sizes), the facts the device
// enumeration sorts and filters by, and how a texture of the format is
// stored and sampled in OpenGL so that shaders see Direct3D's channels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <epoxy/gl.h>

#include "d3d9/formats.h"

namespace ossiant::d3d9 {

// How pixels of a format go to glTexImage*, and the GL_TEXTURE_SWIZZLE_RGBA
// that makes sampled .rgba carry Direct3D's meaning (constants GL_RED ..
// GL_ALPHA, GL_ZERO, GL_ONE). internalFormat is GL_NONE for formats that
// are never textures (index buffers).
struct GlUpload {
    GLenum internalFormat = GL_NONE;
    GLenum format = GL_NONE;
    GLenum type = GL_NONE;
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;  // glCompressedTexImage*: no format/type
};

struct FormatInfo {
    D3DFORMAT format;
    const char* name;  // "A8R8G8B8", as the mode texts print it

    // Uncompressed: bits of one pixel; compressed: 0 (see blockBytes).
    uint32_t bitsPerPixel;
    // Pixels of one block: 1 x 1 for uncompressed formats, 4 x 4 for DXTn.
    uint32_t blockWidth;
    uint32_t blockHeight;
    // Bytes of one block: bitsPerPixel / 8 for uncompressed formats.
    uint32_t blockBytes;

    uint8_t redBits;
    uint8_t greenBits;
    uint8_t blueBits;
    uint8_t alphaBits;
    // The bits per colour channel that the device enumeration compares
    // with its threshold: the narrowest of red, green and blue of RGB
    // formats (R5G6B5 5, R3G3B2 2), 0 for every other kind (luminance,
    // signed, float, depth, compressed).
    uint8_t colorChannelBits;
    uint8_t depthBits;
    uint8_t stencilBits;

    bool hasAlpha;
    bool compressed;
    bool floatingPoint;
    bool signedData;  // bump-map formats: channels are -1..1
    bool depth;       // depth/stencil buffers
    bool index;       // index buffer formats, never textures

    GlUpload gl;
    // Compressed formats only: with no EXT_texture_compression_s3tc the
    // runtime decodes blocks (dxt_decode.h) and uploads A8R8G8B8 instead.
    bool decompressWithoutS3tc;
};

// The row of `format`, or nullptr when the runtime does not support it.
const FormatInfo* FindFormat(D3DFORMAT format);

// Every supported row, in table order.
std::span<const FormatInfo> AllFormats();

// The upload to use on a driver with or without S3TC: compressed formats
// fall back to the decoded A8R8G8B8 layout when it has not.
const GlUpload& UploadFor(const FormatInfo& info, bool driverHasS3tc);

}  // namespace ossiant::d3d9
