#include "resource/texture_upload.h"

#include <memory>
#include <new>

#include "format/dxt_decode.h"

namespace ossiant::d3d9 {

const GlUpload& TextureUpload(const FormatInfo& info, bool volume, bool driverHasS3tc)
{
    return UploadFor(info, driverHasS3tc && !volume);
}

namespace {

void TexImage(const GlUpload& upload, LevelTarget where, const LevelLayout& layout, const void* data)
{
    const auto width = static_cast<GLsizei>(layout.width);
    const auto height = static_cast<GLsizei>(layout.height);
    const auto internal = static_cast<GLint>(upload.internalFormat);
    if (where.target == GL_TEXTURE_3D)
        glTexImage3D(where.target, where.level, internal, width, height, static_cast<GLsizei>(layout.depth), 0,
                     upload.format, upload.type, data);
    else
        glTexImage2D(where.target, where.level, internal, width, height, 0, upload.format, upload.type, data);
}

}  // namespace

HRESULT SpecifyLevel(const FormatInfo& info, const GlUpload& upload, LevelTarget where, const LevelLayout& layout,
                     const uint8_t* data)
{
    if (!info.compressed) {
        TexImage(upload, where, layout, data);
        return D3D_OK;
    }
    if (upload.compressed) {
        // Only 2D and cube faces get here (TextureUpload).
        glCompressedTexImage2D(where.target, where.level, upload.internalFormat, static_cast<GLsizei>(layout.width),
                               static_cast<GLsizei>(layout.height), 0,
                               static_cast<GLsizei>(layout.slicePitch * layout.depth), data);
        return D3D_OK;
    }
    // Decoded: 32-bit texels, slice after slice.
    const size_t texelPitch = size_t{layout.width} * 4;
    const size_t sliceBytes = texelPitch * layout.height;
    std::unique_ptr<uint8_t[]> texels(new (std::nothrow) uint8_t[sliceBytes * layout.depth]());
    if (!texels)
        return E_OUTOFMEMORY;
    if (data != nullptr) {
        for (uint32_t slice = 0; slice < layout.depth; ++slice) {
            const HRESULT status =
                DecodeDxtImage(info.format, data + slice * layout.slicePitch, layout.rowPitch, layout.width,
                               layout.height, texels.get() + slice * sliceBytes, texelPitch);
            if (FAILED(status))
                return status;
        }
    }
    TexImage(upload, where, layout, texels.get());
    return D3D_OK;
}

}  // namespace ossiant::d3d9
