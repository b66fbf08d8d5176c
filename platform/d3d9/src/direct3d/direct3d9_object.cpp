#include "direct3d/direct3d9_object.h"

#include <bit>
#include <new>

#include "adapter/adapter_info.h"
#include "device/device.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9 {

namespace {

// The display mode a full-screen back buffer shows in: alpha is not shown.
D3DFORMAT DisplayFormatOf(D3DFORMAT backBuffer) {
    switch (backBuffer) {
        case D3DFMT_A8R8G8B8: return D3DFMT_X8R8G8B8;
        case D3DFMT_A1R5G5B5: return D3DFMT_X1R5G5B5;
        default: return backBuffer;
    }
}

}  // namespace

Direct3D9Object* Direct3D9Object::Create() {
    // The probe's context lives only while the adapter is read: each device
    // renders with a context of its own (or its window's).
    std::vector<AdapterInfo> adapters(1);
    {
        gl::GlContext context;
        if (FAILED(context.Create())) return nullptr;
        if (FAILED(ProbeAdapter(context, &adapters[0]))) return nullptr;
    }
    return new (std::nothrow) Direct3D9Object(AdapterSet(std::move(adapters)));
}

HRESULT Direct3D9Object::QueryInterface(REFIID, void** object) {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Direct3D9Object::Release() {
    if (references_ == 0) return 0;
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D9Object::RegisterSoftwareDevice(void*) {
    // No pluggable software rasterisers: the hardware device is the only one.
    return D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9Object::CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT source,
                                                     D3DFORMAT target) {
    // StretchRect converts only between render-target formats, on the GPU.
    HRESULT hr = adapters_.CheckDeviceFormat(adapter, type, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                             D3DRTYPE_SURFACE, source);
    if (SUCCEEDED(hr))
        hr = adapters_.CheckDeviceFormat(adapter, type, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                         target);
    return FAILED(hr) ? (hr == D3DERR_INVALIDCALL ? hr : D3DERR_NOTAVAILABLE) : D3D_OK;
}

HMONITOR Direct3D9Object::GetAdapterMonitor(UINT adapter) {
    // One screen per adapter; the handle only has to be distinct and
    // non-null for a valid adapter.
    if (adapter >= adapters_.GetAdapterCount()) return nullptr;
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(adapter) + 1);
}

HRESULT Direct3D9Object::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                      D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    const AdapterInfo* info = adapters_.Adapter(adapter);
    if (info == nullptr || parameters == nullptr) return D3DERR_INVALIDCALL;
    D3DCAPS9 caps{};
    HRESULT hr = adapters_.GetDeviceCaps(adapter, type, &caps);
    if (FAILED(hr)) return D3DERR_NOTAVAILABLE;
    // Exactly one kind of vertex processing; a pure device processes in
    // hardware.
    const DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    if (std::popcount(processing) != 1) return D3DERR_INVALIDCALL;
    if ((behaviorFlags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    const D3DFORMAT backBuffer =
        parameters->BackBufferFormat == D3DFMT_UNKNOWN && parameters->Windowed ? info->modes.current.Format
                                                                               : parameters->BackBufferFormat;
    const D3DFORMAT display = parameters->Windowed ? info->modes.current.Format : DisplayFormatOf(backBuffer);
    hr = CheckDeviceType(adapter, type, display, backBuffer, parameters->Windowed);
    if (FAILED(hr)) return hr;
    DeviceCreateInfo create;
    create.direct3d = this;
    create.adapter = info;
    create.adapterOrdinal = adapter;
    create.deviceType = type;
    create.focusWindow = focusWindow;
    create.behaviorFlags = behaviorFlags;
    create.caps = caps;
    return Device::Create(create, parameters, device);
}

}  // namespace ossiant::d3d9
