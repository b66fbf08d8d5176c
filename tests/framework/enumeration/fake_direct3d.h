// A scripted IDirect3D9 for the enumeration tests: adapters with display
// modes and a desktop format, devices with capabilities, depth formats and
// multisample support. It answers like a runtime would (a windowed swap
// chain only on the desktop format, depth formats only as depth/stencil
// surfaces on a display format the adapter has), so a caller that passes
// the wrong format or usage finds nothing. Calls the enumeration never
// makes answer D3DERR_NOTAVAILABLE.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "d3d9/d3d9.h"

bool operator==(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b);
void PrintTo(const D3DDISPLAYMODE& mode, std::ostream* os);

namespace enumeration_test {

struct FakeDevice {
    DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    DWORD presentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // Usable as depth/stencil surfaces, in any order.
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D24S8};
    // Whether a depth format goes with the adapter and back buffer formats.
    std::function<bool(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, D3DFORMAT depthFormat)> depthMatches;
    // The quality count of a multisample type, 0 when it is not supported.
    // Null: only D3DMULTISAMPLE_NONE, with one quality.
    std::function<DWORD(D3DFORMAT backBufferFormat, bool windowed, D3DMULTISAMPLE_TYPE type)> qualities;
};

struct FakeAdapter {
    D3DADAPTER_IDENTIFIER9 identifier{};
    bool identifierFails = false;
    D3DFORMAT desktopFormat = D3DFMT_X8R8G8B8;
    // Reported per format in this order.
    std::vector<D3DDISPLAYMODE> modes;
    std::optional<FakeDevice> hal;
    std::optional<FakeDevice> sw;
    std::optional<FakeDevice> ref;
    // Whether a back buffer format can be shown in an adapter format. Null:
    // the alpha and X variants of the adapter format only.
    std::function<bool(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat)> backBufferFits;
};

// An adapter with 640x480, 800x600 and 1024x768 X8R8G8B8 modes at 60 Hz, an
// X8R8G8B8 desktop and the given hardware device.
FakeAdapter StandardAdapter(const FakeDevice& hal = FakeDevice{});

// The caps of a device carry its own type and this marker in MaxTextureWidth,
// so a test can tell which device's caps it was handed.
UINT CapsMarker(UINT adapterOrdinal, D3DDEVTYPE type);

class FakeDirect3D final : public IDirect3D9 {
public:
    explicit FakeDirect3D(std::vector<FakeAdapter> adapters) : adapters_(std::move(adapters)) {}
    ~FakeDirect3D() override = default;

    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT RegisterSoftwareDevice(void*) override { return D3DERR_NOTAVAILABLE; }
    UINT GetAdapterCount() override { return static_cast<UINT>(adapters_.size()); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_NOTAVAILABLE; }
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HMONITOR GetAdapterMonitor(UINT) override { return nullptr; }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9** device) override;

private:
    const FakeAdapter* Adapter(UINT adapter) const;
    const FakeDevice* Device(UINT adapter, D3DDEVTYPE type) const;
    // A display format the adapter has modes in or shows its desktop in.
    bool IsAdapterFormat(const FakeAdapter& adapter, D3DFORMAT format) const;

    std::vector<FakeAdapter> adapters_;
};

}  // namespace enumeration_test
