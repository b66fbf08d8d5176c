#include "adapter/adapter_set.h"

#include <algorithm>

#include "adapter/device_caps.h"

namespace ossiant::d3d9 {
namespace {

bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_A2R10G10B10;
}

// The display format a back-buffer format can be shown in; UNKNOWN for
// formats that are never back buffers.
D3DFORMAT DisplayFamily(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8: return D3DFMT_X8R8G8B8;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: return D3DFMT_X1R5G5B5;
        case D3DFMT_R5G6B5: return D3DFMT_R5G6B5;
        case D3DFMT_A2R10G10B10: return D3DFMT_A2R10G10B10;
        default: return D3DFMT_UNKNOWN;
    }
}

constexpr DWORD kQueryUsages = D3DUSAGE_QUERY_LEGACYBUMPMAP | D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_FILTER |
                               D3DUSAGE_QUERY_SRGBWRITE | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING |
                               D3DUSAGE_QUERY_VERTEXTEXTURE | D3DUSAGE_QUERY_WRAPANDMIP;
constexpr DWORD kKnownUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_WRITEONLY |
                               D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS |
                               D3DUSAGE_RTPATCHES | D3DUSAGE_NPATCHES | D3DUSAGE_DYNAMIC |
                               D3DUSAGE_AUTOGENMIPMAP | D3DUSAGE_DMAP | kQueryUsages;

HRESULT Available(bool yes) { return yes ? D3D_OK : D3DERR_NOTAVAILABLE; }

// Whether a resource of `type` with the base usage can exist at all.
bool ResourceAvailable(const FormatSupport& row, D3DRESOURCETYPE type, bool renderTarget) {
    switch (type) {
        case D3DRTYPE_SURFACE: return renderTarget ? row.renderTarget : row.texture;
        case D3DRTYPE_TEXTURE: return row.texture && (!renderTarget || row.renderTarget);
        case D3DRTYPE_CUBETEXTURE: return row.cubeTexture && (!renderTarget || row.renderTarget);
        case D3DRTYPE_VOLUMETEXTURE:
        case D3DRTYPE_VOLUME: return row.volumeTexture && !renderTarget;
        default: return false;
    }
}

}  // namespace

const AdapterInfo* AdapterSet::Adapter(UINT adapter) const {
    return adapter < adapters_.size() ? &adapters_[adapter] : nullptr;
}

HRESULT AdapterSet::CheckDevice(UINT adapter, D3DDEVTYPE type, HRESULT otherType) const {
    if (adapter >= adapters_.size()) return D3DERR_INVALIDCALL;
    return type == D3DDEVTYPE_HAL ? D3D_OK : otherType;
}

HRESULT AdapterSet::CheckAdapterFormat(const AdapterInfo& info, D3DFORMAT adapterFormat) const {
    const D3DFORMAT display = DisplayFamily(adapterFormat);
    if (display == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
    return Available(HasModeFormat(info.modes, display));
}

HRESULT AdapterSet::GetAdapterIdentifier(UINT adapter, DWORD /*flags*/, D3DADAPTER_IDENTIFIER9* identifier) const {
    const AdapterInfo* info = Adapter(adapter);
    if (info == nullptr || identifier == nullptr) return D3DERR_INVALIDCALL;
    *identifier = info->identifier;
    return D3D_OK;
}

UINT AdapterSet::GetAdapterModeCount(UINT adapter, D3DFORMAT format) const {
    const AdapterInfo* info = Adapter(adapter);
    return info != nullptr ? ModeCount(info->modes, format) : 0u;
}

HRESULT AdapterSet::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                     D3DDISPLAYMODE* displayMode) const {
    const AdapterInfo* info = Adapter(adapter);
    if (info == nullptr) return D3DERR_INVALIDCALL;
    return EnumMode(info->modes, format, mode, displayMode);
}

HRESULT AdapterSet::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const {
    const AdapterInfo* info = Adapter(adapter);
    if (info == nullptr || mode == nullptr) return D3DERR_INVALIDCALL;
    *mode = info->modes.current;
    return D3D_OK;
}

