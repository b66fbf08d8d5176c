/*
 * Implements a sprite batcher over a Direct3D 9 device. Begin records the flags and, unless told
 * not to, captures the device state into a state block. Each Draw transforms the four corners of a
 * textured rectangle and queues them with a reference on the texture. Flush and End sort the queue
 * as the flags ask, set the sprite states and draw runs of equal textures with DrawPrimitiveUP;
 * End then reapplies the saved state. OnLostDevice drops the queue and the state block so the
 * device can be reset.
 */
#include "sprite/sprite_object.h"

#include <algorithm>
#include <functional>
#include <new>

#include "sprite/sprite_states.h"

namespace ossiant::d3dx9 {
namespace {

// What the device receives for a screen-space corner: pre-transformed.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// What it receives for an object-space corner: transformed by the device.
struct ObjectVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kObjectFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles per rectangle from the corner order of QueuedSprite.
constexpr int kTriangleCorners[6] = {0, 1, 2, 1, 3, 2};

}  // namespace

// The sprite holds a device reference for its lifetime, released in the destructor. All three
// matrices start as identity, so a sprite drawn before any SetTransform lands at its position
// unscaled.
SpriteObject::SpriteObject(IDirect3DDevice9* device) : device_(device) {
    device_->AddRef();
    D3DXMatrixIdentity(&transform_);
    D3DXMatrixIdentity(&world_);
    D3DXMatrixIdentity(&view_);
}

SpriteObject::~SpriteObject() {
    ReleaseQueue();
    if (savedState_ != nullptr) savedState_->Release();
    device_->Release();
}

HRESULT SpriteObject::QueryInterface(REFIID, void** ppvObj) {
    if (ppvObj != nullptr) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 1 from the member initialiser, so the creator owns the first reference.
ULONG SpriteObject::AddRef() { return ++references_; }

ULONG SpriteObject::Release() {
    const ULONG left = --references_;
    // The object deletes itself on the last release. The destructor is private, so this is the
    // only path that frees it.
    if (left == 0) delete this;
    return left;
}

HRESULT SpriteObject::GetDevice(LPDIRECT3DDEVICE9* ppDevice) {
    if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT SpriteObject::GetTransform(D3DXMATRIX* pTransform) {
    if (pTransform == nullptr) return D3DERR_INVALIDCALL;
    *pTransform = transform_;
    return D3D_OK;
}

HRESULT SpriteObject::SetTransform(const D3DXMATRIX* pTransform) {
    if (pTransform == nullptr) return D3DERR_INVALIDCALL;
    transform_ = *pTransform;
    return D3D_OK;
}

HRESULT SpriteObject::SetWorldViewRH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) {
    return SetWorldViewLH(pWorld, pView);
}

HRESULT SpriteObject::SetWorldViewLH(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView) {
    if (pWorld != nullptr) world_ = *pWorld;
    // A null pointer leaves that matrix as it was. Only a view that has been given is later sent
    // to the device, tracked by viewSet_.
    if (pView != nullptr) {
        view_ = *pView;
        viewSet_ = true;
    }
    return D3D_OK;
}

HRESULT SpriteObject::Begin(DWORD Flags) {
    // Begin cannot nest; a second call before End fails.
    if (begun_) return D3DERR_INVALIDCALL;
    if (!(Flags & D3DXSPRITE_DONOTSAVESTATE)) {
        // Made on first use and again after a reset: state blocks may not
        // outlive a Reset.
        if (savedState_ == nullptr) {
            const HRESULT hr = device_->CreateStateBlock(D3DSBT_ALL, &savedState_);
            if (FAILED(hr)) return hr;
        } else {
            const HRESULT hr = savedState_->Capture();
            if (FAILED(hr)) return hr;
        }
    }
    flags_ = Flags;
    begun_ = true;
    return D3D_OK;
}

HRESULT SpriteObject::Draw(LPDIRECT3DTEXTURE9 pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                           const D3DXVECTOR3* pPosition, D3DCOLOR Color) {
    if (!begun_ || pTexture == nullptr) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    HRESULT hr = pTexture->GetLevelDesc(0, &desc);
    if (FAILED(hr)) return hr;
    // A zero dimension would make the texture-coordinate divisions below divide by zero.
    if (desc.Width == 0 || desc.Height == 0) return D3DERR_INVALIDCALL;
    RECT source{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (pSrcRect != nullptr) source = *pSrcRect;

    // The rectangle in pixels before the transform: its centre point goes to
    // the position.
    const float cx = pCenter != nullptr ? pCenter->x : 0.0f;
    const float cy = pCenter != nullptr ? pCenter->y : 0.0f;
    const float cz = pCenter != nullptr ? pCenter->z : 0.0f;
    const float px = pPosition != nullptr ? pPosition->x : 0.0f;
    const float py = pPosition != nullptr ? pPosition->y : 0.0f;
    const float pz = pPosition != nullptr ? pPosition->z : 0.0f;
    const float width = static_cast<float>(source.right - source.left);
    const float height = static_cast<float>(source.bottom - source.top);
    // Texture coordinates are the source rectangle divided by the level-0 size. E.g. a source left
    // of 32 in a 128-wide texture gives u0 0.25, and a right of 64 gives u1 0.5.
    const float u0 = static_cast<float>(source.left) / static_cast<float>(desc.Width);
    const float v0 = static_cast<float>(source.top) / static_cast<float>(desc.Height);
    const float u1 = static_cast<float>(source.right) / static_cast<float>(desc.Width);
    const float v1 = static_cast<float>(source.bottom) / static_cast<float>(desc.Height);

    QueuedSprite sprite{};
    const float xs[2] = {px - cx, px - cx + width};
    const float ys[2] = {py - cy, py - cy + height};
    const float us[2] = {u0, u1};
    const float vs[2] = {v0, v1};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks left or right and bit 1 picks top or bottom, so i = 0..3 gives
        // top-left, top-right, bottom-left, bottom-right. E.g. i = 2 uses xs[0] and ys[1].
        const D3DXVECTOR3 corner(xs[i & 1], ys[i >> 1], pz - cz);
        D3DXVECTOR3 moved;
        // The transform is applied on the CPU now, so a SetTransform after Draw does not move
        // sprites already queued.
        D3DXVec3TransformCoord(&moved, &corner, &transform_);
        sprite.corners[i] = {moved.x, moved.y, moved.z, us[i & 1], vs[i >> 1]};
    }
    sprite.texture = pTexture;
    sprite.color = Color;
    sprite.order = queue_.size();
    try {
        // The texture is referenced only after push_back succeeds, so a failed push leaves no
        // reference to drop.
        queue_.push_back(sprite);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    pTexture->AddRef();
    return D3D_OK;
}

HRESULT SpriteObject::Flush() {
    if (!begun_) return D3DERR_INVALIDCALL;
    const HRESULT hr = DrawQueue();
    // Flush empties the queue even when drawing failed, releasing every texture reference, and
    // leaves the batch begun.
    ReleaseQueue();
    return hr;
}

HRESULT SpriteObject::End() {
    if (!begun_) return D3DERR_INVALIDCALL;
    HRESULT hr = DrawQueue();
    ReleaseQueue();
    begun_ = false;
    // The saved state is reapplied even when drawing failed; the drawing error takes precedence in
    // the return value.
    if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE) && savedState_ != nullptr) {
        const HRESULT restored = savedState_->Apply();
        if (SUCCEEDED(hr)) hr = restored;
    }
    return hr;
}

HRESULT SpriteObject::OnLostDevice() {
    // Queued sprites are dropped with their references; the saved state is
    // a default-pool object the device's Reset must not find.
    ReleaseQueue();
    begun_ = false;
    if (savedState_ != nullptr) {
        savedState_->Release();
        savedState_ = nullptr;
    }
    return D3D_OK;
}

HRESULT SpriteObject::OnResetDevice() { return D3D_OK; }

void SpriteObject::ReleaseQueue() {
    // Each queued sprite holds one texture reference taken in Draw, given back here.
    for (QueuedSprite& sprite : queue_) sprite.texture->Release();
    queue_.clear();
}

HRESULT SpriteObject::DrawQueue() {
    if (queue_.empty()) return D3D_OK;
    if (flags_ & D3DXSPRITE_SORT_TEXTURE) {
        // A stable sort groups equal textures so the run loop below draws them together, keeping
        // submission order within a texture.
        std::stable_sort(queue_.begin(), queue_.end(), [](const QueuedSprite& a, const QueuedSprite& b) {
            return std::less<const void*>()(a.texture, b.texture);
        });
    }
    // The depth sort runs after the texture sort. Being stable, it keeps texture grouping only
    // among sprites of equal depth; depth is the first corner's z.
    if (flags_ & (D3DXSPRITE_SORT_DEPTH_FRONTTOBACK | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT)) {
        const bool frontToBack = (flags_ & D3DXSPRITE_SORT_DEPTH_FRONTTOBACK) != 0;
        std::stable_sort(queue_.begin(), queue_.end(), [frontToBack](const QueuedSprite& a, const QueuedSprite& b) {
            return frontToBack ? a.corners[0].z < b.corners[0].z : a.corners[0].z > b.corners[0].z;
        });
    }

    const bool objectSpace = (flags_ & D3DXSPRITE_OBJECTSPACE) != 0;
    HRESULT hr = D3D_OK;
    // DONOTMODIFY_RENDERSTATE skips only the render states; stage states, sampler states, shaders
    // and the FVF are still set.
    if (!(flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE))
        hr = ApplySpriteRenderStates(device_, (flags_ & D3DXSPRITE_ALPHABLEND) != 0);
    if (SUCCEEDED(hr)) hr = ApplySpriteStageStates(device_);
    if (SUCCEEDED(hr)) hr = device_->SetFVF(objectSpace ? kObjectFvf : kScreenFvf);
    if (SUCCEEDED(hr) && objectSpace) {
        hr = device_->SetTransform(D3DTS_WORLD, &world_);
        // The view matrix is sent only after SetWorldViewLH or SetWorldViewRH supplied one;
        // otherwise the device keeps its current view.
        if (SUCCEEDED(hr) && viewSet_) hr = device_->SetTransform(D3DTS_VIEW, &view_);
    }
    if (FAILED(hr)) return hr;

    // Runs of sprites with the same texture go in one draw.
    size_t first = 0;
    while (first < queue_.size()) {
        size_t last = first + 1;
        while (last < queue_.size() && queue_[last].texture == queue_[first].texture) ++last;
        hr = device_->SetTexture(0, queue_[first].texture);
        if (FAILED(hr)) return hr;
        const size_t count = last - first;
        if (objectSpace) {
            std::vector<ObjectVertex> vertices;
            vertices.reserve(count * 6);
            for (size_t s = first; s < last; ++s)
                for (int corner : kTriangleCorners) {
                    const Corner& c = queue_[s].corners[corner];
                    vertices.push_back({c.x, c.y, c.z, queue_[s].color, c.u, c.v});
                }
            // Each sprite adds six vertices from kTriangleCorners, so a run of count sprites draws
            // count * 2 triangles.
            hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count * 2), vertices.data(),
                                          sizeof(ObjectVertex));
        } else {
            // Direct3D samples pixel centres at whole coordinates: moving the
            // corners half a pixel up and left lays texel n on pixel n.
            std::vector<ScreenVertex> vertices;
            vertices.reserve(count * 6);
            for (size_t s = first; s < last; ++s)
                for (int corner : kTriangleCorners) {
                    const Corner& c = queue_[s].corners[corner];
                    vertices.push_back({c.x - 0.5f, c.y - 0.5f, c.z, 1.0f, queue_[s].color, c.u, c.v});
                }
            hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count * 2), vertices.data(),
                                          sizeof(ScreenVertex));
        }
        if (FAILED(hr)) return hr;
        first = last;
    }
    return D3D_OK;
}

}  // namespace ossiant::d3dx9

// *ppSprite is nulled before the device check, so any later failure leaves it null.
HRESULT D3DXCreateSprite(LPDIRECT3DDEVICE9 pDevice, LPD3DXSPRITE* ppSprite) {
    if (ppSprite == nullptr) return D3DERR_INVALIDCALL;
    *ppSprite = nullptr;
    if (pDevice == nullptr) return D3DERR_INVALIDCALL;
    try {
        *ppSprite = new ossiant::d3dx9::SpriteObject(pDevice);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
