#include "resource/texture_storage.h"

#include <cstring>
#include <new>

#include "format/format_size.h"
#include "gl/gl_errors.h"
#include "resource/texture_upload.h"
#include "resource/upload_scope.h"

namespace ossiant::d3d9 {

namespace {

HRESULT AsResult(HRESULT glStatus)
{
    if (SUCCEEDED(glStatus) || glStatus == E_OUTOFMEMORY)
        return glStatus;
    return D3DERR_INVALIDCALL;
}

bool DescValid(const TextureDesc& desc, const FormatInfo* info)
{
    if (info == nullptr || info->index || info->depth || info->gl.internalFormat == GL_NONE)
        return false;
    if (desc.width == 0 || desc.height == 0 || desc.depth == 0)
        return false;
    if (desc.kind != TextureKind::Volume && desc.depth != 1)
        return false;
    if (desc.kind == TextureKind::Cube && desc.width != desc.height)
        return false;
    if (desc.levels > FullMipLevelCount(desc.width, desc.height, desc.depth))
        return false;
    if (desc.pool != D3DPOOL_DEFAULT && desc.pool != D3DPOOL_MANAGED && desc.pool != D3DPOOL_SYSTEMMEM)
        return false;
    if ((desc.usage & D3DUSAGE_RENDERTARGET) != 0 &&
        (desc.pool != D3DPOOL_DEFAULT || info->compressed || desc.kind == TextureKind::Volume))
        return false;
    return true;
}

}  // namespace

TextureStorage::~TextureStorage()
{
    OnDeviceLost();
}

GLenum TextureStorage::GlTarget() const
{
    switch (desc_.kind) {
    case TextureKind::Cube: return GL_TEXTURE_CUBE_MAP;
    case TextureKind::Volume: return GL_TEXTURE_3D;
    case TextureKind::Texture2D: break;
    }
    return GL_TEXTURE_2D;
}

const GlUpload& TextureStorage::Upload() const
{
    return TextureUpload(*info_, desc_.kind == TextureKind::Volume, driverHasS3tc_);
}

HRESULT TextureStorage::Create(const TextureDesc& desc, bool driverHasS3tc)
{
    const FormatInfo* info = FindFormat(desc.format);
    if (info_ != nullptr || !DescValid(desc, info))
        return D3DERR_INVALIDCALL;

    TextureDesc chosen = desc;
    if (chosen.levels == 0)
        chosen.levels = FullMipLevelCount(desc.width, desc.height, desc.depth);
    std::vector<LevelLayout> layouts;
    std::vector<Subresource> subresources;
    const UINT faces = desc.kind == TextureKind::Cube ? 6u : 1u;
    size_t total = 0;
    try {
        for (uint32_t level = 0; level < chosen.levels; ++level)
            layouts.push_back(MakeLevelLayout(*info, MipDimension(desc.width, level), MipDimension(desc.height, level),
                                              MipDimension(desc.depth, level)));
        for (UINT face = 0; face < faces; ++face) {
            for (const LevelLayout& layout : layouts) {
                subresources.push_back(Subresource{total, false, false});
                total += layout.slicePitch * layout.depth;
            }
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    std::unique_ptr<uint8_t[]> contents;
    if ((desc.usage & D3DUSAGE_RENDERTARGET) == 0) {
        contents.reset(new (std::nothrow) uint8_t[total]());
        if (!contents)
            return E_OUTOFMEMORY;
    }

    desc_ = chosen;
    info_ = info;
    driverHasS3tc_ = driverHasS3tc;
    layouts_ = std::move(layouts);
    subresources_ = std::move(subresources);
    contents_ = std::move(contents);
    contentsSize_ = total;
    const HRESULT status = CreateGlTexture();
    if (FAILED(status)) {
        info_ = nullptr;
        desc_ = TextureDesc{};
        layouts_.clear();
        subresources_.clear();
        contents_.reset();
        contentsSize_ = 0;
    }
    return status;
}

HRESULT TextureStorage::CreateGlTexture()
{
    gl::TakeGlError();  // errors of earlier calls are not ours
    const GLenum target = GlTarget();
    UploadScope scope(target);
    glGenTextures(1, &texture_);
    glBindTexture(target, texture_);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc_.levels) - 1);
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, Upload().swizzle.data());
    HRESULT status = D3D_OK;
    for (UINT face = 0; face < FaceCount() && SUCCEEDED(status); ++face)
        for (UINT level = 0; level < desc_.levels && SUCCEEDED(status); ++level)
            status = UploadLevel(level, face);
    if (SUCCEEDED(status))
        status = AsResult(gl::CheckGl("TextureStorage create"));
    if (FAILED(status)) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
    return status;
}

