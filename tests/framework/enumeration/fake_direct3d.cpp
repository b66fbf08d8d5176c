/*
 * Implements the scripted IDirect3D9 answers from a vector of FakeAdapter descriptions held by
 * value. Each query first resolves its adapter through Adapter and its device through Device,
 * which turn an out-of-range ordinal or an unscripted device type into null, and that null becomes
 * the call's failure code before any format is looked at. The format checks share IsDisplayFormat,
 * IsAdapterFormat and SameFamily, and the optional std::function hooks on an adapter or device
 * replace the built-in rule when set.
 */
#include "fake_direct3d.h"

#include <algorithm>

// Compares all four fields so EXPECT_EQ can compare mode vectors; PrintTo lets gtest print a
// mismatch as width x height @ rate followed by the integer value of the format.
bool operator==(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

void PrintTo(const D3DDISPLAYMODE& mode, std::ostream* os) {
    *os << mode.Width << "x" << mode.Height << "@" << mode.RefreshRate << " fmt " << static_cast<int>(mode.Format);
}

namespace enumeration_test {
namespace {

// Only these three formats can be adapter formats; alpha variants such as A8R8G8B8 are rejected
// here and appear only as back buffer formats.
bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_R5G6B5;
}

// Default back buffer rule: the adapter format or its alpha twin, so X1R5G5B5 accepts A1R5G5B5,
// R5G6B5 accepts only itself, and any other adapter format accepts nothing.
bool SameFamily(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat) {
    switch (adapterFormat) {
        case D3DFMT_X8R8G8B8: return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8;
        case D3DFMT_X1R5G5B5: return backBufferFormat == D3DFMT_X1R5G5B5 || backBufferFormat == D3DFMT_A1R5G5B5;
        case D3DFMT_R5G6B5: return backBufferFormat == D3DFMT_R5G6B5;
        default: return false;
    }
}

}  // namespace

FakeAdapter StandardAdapter(const FakeDevice& hal) {
    FakeAdapter adapter;
    adapter.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    adapter.hal = hal;
    return adapter;
}

// Packs ordinal and type into one number, e.g. adapter 2 with D3DDEVTYPE_HAL (1) gives 1000 + 20 +
// 1 = 1021; values stay distinct while the type value is below 10.
UINT CapsMarker(UINT adapterOrdinal, D3DDEVTYPE type) { return 1000 + adapterOrdinal * 10 + static_cast<UINT>(type); }

HRESULT FakeDirect3D::QueryInterface(REFIID, void** object) {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
}

// Any ordinal at or past the adapter count gives null, which every caller treats as failure.
const FakeAdapter* FakeDirect3D::Adapter(UINT adapter) const {
    return adapter < adapters_.size() ? &adapters_[adapter] : nullptr;
}

const FakeDevice* FakeDirect3D::Device(UINT adapter, D3DDEVTYPE type) const {
    const FakeAdapter* info = Adapter(adapter);
    if (info == nullptr) return nullptr;
    // Picks the optional slot for the three known types; any other type leaves device null.
    const std::optional<FakeDevice>* device = type == D3DDEVTYPE_HAL  ? &info->hal
                                              : type == D3DDEVTYPE_SW ? &info->sw
                                              : type == D3DDEVTYPE_REF ? &info->ref
                                                                       : nullptr;
    // An empty slot means the adapter has no such device and is reported exactly like an unknown
    // type.
    return device != nullptr && device->has_value() ? &**device : nullptr;
}

bool FakeDirect3D::IsAdapterFormat(const FakeAdapter& adapter, D3DFORMAT format) const {
    if (!IsDisplayFormat(format)) return false;
    // The desktop format counts even if no mode lists it, so a windowed-only format still passes.
    if (format == adapter.desktopFormat) return true;
    return std::any_of(adapter.modes.begin(), adapter.modes.end(),
                       [&](const D3DDISPLAYMODE& m) { return m.Format == format; });
}

HRESULT FakeDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
    const FakeAdapter* info = Adapter(adapter);
    if (info == nullptr || identifier == nullptr) return D3DERR_INVALIDCALL;
    // The scripted failure is checked after the arguments, so a bad ordinal still yields
    // D3DERR_INVALIDCALL.
    if (info->identifierFails) return D3DERR_NOTAVAILABLE;
    *identifier = info->identifier;
    return D3D_OK;
}

