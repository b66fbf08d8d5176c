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

class Texture2DObject final : public ComObject<IDirect3DTexture9, TextureResource> {
public:
    explicit Texture2DObject(DeviceLink* device) : ComObject(device) {}
    IDirect3DBaseTexture9* BaseInterface() override { return this; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override;
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override;
    HRESULT FreePrivateData(REFGUID) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return lod_; }
    DWORD GetLevelCount() override { return storage_.LevelCount(); }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT AddDirtyRect(const RECT* rect) override;

private:
    ~Texture2DObject() override = default;
};

class CubeTextureObject final : public ComObject<IDirect3DCubeTexture9, TextureResource> {
public:
    explicit CubeTextureObject(DeviceLink* device) : ComObject(device) {}
    IDirect3DBaseTexture9* BaseInterface() override { return this; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override;
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override;
    HRESULT FreePrivateData(REFGUID) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return lod_; }
    DWORD GetLevelCount() override { return storage_.LevelCount(); }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
    HRESULT AddDirtyRect(D3DCUBEMAP_FACES face, const RECT* rect) override;

private:
    ~CubeTextureObject() override = default;
};

class VolumeTextureObject final : public ComObject<IDirect3DVolumeTexture9, TextureResource> {
public:
    explicit VolumeTextureObject(DeviceLink* device) : ComObject(device) {}
    IDirect3DBaseTexture9* BaseInterface() override { return this; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override;
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override;
    HRESULT FreePrivateData(REFGUID) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return lod_; }
    DWORD GetLevelCount() override { return storage_.LevelCount(); }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
    void GenerateMipSubLevels() override {}
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT GetVolumeLevel(UINT level, IDirect3DVolume9** volume) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;
    HRESULT AddDirtyBox(const D3DBOX* box) override;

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
