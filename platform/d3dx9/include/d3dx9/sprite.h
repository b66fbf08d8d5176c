// ID3DXSprite: textured screen-space rectangles drawn through the device,
// under a transform, with the sprite's own device states between Begin
// and End.
#pragma once

#include "d3dx9/math.h"
#include "d3dx9/types.h"

#define D3DXSPRITE_DONOTSAVESTATE 0x00000001u
#define D3DXSPRITE_DONOTMODIFY_RENDERSTATE 0x00000002u
#define D3DXSPRITE_OBJECTSPACE 0x00000004u
#define D3DXSPRITE_BILLBOARD 0x00000008u
#define D3DXSPRITE_ALPHABLEND 0x00000010u
#define D3DXSPRITE_SORT_TEXTURE 0x00000020u
#define D3DXSPRITE_SORT_DEPTH_FRONTTOBACK 0x00000040u
#define D3DXSPRITE_SORT_DEPTH_BACKTOFRONT 0x00000080u

struct ID3DXSprite : IUnknown {
    virtual HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) = 0;
    virtual HRESULT GetTransform(D3DXMATRIX* pTransform) = 0;
    virtual HRESULT SetTransform(const D3DXMATRIX* pTransform) = 0;
    virtual HRESULT SetWorldViewRH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) = 0;
    virtual HRESULT SetWorldViewLH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) = 0;
    virtual HRESULT Begin(DWORD Flags) = 0;
    // Queues the texture's rectangle pSrcRect (null: all of it) with its
    // pCenter (null: the top-left corner) at pPosition (null: the origin),
    // in pixels before the transform, modulated by Color.
    virtual HRESULT Draw(LPDIRECT3DTEXTURE9 pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                         const D3DXVECTOR3* pPosition, D3DCOLOR Color) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXSprite* LPD3DXSPRITE;

D3DXAPI HRESULT D3DXCreateSprite(LPDIRECT3DDEVICE9 pDevice, LPD3DXSPRITE* ppSprite);
