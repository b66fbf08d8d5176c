// The Direct3D 9 device: IDirect3DDevice9 on an OpenGL 3.3 core context.
//
// A device renders into its own back buffer (a framebuffer object, rows
// stored top-down, see gl/back_buffer.h) and presents it into a window
// surface: the test window's (the HWND is the surface, window_surface.h)
// or, with no window, an offscreen surface on a context of its own.
//
// State calls go to the state tracker and cost a comparison; the GL work
// waits for the draw, where the pipeline sends only what changed. Objects
// bound to the device are held (object_base.h) so that a caller may
// release them while they stay bound, as Direct3D allows.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "adapter/adapter_info.h"
#include "d3d9/interfaces.h"
#include "d3d9/window_surface.h"
#include "device/device_link.h"
#include "device/object_base.h"
#include "device/pipeline/draw_pipeline.h"
#include "gl/back_buffer.h"
#include "gl/gl_context.h"
#include "gl/offscreen_surface.h"
#include "resource/buffer_storage.h"
#include "state/state_block.h"
#include "state/state_tracker.h"

namespace ossiant::d3d9 {

class SurfaceObject;

struct DeviceCreateInfo {
    IDirect3D9* direct3d = nullptr;  // AddRef'd by the device for its life
    const AdapterInfo* adapter = nullptr;  // outlives the device (owned by the object)
    UINT adapterOrdinal = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    HWND focusWindow = nullptr;
    DWORD behaviorFlags = 0;
    D3DCAPS9 caps{};
};

class Device final : public IDirect3DDevice9, public DeviceLink {
public:
    // Makes the device. Fills *device (one reference) or returns the
    // failure: D3DERR_INVALIDCALL for bad present parameters,
    // D3DERR_NOTAVAILABLE when the back buffer cannot be made.
    static HRESULT Create(const DeviceCreateInfo& info, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice9** device);

    // --- DeviceLink
    IDirect3DDevice9* DeviceInterface() override { return this; }
    void AddDeviceReference() override { AddRef(); }
    void ReleaseDeviceReference() override { Release(); }
    bool MakeCurrent() override;
    const gl::GlLimits& Limits() const override { return info_.adapter->limits; }
    void CountDefaultPoolResource(int delta) override { defaultPoolResources_ += delta; }
    // From the adapter's probe: only counts the driver renders exactly.
    int SampleCount(D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD quality) const override;

    // For tests and benchmarks: the frame's call counters (cleared at Present).
    const state::FrameStatistics& Statistics() const { return tracker_.Statistics(); }
    const state::FrameStatistics& LastFrameStatistics() const { return lastFrame_; }
    // The offscreen surface of a device made without a window (else null).
    gl::OffscreenSurface* Offscreen() { return offscreen_.get(); }

    // --- IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // --- IDirect3DDevice9
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDirect3D(IDirect3D9** direct3d) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT SetCursorProperties(UINT x, UINT y, IDirect3DSurface9* bitmap) override;
    void SetCursorPosition(int x, int y, DWORD flags) override;
    BOOL ShowCursor(BOOL show) override;
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain9**) override;
    HRESULT GetSwapChain(UINT swapChain, IDirect3DSwapChain9** chain) override;
    UINT GetNumberOfSwapChains() override { return 1; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                    const RGNDATA* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    HRESULT GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) override;
    HRESULT SetDialogBoxMode(BOOL enable) override;
    void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                HANDLE* shared) override;
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface,
                               HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                          const POINT* destPoint) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;
    HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetClipPlane(DWORD index, const float* plane) override;
    HRESULT GetClipPlane(DWORD index, float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) override;
    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(IDirect3DStateBlock9** block) override;
    HRESULT SetClipStatus(const D3DCLIPSTATUS9* status) override;
    HRESULT GetClipStatus(D3DCLIPSTATUS9* status) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT ValidateDevice(DWORD* passes) override;
    HRESULT SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) override;
    HRESULT GetPaletteEntries(UINT palette, PALETTEENTRY* entries) override;
    HRESULT SetCurrentTexturePalette(UINT palette) override;
    HRESULT GetCurrentTexturePalette(UINT* palette) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;
    HRESULT SetSoftwareVertexProcessing(BOOL software) override;
    BOOL GetSoftwareVertexProcessing() override;
    HRESULT SetNPatchMode(float segments) override;
    float GetNPatchMode() override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                   const void* vertexData, UINT stride) override;
    HRESULT ProcessVertices(UINT srcStart, UINT destIndex, UINT count, IDirect3DVertexBuffer9* dest,
                            IDirect3DVertexDeclaration9* declaration, DWORD flags) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT GetVertexShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT GetVertexShaderConstantB(UINT start, BOOL* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
    HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
    HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** indices) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT GetPixelShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT GetPixelShaderConstantB(UINT start, BOOL* data, UINT count) override;
    HRESULT DrawRectPatch(UINT handle, const float* segments, const D3DRECTPATCH_INFO* info) override;
    HRESULT DrawTriPatch(UINT handle, const float* segments, const D3DTRIPATCH_INFO* info) override;
    HRESULT DeletePatch(UINT handle) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    // State blocks reach the tracker through these.
    state::StateTracker& Tracker() { return tracker_; }
    // Takes and drops holds so that what is held matches what the tracker
    // has bound (after a state block was applied, or a reset).
    void SyncBindings();

