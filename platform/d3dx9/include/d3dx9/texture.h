// Textures from image files (JPEG, BMP, DDS), texture creation with D3DX's
// defaults, mip-chain filtering and saving surfaces to BMP and DDS files.
#pragma once

#include "d3dx9/api.h"
#include "d3dx9/buffer.h"
#include "d3dx9/types.h"

// Sizes and level counts: take them from the file (or, for levels, make a
// full chain down to 1 x 1).
#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DX_DEFAULT_FLOAT 3.402823466e+38f
#define D3DX_FROM_FILE ((UINT)-3)
#define D3DFMT_FROM_FILE ((D3DFORMAT)-3)

// Filters: the kind in the low bits, modifiers above. Triangle filtering
// weighs every source texel by the area it covers; the mirror bits read
// past an edge by reflecting instead of clamping.
#define D3DX_FILTER_NONE 0x00000001u
#define D3DX_FILTER_POINT 0x00000002u
#define D3DX_FILTER_LINEAR 0x00000003u
#define D3DX_FILTER_TRIANGLE 0x00000004u
#define D3DX_FILTER_BOX 0x00000005u
#define D3DX_FILTER_MIRROR_U 0x00010000u
#define D3DX_FILTER_MIRROR_V 0x00020000u
#define D3DX_FILTER_MIRROR_W 0x00040000u
#define D3DX_FILTER_MIRROR 0x00070000u
#define D3DX_FILTER_DITHER 0x00080000u
#define D3DX_FILTER_SRGB_IN 0x00200000u
#define D3DX_FILTER_SRGB_OUT 0x00400000u
#define D3DX_FILTER_SRGB 0x00600000u

enum D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
    D3DXIFF_FORCE_DWORD = 0x7fffffff
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

D3DXAPI HRESULT D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo);
D3DXAPI HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo);
#define D3DXGetImageInfoFromFile D3DXGetImageInfoFromFileA

// Width, height and levels may be D3DX_DEFAULT; the format may be
// D3DFMT_UNKNOWN (A8R8G8B8). D3DXCheckTextureRequirements adjusts them in
// place to what the device can make; D3DXCreateTexture makes that.
D3DXAPI HRESULT D3DXCheckTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pWidth, UINT* pHeight,
                                             UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool);
D3DXAPI HRESULT D3DXCreateTexture(LPDIRECT3DDEVICE9 pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                  D3DFORMAT Format, D3DPOOL Pool, LPDIRECT3DTEXTURE9* ppTexture);
D3DXAPI HRESULT D3DXCheckCubeTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pSize, UINT* pNumMipLevels,
                                                 DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool);
D3DXAPI HRESULT D3DXCheckVolumeTextureRequirements(LPDIRECT3DDEVICE9 pDevice, UINT* pWidth, UINT* pHeight,
                                                   UINT* pDepth, UINT* pNumMipLevels, DWORD Usage,
                                                   D3DFORMAT* pFormat, D3DPOOL Pool);
D3DXAPI HRESULT D3DXCreateCubeTexture(LPDIRECT3DDEVICE9 pDevice, UINT Size, UINT MipLevels, DWORD Usage,
                                      D3DFORMAT Format, D3DPOOL Pool, LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
D3DXAPI HRESULT D3DXCreateVolumeTexture(LPDIRECT3DDEVICE9 pDevice, UINT Width, UINT Height, UINT Depth,
                                        UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                        LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);

// Loaders. The plain forms mean: sizes and levels D3DX_DEFAULT, usage 0,
// the file's own format, the managed pool, triangle filtering with
// mirroring for the image and its levels, no colour key. A file that
// cannot be opened gives D3DXERR_FILENOTFOUND; one that is not an image
// this library reads gives D3DXERR_INVALIDDATA. In the Ex forms
// D3DX_DEFAULT filters are triangle with dither for the image and box for
// its levels; each level is made from the one above. The cube loaders need
// a cube-map DDS; the volume loaders take a volume DDS, or any 2-D image
// as a single slice. Palettes (P8) are not produced: pPalette is unused.
D3DXAPI HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                           LPDIRECT3DTEXTURE9* ppTexture);
D3DXAPI HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                             UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                             DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                             D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                             LPDIRECT3DTEXTURE9* ppTexture);
D3DXAPI HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                  LPDIRECT3DTEXTURE9* ppTexture);
D3DXAPI HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                    UINT SrcDataSize, UINT Width, UINT Height, UINT MipLevels,
                                                    DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                    DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                    PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture);
