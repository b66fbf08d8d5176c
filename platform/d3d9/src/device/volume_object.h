// IDirect3DVolume9: one level of a volume texture. Locks and the
// description go to the texture's storage, references to the texture.
#pragma once

#include "device/object_base.h"
#include "device/private_data.h"
#include "device/surface_objects.h"

namespace ossiant::d3d9 {

class TextureResource;

class VolumeObject final : public ComObject<IDirect3DVolume9, LevelCounting> {
public:
    TextureResource* Container() const { return container_; }
    UINT Level() const { return level_; }

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags) override;
    HRESULT GetPrivateData(REFGUID id, void* data, DWORD* size) override;
    HRESULT FreePrivateData(REFGUID id) override;
    // E_NOINTERFACE: interface ids are not declared.
    HRESULT GetContainer(REFIID id, void** container) override;
    HRESULT GetDesc(D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox() override;

private:
    VolumeObject(TextureResource& container, UINT level);
    ~VolumeObject() override = default;

    friend VolumeObject* CreateVolumeLevel(TextureResource& container, UINT level);
    friend void DestroyVolumeLevel(VolumeObject* volume);

    UINT level_;
    PrivateDataStore privateData_;
};

// The level object a volume texture hands out (public count 0: it counts
// on the texture), and its end, called by the texture.
VolumeObject* CreateVolumeLevel(TextureResource& container, UINT level);
void DestroyVolumeLevel(VolumeObject* volume);

}  // namespace ossiant::d3d9
