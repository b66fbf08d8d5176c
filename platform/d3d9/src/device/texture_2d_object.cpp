// IDirect3DTexture9: forwards to the shared texture part.
#include "device/texture_objects.h"

namespace ossiant::d3d9 {

// Each method passes the call to TextureResource, which serves the 2D, cube and volume classes
// alike.
HRESULT Texture2DObject::SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return SetPrivate(id, data, size, flags);
}
HRESULT Texture2DObject::GetPrivateData(REFGUID id, void* data, DWORD* size)
{
    return GetPrivate(id, data, size);
}
HRESULT Texture2DObject::FreePrivateData(REFGUID id)
{
    return FreePrivate(id);
}
DWORD Texture2DObject::SetPriority(DWORD priority)
{
    return ChangePriority(priority);
}
DWORD Texture2DObject::SetLOD(DWORD lod)
{
    return ChangeLod(lod);
}
HRESULT Texture2DObject::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter)
{
    return ChangeAutoGenFilter(filter);
}
D3DTEXTUREFILTERTYPE Texture2DObject::GetAutoGenFilterType()
{
    return AutoGenFilter();
}
HRESULT Texture2DObject::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    return DescribeLevel(level, desc);
}
// A 2D texture has one face, so face 0 is passed. Repeated calls for a level return the same
// surface object.
HRESULT Texture2DObject::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    return HandOutSurface(level, 0, surface);
}
// Locks go to the shared storage with the context current; only this path uploads a level, at
// unlock.
HRESULT Texture2DObject::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    return LockLevel(level, 0, locked, rect, flags);
}
HRESULT Texture2DObject::UnlockRect(UINT level)
{
    return UnlockLevel(level, 0);
}
HRESULT Texture2DObject::AddDirtyRect(const RECT*)
{
    // Every unlock uploads its whole level, so there is nothing to track.
    return D3D_OK;
}

}  // namespace ossiant::d3d9
