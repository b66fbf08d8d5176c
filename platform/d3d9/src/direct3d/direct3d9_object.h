// IDirect3D9: the adapters of this machine, their modes and formats, and
// device creation. The adapters are probed once, when the object is made.
#pragma once

#include "adapter/adapter_set.h"
#include "d3d9/interfaces.h"

namespace ossiant::d3d9 {

class Direct3D9Object final : public IDirect3D9 {
public:
    // Probes the OpenGL implementation; null when no OpenGL 3.3 core
    // context can be made (Direct3D 9 is then not available).
    static Direct3D9Object* Create();
    // For tests: an object over adapters the caller describes.
    explicit Direct3D9Object(AdapterSet adapters) : adapters_(std::move(adapters)) {}

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;

    HRESULT RegisterSoftwareDevice(void* initialize) override;
    UINT GetAdapterCount() override { return adapters_.GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override {
        return adapters_.GetAdapterIdentifier(adapter, flags, identifier);
    }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        return adapters_.GetAdapterModeCount(adapter, format);
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override {
        return adapters_.EnumAdapterModes(adapter, format, mode, displayMode);
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        return adapters_.GetAdapterDisplayMode(adapter, mode);
    }
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override {
        return adapters_.CheckDeviceType(adapter, type, adapterFormat, backBufferFormat, windowed);
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        return adapters_.CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
    }
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels) override {
        return adapters_.CheckDeviceMultiSampleType(adapter, type, surfaceFormat, windowed, multiSampleType,
                                                    qualityLevels);
    }
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
        return adapters_.CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                                depthStencilFormat);
    }
    HRESULT CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT source,
                                        D3DFORMAT target) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        return adapters_.GetDeviceCaps(adapter, type, caps);
    }
    HMONITOR GetAdapterMonitor(UINT adapter) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

private:
    ~Direct3D9Object() = default;

    ULONG references_ = 1;
    AdapterSet adapters_;
};

}  // namespace ossiant::d3d9
