// What the three texture classes share, their creation, and the cast the
// device uses on SetTexture.
#include "device/texture_objects.h"

#include <algorithm>
#include <new>

#include "device/surface_objects.h"
#include "device/volume_object.h"
#include "format/format_table.h"

namespace ossiant::d3d9 {

namespace {

// Usages a texture may carry here. Depth textures and displacement maps
// have no GL counterpart in this runtime.
constexpr DWORD kTextureUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP;

// Checks what TextureStorage does not: usage bits and their combinations,
// the driver's size limits, and automatic mipmaps (made as one level: the
// adapter answers D3DOK_NOAUTOGEN, so nothing is generated).
HRESULT CheckTextureArguments(TextureDesc& desc, int maxSize)
{
    // A zero size in any dimension is rejected; 2D and cube textures pass a depth of 1.
    if (desc.width == 0 || desc.height == 0 || desc.depth == 0)
        return D3DERR_INVALIDCALL;
    // Any usage bit outside the three allowed ones fails, including DEPTHSTENCIL.
    if ((desc.usage & ~kTextureUsages) != 0)
        return D3DERR_INVALIDCALL;
    if (desc.pool == D3DPOOL_MANAGED && (desc.usage & D3DUSAGE_DYNAMIC) != 0)
        return D3DERR_INVALIDCALL;
    const FormatInfo* info = FindFormat(desc.format);
    if (info == nullptr || info->depth || info->index || info->gl.internalFormat == GL_NONE)
        return D3DERR_INVALIDCALL;
    // A driver limit of zero or less still counts as 1, so the cast never turns a negative limit
    // into a huge one; with limit 1 only 1 x 1 textures pass.
    const auto limit = static_cast<uint32_t>(std::max(maxSize, 1));
    if (desc.width > limit || desc.height > limit || desc.depth > limit)
        return D3DERR_INVALIDCALL;
    // Levels of 0 or 1 become exactly 1; asking for 2 or more levels together with AUTOGENMIPMAP
    // fails.
    if ((desc.usage & D3DUSAGE_AUTOGENMIPMAP) != 0) {
        if (desc.levels > 1)
            return D3DERR_INVALIDCALL;
        desc.levels = 1;
    }
    return D3D_OK;
}

}  // namespace

// ---- shared part ----

TextureResource::~TextureResource()
{
    // Level surfaces and volumes have no references of their own (they count on this texture), so
    // they are destroyed with it.
    for (SurfaceObject* surface : surfaces_)
        if (surface != nullptr)
            DestroyImplicitSurface(surface);
    for (VolumeObject* volume : volumes_)
        if (volume != nullptr)
            DestroyVolumeLevel(volume);
    privateData_.Clear();
    // The storage (destroyed after this body) deletes GL names.
    if (Link() != nullptr) {
        // The context is made current even without a default-pool count, because the storage
        // destroyed afterwards deletes GL names.
        Link()->MakeCurrent();
        if (countedInDefaultPool_)
            Link()->CountDefaultPoolResource(-1);
    }
}

ULONG TextureResource::ReleasePublicReference()
{
    // Counts on the texture itself through ObjectBase's version, not a forwarding one.
    return ObjectBase::ReleasePublicReference();
}

void TextureResource::Unhold()
{
    ObjectBase::Unhold();
}

HRESULT TextureResource::Initialize(const TextureDesc& desc)
{
    DeviceLink* link = Link();
    if (link == nullptr || !link->MakeCurrent())
        return D3DERR_INVALIDCALL;
    // Storage is created with the context current, and compressed formats are allowed only when
    // the device reports s3tc.
    const HRESULT status = storage_.Create(desc, link->Limits().s3tc);
    if (FAILED(status))
        return status;
    // The count is taken only after storage succeeds, so the destructor of an object that failed
    // here does not decrement it.
    if (desc.pool == D3DPOOL_DEFAULT) {
        countedInDefaultPool_ = true;
        link->CountDefaultPoolResource(+1);
    }
    return D3D_OK;
}

HRESULT TextureResource::SetPrivate(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return privateData_.Set(id, data, size, flags);
}

HRESULT TextureResource::GetPrivate(REFGUID id, void* data, DWORD* size) const
{
    return privateData_.Get(id, data, size);
}

HRESULT TextureResource::FreePrivate(REFGUID id)
{
    return privateData_.Free(id);
}

DWORD TextureResource::ChangePriority(DWORD priority)
{
    // Priority and LOD only steer the texture manager: managed textures.
    if (storage_.Desc().pool != D3DPOOL_MANAGED)
        return 0;
    const DWORD previous = priority_;
    priority_ = priority;
    return previous;
}

DWORD TextureResource::ChangeLod(DWORD lod)
{
    // Without the LevelCount() check, `LevelCount() - 1` below would wrap around for an empty
    // storage.
    if (storage_.Desc().pool != D3DPOOL_MANAGED || storage_.LevelCount() == 0)
        return 0;
    const DWORD previous = lod_;
    // The LOD is clamped to the last level, e.g. 5 levels and lod 9 gives 4; the old value is
    // returned.
    lod_ = std::min<DWORD>(lod, storage_.LevelCount() - 1);
    return previous;
}

HRESULT TextureResource::ChangeAutoGenFilter(D3DTEXTUREFILTERTYPE filter)
{
    // Anisotropic filtering is accepted only when the device reports anisotropy; POINT and LINEAR
    // are always accepted.
    const bool anisotropy = Link() != nullptr && Link()->Limits().anisotropy;
    const bool supported =
        filter == D3DTEXF_POINT || filter == D3DTEXF_LINEAR || (filter == D3DTEXF_ANISOTROPIC && anisotropy);
    if (!supported)
        return D3DERR_INVALIDCALL;
    // Without automatic mipmaps the call is accepted and changes nothing.
    if ((storage_.Desc().usage & D3DUSAGE_AUTOGENMIPMAP) != 0)
        autoGenFilter_ = filter;
    return D3D_OK;
}

D3DTEXTUREFILTERTYPE TextureResource::AutoGenFilter() const
{
    // Textures without automatic mipmaps report D3DTEXF_NONE, whatever was set.
    return (storage_.Desc().usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? autoGenFilter_ : D3DTEXF_NONE;
}

HRESULT TextureResource::DescribeLevel(UINT level, D3DSURFACE_DESC* desc) const
{
    LevelLayout layout;
    // Only 2D and cube textures have surface levels; volume textures must use DescribeVolumeLevel.
    if (desc == nullptr || storage_.Desc().kind == TextureKind::Volume || FAILED(storage_.GetLevelDesc(level, &layout)))
        return D3DERR_INVALIDCALL;
    desc->Format = storage_.Desc().format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = storage_.Desc().usage;
    desc->Pool = storage_.Desc().pool;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = layout.width;
    desc->Height = layout.height;
    return D3D_OK;
}

HRESULT TextureResource::DescribeVolumeLevel(UINT level, D3DVOLUME_DESC* desc) const
{
    LevelLayout layout;
    if (desc == nullptr || storage_.Desc().kind != TextureKind::Volume || FAILED(storage_.GetLevelDesc(level, &layout)))
        return D3DERR_INVALIDCALL;
    desc->Format = storage_.Desc().format;
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = storage_.Desc().usage;
    desc->Pool = storage_.Desc().pool;
    desc->Width = layout.width;
    desc->Height = layout.height;
    desc->Depth = layout.depth;
    return D3D_OK;
}

HRESULT TextureResource::HandOutSurface(UINT level, UINT face, IDirect3DSurface9** surface)
{
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const UINT levels = storage_.LevelCount();
    if (storage_.Desc().kind == TextureKind::Volume || level >= levels || face >= storage_.FaceCount())
        return D3DERR_INVALIDCALL;
    try {
        // The slot table is sized once, to levels x faces, on the first request; until then no
        // level object exists.
        if (surfaces_.empty())
            surfaces_.assign(size_t{levels} * storage_.FaceCount(), nullptr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Slots are laid out face by face, e.g. a cube of 3 levels puts face 2, level 1 in slot 2 * 3
    // + 1 = 7.
    SurfaceObject*& slot = surfaces_[size_t{face} * levels + level];
    if (slot == nullptr) {
        slot = CreateLevelSurface(*this, level, face);
        if (slot == nullptr)
            return E_OUTOFMEMORY;
    }
    // The reference is forwarded to the texture, so the surface keeps the texture alive while it
    // is held.
    slot->AddRef();
    *surface = slot;
    return D3D_OK;
}

HRESULT TextureResource::HandOutVolume(UINT level, IDirect3DVolume9** volume)
{
    if (volume == nullptr)
        return D3DERR_INVALIDCALL;
    *volume = nullptr;
    const UINT levels = storage_.LevelCount();
    if (storage_.Desc().kind != TextureKind::Volume || level >= levels)
        return D3DERR_INVALIDCALL;
    try {
        // Volume textures have one face, so the table has one slot per level.
        if (volumes_.empty())
            volumes_.assign(levels, nullptr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    VolumeObject*& slot = volumes_[level];
    if (slot == nullptr) {
        slot = CreateVolumeLevel(*this, level);
        if (slot == nullptr)
            return E_OUTOFMEMORY;
    }
    slot->AddRef();
    *volume = slot;
    return D3D_OK;
}

HRESULT TextureResource::LockLevel(UINT level, UINT face, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // Storage locks and unlocks may touch GL, so the context must be current; without a device
    // link the call fails.
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.LockRect(level, face, rect, flags, locked);
}

HRESULT TextureResource::UnlockLevel(UINT level, UINT face)
{
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.UnlockRect(level, face);
}

HRESULT TextureResource::LockVolumeLevel(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.LockBox(level, box, flags, locked);
}

HRESULT TextureResource::UnlockVolumeLevel(UINT level)
{
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.UnlockBox(level);
}

// ---- creation ----

namespace {

// Makes the object, its storage and hands it out; a failure deletes it
// through its own Release.
template <class Object, class Interface>
HRESULT MakeTexture(DeviceLink& device, const TextureDesc& desc, Interface** out)
{
    auto* object = new (std::nothrow) Object(&device);
    if (object == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT status = object->Initialize(desc);
    if (FAILED(status)) {
        // A failed Initialize releases the object's only reference, which deletes it; on success
        // that reference goes to the caller without another AddRef.
        object->Release();
        return status;
    }
    *out = object;
    return D3D_OK;
}

}  // namespace

HRESULT CreateTexture2DObject(DeviceLink& device, UINT width, UINT height, UINT levels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    TextureDesc desc{TextureKind::Texture2D, format, width, height, 1, levels, usage, pool};
    const HRESULT status = CheckTextureArguments(desc, device.Limits().maxTextureSize);
    if (FAILED(status))
        return status;
    return MakeTexture<Texture2DObject>(device, desc, texture);
}

HRESULT CreateCubeTextureObject(DeviceLink& device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DCubeTexture9** texture)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // A cube texture uses its edge as both width and height, with depth 1, and is checked against
    // the cube-map limit.
    TextureDesc desc{TextureKind::Cube, format, edge, edge, 1, levels, usage, pool};
    const HRESULT status = CheckTextureArguments(desc, device.Limits().maxCubeMapSize);
    if (FAILED(status))
        return status;
    return MakeTexture<CubeTextureObject>(device, desc, texture);
}

HRESULT CreateVolumeTextureObject(DeviceLink& device, UINT width, UINT height, UINT depth, UINT levels,
                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    TextureDesc desc{TextureKind::Volume, format, width, height, depth, levels, usage, pool};
    // Volumes cannot be rendered to or generate mipmaps here.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP)) != 0)
        return D3DERR_INVALIDCALL;
    const HRESULT status = CheckTextureArguments(desc, device.Limits().max3DTextureSize);
    if (FAILED(status))
        return status;
    return MakeTexture<VolumeTextureObject>(device, desc, texture);
}

TextureResource* ToTextureResource(IDirect3DBaseTexture9* texture)
{
    if (texture == nullptr)
        return nullptr;
    switch (texture->GetType()) {
    // Each cast goes first to the concrete interface, then to the object class, so the class
    // hierarchy's pointer adjustments are applied; any other resource type gives null.
    case D3DRTYPE_TEXTURE: return static_cast<Texture2DObject*>(static_cast<IDirect3DTexture9*>(texture));
    case D3DRTYPE_CUBETEXTURE: return static_cast<CubeTextureObject*>(static_cast<IDirect3DCubeTexture9*>(texture));
    case D3DRTYPE_VOLUMETEXTURE:
        return static_cast<VolumeTextureObject*>(static_cast<IDirect3DVolumeTexture9*>(texture));
    default: return nullptr;
    }
}

}  // namespace ossiant::d3d9
