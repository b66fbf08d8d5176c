// Creation, reference counting, the swap chain, Reset, Present and the
// cooperative level.
#include <epoxy/gl.h>

#include "adapter/format_support.h"
#include "device/device.h"
#include "device/surface_objects.h"
#include "gl/present.h"

namespace ossiant::d3d9 {

namespace {

// The calling thread's device whose context was made current last, so
// calls can skip asking the window system again.
thread_local Device* currentDevice = nullptr;

// Only DISCARD, FLIP and COPY pass; any other value, zero included, makes AdoptParameters fail
// with D3DERR_INVALIDCALL.
bool ValidSwapEffect(D3DSWAPEFFECT effect) {
    return effect == D3DSWAPEFFECT_DISCARD || effect == D3DSWAPEFFECT_FLIP || effect == D3DSWAPEFFECT_COPY;
}

}  // namespace

// The device holds a reference on its IDirect3D9 object for its whole life; the destructor drops
// it, and GetDirect3D hands out further ones.
Device::Device(const DeviceCreateInfo& info) : info_(info) {
    if (info_.direct3d != nullptr) info_.direct3d->AddRef();
}

// The steps run in order, each only if the previous one succeeded: pick a window and make its
// context current (or create the device's own context), adopt the parameters, build an offscreen
// surface when there is no window, make current, create the pipeline, then build the swap chain.
// Any failure hands the half-built device to Release.
HRESULT Device::Create(const DeviceCreateInfo& info, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** device) {
    // The output is cleared before any other check, so every failing call leaves null behind.
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (parameters == nullptr || info.adapter == nullptr) return D3DERR_INVALIDCALL;

    auto* made = new (std::nothrow) Device(info);
    if (made == nullptr) return E_OUTOFMEMORY;

    // hDeviceWindow takes precedence over the focus window; with neither, the device renders into
    // its own context.
    HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : info.focusWindow;
    HRESULT hr = S_OK;
    if (window != nullptr) {
        made->window_ = SurfaceOfWindow(window);
        if (!made->window_->MakeCurrent()) hr = D3DERR_NOTAVAILABLE;
    } else {
        hr = made->ownContext_.Create();
        if (FAILED(hr)) hr = D3DERR_NOTAVAILABLE;
    }
    // Parameters are adopted on a copy, so the caller's struct is only written back, with defaults
    // filled in, after everything succeeded.
    D3DPRESENT_PARAMETERS adopted = *parameters;
    if (SUCCEEDED(hr)) hr = made->AdoptParameters(adopted);
    // With no window, AdoptParameters could not take a size from a client area, so zero sizes were
    // already rejected and the surface gets real dimensions.
    if (SUCCEEDED(hr) && made->window_ == nullptr) {
        made->offscreen_ = std::make_unique<gl::OffscreenSurface>(made->ownContext_);
        hr = made->offscreen_->Create(static_cast<int>(adopted.BackBufferWidth),
                                      static_cast<int>(adopted.BackBufferHeight));
        if (FAILED(hr)) hr = D3DERR_NOTAVAILABLE;
        // From here window_ points at the offscreen surface, so presenting and swap intervals go
        // through *window_ either way; MakeCurrent tells the cases apart by offscreen_.
        made->window_ = made->offscreen_.get();
    }
    if (SUCCEEDED(hr) && !made->MakeCurrent()) hr = D3DERR_NOTAVAILABLE;
    if (SUCCEEDED(hr)) {
        // pipelineReady_ lets the destructor and ResetState touch the pipeline only when it was
        // actually built.
        hr = made->pipeline_.Create(made->Limits());
        made->pipelineReady_ = SUCCEEDED(hr);
        if (FAILED(hr)) hr = D3DERR_NOTAVAILABLE;
    }
    if (SUCCEEDED(hr)) hr = made->MakeSwapChain(adopted);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    // This must follow MakeSwapChain, which sets the parameters_ that ResetState reads for its
    // back-buffer defaults.
    made->ResetState();
    *parameters = adopted;
    *device = made;
    return D3D_OK;
}

Device::~Device() {
    // Whether the context could be made current decides below whether GL objects are destroyed
    // through GL or only abandoned.
    const bool current = MakeCurrent();
    // Unbinding lets go of objects the caller released while bound.
    tracker_.Reset(state::DefaultsParams{});
    SyncBindings();
    // The three scratch objects are unheld and cleared so none outlives the device.
    for (ObjectBase** scratch : {&upVertices_, &upIndices16_, &upIndices32_}) {
        if (*scratch != nullptr) (*scratch)->Unhold();
        *scratch = nullptr;
    }
    // The swap chain goes before the pipeline and offscreen surface; it makes the context current
    // again itself to decide between release and abandon.
    ReleaseSwapChain();
    if (current) {
        if (pipelineReady_) pipeline_.Destroy();
        offscreen_.reset();
    } else {
        pipeline_.Abandon();
        backBuffer_.Abandon();
        offscreen_.reset();
    }
    // Clearing the thread's cache keeps a later MakeCurrent from matching a pointer to a destroyed
    // device.
    if (currentDevice == this) currentDevice = nullptr;
    // The own context goes last, after the offscreen surface built on it.
    ownContext_.Destroy();
    if (info_.direct3d != nullptr) info_.direct3d->Release();
}

// Every interface ID is refused, and the output is nulled when given.
HRESULT Device::QueryInterface(REFIID, void** object) {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++references_; }

ULONG Device::Release() {
    // A count already at zero stays there rather than wrapping.
    if (references_ == 0) return 0;
    const ULONG left = --references_;
    if (left == 0) {
        // Destruction releases internal objects, which must not bring the
        // count back through here.
        references_ = 1u << 30;
        delete this;
    }
    // The count is read into a local before deletion, so nothing of the freed object is touched
    // here.
    return left;
}

bool Device::MakeCurrent() {
    // Hot path: nothing switched contexts on this thread since this device
    // made its own current.
    const bool ownContext = window_ == nullptr || offscreen_ != nullptr;
    // The generation check catches any context switch on this thread since this device cached
    // itself, even one made by other code.
    if (currentDevice == this && currentGeneration_ == gl::ContextGeneration() &&
        (ownContext || window_->IsCurrent()))
        return true;
    bool made = false;
    if (ownContext) {
        // The device's own context (or the offscreen surface's) must exist before it can be made
        // current.
        made = ownContext_.IsCreated() && SUCCEEDED(ownContext_.MakeCurrent());
    } else {
        made = window_->MakeCurrent();
        // The window's context is not one of ours: devices on this thread
        // must not trust their cached state.
        gl::NoteContextSwitch();
    }
    // On failure the cache is cleared, so the next call tries again instead of taking the hot
    // path.
    currentDevice = made ? this : nullptr;
    currentGeneration_ = gl::ContextGeneration();
    return made;
}

// Validates the parameters and fills in defaults in place: zero BackBufferCount becomes 1;
// windowed mode takes the adapter's current format for D3DFMT_UNKNOWN and a zero width or height
// from the client area, so a 0 by 0 client area gives 1 by 1. Full screen needs an explicit
// format.
HRESULT Device::AdoptParameters(D3DPRESENT_PARAMETERS& p) {
    if (!ValidSwapEffect(p.SwapEffect)) return D3DERR_INVALIDCALL;
    if (p.BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX) return D3DERR_INVALIDCALL;
    // COPY allows one back buffer only.
    if (p.SwapEffect == D3DSWAPEFFECT_COPY && p.BackBufferCount > 1) return D3DERR_INVALIDCALL;
    // A negative interval means the presentation interval has no GL equivalent.
    if (gl::SwapIntervalFor(p.PresentationInterval) < 0) return D3DERR_INVALIDCALL;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (p.Windowed) {
        if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = info_.adapter->modes.current.Format;
        if ((p.BackBufferWidth == 0 || p.BackBufferHeight == 0) && window_ != nullptr) {
            int width = 0;
            int height = 0;
            window_->GetClientSize(width, height);
            if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(width > 0 ? width : 1);
            if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(height > 0 ? height : 1);
        }
    } else if (p.BackBufferFormat == D3DFMT_UNKNOWN) {
        return D3DERR_INVALIDCALL;
    }
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    gl::ColorFormat color;
    // Formats are only checked here; MakeSwapChain converts them again and relies on this check
    // having passed.
    if (!ColorFormatOf(p.BackBufferFormat, &color)) return D3DERR_INVALIDCALL;
    if (p.EnableAutoDepthStencil) {
        gl::DepthFormat depth;
        if (!DepthFormatOf(p.AutoDepthStencilFormat, &depth)) return D3DERR_INVALIDCALL;
    }
    // Multisampling is allowed only with DISCARD.
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE && p.SwapEffect != D3DSWAPEFFECT_DISCARD)
        return D3DERR_INVALIDCALL;
    if (SampleCount(p.BackBufferFormat, p.MultiSampleType, p.MultiSampleQuality) < 0) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// NONE requires quality 0 and gives 0 samples. NONMASKABLE uses quality as an index into the
// format's counts: with counts {2, 4, 8}, quality 1 gives 4 and quality 3 gives -1. Other types
// need quality 0 and their own number among the counts, so 4_SAMPLES gives 4 only when 4 is
// listed. An unlisted format gives -1.
int Device::SampleCount(D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD quality) const {
    if (type == D3DMULTISAMPLE_NONE) return quality == 0 ? 0 : -1;
    const FormatSupport* row = info_.adapter->formats.Find(format);
    if (row == nullptr) return -1;
    const std::vector<int>& counts = row->sampleCounts;
    if (type == D3DMULTISAMPLE_NONMASKABLE)
        return quality < counts.size() ? counts[quality] : -1;
    if (quality != 0) return -1;
    for (int count : counts)
        if (count == static_cast<int>(type)) return count;
    return -1;
}

// Precondition: p has passed AdoptParameters, which is why the format conversions' results go
// unchecked. The old chain is released first, so a failure leaves the device without one.
HRESULT Device::MakeSwapChain(const D3DPRESENT_PARAMETERS& p) {
    ReleaseSwapChain();
    gl::BackBufferDesc desc;
    desc.width = static_cast<int>(p.BackBufferWidth);
    desc.height = static_cast<int>(p.BackBufferHeight);
    ColorFormatOf(p.BackBufferFormat, &desc.color);
    if (p.EnableAutoDepthStencil) DepthFormatOf(p.AutoDepthStencilFormat, &desc.depth);
    desc.samples = SampleCount(p.BackBufferFormat, p.MultiSampleType, p.MultiSampleQuality);
    HRESULT hr = backBuffer_.Create(desc);
    // Out of memory maps to D3DERR_OUTOFVIDEOMEMORY; every other failure to D3DERR_NOTAVAILABLE.
    if (FAILED(hr)) return hr == E_OUTOFMEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_NOTAVAILABLE;

    backBufferSurface_ =
        CreateBackBufferSurface(this, &backBuffer_, p.BackBufferFormat, p.MultiSampleType, p.MultiSampleQuality);
    // An early return leaves the back buffer created; the next ReleaseSwapChain, from Reset or the
    // destructor, frees it.
    if (backBufferSurface_ == nullptr) return E_OUTOFMEMORY;
    if (p.EnableAutoDepthStencil) {
        depthSurface_ = ossiant::d3d9::CreateDepthStencilSurface(this, &backBuffer_, p.AutoDepthStencilFormat);
        if (depthSurface_ == nullptr) return E_OUTOFMEMORY;
    }
    // Rendering returns to the back buffer; targetDirty_ makes the next draw rebind, and
    // depthBound_ follows whether an auto depth surface exists.
    renderTarget_ = backBufferSurface_;
    targetDirty_ = true;
    depthBound_ = depthSurface_ != nullptr;
    parameters_ = p;
    gl::ApplyPresentationInterval(*window_, p.PresentationInterval);
    return D3D_OK;
}

void Device::ReleaseSwapChain() {
    // Only a render target set by the caller is held; the back buffer surface is not, so it is
    // skipped here.
    if (renderTarget_ != nullptr && renderTarget_ != backBufferSurface_) renderTarget_->Unhold();
    renderTarget_ = nullptr;
    if (backBufferSurface_ != nullptr) DestroyImplicitSurface(backBufferSurface_);
    if (depthSurface_ != nullptr) DestroyImplicitSurface(depthSurface_);
    backBufferSurface_ = nullptr;
    depthSurface_ = nullptr;
    // GL objects are released through GL only with the context current; otherwise they are
    // abandoned.
    if (MakeCurrent()) {
        backBuffer_.Release();
    } else {
        backBuffer_.Abandon();
    }
}

// Restores default state sized to the current back buffer, drops any state block being recorded
// and invalidates the pipeline's cached GL state.
void Device::ResetState() {
    state::DefaultsParams defaults;
    defaults.backBufferWidth = parameters_.BackBufferWidth;
    defaults.backBufferHeight = parameters_.BackBufferHeight;
    defaults.autoDepthStencil = parameters_.EnableAutoDepthStencil != FALSE;
    tracker_.Reset(defaults);
    SyncBindings();
    recording_.reset();
    if (pipelineReady_) pipeline_.InvalidateGlState();
}

// Losing the context marks the device lost; once the context is back, D3DERR_DEVICENOTRESET is
// reported until Reset succeeds.
HRESULT Device::TestCooperativeLevel() {
    if (MakeCurrent()) {
        if (lost_) return D3DERR_DEVICENOTRESET;
        return D3D_OK;
    }
    lost_ = true;
    return D3DERR_DEVICELOST;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    // Reset is refused while a state block is being recorded.
    if (recording_ != nullptr) return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    // The caller must have let go of the swap chain's surfaces.
    if (backBufferSurface_->PublicCount() > 0 || (depthSurface_ != nullptr && depthSurface_->PublicCount() > 0))
        return D3DERR_INVALIDCALL;
    // Unbinding lets go of default-pool objects the caller released while
    // they were still bound; what remains was not released. A Reset that
    // fails here leaves the device lost until one succeeds, as in Direct3D.
    tracker_.Reset(state::DefaultsParams{});
    SyncBindings();
    if (defaultPoolResources_ > 0) {
        lost_ = true;
        return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS adopted = *parameters;
    HRESULT hr = AdoptParameters(adopted);
    if (FAILED(hr)) return hr;
    // A resize failure returns before the old swap chain is touched, so the device is not marked
    // lost.
    if (offscreen_ != nullptr) {
        hr = offscreen_->Resize(static_cast<int>(adopted.BackBufferWidth),
                                static_cast<int>(adopted.BackBufferHeight));
        if (FAILED(hr)) return D3DERR_NOTAVAILABLE;
    }
    // MakeSwapChain has already dropped the old chain, so its failure leaves no back buffer and
    // the device lost.
    hr = MakeSwapChain(adopted);
    if (FAILED(hr)) {
        lost_ = true;
        return hr;
    }
    // Success ends any open scene along with the lost state.
    lost_ = false;
    inScene_ = false;
    ResetState();
    *parameters = adopted;
    return D3D_OK;
}

// Rectangles, override window and dirty region are ignored; the whole back buffer goes to
// *window_.
HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    if (lost_) return D3DERR_DEVICELOST;
    if (!MakeCurrent()) {
        lost_ = true;
        return D3DERR_DEVICELOST;
    }
    // The frame's statistics are moved to lastFrame_ and cleared even if presenting then fails.
    lastFrame_ = tracker_.Statistics();
    tracker_.ResetStatistics();
    const HRESULT hr = gl::PresentBackBuffer(backBuffer_, *window_);
    return FAILED(hr) ? D3DERR_DRIVERINTERNALERROR : D3D_OK;
}

HRESULT Device::GetSwapChain(UINT, IDirect3DSwapChain9** chain) {
    // The implicit swap chain is reached through the device's own calls;
    // no separate object is offered.
    if (chain != nullptr) *chain = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain9** chain) {
    // No additional swap chain is ever made; the output is nulled when given.
    if (chain != nullptr) *chain = nullptr;
    return D3DERR_NOTAVAILABLE;
}

}  // namespace ossiant::d3d9
