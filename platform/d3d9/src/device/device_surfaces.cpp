// Surfaces: the swap chain's, render targets, offscreen surfaces, and the
// copies between them.
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "device/device.h"
#include "device/surface_copy.h"
#include "device/surface_objects.h"
#include "device/texture_objects.h"
#include "gl/gl_state_scope.h"

namespace ossiant::d3d9 {

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
    // Every failure below leaves `*surface` null, because it is cleared before the other arguments
    // are checked.
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Every back buffer of the chain is the one buffer presented in turn.
    if (swapChain != 0 || backBuffer >= parameters_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO ||
        backBufferSurface_ == nullptr)
        return D3DERR_INVALIDCALL;
    // One public reference is added for the caller, who must Release it.
    backBufferSurface_->AddRef();
    *surface = backBufferSurface_;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Indices the caps allow but that are not bound answer NOTFOUND. With NumSimultaneousRTs 4,
    // index 2 gives NOTFOUND and index 4 gives INVALIDCALL.
    if (index != 0) return index < info_.caps.NumSimultaneousRTs ? D3DERR_NOTFOUND : D3DERR_INVALIDCALL;
    if (renderTarget_ == nullptr) return D3DERR_NOTFOUND;
    renderTarget_->AddRef();
    *surface = renderTarget_;
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    // One render target at a time, and only surfaces that are framebuffers
    // of their own (the back buffer, CreateRenderTarget's surfaces).
    if (index != 0 || surface == nullptr) return D3DERR_INVALIDCALL;
    SurfaceObject* target = ToObject(surface);
    if (target->Buffer() == nullptr) return D3DERR_INVALIDCALL;
    if (target != renderTarget_) {
        // The back buffer never takes or gives up a hold here. Any other target is held while
        // bound and unheld when replaced. The new hold is taken before the old one is dropped.
        if (target != backBufferSurface_) target->Hold();
        if (renderTarget_ != nullptr && renderTarget_ != backBufferSurface_) renderTarget_->Unhold();
        renderTarget_ = target;
        // This flag tells the draw path to bind the new target.
        targetDirty_ = true;
    }
    // Direct3D sets the viewport and scissor rectangle to the new target.
    D3DVIEWPORT9 viewport{0, 0, static_cast<DWORD>(TargetWidth()), static_cast<DWORD>(TargetHeight()), 0.0f, 1.0f};
    tracker_.SetViewport(viewport);
    const RECT scissor{0, 0, TargetWidth(), TargetHeight()};
    tracker_.SetScissorRect(scissor);
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The surface exists from device creation, but until SetDepthStencilSurface sets `depthBound_`
    // it is reported as not found.
    if (depthSurface_ == nullptr || !depthBound_) return D3DERR_NOTFOUND;
    depthSurface_->AddRef();
    *surface = depthSurface_;
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    // The back buffer's own depth buffer is the only one it can be drawn
    // with; separate depth surfaces are not offered.
    if (surface == nullptr || ToObject(surface) != depthSurface_) return D3DERR_INVALIDCALL;
    depthBound_ = true;
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* shared) {
    // The out pointer is cleared before the checks so failures leave it null. Shared handles are
    // refused.
    if (surface != nullptr) *surface = nullptr;
    if (surface == nullptr || shared != nullptr) return D3DERR_INVALIDCALL;
    return CreateOffscreenPlainSurfaceObject(*this, width, height, format, pool, surface);
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   DWORD quality, BOOL lockable, IDirect3DSurface9** surface, HANDLE* shared) {
    if (surface != nullptr) *surface = nullptr;
    if (surface == nullptr || shared != nullptr) return D3DERR_INVALIDCALL;
    return CreateRenderTargetSurfaceObject(*this, width, height, format, multiSample, quality, lockable, surface);
}

HRESULT Device::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
    // Draws always use the back buffer's depth buffer (see
    // SetDepthStencilSurface), so a separate one could never be used.
    if (surface != nullptr) *surface = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) {
    if (renderTarget == nullptr || dest == nullptr) return D3DERR_INVALIDCALL;
    // The copy needs the device's GL context current. Failing to make it current is reported as a
    // lost device.
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    return CopyRenderTargetData(*ToObject(renderTarget), *ToObject(dest));
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) {
    if (swapChain != 0 || dest == nullptr) return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    std::vector<uint8_t> screen;
    int width = 0;
    int height = 0;
    // ReadScreen fills RGBA bytes and the size it read. Its failure answers NOTAVAILABLE.
    if (!window_->ReadScreen(screen, width, height)) return D3DERR_NOTAVAILABLE;
    return WriteRgbaToSurface(*ToObject(dest), screen.data(), width, height);
}

