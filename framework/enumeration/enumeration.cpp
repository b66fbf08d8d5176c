/*
 * Builds the D3DEnumeration tree by asking a Direct3D 9 object what each adapter supports.
 * Enumerate walks the adapter ordinals and hands each to an Enumerator, which collects the
 * adapter's display modes for the three candidate display formats, filters them by the thresholds,
 * sorts them and notes which formats occur. For each device type whose caps can be read, it tries
 * every adapter format, back buffer format and windowed flag. A combination is kept only when its
 * multisample, vertex processing and present interval lists, and its depth/stencil list when a
 * depth buffer is used, are non-empty. Devices without combinations and adapters without devices
 * are dropped.
 */
#include "enumeration/enumeration.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <tuple>

namespace ossiant::framework {
namespace {

// The display formats a desktop or full-screen mode may use, most wanted
// first: the order decides which adapter format is met first.
constexpr D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};

// Hardware first so that index 0 of the device list is the fast device.
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};

// Tried in this order for every adapter format, so each device's combo list follows it.
constexpr D3DFORMAT kBackBufferFormats[] = {
    D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5,   D3DFMT_X1R5G5B5,
    D3DFMT_R3G3B2,   D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10,
};

// With the default minimum of 24 depth bits, D16 and D15S1 are skipped before any device check.
constexpr D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                              D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};

constexpr D3DMULTISAMPLE_TYPE kMultisampleTypes[] = {
    D3DMULTISAMPLE_NONE,       D3DMULTISAMPLE_NONMASKABLE, D3DMULTISAMPLE_2_SAMPLES,  D3DMULTISAMPLE_3_SAMPLES,
    D3DMULTISAMPLE_4_SAMPLES,  D3DMULTISAMPLE_5_SAMPLES,   D3DMULTISAMPLE_6_SAMPLES,  D3DMULTISAMPLE_7_SAMPLES,
    D3DMULTISAMPLE_8_SAMPLES,  D3DMULTISAMPLE_9_SAMPLES,   D3DMULTISAMPLE_10_SAMPLES, D3DMULTISAMPLE_11_SAMPLES,
    D3DMULTISAMPLE_12_SAMPLES, D3DMULTISAMPLE_13_SAMPLES,  D3DMULTISAMPLE_14_SAMPLES, D3DMULTISAMPLE_15_SAMPLES,
    D3DMULTISAMPLE_16_SAMPLES,
};

// Immediate comes first so that a run which takes the first interval is not
// tied to the display refresh.
constexpr UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                      D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                      D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

// Orders modes by width, then height, then format, then refresh rate, which is the ascending order
// the adapter's mode list keeps.
bool ModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return std::make_tuple(a.Width, a.Height, static_cast<UINT>(a.Format), a.RefreshRate) <
           std::make_tuple(b.Width, b.Height, static_cast<UINT>(b.Format), b.RefreshRate);
}

class Enumerator {
public:
    // The thresholds and filter are held by reference; Enumerate keeps the enumerator local, so
    // they outlive it.
    Enumerator(IDirect3D9* direct3d, const EnumerationThresholds& thresholds, const AcceptDeviceFn& accept)
        : d3d_(direct3d), thresholds_(thresholds), accept_(accept) {}