// Needs the texture bound to its target and an UploadScope.
HRESULT TextureStorage::UploadLevel(UINT level, UINT face)
{
    const GLenum target =
        desc_.kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GlTarget();
    const uint8_t* data = contents_ ? contents_.get() + subresources_[face * desc_.levels + level].offset : nullptr;
    return SpecifyLevel(*info_, Upload(), LevelTarget{target, static_cast<GLint>(level)}, layouts_[level], data);
}

TextureStorage::Subresource* TextureStorage::Find(UINT level, UINT face)
{
    if (info_ == nullptr || level >= desc_.levels || face >= FaceCount())
        return nullptr;
    return &subresources_[face * desc_.levels + level];
}

const uint8_t* TextureStorage::LevelContents(UINT level, UINT face) const
{
    if (!contents_ || level >= desc_.levels || face >= FaceCount())
        return nullptr;
    return contents_.get() + subresources_[face * desc_.levels + level].offset;
}

HRESULT TextureStorage::Lock(UINT level, UINT face, const D3DBOX* box, DWORD flags, uint8_t** bits)
{
    Subresource* subresource = Find(level, face);
    if (subresource == nullptr || !contents_ || subresource->locked)
        return D3DERR_INVALIDCALL;
    size_t offset = 0;
    const HRESULT status = LockOffset(*info_, layouts_[level], box, &offset);
    if (FAILED(status))
        return status;
    subresource->locked = true;
    subresource->readOnly = (flags & D3DLOCK_READONLY) != 0;
    *bits = contents_.get() + subresource->offset + offset;
    return D3D_OK;
}

HRESULT TextureStorage::Unlock(UINT level, UINT face)
{
    Subresource* subresource = Find(level, face);
    if (subresource == nullptr || !subresource->locked)
        return D3DERR_INVALIDCALL;
    subresource->locked = false;
    if (subresource->readOnly || texture_ == 0)
        return D3D_OK;  // a lost texture gets its levels at reset
    gl::TakeGlError();
    UploadScope scope(GlTarget());
    glBindTexture(GlTarget(), texture_);
    const HRESULT status = UploadLevel(level, face);
    if (FAILED(status))
        return status;
    return AsResult(gl::CheckGl("TextureStorage unlock"));
}

HRESULT TextureStorage::LockRect(UINT level, UINT face, const RECT* rect, DWORD flags, D3DLOCKED_RECT* locked)
{
    if (locked == nullptr || info_ == nullptr || desc_.kind == TextureKind::Volume)
        return D3DERR_INVALIDCALL;
    D3DBOX box{};
    if (rect != nullptr && FAILED(BoxFromRect(*rect, &box)))
        return D3DERR_INVALIDCALL;
    uint8_t* bits = nullptr;
    const HRESULT status = Lock(level, face, rect != nullptr ? &box : nullptr, flags, &bits);
    if (FAILED(status))
        return status;
    locked->Pitch = static_cast<INT>(layouts_[level].rowPitch);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT TextureStorage::UnlockRect(UINT level, UINT face)
{
    if (info_ == nullptr || desc_.kind == TextureKind::Volume)
        return D3DERR_INVALIDCALL;
    return Unlock(level, face);
}

HRESULT TextureStorage::LockBox(UINT level, const D3DBOX* box, DWORD flags, D3DLOCKED_BOX* locked)
{
    if (locked == nullptr || info_ == nullptr || desc_.kind != TextureKind::Volume)
        return D3DERR_INVALIDCALL;
    uint8_t* bits = nullptr;
    const HRESULT status = Lock(level, 0, box, flags, &bits);
    if (FAILED(status))
        return status;
    locked->RowPitch = static_cast<INT>(layouts_[level].rowPitch);
    locked->SlicePitch = static_cast<INT>(layouts_[level].slicePitch);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT TextureStorage::UnlockBox(UINT level)
{
    if (info_ == nullptr || desc_.kind != TextureKind::Volume)
        return D3DERR_INVALIDCALL;
    return Unlock(level, 0);
}

HRESULT TextureStorage::GetLevelDesc(UINT level, LevelLayout* layout) const
{
    if (layout == nullptr || info_ == nullptr || level >= desc_.levels)
        return D3DERR_INVALIDCALL;
    *layout = layouts_[level];
    return D3D_OK;
}

HRESULT TextureStorage::Bind(UINT unit) const
{
    if (texture_ == 0)
        return D3DERR_INVALIDCALL;
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    if (unit >= static_cast<UINT>(units))
        return D3DERR_INVALIDCALL;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GlTarget(), texture_);
    return D3D_OK;
}

void TextureStorage::OnDeviceLost()
{
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
}

HRESULT TextureStorage::OnDeviceReset()
{
    if (info_ == nullptr)
        return D3DERR_INVALIDCALL;
    if (texture_ != 0)
        return D3D_OK;
    if (desc_.pool == D3DPOOL_DEFAULT && contents_)
        std::memset(contents_.get(), 0, contentsSize_);
    return CreateGlTexture();
}

}  // namespace ossiant::d3d9
