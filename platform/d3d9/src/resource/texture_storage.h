// The GL texture behind a Direct3D 2D, cube or volume texture, with a
// system-memory copy of every level (and face) in Direct3D's layout so that
// locks hand out pointers at once; Unlock uploads the level.
//
// Every method needs the GL context that owns the texture to be current.
// Sampler state is not kept here: the device samples through GL sampler
// objects. The format's swizzle (GL_TEXTURE_SWIZZLE_RGBA) is set once at
// creation and survives uploads.
//
// Render targets (D3DUSAGE_RENDERTARGET, default pool only) get GL storage
// but no copy, and refuse locks, as Direct3D refuses locking default-pool
// render targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "d3d9/records.h"
#include "d3d9/resources.h"
#include "d3d9/status.h"
#include "d3d9/types.h"
#include "format/format_table.h"
#include "resource/lock_region.h"

namespace ossiant::d3d9 {

enum class TextureKind { Texture2D, Cube, Volume };

struct TextureDesc {
    TextureKind kind = TextureKind::Texture2D;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    uint32_t width = 0;
    uint32_t height = 0;  // cube: equal to width
    uint32_t depth = 1;   // volumes only
    uint32_t levels = 0;  // 0: the full chain down to 1 x 1 (x 1)
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
};

class TextureStorage {
public:
    TextureStorage() = default;
    ~TextureStorage();
    TextureStorage(const TextureStorage&) = delete;
    TextureStorage& operator=(const TextureStorage&) = delete;

    // Zeroed levels. `driverHasS3tc` (GlLimits::s3tc) picks compressed
    // uploads or the software DXT decode. D3DERR_INVALIDCALL for a format
    // the table lacks or that is no texture format (index, depth), a zero
    // size, a cube that is not square, more levels than the full chain, a
    // pool other than default, managed or system memory (which keeps its
    // levels through a reset, as managed does: the source of
    // UpdateTexture), a render target outside the default pool, compressed
    // or a volume, or a second Create. E_OUTOFMEMORY when
    // memory or GL storage runs out.
    HRESULT Create(const TextureDesc& desc, bool driverHasS3tc);

    // Direct3D's LockRect for 2D textures (face 0) and cube faces
    // (D3DCUBEMAP_FACES). `rect` null locks the level; block formats need
    // rect edges on the 4 x 4 grid (or the level's edge). pBits points at
    // the rect's first texel (block), Pitch is the level's row pitch.
    // D3DERR_INVALIDCALL for volumes, render targets, a level or face out
    // of range, a bad rect, or a level already locked.
    HRESULT LockRect(UINT level, UINT face, const RECT* rect, DWORD flags, D3DLOCKED_RECT* locked);
    // Uploads the whole level unless it was locked D3DLOCK_READONLY.
    // D3DERR_INVALIDCALL when it is not locked.
    HRESULT UnlockRect(UINT level, UINT face);

    // The same for volume textures.
    HRESULT LockBox(UINT level, const D3DBOX* box, DWORD flags, D3DLOCKED_BOX* locked);
    HRESULT UnlockBox(UINT level);

    // Width, height and depth of `level` (D3DERR_INVALIDCALL out of range).
    HRESULT GetLevelDesc(UINT level, LevelLayout* layout) const;

    // Binds the texture to texture unit `unit`, which becomes the active
    // unit. D3DERR_INVALIDCALL with no GL texture (lost) or a bad unit.
    HRESULT Bind(UINT unit) const;

    // Device loss drops the GL texture. Reset makes a new one: a managed
    // texture keeps its levels and uploads them, a default-pool texture
    // comes back zeroed.
    void OnDeviceLost();
    HRESULT OnDeviceReset();

    const TextureDesc& Desc() const { return desc_; }
    const FormatInfo* Format() const { return info_; }
    UINT LevelCount() const { return desc_.levels; }
    UINT FaceCount() const { return desc_.kind == TextureKind::Cube ? 6u : 1u; }
    GLenum GlTarget() const;
    GLuint GlName() const { return texture_; }
    // The upload the levels use: what glGetTexImage reads back with.
    const GlUpload& Upload() const;
    // The system-memory copy of a level (null for render targets or out of
    // range).
    const uint8_t* LevelContents(UINT level, UINT face) const;

private:
    struct Subresource {
        size_t offset = 0;  // into contents_
        bool locked = false;
        bool readOnly = false;
    };

    Subresource* Find(UINT level, UINT face);
    HRESULT Lock(UINT level, UINT face, const D3DBOX* box, DWORD flags, uint8_t** bits);
    HRESULT Unlock(UINT level, UINT face);
    HRESULT CreateGlTexture();
    HRESULT UploadLevel(UINT level, UINT face);

    TextureDesc desc_;
    const FormatInfo* info_ = nullptr;
    bool driverHasS3tc_ = false;
    std::vector<LevelLayout> layouts_;     // per level
    std::vector<Subresource> subresources_;  // face * levels + level
    std::unique_ptr<uint8_t[]> contents_;
    size_t contentsSize_ = 0;
    GLuint texture_ = 0;
};

}  // namespace ossiant::d3d9