D3DXAPI HRESULT D3DXCreateCubeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                               LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
D3DXAPI HRESULT D3DXCreateCubeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Size,
                                                 UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                 DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                 D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                 LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                                 LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width,
                                                   UINT Height, UINT Depth, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                   PALETTEENTRY* pPalette,
                                                   LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
D3DXAPI HRESULT D3DXCreateCubeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                      LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
D3DXAPI HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                        UINT SrcDataSize, UINT Size, UINT MipLevels, DWORD Usage,
                                                        D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                        DWORD MipFilter, D3DCOLOR ColorKey,
                                                        D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                        LPDIRECT3DCUBETEXTURE9* ppCubeTexture);
D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                        UINT SrcDataSize,
                                                        LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
D3DXAPI HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                          UINT SrcDataSize, UINT Width, UINT Height, UINT Depth,
                                                          UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                          D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                          D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                          PALETTEENTRY* pPalette,
                                                          LPDIRECT3DVOLUMETEXTURE9* ppVolumeTexture);
#define D3DXCreateTextureFromFile D3DXCreateTextureFromFileA
#define D3DXCreateTextureFromFileEx D3DXCreateTextureFromFileExA
#define D3DXCreateCubeTextureFromFile D3DXCreateCubeTextureFromFileA
#define D3DXCreateCubeTextureFromFileEx D3DXCreateCubeTextureFromFileExA
#define D3DXCreateVolumeTextureFromFile D3DXCreateVolumeTextureFromFileA
#define D3DXCreateVolumeTextureFromFileEx D3DXCreateVolumeTextureFromFileExA

// Rebuilds levels below SrcLevel from it with MipFilter (D3DX_DEFAULT:
// box, or triangle with mirroring when the size is not a power of two).
D3DXAPI HRESULT D3DXFilterTexture(LPDIRECT3DBASETEXTURE9 pBaseTexture, const PALETTEENTRY* pPalette, UINT SrcLevel,
                                  DWORD MipFilter);

// Copies pixels into a surface, converting the format and filtering to the
// destination rectangle (null: the whole surface / the whole source).
D3DXAPI HRESULT D3DXLoadSurfaceFromMemory(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette,
                                          const RECT* pDestRect, LPCVOID pSrcMemory, D3DFORMAT SrcFormat,
                                          UINT SrcPitch, const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect,
                                          DWORD Filter, D3DCOLOR ColorKey);
D3DXAPI HRESULT D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette,
                                           const RECT* pDestRect, LPDIRECT3DSURFACE9 pSrcSurface,
                                           const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect, DWORD Filter,
                                           D3DCOLOR ColorKey);

// Writes the surface, or the rectangle of it, as BMP (24 bits, or 32 when
// the surface has alpha), JPG (quality 90) or DDS (the surface's own
// format). A rectangle outside the surface (or, for DXTn, off the 4 x 4
// grid) is D3DERR_INVALIDCALL; a file that cannot be written E_FAIL.
D3DXAPI HRESULT D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                       LPDIRECT3DSURFACE9 pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                       const RECT* pSrcRect);
D3DXAPI HRESULT D3DXSaveSurfaceToFileInMemory(LPD3DXBUFFER* ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                              LPDIRECT3DSURFACE9 pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                              const RECT* pSrcRect);
#define D3DXSaveSurfaceToFile D3DXSaveSurfaceToFileA
// Writes every level (and face) of a texture as DDS; BMP and JPG hold its
// top level (a cube map's +X face, a volume's first slice).
D3DXAPI HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                       LPDIRECT3DBASETEXTURE9 pSrcTexture, const PALETTEENTRY* pSrcPalette);
D3DXAPI HRESULT D3DXSaveTextureToFileInMemory(LPD3DXBUFFER* ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                              LPDIRECT3DBASETEXTURE9 pSrcTexture, const PALETTEENTRY* pSrcPalette);
#define D3DXSaveTextureToFile D3DXSaveTextureToFileA
