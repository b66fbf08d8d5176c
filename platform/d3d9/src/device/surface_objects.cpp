/*
 * Implements the one Direct3D 9 surface class over four kinds of backing: a texture level, a
 * system-memory image, an owned or borrowed gl::BackBuffer, or that buffer's depth attachment.
 * Width, height, descriptions and locks are decided per kind. Level surfaces hand locks and
 * descriptions to the owning texture's interface, and LevelCounting sends their references to the
 * texture. Memory surfaces lock into their own zeroed buffer and allow one lock at a time. The
 * creation functions fill the private fields as friends. A surface that counted itself as a
 * default-pool resource at creation takes that count back in its destructor.
 */
#include "device/surface_objects.h"

#include <new>

#include "adapter/format_support.h"
#include "device/texture_objects.h"
#include "format/format_table.h"

namespace ossiant::d3d9 {

SurfaceObject::SurfaceObject(DeviceLink* link, SurfaceKind kind, D3DFORMAT format)
    : ComObject(link), kind_(kind), format_(format)
{
}

SurfaceObject::~SurfaceObject()
{
    // Private data is cleared first, while the rest of the object is still intact.
    privateData_.Clear();
    // The explicit reset only runs for surfaces that own their buffer (CreateRenderTarget);
    // borrowed back buffers belong to the device and are left alone.
    if (ownedBuffer_ != nullptr && Link() != nullptr) {
        // The buffer deletes GL names, which needs the context.
        Link()->MakeCurrent();
        ownedBuffer_.reset();
    }
    // Only surfaces that added themselves to the default-pool count at creation remove themselves
    // here, so the count stays balanced.
    if (countedInDefaultPool_ && Link() != nullptr)
        Link()->CountDefaultPoolResource(-1);
}

UINT SurfaceObject::Width() const
{
    switch (kind_) {
    case SurfaceKind::TextureLevel: {
        LevelLayout layout;
        // A level's size comes from the texture storage's layout for that level; if the storage
        // rejects the level, the answer is 0.
        return SUCCEEDED(container_->Storage().GetLevelDesc(level_, &layout)) ? layout.width : 0;
    }
    case SurfaceKind::Memory: return layout_.width;
    case SurfaceKind::RenderTarget:
    case SurfaceKind::DepthStencil: break;
    }
    // Render targets and depth buffers report the size of the gl::BackBuffer they sit on.
    return static_cast<UINT>(buffer_->Width());
}

UINT SurfaceObject::Height() const
{
    switch (kind_) {
    case SurfaceKind::TextureLevel: {
        LevelLayout layout;
        return SUCCEEDED(container_->Storage().GetLevelDesc(level_, &layout)) ? layout.height : 0;
    }
    case SurfaceKind::Memory: return layout_.height;
    case SurfaceKind::RenderTarget:
    case SurfaceKind::DepthStencil: break;
    }
    return static_cast<UINT>(buffer_->Height());
}

// ---- counting ----
// A level's texture may be gone after the release it forwards, so nothing
// touches the level afterwards. Implicit surfaces keep a hold of their own
// from birth, so Release never deletes them.

ULONG LevelCounting::AddPublicReference()
{
    // For a texture level the texture's count is returned, so a level handed out three times
    // raises the texture's count, not its own.
    if (container_ != nullptr)
        return container_->AddPublicReference();
    return ObjectBase::AddPublicReference();
}

ULONG LevelCounting::ReleasePublicReference()
{
    if (container_ != nullptr)
        return container_->ReleasePublicReference();
    return ObjectBase::ReleasePublicReference();
}

void LevelCounting::Hold()
{
    if (container_ != nullptr)
        container_->Hold();
    else
        ObjectBase::Hold();
}

void LevelCounting::Unhold()
{
    if (container_ != nullptr)
        container_->Unhold();
    else
        ObjectBase::Unhold();
}

// ---- IDirect3DResource9 ----

HRESULT SurfaceObject::GetDevice(IDirect3DDevice9** device)
{
    return GetDeviceInterface(device);
}

HRESULT SurfaceObject::SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    return privateData_.Set(id, data, size, flags);
}

HRESULT SurfaceObject::GetPrivateData(REFGUID id, void* data, DWORD* size)
{
    return privateData_.Get(id, data, size);
}

HRESULT SurfaceObject::FreePrivateData(REFGUID id)
{
    return privateData_.Free(id);
}

DWORD SurfaceObject::SetPriority(DWORD priority)
{
    // Only managed resources have a priority: levels of managed textures.
    if (pool_ != D3DPOOL_MANAGED)
        return 0;
    // The previous priority is returned, as SetPriority requires. Surfaces outside the managed
    // pool keep 0 and return 0.
    const DWORD previous = priority_;
    priority_ = priority;
    return previous;
}

