// ID3DXSprite: rectangles of textures queued between Begin and End and
// drawn in batches. Screen-space sprites are drawn as pre-transformed
// vertices, their corners moved by the sprite transform on the CPU, so the
// caller's world, view and projection stay as they were; object-space
// sprites go through the device's transforms.
#pragma once

#include <atomic>
#include <vector>

#include "d3dx9/sprite.h"

namespace ossiant::d3dx9 {

class SpriteObject final : public ID3DXSprite {
public:
    explicit SpriteObject(IDirect3DDevice9* device);

    HRESULT QueryInterface(REFIID riid, void** ppvObj) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT GetTransform(D3DXMATRIX* pTransform) override;
    HRESULT SetTransform(const D3DXMATRIX* pTransform) override;
    HRESULT SetWorldViewRH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) override;
    HRESULT SetWorldViewLH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) override;
    HRESULT Begin(DWORD Flags) override;
    HRESULT Draw(LPDIRECT3DTEXTURE9 pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                 const D3DXVECTOR3* pPosition, D3DCOLOR Color) override;
    HRESULT Flush() override;
    HRESULT End() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

private:
    // One queued rectangle: its four corners already transformed, in the
    // order top-left, top-right, bottom-left, bottom-right.
    struct Corner {
        float x, y, z;
        float u, v;
    };
    struct QueuedSprite {
        IDirect3DTexture9* texture;  // holds a reference until drawn
        Corner corners[4];
        D3DCOLOR color;
        size_t order;  // queue position, for stable sorting
    };

    ~SpriteObject();
    void ReleaseQueue();
    HRESULT DrawQueue();

    std::atomic<ULONG> references_{1};
    IDirect3DDevice9* device_;
    IDirect3DStateBlock9* savedState_ = nullptr;
    D3DXMATRIX transform_;
    D3DXMATRIX world_;
    D3DXMATRIX view_;
    bool viewSet_ = false;
    bool begun_ = false;
    DWORD flags_ = 0;
    std::vector<QueuedSprite> queue_;
};

}  // namespace ossiant::d3dx9
