// The D3DXCreate*TextureFromFile* family: every form fills a LoadRequest
// and goes through texture_loader.
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "texture/api_guard.h"
#include "texture/texture_loader.h"

using namespace ossiant::d3dx9;

namespace {

// The plain forms: the file's format, sizes and a full chain, triangle
// filtering with mirroring for the image and its levels.
constexpr DWORD kPlainFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;

LoadRequest Request(D3DRESOURCETYPE type, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                    D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR key) {
    LoadRequest r;
    r.type = type;
    r.width = width;
    r.height = height;
    r.depth = depth;
    r.levels = levels;
    r.usage = usage;
    r.format = format;
    r.pool = pool;
    r.filter = filter;
    r.mipFilter = mipFilter;
    r.colourKey = key;
    return r;
}

LoadRequest Plain(D3DRESOURCETYPE type) {
    return Request(type, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                   kPlainFilter, kPlainFilter, 0);
}

template <class T>
HRESULT FromFile(IDirect3DDevice9* device, const char* path, const LoadRequest& r, D3DXIMAGE_INFO* info, T** out) {
    return Guarded([&] {
        if (out == nullptr) return D3DERR_INVALIDCALL;
        IDirect3DBaseTexture9* made = nullptr;
        const HRESULT hr = LoadTextureFile(device, path, r, info, &made);
        *out = static_cast<T*>(made);
        return hr;
    });
}

template <class T>
HRESULT FromMemory(IDirect3DDevice9* device, const void* data, UINT size, const LoadRequest& r, D3DXIMAGE_INFO* info,
                   T** out) {
    return Guarded([&] {
        if (out == nullptr) return D3DERR_INVALIDCALL;
        if (data != nullptr && size == 0) return D3DXERR_INVALIDDATA;
        IDirect3DBaseTexture9* made = nullptr;
        const HRESULT hr = LoadTexture(device, data, size, r, info, &made);
        *out = static_cast<T*>(made);
        return hr;
    });
}

}  // namespace

D3DXAPI HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                           LPDIRECT3DTEXTURE9* ppTexture) {
    return FromFile(pDevice, pSrcFile, Plain(D3DRTYPE_TEXTURE), nullptr, ppTexture);
}

D3DXAPI HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                             UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                             DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                             D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*, LPDIRECT3DTEXTURE9* ppTexture) {
    const LoadRequest r = Request(D3DRTYPE_TEXTURE, Width, Height, 1, MipLevels, Usage, Format, Pool, Filter,
                                  MipFilter, ColorKey);
    return FromFile(pDevice, pSrcFile, r, pSrcInfo, ppTexture);
}

D3DXAPI HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                  LPDIRECT3DTEXTURE9* ppTexture) {
    return FromMemory(pDevice, pSrcData, SrcDataSize, Plain(D3DRTYPE_TEXTURE), nullptr, ppTexture);
}

D3DXAPI HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                    UINT SrcDataSize, UINT Width, UINT Height, UINT MipLevels,
                                                    DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                    DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                    PALETTEENTRY*, LPDIRECT3DTEXTURE9* ppTexture) {
    const LoadRequest r = Request(D3DRTYPE_TEXTURE, Width, Height, 1, MipLevels, Usage, Format, Pool, Filter,
                                  MipFilter, ColorKey);
    return FromMemory(pDevice, pSrcData, SrcDataSize, r, pSrcInfo, ppTexture);
}

D3DXAPI HRESULT D3DXCreateCubeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                               LPDIRECT3DCUBETEXTURE9* ppCubeTexture) {
    return FromFile(pDevice, pSrcFile, Plain(D3DRTYPE_CUBETEXTURE), nullptr, ppCubeTexture);
}

D3DXAPI HRESULT D3DXCreateCubeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Size,
                                                 UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                 DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                 D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                 LPDIRECT3DCUBETEXTURE9* ppCubeTexture) {
    const LoadRequest r = Request(D3DRTYPE_CUBETEXTURE, Size, Size, 1, MipLevels, Usage, Format, Pool, Filter,
                                  MipFilter, ColorKey);
    return FromFile(pDevice, pSrcFile, r, pSrcInfo, ppCubeTexture);
}

D3DXAPI HRESULT D3DXCreateCubeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                      LPDIRECT3DCUBETEXTURE9* ppCubeTexture) {
    return FromMemory(pDevice, pSrcData, SrcDataSize, Plain(D3DRTYPE_CUBETEXTURE), nullptr, ppCubeTexture);
}

D3DXAPI HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                        UINT SrcDataSize, UINT Size, UINT MipLevels, DWORD Usage,
                                                        D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                        DWORD MipFilter, D3DCOLOR ColorKey,
                                                        D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                        LPDIRECT3DCUBETEXTURE9* ppCubeTexture) {
    const LoadRequest r = Request(D3DRTYPE_CUBETEXTURE, Size, Size, 1, MipLevels, Usage, Format, Pool, Filter,
                                  MipFilter, ColorKey);
    return FromMemory(pDevice, pSrcData, SrcDataSize, r, pSrcInfo, ppCubeTexture);
}

D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                                 LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture) {
    return FromFile(pDevice, pSrcFile, Plain(D3DRTYPE_VOLUMETEXTURE), nullptr, ppVolumeTexture);
}

D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width,
                                                   UINT Height, UINT Depth, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                   LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture) {
    const LoadRequest r = Request(D3DRTYPE_VOLUMETEXTURE, Width, Height, Depth, MipLevels, Usage, Format, Pool,
                                  Filter, MipFilter, ColorKey);
    return FromFile(pDevice, pSrcFile, r, pSrcInfo, ppVolumeTexture);
}

D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                        UINT SrcDataSize,
                                                        LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture) {
    return FromMemory(pDevice, pSrcData, SrcDataSize, Plain(D3DRTYPE_VOLUMETEXTURE), nullptr, ppVolumeTexture);
}

D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                          UINT SrcDataSize, UINT Width, UINT Height, UINT Depth,
                                                          UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                          D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                          D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                          PALETTEENTRY*,
                                                          LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture) {
    const LoadRequest r = Request(D3DRTYPE_VOLUMETEXTURE, Width, Height, Depth, MipLevels, Usage, Format, Pool,
                                  Filter, MipFilter, ColorKey);
    return FromMemory(pDevice, pSrcData, SrcDataSize, r, pSrcInfo, ppVolumeTexture);
}
