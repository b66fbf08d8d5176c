// The IDirect3D9 object's questions about adapters, answered from the
// adapters probed at its creation. Each method has the Direct3D call's
// arguments and the status codes Direct3D documents for it:
// D3DERR_INVALIDCALL for an adapter ordinal at or past the count or a null
// output; D3DERR_NOTAVAILABLE when the combination is valid but not
// supported. Only the hardware device (D3DDEVTYPE_HAL) exists; any other
// type gets the code documented for a device that does not exist:
// D3DERR_INVALIDCALL from the Check*Format/Type/Match calls,
// D3DERR_INVALIDDEVICE from CheckDeviceMultiSampleType and
// D3DERR_NOTAVAILABLE from GetDeviceCaps, so an enumeration drops them.
#pragma once

#include <vector>

#include "adapter/adapter_info.h"

namespace ossiant::d3d9 {

class AdapterSet {
public:
    AdapterSet() = default;
    explicit AdapterSet(std::vector<AdapterInfo> adapters) : adapters_(std::move(adapters)) {}

    UINT GetAdapterCount() const { return static_cast<UINT>(adapters_.size()); }
    const AdapterInfo* Adapter(UINT adapter) const;

    // Flags are accepted and ignored (no WHQL level is known).
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) const;
    // 0 for an unknown adapter, as Direct3D returns.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) const;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) const;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;

    // Windowed: the adapter format must be the current display format and
    // the back buffer (D3DFMT_UNKNOWN meaning the same) of its family
    // (X8R8G8B8 with A8R8G8B8, X1R5G5B5 with A1R5G5B5). Full screen: the
    // adapter format must have display modes and the pair be one Direct3D
    // documents: X8R8G8B8 with X8R8G8B8 or A8R8G8B8, X1R5G5B5 with X1R5G5B5
    // or A1R5G5B5, R5G6B5 with R5G6B5, A2R10G10B10 with A2R10G10B10. In both
    // the back buffer must be renderable. An adapter format that is not a
    // display format is D3DERR_INVALIDCALL.
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) const;

    // Answers from the probed FormatSupportTable. The adapter format may
    // also be given as the back-buffer format with alpha (A8R8G8B8 for
    // X8R8G8B8), as some callers pass their back-buffer format. Depth
    // formats are offered only as depth/stencil surfaces (no shadow-map
    // textures); DMAP and legacy bump-map queries are not available;
    // D3DUSAGE_AUTOGENMIPMAP gives D3DOK_NOAUTOGEN (mipmaps are not
    // generated); vertex data and 16/32-bit indices for buffers.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const;

    // NONE: every render-target or depth format, 1 quality level.
    // NONMASKABLE: quality levels = the number of exact sample counts, not
    // available with none. 2..16: only the counts the driver renders
    // exactly, 1 quality level. `windowed` does not change the answer.
    // `qualityLevels` may be null; it is set to 0 on failure.
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels) const;

    // GL framebuffers combine any colour and depth formats, so a render
    // target format and a depth format match when each is supported.
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const;

    // BuildCaps for the HAL device.
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) const;

private:
    // INVALIDCALL for an unknown adapter, `otherType` for a type other than HAL.
    HRESULT CheckDevice(UINT adapter, D3DDEVTYPE type, HRESULT otherType) const;
    HRESULT CheckAdapterFormat(const AdapterInfo& info, D3DFORMAT adapterFormat) const;

    std::vector<AdapterInfo> adapters_;
};

}  // namespace ossiant::d3d9
