// IDirect3DCubeTexture9: forwards to the shared texture part.
#include "device/texture_objects.h"

namespace ossiant::d3d9 {

// Each method forwards to the shared texture part with the same arguments; where a cube face is
// taken, it travels as the second index after the level.
HRESULT CubeTextureObject::SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return SetPrivate(id, data, size, flags);
}
HRESULT CubeTextureObject::GetPrivateData(REFGUID id, void* data, DWORD* size)
{
    return GetPrivate(id, data, size);
}
HRESULT CubeTextureObject::FreePrivateData(REFGUID id)
{
    return FreePrivate(id);
}
DWORD CubeTextureObject::SetPriority(DWORD priority)
{
    return ChangePriority(priority);
}
DWORD CubeTextureObject::SetLOD(DWORD lod)
{
    return ChangeLod(lod);
}
HRESULT CubeTextureObject::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter)
{
    return ChangeAutoGenFilter(filter);
}
D3DTEXTUREFILTERTYPE CubeTextureObject::GetAutoGenFilterType()
{
    return AutoGenFilter();
}
HRESULT CubeTextureObject::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    return DescribeLevel(level, desc);
}
HRESULT CubeTextureObject::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    // The face enum is passed on as a plain UINT, positive X as 0 through negative Z as 5, and
    // this method adds no range check of its own.
    return HandOutSurface(level, static_cast<UINT>(face), surface);
}
HRESULT CubeTextureObject::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    DWORD flags)
{
    return LockLevel(level, static_cast<UINT>(face), locked, rect, flags);
}
HRESULT CubeTextureObject::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    return UnlockLevel(level, static_cast<UINT>(face));
}
// The rectangle is never read, so any rectangle, null included, succeeds for faces 0 to 5, while
// face 6 fails.
HRESULT CubeTextureObject::AddDirtyRect(D3DCUBEMAP_FACES face, const RECT*)
{
    // Unlocks upload whole levels; only the face is checked.
    return static_cast<UINT>(face) < 6u ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace ossiant::d3d9