    // Everything one adapter offers; the adapter is worth keeping only when
    // its device list is non-empty.
    void BuildAdapter(UINT ordinal, AdapterInfo& adapter) {
        adapter.adapterOrdinal = ordinal;
        // A missing identifier only leaves the names blank: the adapter's
        // devices are still usable.
        if (FAILED(d3d_->GetAdapterIdentifier(ordinal, 0, &adapter.identifier))) adapter.identifier = {};

        std::vector<D3DFORMAT> adapterFormats;
        for (D3DFORMAT candidate : kAdapterFormats) {
            const UINT count = d3d_->GetAdapterModeCount(ordinal, candidate);
            for (UINT i = 0; i < count; ++i) {
                D3DDISPLAYMODE mode{};
                if (FAILED(d3d_->EnumAdapterModes(ordinal, candidate, i, &mode))) continue;
                // Modes under the minimum size or with too narrow a colour channel are dropped:
                // with the default of 8 bits only X8R8G8B8 modes survive, since both 16-bit
                // formats count 5.
                if (mode.Width < thresholds_.minFullscreenWidth || mode.Height < thresholds_.minFullscreenHeight ||
                    ColorChannelBits(mode.Format) < thresholds_.minColorChannelBits)
                    continue;
                adapter.displayModes.push_back(mode);
                // Each format is recorded once, in the order first met, which follows
                // kAdapterFormats.
                if (std::find(adapterFormats.begin(), adapterFormats.end(), mode.Format) == adapterFormats.end())
                    adapterFormats.push_back(mode.Format);
            }
        }
        // A stable sort keeps equal modes in their enumeration order.
        std::stable_sort(adapter.displayModes.begin(), adapter.displayModes.end(), ModeLess);

        for (D3DDEVTYPE type : kDeviceTypes) {
            DeviceInfo device;
            device.adapterOrdinal = ordinal;
            device.deviceType = type;
            // A device type whose caps cannot be read gets no entry at all.
            if (FAILED(d3d_->GetDeviceCaps(ordinal, type, &device.caps))) continue;
            BuildCombos(device, adapterFormats);
            if (!device.combos.empty()) adapter.devices.push_back(std::move(device));
        }
    }

private:
    void BuildCombos(DeviceInfo& device, const std::vector<D3DFORMAT>& adapterFormats) {
        for (D3DFORMAT adapterFormat : adapterFormats) {
            for (D3DFORMAT backBufferFormat : kBackBufferFormats) {
                // Back buffer formats with too little alpha are skipped before any device call;
                // formats with X bits count 0 alpha.
                if (AlphaChannelBits(backBufferFormat) < thresholds_.minAlphaChannelBits) continue;
                for (bool windowed : {false, true}) {
                    // Each back buffer format is tried full-screen first, then windowed; a
                    // required mode drops the other pass.
                    if (windowed && thresholds_.requiresFullscreen) continue;
                    if (!windowed && thresholds_.requiresWindowed) continue;
                    if (FAILED(d3d_->CheckDeviceType(device.adapterOrdinal, device.deviceType, adapterFormat,
                                                     backBufferFormat, windowed ? TRUE : FALSE)))
                        continue;
                    DeviceCombo combo;
                    combo.adapterOrdinal = device.adapterOrdinal;
                    combo.deviceType = device.deviceType;
                    combo.adapterFormat = adapterFormat;
                    combo.backBufferFormat = backBufferFormat;
                    combo.windowed = windowed;
                    // Only combos whose lists all pass are kept, so no incomplete combo is stored.
                    if (BuildLists(device.caps, combo)) device.combos.push_back(std::move(combo));
                }
            }
        }
    }

    // Fills the five lists in order and stops at the first one that comes
    // out empty (without a depth buffer the depth list may be empty).
    bool BuildLists(const D3DCAPS9& caps, DeviceCombo& combo) {
        BuildDepthStencilFormats(combo);
        if (thresholds_.usesDepthBuffer && combo.depthStencilFormats.empty()) return false;
        BuildMultisampleTypes(combo);
        if (combo.multisampleTypes.empty()) return false;
        BuildVertexProcessingTypes(caps, combo);
        if (combo.vertexProcessingTypes.empty()) return false;
        BuildPresentIntervals(caps, combo);
        return !combo.presentIntervals.empty();
    }