HRESULT Device::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                              const POINT* destPoint) {
    if (source == nullptr || dest == nullptr) return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    return UpdateSurfaceData(*ToObject(source), sourceRect, *ToObject(dest), destPoint);
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) {
    // Copying a texture onto itself is refused.
    if (source == nullptr || dest == nullptr || source == dest) return D3DERR_INVALIDCALL;
    TextureStorage& from = ToTextureResource(source)->Storage();
    TextureStorage& to = ToTextureResource(dest)->Storage();
    const TextureDesc& a = from.Desc();
    const TextureDesc& b = to.Desc();
    // Same kind, format and top-level size; the destination's levels are
    // the first ones of the source's chain.
    if (a.kind != b.kind || a.format != b.format || a.width != b.width || a.height != b.height ||
        a.depth != b.depth || from.LevelCount() < to.LevelCount())
        return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    for (UINT face = 0; face < to.FaceCount(); ++face) {
        for (UINT level = 0; level < to.LevelCount(); ++level) {
            // A null answer means the source has no contents for that level and face, and the
            // whole copy stops there. Levels already copied stay copied.
            const uint8_t* bytes = from.LevelContents(level, face);
            if (bytes == nullptr) return D3DERR_INVALIDCALL;
            LevelLayout layout{};
            HRESULT hr = to.GetLevelDesc(level, &layout);
            if (FAILED(hr)) return hr;
            if (a.kind == TextureKind::Volume) {
                D3DLOCKED_BOX box{};
                // The whole level is locked, with no box and no flags. Its size is the
                // destination's own layout, which matches the source's because kind, format and
                // size were checked equal.
                hr = to.LockBox(level, nullptr, 0, &box);
                if (FAILED(hr)) return hr;
                // A volume level is `depth` slices, so slicePitch times depth bytes are copied.
                std::memcpy(box.pBits, bytes, layout.slicePitch * layout.depth);
                hr = to.UnlockBox(level);
            } else {
                D3DLOCKED_RECT rect{};
                hr = to.LockRect(level, face, nullptr, 0, &rect);
                if (FAILED(hr)) return hr;
                // A 2D level or cube face is one slice, so slicePitch bytes are copied. FaceCount
                // covers the cube's faces.
                std::memcpy(rect.pBits, bytes, layout.slicePitch);
                hr = to.UnlockRect(level, face);
            }
            // This checks the unlock's result, from either branch.
            if (FAILED(hr)) return hr;
        }
    }
    return D3D_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                            const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
    if (source == nullptr || dest == nullptr) return D3DERR_INVALIDCALL;
    gl::BackBuffer* from = ToObject(source)->Buffer();
    gl::BackBuffer* to = ToObject(dest)->Buffer();
    // Between framebuffers only: the copy runs on the GPU.
    if (from == nullptr || to == nullptr || from == to) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, from->Width(), from->Height()};
    const RECT wholeDest{0, 0, to->Width(), to->Height()};
    const RECT s = sourceRect != nullptr ? *sourceRect : whole;
    const RECT d = destRect != nullptr ? *destRect : wholeDest;
    // Rectangles are half-open and must be non-empty and inside their buffer. For a 640x480
    // source, {0,0,640,480} passes, right = 641 fails, and left == right fails.
    if (s.left < 0 || s.top < 0 || s.right > from->Width() || s.bottom > from->Height() || s.left >= s.right ||
        s.top >= s.bottom || d.left < 0 || d.top < 0 || d.right > to->Width() || d.bottom > to->Height() ||
        d.left >= d.right || d.top >= d.bottom)
        return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    // Resolve prepares the source's readable framebuffer, which is the one bound for reading
    // below.
    if (FAILED(from->Resolve())) return D3DERR_INVALIDCALL;
    gl::TransferStateScope scope;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->DrawFramebuffer());
    // Rows are stored top-down in both, so rectangles need no turning over.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                      filter == D3DTEXF_POINT || filter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
    return D3D_OK;
}

HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    const HRESULT hr = FillSurface(*ToObject(surface), rect, color);
    // The fill works through GL directly, so the pipeline's cache of GL state is dropped and the
    // next draw resends everything. This happens even when the fill fails.
    pipeline_.InvalidateGlState();
    return hr;
}

}  // namespace ossiant::d3d9
