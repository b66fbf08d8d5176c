/*
 * A volume texture level as an IDirect3DVolume9 that holds only its container and level number.
 * Description, locking and unlocking are passed to the container's IDirect3DVolumeTexture9 methods
 * with that level, while private data lives in the object's own store. The texture creates and
 * destroys these objects through CreateVolumeLevel and DestroyVolumeLevel.
 */
#include "device/volume_object.h"

#include <new>

#include "device/texture_objects.h"

namespace ossiant::d3d9 {

VolumeObject::VolumeObject(TextureResource& container, UINT level)
    : ComObject(container.Link()), level_(level)
{
    // Counting lives on the texture; this object starts with none.
    StartWithoutReferences();
    container_ = &container;
}

VolumeObject* CreateVolumeLevel(TextureResource& container, UINT level)
{
    // Returns null when allocation fails; nothrow keeps that failure a return value instead of an
    // exception.
    return new (std::nothrow) VolumeObject(container, level);
}

void DestroyVolumeLevel(VolumeObject* volume)
{
    delete volume;
}

HRESULT VolumeObject::GetDevice(IDirect3DDevice9** device)
{
    return GetDeviceInterface(device);
}
HRESULT VolumeObject::SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return privateData_.Set(id, data, size, flags);
}
HRESULT VolumeObject::GetPrivateData(REFGUID id, void* data, DWORD* size)
{
    return privateData_.Get(id, data, size);
}
HRESULT VolumeObject::FreePrivateData(REFGUID id)
{
    return privateData_.Free(id);
}

HRESULT VolumeObject::GetContainer(REFIID, void** container)
{
    if (container != nullptr)
        *container = nullptr;
    // The result is E_NOINTERFACE for every id, and the out pointer is cleared whenever one is
    // given.
    return E_NOINTERFACE;
}

HRESULT VolumeObject::GetDesc(D3DVOLUME_DESC* desc)
{
    // The cast relies on the container being a volume texture, the only kind that hands out volume
    // levels.
    auto* texture = static_cast<IDirect3DVolumeTexture9*>(container_->BaseInterface());
    return texture->GetLevelDesc(level_, desc);
}

HRESULT VolumeObject::LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
    auto* texture = static_cast<IDirect3DVolumeTexture9*>(container_->BaseInterface());
    return texture->LockBox(level_, locked, box, flags);
}

HRESULT VolumeObject::UnlockBox()
{
    auto* texture = static_cast<IDirect3DVolumeTexture9*>(container_->BaseInterface());
    // This goes through the texture's public UnlockBox, so the same level checks and work apply as
    // for a direct call on the texture.
    return texture->UnlockBox(level_);
}

}  // namespace ossiant::d3d9