    void BuildDepthStencilFormats(DeviceCombo& combo) {
        for (D3DFORMAT format : kDepthStencilFormats) {
            if (DepthBits(format) < thresholds_.minDepthBits || StencilBits(format) < thresholds_.minStencilBits)
                continue;
            if (FAILED(d3d_->CheckDeviceFormat(combo.adapterOrdinal, combo.deviceType, combo.adapterFormat,
                                               D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)))
                continue;
            if (FAILED(d3d_->CheckDepthStencilMatch(combo.adapterOrdinal, combo.deviceType, combo.adapterFormat,
                                                    combo.backBufferFormat, format)))
                continue;
            combo.depthStencilFormats.push_back(format);
        }
    }

    void BuildMultisampleTypes(DeviceCombo& combo) {
        for (D3DMULTISAMPLE_TYPE type : kMultisampleTypes) {
            DWORD qualities = 0;
            if (FAILED(d3d_->CheckDeviceMultiSampleType(combo.adapterOrdinal, combo.deviceType, combo.backBufferFormat,
                                                        combo.windowed ? TRUE : FALSE, type, &qualities)))
                continue;
            // Types and qualities are pushed together, keeping the two vectors the same length and
            // index-aligned.
            combo.multisampleTypes.push_back(type);
            combo.multisampleQualities.push_back(qualities);
        }
    }

    void BuildVertexProcessingTypes(const D3DCAPS9& caps, DeviceCombo& combo) {
        // One slot per type, so at most four candidates are written.
        VertexProcessingType candidates[4];
        size_t count = 0;
        // Hardware transform and lighting gates the hardware types, and the order runs from pure
        // hardware down to software: a device with hardware T&L and a pure device, without mixed
        // use, yields PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP.
        if ((caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0) {
            if ((caps.DevCaps & D3DDEVCAPS_PUREDEVICE) != 0) candidates[count++] = PURE_HARDWARE_VP;
            candidates[count++] = HARDWARE_VP;
            if (thresholds_.usesMixedVertexProcessing) candidates[count++] = MIXED_VP;
        }
        // Software processing is offered on every device, though the filter may still drop it.
        candidates[count++] = SOFTWARE_VP;
        for (size_t i = 0; i < count; ++i) {
            // An empty filter accepts every type; otherwise the filter sees the CreateDevice flags
            // the type would use.
            if (accept_ && !accept_(caps, BehaviorFlagsOf(candidates[i]), combo.adapterFormat, combo.backBufferFormat))
                continue;
            combo.vertexProcessingTypes.push_back(candidates[i]);
        }
    }

    static void BuildPresentIntervals(const D3DCAPS9& caps, DeviceCombo& combo) {
        for (UINT interval : kPresentIntervals) {
            // A windowed swap chain presents with the desktop's own refresh,
            // so waiting several refreshes is a full-screen matter.
            if (combo.windowed && (interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                                   interval == D3DPRESENT_INTERVAL_FOUR))
                continue;
            // DEFAULT is 0, so it has no capability bit: every device has it.
            if (interval != D3DPRESENT_INTERVAL_DEFAULT && (caps.PresentationIntervals & interval) == 0) continue;
            combo.presentIntervals.push_back(interval);
        }
    }

    IDirect3D9* d3d_;
    const EnumerationThresholds& thresholds_;
    const AcceptDeviceFn& accept_;
};

}  // namespace

HRESULT D3DEnumeration::Enumerate(IDirect3D9* direct3d) {
    // Cleared first so a repeated or failed call never mixes stale adapters with new ones.
    adapters.clear();
    if (direct3d == nullptr) return E_FAIL;
    Enumerator enumerator(direct3d, thresholds, acceptDevice);
    const UINT count = direct3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < count; ++ordinal) {
        // Each adapter is built apart and moved in whole, so running out of
        // memory loses only the one being built.
        try {
            AdapterInfo adapter;
            enumerator.BuildAdapter(ordinal, adapter);
            // Adapters without any device are not added, so every kept adapter has at least one
            // device with a combo.
            if (!adapter.devices.empty()) adapters.push_back(std::move(adapter));
        } catch (const std::bad_alloc&) {
            // Adapters already moved in stay; later ordinals are not tried.
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

}  // namespace ossiant::framework
