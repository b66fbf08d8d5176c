// IDirect3DSurface9: one class for every kind of surface the device hands
// out.
//  - TextureLevel: a level (of a face) of a texture; locks and descriptions
//    go to the texture's storage, references to the texture.
//  - Memory: an offscreen plain surface, an image in system memory in
//    Direct3D's layout (whatever pool it was asked for).
//  - RenderTarget: a gl::BackBuffer, owned (CreateRenderTarget) or borrowed
//    (the device's back buffer); never lockable.
//  - DepthStencil: the depth attachment of a borrowed gl::BackBuffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/object_base.h"
#include "device/private_data.h"
#include "gl/back_buffer.h"
#include "resource/lock_region.h"

namespace ossiant::d3d9 {

class TextureResource;

enum class SurfaceKind { TextureLevel, Memory, RenderTarget, DepthStencil };

// Counting shared by surfaces and volumes: a texture's level (container_
// set) forwards references and holds to the texture and returns its count;
// anything else counts on itself. Out of line: where GCC inlines
// ObjectBase's delete into a caller it reports a false free-nonheap-object.
class LevelCounting : public ObjectBase {
public:
    explicit LevelCounting(DeviceLink* device) : ObjectBase(device) {}
    ULONG AddPublicReference() override;
    ULONG ReleasePublicReference() override;
    void Hold() override;
    void Unhold() override;

protected:
    ~LevelCounting() override = default;

    TextureResource* container_ = nullptr;
};

class SurfaceObject final : public ComObject<IDirect3DSurface9, LevelCounting> {
public:
    SurfaceKind Kind() const { return kind_; }
    D3DFORMAT Format() const { return format_; }
    UINT Width() const;
    UINT Height() const;

    // RenderTarget: the colour buffer to draw into; null for the other
    // kinds, so a depth buffer is never taken for a render target.
    gl::BackBuffer* Buffer() const { return kind_ == SurfaceKind::RenderTarget ? buffer_ : nullptr; }
    // DepthStencil: the back buffer whose depth attachment it describes.
    gl::BackBuffer* DepthOwner() const { return kind_ == SurfaceKind::DepthStencil ? buffer_ : nullptr; }
    // TextureLevel: the texture, level and face (0 for 2D textures).
    TextureResource* Container() const { return container_; }
    UINT Level() const { return level_; }
    UINT Face() const { return face_; }
    // Memory: the image, Pitch() bytes a row (a row of blocks when
    // compressed); null for the other kinds.
    uint8_t* Bits() { return memory_.get(); }
    const uint8_t* Bits() const { return memory_.get(); }
    size_t Pitch() const { return layout_.rowPitch; }
    const LevelLayout& Layout() const { return layout_; }
    bool IsLocked() const { return locked_; }

    // IDirect3DResource9
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags) override;
    HRESULT GetPrivateData(REFGUID id, void* data, DWORD* size) override;
    HRESULT FreePrivateData(REFGUID id) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    // IDirect3DSurface9. GetContainer answers E_NOINTERFACE (no interface
    // ids); GetDC/ReleaseDC D3DERR_INVALIDCALL (no GDI).
    HRESULT GetContainer(REFIID id, void** container) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;

private:
    SurfaceObject(DeviceLink* link, SurfaceKind kind, D3DFORMAT format);
    ~SurfaceObject() override;

    friend SurfaceObject* CreateLevelSurface(TextureResource& container, UINT level, UINT face);
    friend void DestroyImplicitSurface(SurfaceObject* surface);
    friend HRESULT CreateOffscreenPlainSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format,
                                                     D3DPOOL pool, IDirect3DSurface9** surface);
    friend HRESULT CreateRenderTargetSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format,
                                                   D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable,
                                                   IDirect3DSurface9** surface);
    friend SurfaceObject* CreateBackBufferSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT format,
                                                  D3DMULTISAMPLE_TYPE multiSample, DWORD quality);
    friend SurfaceObject* CreateDepthStencilSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT depthFormat);

    SurfaceKind kind_;
    D3DFORMAT format_;
    D3DPOOL pool_ = D3DPOOL_DEFAULT;
    D3DMULTISAMPLE_TYPE multiSample_ = D3DMULTISAMPLE_NONE;
    DWORD multiSampleQuality_ = 0;
    bool implicit_ = false;            // owned by the device
    bool countedInDefaultPool_ = false;
    DWORD priority_ = 0;
    PrivateDataStore privateData_;

    UINT level_ = 0;
    UINT face_ = 0;

    std::unique_ptr<uint8_t[]> memory_;
    LevelLayout layout_;
    bool locked_ = false;

    gl::BackBuffer* buffer_ = nullptr;
    std::unique_ptr<gl::BackBuffer> ownedBuffer_;
};

// The level object a texture hands out (public count 0: it counts on the
// texture). The texture destroys it with DestroyImplicitSurface.
SurfaceObject* CreateLevelSurface(TextureResource& container, UINT level, UINT face);

// CreateOffscreenPlainSurface: a zeroed, lockable image in memory. Pools
// SYSTEMMEM, SCRATCH and DEFAULT (DEFAULT is counted as a default-pool
// resource); any format of the format table but depth and index formats.
// D3DERR_INVALIDCALL otherwise or for a zero size, E_OUTOFMEMORY.
HRESULT CreateOffscreenPlainSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                          IDirect3DSurface9** surface);

// CreateRenderTarget: a surface owning its own gl::BackBuffer (counted as a
// default-pool resource). D3DERR_INVALIDCALL for a zero size or a format
// that cannot be rendered to, D3DERR_NOTAVAILABLE when the driver refuses
// the sample count, D3DERR_OUTOFVIDEOMEMORY. Never lockable, whatever
// `lockable` says.
HRESULT CreateRenderTargetSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format,
                                        D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable,
                                        IDirect3DSurface9** surface);

// The device's implicit back buffer and depth buffer over its own
// gl::BackBuffer: public count 0, never deleted by Release (they keep a
// hold of their own, so Holds() starts at 1); while handed out they hold a
// device reference like any object. The device ends them with
// DestroyImplicitSurface. Null when out of memory.
SurfaceObject* CreateBackBufferSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, DWORD quality);
SurfaceObject* CreateDepthStencilSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT depthFormat);
void DestroyImplicitSurface(SurfaceObject* surface);

// Every IDirect3DSurface9 is a SurfaceObject; null stays null.
inline SurfaceObject* ToObject(IDirect3DSurface9* surface) { return static_cast<SurfaceObject*>(surface); }

}  // namespace ossiant::d3d9
