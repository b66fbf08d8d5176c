// IDirect3DVolumeTexture9: forwards to the shared texture part.
#include "device/texture_objects.h"

namespace ossiant::d3d9 {

// Each method below passes its arguments straight to the shared TextureResource helper;
// validation, level bounds and storage work happen there.
HRESULT VolumeTextureObject::SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return SetPrivate(id, data, size, flags);
}
HRESULT VolumeTextureObject::GetPrivateData(REFGUID id, void* data, DWORD* size)
{
    return GetPrivate(id, data, size);
}
HRESULT VolumeTextureObject::FreePrivateData(REFGUID id)
{
    return FreePrivate(id);
}
DWORD VolumeTextureObject::SetPriority(DWORD priority)
{
    return ChangePriority(priority);
}
// SetLOD and SetPriority return the helper's DWORD unchanged.
DWORD VolumeTextureObject::SetLOD(DWORD lod)
{
    return ChangeLod(lod);
}
HRESULT VolumeTextureObject::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter)
{
    return ChangeAutoGenFilter(filter);
}
D3DTEXTUREFILTERTYPE VolumeTextureObject::GetAutoGenFilterType()
{
    return AutoGenFilter();
}
HRESULT VolumeTextureObject::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc)
{
    return DescribeVolumeLevel(level, desc);
}
// The helper makes the level object on first request and keeps it in the texture's volume list.
HRESULT VolumeTextureObject::GetVolumeLevel(UINT level, IDirect3DVolume9** volume)
{
    return HandOutVolume(level, volume);
}
// The level is passed explicitly here; VolumeObject's LockBox and UnlockBox arrive at these
// methods with their stored level.
HRESULT VolumeTextureObject::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
    return LockVolumeLevel(level, locked, box, flags);
}
HRESULT VolumeTextureObject::UnlockBox(UINT level)
{
    return UnlockVolumeLevel(level);
}
HRESULT VolumeTextureObject::AddDirtyBox(const D3DBOX*)
{
    // Every unlock uploads its whole level, so there is nothing to track.
    return D3D_OK;
}

}  // namespace ossiant::d3d9
