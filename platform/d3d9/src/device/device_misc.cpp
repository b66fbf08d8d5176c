// The device's remaining calls: identity, caps, cursor and gamma (accepted,
// with no effect on the picture), and the features this runtime does not
// offer, answered with Direct3D's codes for an absent feature.
#include <cmath>

#include "device/device.h"

namespace ossiant::d3d9 {

UINT Device::GetAvailableTextureMem() {
    // GL does not say; a figure rounded to the megabyte as Direct3D's is,
    // large enough that callers never hold back.
    return 512u * 1024u * 1024u;
}

HRESULT Device::EvictManagedResources() { return D3D_OK; }

HRESULT Device::GetDirect3D(IDirect3D9** direct3d) {
    if (direct3d == nullptr || info_.direct3d == nullptr) return D3DERR_INVALIDCALL;
    info_.direct3d->AddRef();
    *direct3d = info_.direct3d;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    *caps = info_.caps;
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
    if (swapChain != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    *mode = info_.adapter->modes.current;
    if (!parameters_.Windowed) {
        // Full screen shows the back buffer's mode.
        mode->Width = parameters_.BackBufferWidth;
        mode->Height = parameters_.BackBufferHeight;
        mode->Format = parameters_.BackBufferFormat;
        if (parameters_.FullScreen_RefreshRateInHz != 0) mode->RefreshRate = parameters_.FullScreen_RefreshRateInHz;
    }
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    parameters->AdapterOrdinal = info_.adapterOrdinal;
    parameters->DeviceType = info_.deviceType;
    parameters->hFocusWindow = info_.focusWindow;
    parameters->BehaviorFlags = info_.behaviorFlags;
    return D3D_OK;
}

// The window system draws the pointer; the device only remembers what it
// was told, so callers that show a device cursor keep working.
HRESULT Device::SetCursorProperties(UINT, UINT, IDirect3DSurface9* bitmap) {
    return bitmap == nullptr ? D3DERR_INVALIDCALL : D3D_OK;
}

void Device::SetCursorPosition(int, int, DWORD) {}

BOOL Device::ShowCursor(BOOL show) {
    const BOOL previous = cursorShown_;
    cursorShown_ = show;
    return previous;
}

HRESULT Device::GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) {
    if (swapChain != 0 || status == nullptr) return D3DERR_INVALIDCALL;
    // The scan line is not observable through GL (caps do not claim
    // D3DCAPS_READ_SCANLINE).
    status->InVBlank = TRUE;
    status->ScanLine = 0;
    return D3D_OK;
}

HRESULT Device::SetDialogBoxMode(BOOL) { return D3D_OK; }

void Device::SetGammaRamp(UINT, DWORD, const D3DGAMMARAMP*) {}

void Device::GetGammaRamp(UINT, D3DGAMMARAMP* ramp) {
    if (ramp == nullptr) return;
    // The identity ramp: the only one in effect.
    for (int i = 0; i < 256; ++i) {
        const WORD value = static_cast<WORD>(i * 257);
        ramp->red[i] = value;
        ramp->green[i] = value;
        ramp->blue[i] = value;
    }
}

HRESULT Device::SetClipStatus(const D3DCLIPSTATUS9* status) {
    if (status == nullptr) return D3DERR_INVALIDCALL;
    clipStatus_ = *status;
    return D3D_OK;
}

HRESULT Device::GetClipStatus(D3DCLIPSTATUS9* status) {
    if (status == nullptr) return D3DERR_INVALIDCALL;
    *status = clipStatus_;
    return D3D_OK;
}

HRESULT Device::ValidateDevice(DWORD* passes) {
    if (passes == nullptr) return D3DERR_INVALIDCALL;
    // Every state combination the device accepts draws in one pass; those
    // it cannot emulate fail at the draw instead.
    *passes = 1;
    return D3D_OK;
}

// Palettized textures are not offered (no P8 format in the caps).
HRESULT Device::SetPaletteEntries(UINT, const PALETTEENTRY* entries) {
    return entries == nullptr ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
}

HRESULT Device::GetPaletteEntries(UINT, PALETTEENTRY*) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetCurrentTexturePalette(UINT palette) {
    texturePalette_ = palette;
    return D3D_OK;
}

HRESULT Device::GetCurrentTexturePalette(UINT* palette) {
    if (palette == nullptr) return D3DERR_INVALIDCALL;
    *palette = texturePalette_;
    return D3D_OK;
}

HRESULT Device::SetSoftwareVertexProcessing(BOOL software) {
    // Only mixed-mode devices may switch; either way the same GL pipeline
    // processes vertices.
    if (!(info_.behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)) return D3DERR_INVALIDCALL;
    softwareVertexProcessing_ = software;
    return D3D_OK;
}

BOOL Device::GetSoftwareVertexProcessing() {
    if (info_.behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) return TRUE;
    return softwareVertexProcessing_;
}

HRESULT Device::SetNPatchMode(float segments) {
    // N-patches are not tessellated (the caps do not claim them); the
    // value is kept for GetNPatchMode.
    if (!(segments >= 0.0f) || std::isinf(segments)) return D3DERR_INVALIDCALL;
    nPatchSegments_ = segments;
    return D3D_OK;
}

float Device::GetNPatchMode() { return nPatchSegments_; }

HRESULT Device::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer9*, IDirect3DVertexDeclaration9*, DWORD) {
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::DeletePatch(UINT) { return D3DERR_INVALIDCALL; }

HRESULT Device::CreateQuery(D3DQUERYTYPE, IDirect3DQuery9** query) {
    // Queries are not offered; a null output asks whether the type is
    // supported, which gets the same answer.
    if (query != nullptr) *query = nullptr;
    return D3DERR_NOTAVAILABLE;
}

}  // namespace ossiant::d3d9