HRESULT AdapterSet::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) const {
    if (HRESULT hr = CheckDevice(adapter, type, D3DERR_INVALIDCALL); hr != D3D_OK) return hr;
    const AdapterInfo& info = adapters_[adapter];
    if (!IsDisplayFormat(adapterFormat)) return D3DERR_INVALIDCALL;
    if (windowed) {
        if (adapterFormat != info.modes.current.Format) return D3DERR_NOTAVAILABLE;
        if (backBufferFormat == D3DFMT_UNKNOWN) backBufferFormat = adapterFormat;
    } else {
        if (backBufferFormat == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
        if (!HasModeFormat(info.modes, adapterFormat)) return D3DERR_NOTAVAILABLE;
    }
    if (DisplayFamily(backBufferFormat) != adapterFormat) return D3DERR_NOTAVAILABLE;
    const FormatSupport* row = info.formats.Find(backBufferFormat);
    return Available(row != nullptr && row->renderTarget);
}

HRESULT AdapterSet::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const {
    if (HRESULT hr = CheckDevice(adapter, type, D3DERR_INVALIDCALL); hr != D3D_OK) return hr;
    const AdapterInfo& info = adapters_[adapter];
    if (HRESULT hr = CheckAdapterFormat(info, adapterFormat); hr != D3D_OK) return hr;
    if ((usage & ~kKnownUsages) != 0 || checkFormat == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;

    if (resourceType == D3DRTYPE_VERTEXBUFFER) return Available(checkFormat == D3DFMT_VERTEXDATA);
    if (resourceType == D3DRTYPE_INDEXBUFFER)
        return Available(checkFormat == D3DFMT_INDEX16 || checkFormat == D3DFMT_INDEX32);
    if (resourceType < D3DRTYPE_SURFACE || resourceType > D3DRTYPE_CUBETEXTURE) return D3DERR_INVALIDCALL;

    const FormatSupport* row = info.formats.Find(checkFormat);
    if (row == nullptr || row->info->index) return D3DERR_NOTAVAILABLE;
    if ((usage & (D3DUSAGE_DMAP | D3DUSAGE_QUERY_LEGACYBUMPMAP)) != 0) return D3DERR_NOTAVAILABLE;

    if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
        const bool plainDepth = (usage & (D3DUSAGE_RENDERTARGET | kQueryUsages)) == 0;
        return Available(plainDepth && resourceType == D3DRTYPE_SURFACE && row->depthStencil);
    }
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (!ResourceAvailable(*row, resourceType, renderTarget)) return D3DERR_NOTAVAILABLE;

    if ((usage & D3DUSAGE_QUERY_SRGBREAD) != 0 && !row->srgbRead) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_QUERY_SRGBWRITE) != 0 && !row->srgbWrite) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) != 0 && !row->renderTarget) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_QUERY_VERTEXTEXTURE) != 0 && info.limits.maxVertexTextureUnits <= 0)
        return D3DERR_NOTAVAILABLE;
    // Every sampled format filters and wraps in GL 3.3, at any size.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && resourceType != D3DRTYPE_SURFACE) return D3DOK_NOAUTOGEN;
    return D3D_OK;
}

HRESULT AdapterSet::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                               BOOL /*windowed*/, D3DMULTISAMPLE_TYPE multiSampleType,
                                               DWORD* qualityLevels) const {
    if (qualityLevels != nullptr) *qualityLevels = 0;
    if (HRESULT hr = CheckDevice(adapter, type, D3DERR_INVALIDDEVICE); hr != D3D_OK) return hr;
    if (multiSampleType < D3DMULTISAMPLE_NONE || multiSampleType > D3DMULTISAMPLE_16_SAMPLES ||
        surfaceFormat == D3DFMT_UNKNOWN)
        return D3DERR_INVALIDCALL;
    const FormatSupport* row = adapters_[adapter].formats.Find(surfaceFormat);
    if (row == nullptr || (!row->renderTarget && !row->depthStencil)) return D3DERR_NOTAVAILABLE;

    DWORD levels = 0;
    if (multiSampleType == D3DMULTISAMPLE_NONE) {
        levels = 1;
    } else if (multiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
        levels = static_cast<DWORD>(row->sampleCounts.size());
    } else {
        const int count = static_cast<int>(multiSampleType);
        const auto& counts = row->sampleCounts;
        levels = std::find(counts.begin(), counts.end(), count) != counts.end() ? 1u : 0u;
    }
    if (levels == 0) return D3DERR_NOTAVAILABLE;
    if (qualityLevels != nullptr) *qualityLevels = levels;
    return D3D_OK;
}

HRESULT AdapterSet::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const {
    if (HRESULT hr = CheckDevice(adapter, type, D3DERR_INVALIDCALL); hr != D3D_OK) return hr;
    const AdapterInfo& info = adapters_[adapter];
    if (HRESULT hr = CheckAdapterFormat(info, adapterFormat); hr != D3D_OK) return hr;
    if (renderTargetFormat == D3DFMT_UNKNOWN || depthStencilFormat == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
    const FormatSupport* color = info.formats.Find(renderTargetFormat);
    const FormatSupport* depth = info.formats.Find(depthStencilFormat);
    return Available(color != nullptr && color->renderTarget && depth != nullptr && depth->depthStencil);
}

HRESULT AdapterSet::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) const {
    if (HRESULT hr = CheckDevice(adapter, type, D3DERR_NOTAVAILABLE); hr != D3D_OK) return hr;
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    *caps = BuildCaps(adapters_[adapter].limits, adapter);
    return D3D_OK;
}

}  // namespace ossiant::d3d9
