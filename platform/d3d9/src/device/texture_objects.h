// 2D, cube and volume textures as Direct3D objects over TextureStorage.
// The device samples any of them through TextureResource, the part they
// share; their level surfaces and volumes are made on first request and
// count their references on the texture (as Direct3D's do).
#pragma once

#include <vector>

#include "device/object_base.h"
#include "device/private_data.h"
#include "resource/texture_storage.h"

namespace ossiant::d3d9 {

class SurfaceObject;
class VolumeObject;

class TextureResource : public ObjectBase {
public:
    explicit TextureResource(DeviceLink* device) : ObjectBase(device) {}

    TextureStorage& Storage() { return storage_; }
    const TextureStorage& Storage() const { return storage_; }
    virtual IDirect3DBaseTexture9* BaseInterface() = 0;

    // Creation only (the Create*Object functions): makes the storage with
    // the link's context current and counts a default-pool texture.
    HRESULT Initialize(const TextureDesc& desc);

    // Out of line: where GCC inlines ObjectBase's delete into a caller it
    // reports a false free-nonheap-object.
    ULONG ReleasePublicReference() override;
    void Unhold() override;

protected:
    ~TextureResource() override;

    // What the three texture classes share; each forwards its methods here.
    HRESULT SetPrivate(REFGUID id, const void* data, DWORD size, DWORD flags);
    HRESULT GetPrivate(REFGUID id, void* data, DWORD* size) const;
    HRESULT FreePrivate(REFGUID id);
    DWORD ChangePriority(DWORD priority);
    DWORD ChangeLod(DWORD lod);
    HRESULT ChangeAutoGenFilter(D3DTEXTUREFILTERTYPE filter);
    D3DTEXTUREFILTERTYPE AutoGenFilter() const;
    HRESULT DescribeLevel(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT DescribeVolumeLevel(UINT level, D3DVOLUME_DESC* desc) const;
    HRESULT HandOutSurface(UINT level, UINT face, IDirect3DSurface9** surface);
    HRESULT HandOutVolume(UINT level, IDirect3DVolume9** volume);
    HRESULT LockLevel(UINT level, UINT face, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockLevel(UINT level, UINT face);
    HRESULT LockVolumeLevel(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags);
    HRESULT UnlockVolumeLevel(UINT level);

    TextureStorage storage_;
    PrivateDataStore privateData_;
    // Level surfaces (2D: levels; cube: face * levels + level) or volumes,
    // made when first asked for; null until then.
    std::vector<SurfaceObject*> surfaces_;
    std::vector<VolumeObject*> volumes_;
    DWORD priority_ = 0;
    DWORD lod_ = 0;
    D3DTEXTUREFILTERTYPE autoGenFilter_ = D3DTEXF_LINEAR;
    bool countedInDefaultPool_ = false;
};

// The IDirect3DResource9 and IDirect3DBaseTexture9 methods of one texture
// interface, forwarded once to TextureResource.
template <class Interface>
class TextureObject : public ComObject<Interface, TextureResource> {
public:
    explicit TextureObject(DeviceLink* device) : ComObject<Interface, TextureResource>(device) {}
    IDirect3DBaseTexture9* BaseInterface() override { return this; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return this->GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags) override {
        return this->SetPrivate(id, data, size, flags);
    }
    HRESULT GetPrivateData(REFGUID id, void* data, DWORD* size) override { return this->GetPrivate(id, data, size); }
    HRESULT FreePrivateData(REFGUID id) override { return this->FreePrivate(id); }
    DWORD SetPriority(DWORD priority) override { return this->ChangePriority(priority); }
    DWORD GetPriority() override { return this->priority_; }
    void PreLoad() override {}
    DWORD SetLOD(DWORD lod) override { return this->ChangeLod(lod); }
    DWORD GetLOD() override { return this->lod_; }
    DWORD GetLevelCount() override { return this->storage_.LevelCount(); }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override { return this->ChangeAutoGenFilter(filter); }
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return this->AutoGenFilter(); }
    // Nothing generates mipmaps here (creation keeps one level).
    void GenerateMipSubLevels() override {}
};

class Texture2DObject final : public TextureObject<IDirect3DTexture9> {
public:
    explicit Texture2DObject(DeviceLink* device) : TextureObject(device) {}

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override { return DescribeLevel(level, desc); }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override {
        return HandOutSurface(level, 0, surface);
    }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        return LockLevel(level, 0, locked, rect, flags);
    }
    HRESULT UnlockRect(UINT level) override { return UnlockLevel(level, 0); }
    // Every unlock uploads its whole level, so there is nothing to track.
    HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

private:
    ~Texture2DObject() override = default;
};

class CubeTextureObject final : public TextureObject<IDirect3DCubeTexture9> {
public:
    explicit CubeTextureObject(DeviceLink* device) : TextureObject(device) {}

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override { return DescribeLevel(level, desc); }
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override {
        return HandOutSurface(level, static_cast<UINT>(face), surface);
    }
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override {
        return LockLevel(level, static_cast<UINT>(face), locked, rect, flags);
    }
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override {
        return UnlockLevel(level, static_cast<UINT>(face));
    }
    // Unlocks upload whole levels; only the face is checked.
    HRESULT AddDirtyRect(D3DCUBEMAP_FACES face, const RECT*) override {
        return static_cast<UINT>(face) < 6u ? D3D_OK : D3DERR_INVALIDCALL;
    }

private:
    ~CubeTextureObject() override = default;
};

class VolumeTextureObject final : public TextureObject<IDirect3DVolumeTexture9> {
public:
    explicit VolumeTextureObject(DeviceLink* device) : TextureObject(device) {}

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override { return DescribeVolumeLevel(level, desc); }
    HRESULT GetVolumeLevel(UINT level, IDirect3DVolume9** volume) override { return HandOutVolume(level, volume); }
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override {
        return LockVolumeLevel(level, locked, box, flags);
    }
    HRESULT UnlockBox(UINT level) override { return UnlockVolumeLevel(level); }
    // Every unlock uploads its whole level, so there is nothing to track.
    HRESULT AddDirtyBox(const D3DBOX*) override { return D3D_OK; }

private:
    ~VolumeTextureObject() override = default;
};

// Create*Texture after the device's own checks: validates as Direct3D does
// (D3DERR_INVALIDCALL), `levels` 0 meaning the full chain; makes the GL
// texture with the link's context current.
HRESULT CreateTexture2DObject(DeviceLink& device, UINT width, UINT height, UINT levels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
HRESULT CreateCubeTextureObject(DeviceLink& device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DCubeTexture9** texture);
HRESULT CreateVolumeTextureObject(DeviceLink& device, UINT width, UINT height, UINT depth, UINT levels,
                                  DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DVolumeTexture9** texture);

// Every IDirect3DBaseTexture9 is one of the three above: GetType says which
// (one virtual call, no dynamic_cast on the SetTexture path). Null stays null.
TextureResource* ToTextureResource(IDirect3DBaseTexture9* texture);

}  // namespace ossiant::d3d9