// ---- IDirect3DSurface9 ----

HRESULT SurfaceObject::GetContainer(REFIID, void** container)
{
    if (container != nullptr)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT SurfaceObject::GetDesc(D3DSURFACE_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    // A level's description comes from the texture through its public interface, picking the cube
    // or 2D interface by the texture's type.
    if (kind_ == SurfaceKind::TextureLevel) {
        IDirect3DBaseTexture9* base = container_->BaseInterface();
        if (base->GetType() == D3DRTYPE_CUBETEXTURE)
            return static_cast<IDirect3DCubeTexture9*>(base)->GetLevelDesc(level_, desc);
        return static_cast<IDirect3DTexture9*>(base)->GetLevelDesc(level_, desc);
    }
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = 0;
    desc->Pool = pool_;
    desc->MultiSampleType = multiSample_;
    desc->MultiSampleQuality = multiSampleQuality_;
    desc->Width = Width();
    desc->Height = Height();
    // Memory surfaces keep Usage 0; only render targets and depth buffers report a usage bit.
    if (kind_ == SurfaceKind::RenderTarget)
        desc->Usage = D3DUSAGE_RENDERTARGET;
    if (kind_ == SurfaceKind::DepthStencil)
        desc->Usage = D3DUSAGE_DEPTHSTENCIL;
    return D3D_OK;
}

HRESULT SurfaceObject::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // Level locks go through the texture, so `locked_` here only guards memory surfaces.
    if (kind_ == SurfaceKind::TextureLevel) {
        IDirect3DBaseTexture9* base = container_->BaseInterface();
        if (base->GetType() == D3DRTYPE_CUBETEXTURE)
            return static_cast<IDirect3DCubeTexture9*>(base)->LockRect(static_cast<D3DCUBEMAP_FACES>(face_), level_,
                                                                       locked, rect, flags);
        return static_cast<IDirect3DTexture9*>(base)->LockRect(level_, locked, rect, flags);
    }
    // Render targets and depth buffers live in GL only.
    if (kind_ != SurfaceKind::Memory || locked == nullptr || locked_)
        return D3DERR_INVALIDCALL;
    // A null rect locks the whole image at offset 0; otherwise the rect becomes a one-slice box,
    // and LockOffset turns it into a byte offset in the image's layout. `flags` plays no part for
    // memory surfaces.
    D3DBOX box{};
    if (rect != nullptr && FAILED(BoxFromRect(*rect, &box)))
        return D3DERR_INVALIDCALL;
    size_t offset = 0;
    const FormatInfo* info = FindFormat(format_);
    if (info == nullptr || FAILED(LockOffset(*info, layout_, rect != nullptr ? &box : nullptr, &offset)))
        return D3DERR_INVALIDCALL;
    locked->pBits = memory_.get() + offset;
    locked->Pitch = static_cast<INT>(layout_.rowPitch);
    // Set only after every check has passed, so a failed lock leaves the surface unlocked.
    locked_ = true;
    return D3D_OK;
}

HRESULT SurfaceObject::UnlockRect()
{
    if (kind_ == SurfaceKind::TextureLevel) {
        IDirect3DBaseTexture9* base = container_->BaseInterface();
        if (base->GetType() == D3DRTYPE_CUBETEXTURE)
            return static_cast<IDirect3DCubeTexture9*>(base)->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face_),
                                                                         level_);
        return static_cast<IDirect3DTexture9*>(base)->UnlockRect(level_);
    }
    // Unlocking a memory surface that is not locked fails instead of being ignored.
    if (kind_ != SurfaceKind::Memory || !locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

HRESULT SurfaceObject::GetDC(HDC* dc)
{
    if (dc != nullptr)
        *dc = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT SurfaceObject::ReleaseDC(HDC)
{
    return D3DERR_INVALIDCALL;
}

// ---- creation ----

SurfaceObject* CreateLevelSurface(TextureResource& container, UINT level, UINT face)
{
    auto* surface =
        new (std::nothrow) SurfaceObject(container.Link(), SurfaceKind::TextureLevel, container.Storage().Desc().format);
    if (surface == nullptr)
        return nullptr;
    // Starts with a public count of 0: the texture creates the level when first asked, and the
    // caller's AddRef is forwarded to the texture.
    surface->StartWithoutReferences();
    surface->container_ = &container;
    surface->level_ = level;
    surface->face_ = face;
    // A level takes its pool from the texture, so SetPriority works only on levels of managed
    // textures.
    surface->pool_ = container.Storage().Desc().pool;
    return surface;
}

void DestroyImplicitSurface(SurfaceObject* surface)
{
    delete surface;
}

HRESULT CreateOffscreenPlainSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                          IDirect3DSurface9** surface)
{
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = FindFormat(format);
    // Depth and index formats cannot be plain surfaces; every other format-table format is
    // accepted.
    if (width == 0 || height == 0 || info == nullptr || info->depth || info->index)
        return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    const LevelLayout layout = MakeLevelLayout(*info, width, height, 1);
    // The trailing () zero-fills the image. One slice of a one-deep layout is the whole surface.
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[layout.slicePitch]());
    if (!memory)
        return E_OUTOFMEMORY;
    auto* object = new (std::nothrow) SurfaceObject(&device, SurfaceKind::Memory, format);
    // If the object cannot be allocated, `memory` still owns the image and frees it on return.
    if (object == nullptr)
        return E_OUTOFMEMORY;
    object->pool_ = pool;
    object->layout_ = layout;
    object->memory_ = std::move(memory);
    // Only DEFAULT-pool plain surfaces are counted; SYSTEMMEM and SCRATCH ones are not.
    if (pool == D3DPOOL_DEFAULT) {
        object->countedInDefaultPool_ = true;
        device.CountDefaultPoolResource(+1);
    }
    *surface = object;
    return D3D_OK;
}

