// Specifying one level (of one face) of a GL texture from its Direct3D
// memory layout: glTexImage for plain formats, glCompressedTexImage for
// DXTn on drivers with S3TC, and a software decode to A8R8G8B8 for DXTn
// otherwise (and always for volumes: S3TC has no 3D form).
#pragma once

#include <cstdint>

#include <epoxy/gl.h>

#include "d3d9/status.h"
#include "d3d9/types.h"
#include "format/format_table.h"
#include "resource/lock_region.h"

namespace ossiant::d3d9 {

struct LevelTarget {
    GLenum target;      // GL_TEXTURE_2D, a cube face target, GL_TEXTURE_3D
    GLint level;
};

// The upload the texture's levels use (UploadFor, with volumes decoding).
const GlUpload& TextureUpload(const FormatInfo& info, bool volume, bool driverHasS3tc);

// Specifies the level from `data` (Direct3D layout; null leaves an
// uncompressed level's contents undefined). The texture must be bound to
// its target and unpacking tight (UploadScope). E_OUTOFMEMORY when memory
// for a decode runs out; GL errors are the caller's to check.
HRESULT SpecifyLevel(const FormatInfo& info, const GlUpload& upload, LevelTarget where, const LevelLayout& layout,
                     const uint8_t* data);

}  // namespace ossiant::d3d9