UINT FakeDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    const FakeAdapter* info = Adapter(adapter);
    if (info == nullptr) return 0;
    return static_cast<UINT>(std::count_if(info->modes.begin(), info->modes.end(),
                                           [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
}

HRESULT FakeDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) {
    const FakeAdapter* info = Adapter(adapter);
    if (info == nullptr || displayMode == nullptr) return D3DERR_INVALIDCALL;
    UINT seen = 0;
    for (const D3DDISPLAYMODE& m : info->modes) {
        if (m.Format != format) continue;
        // Indexes only modes of the asked format, in list order: with modes X8R8G8B8 640x480,
        // R5G6B5 1024x768, X8R8G8B8 800x600, X8R8G8B8 index 1 returns 800x600.
        if (seen++ == mode) {
            *displayMode = m;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT FakeDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                      D3DFORMAT backBufferFormat, BOOL windowed) {
    const FakeAdapter* info = Adapter(adapter);
    // Device fails for a bad ordinal too, so info is non-null from here on.
    if (Device(adapter, type) == nullptr) return D3DERR_NOTAVAILABLE;
    if (!IsDisplayFormat(adapterFormat)) return D3DERR_INVALIDCALL;
    // Windowed needs exactly the desktop format; full screen takes any display format the adapter
    // has modes in or shows its desktop in.
    if (windowed ? adapterFormat != info->desktopFormat : !IsAdapterFormat(*info, adapterFormat))
        return D3DERR_NOTAVAILABLE;
    const bool fits = info->backBufferFits ? info->backBufferFits(adapterFormat, backBufferFormat)
                                           : SameFamily(adapterFormat, backBufferFormat);
    return fits ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                        D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    const FakeDevice* device = Device(adapter, type);
    if (device == nullptr) return D3DERR_NOTAVAILABLE;
    // Adapter cannot be null here because Device succeeded for the same ordinal.
    if (!IsAdapterFormat(*Adapter(adapter), adapterFormat)) return D3DERR_INVALIDCALL;
    // Only depth formats are scripted, and only as depth/stencil surfaces.
    if (usage != D3DUSAGE_DEPTHSTENCIL || resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    const auto& formats = device->depthFormats;
    return std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                 BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                                 DWORD* qualityLevels) {
    // Cleared first so every failure path leaves zero quality levels.
    if (qualityLevels != nullptr) *qualityLevels = 0;
    const FakeDevice* device = Device(adapter, type);
    // A missing device gives D3DERR_INVALIDDEVICE here, unlike the other checks.
    if (device == nullptr) return D3DERR_INVALIDDEVICE;
    // windowed != FALSE turns any nonzero BOOL into true before the hook sees it.
    const DWORD levels = device->qualities ? device->qualities(surfaceFormat, windowed != FALSE, multiSampleType)
                                           : (multiSampleType == D3DMULTISAMPLE_NONE ? 1u : 0u);
    if (levels == 0) return D3DERR_NOTAVAILABLE;
    if (qualityLevels != nullptr) *qualityLevels = levels;
    return D3D_OK;
}

HRESULT FakeDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                             D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    const FakeDevice* device = Device(adapter, type);
    if (device == nullptr) return D3DERR_NOTAVAILABLE;
    if (!IsAdapterFormat(*Adapter(adapter), adapterFormat)) return D3DERR_INVALIDCALL;
    const auto& formats = device->depthFormats;
    if (std::find(formats.begin(), formats.end(), depthStencilFormat) == formats.end()) return D3DERR_NOTAVAILABLE;
    // Without a depthMatches hook any listed depth format matches every render target format.
    if (device->depthMatches && !device->depthMatches(adapterFormat, renderTargetFormat, depthStencilFormat))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT FakeDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    const FakeDevice* device = Device(adapter, type);
    if (device == nullptr) return D3DERR_NOTAVAILABLE;
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    *caps = D3DCAPS9{};
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    caps->DevCaps = device->devCaps;
    caps->PresentationIntervals = device->presentationIntervals;
    caps->MaxTextureWidth = CapsMarker(adapter, type);
    return D3D_OK;
}

HRESULT FakeDirect3D::CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9** device) {
    if (device != nullptr) *device = nullptr;
    // Creation always fails, with the out pointer cleared first.
    return D3DERR_NOTAVAILABLE;
}

}  // namespace enumeration_test