HRESULT CreateRenderTargetSurfaceObject(DeviceLink& device, UINT width, UINT height, D3DFORMAT format,
                                        D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL,
                                        IDirect3DSurface9** surface)
{
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    gl::BackBufferDesc desc;
    // The sample count is assigned inside the condition. A negative count means the device refused
    // that format, type and quality.
    if (width == 0 || height == 0 || !ColorFormatOf(format, &desc.color) ||
        (desc.samples = device.SampleCount(format, multiSample, quality)) < 0)
        return D3DERR_INVALIDCALL;
    desc.width = static_cast<int>(width);
    desc.height = static_cast<int>(height);
    // The context must be current before the buffer is created, because creating it makes GL
    // names.
    if (!device.MakeCurrent())
        return D3DERR_INVALIDCALL;
    auto buffer = std::unique_ptr<gl::BackBuffer>(new (std::nothrow) gl::BackBuffer());
    if (buffer == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT status = buffer->Create(desc);
    if (FAILED(status)) {
        // Buffer errors are mapped to Direct3D codes: E_OUTOFMEMORY becomes OUTOFVIDEOMEMORY,
        // E_NOTIMPL becomes NOTAVAILABLE, and anything else becomes INVALIDCALL.
        if (status == E_OUTOFMEMORY)
            return D3DERR_OUTOFVIDEOMEMORY;
        return status == E_NOTIMPL ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
    }
    auto* object = new (std::nothrow) SurfaceObject(&device, SurfaceKind::RenderTarget, format);
    if (object == nullptr)
        return E_OUTOFMEMORY;  // `buffer` dies here with the context current
    object->multiSample_ = multiSample;
    object->multiSampleQuality_ = quality;
    // The raw pointer is taken before the move empties `buffer`.
    object->buffer_ = buffer.get();
    object->ownedBuffer_ = std::move(buffer);
    object->countedInDefaultPool_ = true;
    device.CountDefaultPoolResource(+1);
    *surface = object;
    return D3D_OK;
}

SurfaceObject* CreateBackBufferSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, DWORD quality)
{
    auto* object = new (std::nothrow) SurfaceObject(link, SurfaceKind::RenderTarget, format);
    if (object == nullptr)
        return nullptr;
    object->StartWithoutReferences();
    // This extra hold is what keeps Release from ever deleting the device's implicit surfaces.
    object->ObjectBase::Hold();
    object->implicit_ = true;
    object->buffer_ = buffer;
    object->multiSample_ = multiSample;
    object->multiSampleQuality_ = quality;
    return object;
}

SurfaceObject* CreateDepthStencilSurface(DeviceLink* link, gl::BackBuffer* buffer, D3DFORMAT depthFormat)
{
    auto* object = new (std::nothrow) SurfaceObject(link, SurfaceKind::DepthStencil, depthFormat);
    if (object == nullptr)
        return nullptr;
    object->StartWithoutReferences();
    object->ObjectBase::Hold();
    object->implicit_ = true;
    object->buffer_ = buffer;
    const int samples = buffer->Desc().samples;
    // Two or more GL samples map to the Direct3D type with the same number, e.g. 4 becomes
    // D3DMULTISAMPLE_4_SAMPLES; 0 or 1 becomes NONE.
    object->multiSample_ = samples >= 2 ? static_cast<D3DMULTISAMPLE_TYPE>(samples) : D3DMULTISAMPLE_NONE;
    return object;
}

}  // namespace ossiant::d3d9
