// D3DXCheck*Requirements and D3DXCreate*Texture: a request adjusted to the
// device, then made.
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "texture/api_guard.h"
#include "texture/requirements.h"

using namespace ossiant::d3dx9;

namespace {

// Copies each given value into the request, lets AdjustRequest change it to what it will create,
// and writes the adjusted values back. A null pointer leaves that field at the TextureRequest
// default and skips its write-back. On failure the caller's values stay untouched, since writing
// back happens only after success.
HRESULT Check(IDirect3DDevice9* device, TextureRequest& r, UINT* width, UINT* height, UINT* depth, UINT* levels,
              D3DFORMAT* format) {
    if (width != nullptr) r.width = *width;
    if (height != nullptr) r.height = *height;
    if (depth != nullptr) r.depth = *depth;
    if (levels != nullptr) r.levels = *levels;
    if (format != nullptr) r.format = *format;
    const HRESULT hr = AdjustRequest(device, r);
    if (FAILED(hr)) return hr;
    if (width != nullptr) *width = r.width;
    if (height != nullptr) *height = r.height;
    if (depth != nullptr) *depth = r.depth;
    if (levels != nullptr) *levels = r.levels;
    if (format != nullptr) *format = r.format;
    return D3D_OK;
}

// T is the interface the caller asked for. The texture made for r.type is returned through a
// static_cast, and each caller pairs T with the matching r.type.
template <class T>
HRESULT Create(IDirect3DDevice9* device, TextureRequest& r, T** out) {
    // *out is nulled before any work, so every later failure returns a null texture.
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The request is adjusted first, so creation gets the same adjusted sizes, levels and format
    // that the Check functions report.
    if (HRESULT hr = AdjustRequest(device, r); FAILED(hr)) return hr;
    IDirect3DBaseTexture9* made = nullptr;
    if (HRESULT hr = CreateTextureFor(device, r, &made); FAILED(hr)) return hr;
    *out = static_cast<T*>(made);
    return D3D_OK;
}

}  // namespace

D3DXAPI HRESULT D3DXCheckTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pWidth, UINT* pHeight,
                                             UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool) {
    // Guarded turns any exception thrown inside into E_OUTOFMEMORY or E_FAIL, so none crosses the
    // API.
    return Guarded([&] {
        TextureRequest r;
        r.type = D3DRTYPE_TEXTURE;
        r.usage = Usage;
        r.pool = Pool;
        return Check(pDevice, r, pWidth, pHeight, nullptr, pNumMipLevels, pFormat);
    });
}

D3DXAPI HRESULT D3DXCheckCubeTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pSize, UINT* pNumMipLevels,
                                                 DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool) {
    return Guarded([&] {
        TextureRequest r;
        r.type = D3DRTYPE_CUBETEXTURE;
        r.usage = Usage;
        r.pool = Pool;
        // A cube has one edge length, read and written through the width field; height and depth
        // are not passed.
        return Check(pDevice, r, pSize, nullptr, nullptr, pNumMipLevels, pFormat);
    });
}

D3DXAPI HRESULT D3DXCheckVolumeTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pWidth, UINT* pHeight,
                                                   UINT* pDepth, UINT* pNumMipLevels, DWORD Usage,
                                                   D3DFORMAT* pFormat, D3DPOOL Pool) {
    return Guarded([&] {
        TextureRequest r;
        r.type = D3DRTYPE_VOLUMETEXTURE;
        r.usage = Usage;
        r.pool = Pool;
        return Check(pDevice, r, pWidth, pHeight, pDepth, pNumMipLevels, pFormat);
    });
}

D3DXAPI HRESULT D3DXCreateTexture(LPDIRECT3DDEVICE9 pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                  D3DFORMAT Format, D3DPOOL Pool, LPDIRECT3DTEXTURE9* ppTexture) {
    return Guarded([&] {
        // The aggregate order is type, width, height, depth, levels, usage, format, pool, and a 2D
        // texture gets depth 1.
        TextureRequest r{D3DRTYPE_TEXTURE, Width, Height, 1, MipLevels, Usage, Format, Pool};
        return Create(pDevice, r, ppTexture);
    });
}

D3DXAPI HRESULT D3DXCreateCubeTexture(LPDIRECT3DDEVICE9 pDevice, UINT Size, UINT MipLevels, DWORD Usage,
                                      D3DFORMAT Format, D3DPOOL Pool, LPDIRECT3DCUBETEXTURE9* ppCubeTexture) {
    return Guarded([&] {
        // The cube's Size fills both width and height.
        TextureRequest r{D3DRTYPE_CUBETEXTURE, Size, Size, 1, MipLevels, Usage, Format, Pool};
        return Create(pDevice, r, ppCubeTexture);
    });
}

D3DXAPI HRESULT D3DXCreateVolumeTexture(LPDIRECT3DDEVICE9 pDevice, UINT Width, UINT Height, UINT Depth,
                                        UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                        LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture) {
    return Guarded([&] {
        TextureRequest r{D3DRTYPE_VOLUMETEXTURE, Width, Height, Depth, MipLevels, Usage, Format, Pool};
        return Create(pDevice, r, ppVolumeTexture);
    });
}
