// What the installed Direct3D 9 adapters can do, as a tree: adapters, their
// display modes and devices, and per device the combinations of adapter
// format, back buffer format and windowed/full-screen use with the
// depth/stencil formats, multisample types, vertex processing types and
// present intervals each supports. The test frame builds one for the
// settings pages and one per run to choose the run's settings.
#pragma once

#include <functional>
#include <vector>

#include "d3d9/d3d9.h"

namespace ossiant::framework {

// Limits a module sets before enumerating. The defaults are those of the
// Direct3D test modules.
struct EnumerationThresholds {
    UINT minFullscreenWidth = 640;
    UINT minFullscreenHeight = 480;
    UINT minColorChannelBits = 8;
    UINT minAlphaChannelBits = 0;
    UINT minDepthBits = 24;
    UINT minStencilBits = 0;
    bool usesDepthBuffer = true;
    bool usesMixedVertexProcessing = false;
    bool requiresWindowed = false;
    bool requiresFullscreen = false;
};

enum VertexProcessingType : int {
    SOFTWARE_VP = 0,
    MIXED_VP = 1,
    HARDWARE_VP = 2,
    PURE_HARDWARE_VP = 3,
};

// Behaviour flags of CreateDevice for a vertex processing type:
// 0x20, 0x80, 0x40, 0x50.
DWORD BehaviorFlagsOf(VertexProcessingType type);

struct DeviceCombo {
    UINT adapterOrdinal = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    bool windowed = false;
    std::vector<D3DFORMAT> depthStencilFormats;
    std::vector<D3DMULTISAMPLE_TYPE> multisampleTypes;
    std::vector<DWORD> multisampleQualities;  // parallel to multisampleTypes
    std::vector<VertexProcessingType> vertexProcessingTypes;
    std::vector<UINT> presentIntervals;
};

struct DeviceInfo {
    UINT adapterOrdinal = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DCAPS9 caps{};
    std::vector<DeviceCombo> combos;
};

struct AdapterInfo {
    UINT adapterOrdinal = 0;
    D3DADAPTER_IDENTIFIER9 identifier{};
    std::vector<D3DDISPLAYMODE> displayModes;  // width, height, format, refresh rate ascending
    std::vector<DeviceInfo> devices;
};

// The settings chosen for a run (filled by the test frame), one record for
// windowed and one for full-screen use.
struct ChosenModeSettings {
    const AdapterInfo* adapter = nullptr;
    const DeviceInfo* device = nullptr;
    const DeviceCombo* combo = nullptr;
    D3DDISPLAYMODE displayMode{};
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
    D3DMULTISAMPLE_TYPE multisampleType = D3DMULTISAMPLE_NONE;
    DWORD multisampleQuality = 0;
    VertexProcessingType vertexProcessingType = SOFTWARE_VP;
    UINT presentInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

struct ChosenSettings {
    bool windowed = true;
    ChosenModeSettings windowedSettings;
    ChosenModeSettings fullscreenSettings;
    int windowWidth = 0;   // client size for windowed use
    int windowHeight = 0;
    ChosenModeSettings& current() { return windowed ? windowedSettings : fullscreenSettings; }
    const ChosenModeSettings& current() const { return windowed ? windowedSettings : fullscreenSettings; }
};

// Asked for every vertex processing type of every combination; false drops
// the type. Null accepts everything.
using AcceptDeviceFn =
    std::function<bool(const D3DCAPS9& caps, DWORD behaviorFlags, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat)>;

class D3DEnumeration {
public:
    EnumerationThresholds thresholds;
    AcceptDeviceFn acceptDevice;
    std::vector<AdapterInfo> adapters;

    // Fills `adapters` from scratch. E_FAIL without a Direct3D object,
    // E_OUTOFMEMORY when a list cannot grow (the adapter being built is
    // dropped, those before it stay).
    HRESULT Enumerate(IDirect3D9* direct3d);
    void Clear() { adapters.clear(); }
};

// Format facts the thresholds are checked with (0 for formats outside the
// lists).
UINT ColorChannelBits(D3DFORMAT format);
UINT AlphaChannelBits(D3DFORMAT format);
UINT DepthBits(D3DFORMAT format);
UINT StencilBits(D3DFORMAT format);

}  // namespace ossiant::framework