private:
    explicit Device(const DeviceCreateInfo& info);
    ~Device() override;

    // Checks and completes present parameters (a zero size takes the
    // window's client size, UNKNOWN takes the display format).
    HRESULT AdoptParameters(D3DPRESENT_PARAMETERS& parameters);
    // (Re)makes the back buffer, its surfaces and, offscreen, the surface
    // that stands for the window.
    HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& parameters);
    void ReleaseSwapChain();
    void ResetState();
    // Binds the current render target's framebuffer for drawing.
    void BindRenderTarget();
    int TargetWidth() const;
    int TargetHeight() const;
    // Context, render target and pipeline ready for a draw call.
    HRESULT PrepareDraw();
    // Copies a user-pointer draw's vertices into the held scratch buffer.
    HRESULT UploadUserVertices(const void* data, UINT size);
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexed(D3DPRIMITIVETYPE type, INT baseVertex, UINT startIndex, UINT primitiveCount);

    ULONG references_ = 1;
    DeviceCreateInfo info_;
    D3DPRESENT_PARAMETERS parameters_{};
    IWindowSurface* window_ = nullptr;  // the test window's surface, or offscreen_
    gl::GlContext ownContext_;          // only for devices without a window
    std::unique_ptr<gl::OffscreenSurface> offscreen_;
    gl::BackBuffer backBuffer_;
    SurfaceObject* backBufferSurface_ = nullptr;
    SurfaceObject* depthSurface_ = nullptr;
    // What draws go into: the back buffer surface or one the caller set.
    SurfaceObject* renderTarget_ = nullptr;
    bool depthBound_ = true;

    state::StateTracker tracker_;
    state::FrameStatistics lastFrame_;
    DrawPipeline pipeline_;
    bool pipelineReady_ = false;
    std::unique_ptr<state::StateBlockData> recording_;

    // What the device holds, mirrored from the tracker.
    std::array<ObjectBase*, state::kSamplerCount> heldTextures_{};
    std::array<ObjectBase*, state::kStreamCount> heldStreams_{};
    ObjectBase* heldIndices_ = nullptr;
    ObjectBase* heldDeclaration_ = nullptr;
    ObjectBase* heldVertexShader_ = nullptr;
    ObjectBase* heldPixelShader_ = nullptr;

    // DrawPrimitiveUP's vertices and indices: managed buffers the device
    // holds with no public reference (so they keep no reference on it).
    ObjectBase* upVertices_ = nullptr;
    ObjectBase* upIndices16_ = nullptr;
    ObjectBase* upIndices32_ = nullptr;
    UINT upVertexCapacity_ = 0;
    UINT upIndex16Capacity_ = 0;
    UINT upIndex32Capacity_ = 0;
    // gl::ContextGeneration() when this device last made its context current.
    uint64_t currentGeneration_ = 0;
    // The render target's framebuffer must be bound before the next draw.
    bool targetDirty_ = true;

    int defaultPoolResources_ = 0;
    bool inScene_ = false;
    bool lost_ = false;
    BOOL cursorShown_ = FALSE;
    BOOL softwareVertexProcessing_ = FALSE;
    float nPatchSegments_ = 0.0f;
    UINT texturePalette_ = 0;
    D3DCLIPSTATUS9 clipStatus_{};
};

}  // namespace ossiant::d3d9
