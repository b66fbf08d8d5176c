/*
 * Wraps a device's IDirect3D9 and creation parameters so that formats can be tested with
 * CheckDeviceFormat, and picks a fallback format by scoring each entry of a fixed candidate list
 * against the wanted format's channel layout. The constructor queries the device once and keeps
 * the last query's result in status_. After that, Supports and Choose read only the stored
 * interface, parameters and adapter format. Choose tries the wanted format first. It then walks
 * the candidates and keeps the cheapest supported one, so an earlier entry wins a tie.
 */
#include "texture/device_formats.h"

#include <climits>
#include <cstdlib>

#include "image/pixel_format.h"

namespace ossiant::d3dx9 {
namespace {

// Formats we can convert into, in the order ties are broken.
constexpr D3DFORMAT kCandidates[] = {
    D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8,   D3DFMT_A8B8G8R8,      D3DFMT_X8B8G8R8,   D3DFMT_R5G6B5,
    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4,      D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10,
    D3DFMT_A16B16G16R16, D3DFMT_G16R16, D3DFMT_L8,     D3DFMT_A8L8,          D3DFMT_A8,         D3DFMT_L16,
    D3DFMT_V8U8,     D3DFMT_Q8W8V8U8, D3DFMT_V16U16,   D3DFMT_Q16W16V16U16,  D3DFMT_R16F,       D3DFMT_G16R16F,
    D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F, D3DFMT_DXT1,       D3DFMT_DXT3,
    D3DFMT_DXT5,
};

// How far `candidate` is from `wanted`: losing a channel costs most, then
// changing kind, then bits of precision.
int Distance(const PixelFormat& wanted, const PixelFormat& candidate) {
    // Example: wanted fields r8 g8 b8 a8 against a candidate with fields r5 g6 b5 a0, both
    // unsigned, non-float, non-DXT and with the same luminance flag, cost 4*3 + 4*2 + 4*3 + 1000 =
    // 1032.
    int cost = 0;
    if (IsSigned(wanted) != IsSigned(candidate)) cost += 2000;
    const bool wantedFloat = wanted.encoding == Encoding::Float16 || wanted.encoding == Encoding::Float32;
    const bool candidateFloat = candidate.encoding == Encoding::Float16 || candidate.encoding == Encoding::Float32;
    if (wantedFloat != candidateFloat) cost += 500;
    if ((wanted.encoding == Encoding::Dxt) != (candidate.encoding == Encoding::Dxt)) cost += 300;
    if (wanted.luminance != candidate.luminance) cost += 20;
    const Field* w[4] = {&wanted.r, &wanted.g, &wanted.b, &wanted.a};
    const Field* c[4] = {&candidate.r, &candidate.g, &candidate.b, &candidate.a};
    for (int i = 0; i < 4; ++i) {
        const int wb = w[i]->bits, cb = c[i]->bits;
        // A sign mismatch (2000) outweighs a lost channel (1000). Missing bits cost four each and
        // extra bits one each, so widening beats narrowing, and a channel the wanted format lacks
        // costs only 10.
        if (wb > 0 && cb == 0) cost += 1000;
        else if (wb == 0 && cb > 0) cost += 10;
        else if (cb < wb) cost += 4 * (wb - cb);
        else cost += cb - wb;
    }
    return cost;
}

}  // namespace

// A null device leaves status_ at D3DERR_INVALIDCALL and d3d_ null, so ok() is false and Supports
// returns false for every format.
DeviceFormats::DeviceFormats(IDirect3DDevice9* device) {
    if (device == nullptr) return;
    // GetDirect3D adds a reference that the destructor releases. If a later query fails, that
    // reference is still held and still released.
    if ((status_ = device->GetDirect3D(&d3d_)) != D3D_OK) return;
    if ((status_ = device->GetCreationParameters(&params_)) != D3D_OK) return;
    D3DDISPLAYMODE mode{};
    // A failed display-mode query or an unknown mode format keeps the X8R8G8B8 default as the
    // adapter format passed to CheckDeviceFormat.
    if (device->GetDisplayMode(0, &mode) == D3D_OK && mode.Format != D3DFMT_UNKNOWN) adapterFormat_ = mode.Format;
    status_ = device->GetDeviceCaps(&caps_);
}

DeviceFormats::~DeviceFormats() {
    if (d3d_ != nullptr) d3d_->Release();
}

bool DeviceFormats::Supports(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type) const {
    if (d3d_ == nullptr || format == D3DFMT_UNKNOWN) return false;
    // Only these usage bits reach the check; any other bits in `usage` do not affect the result.
    const DWORD asked = usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP);
    return SUCCEEDED(d3d_->CheckDeviceFormat(params_.AdapterOrdinal, params_.DeviceType, adapterFormat_, asked, type,
                                             format));
}

D3DFORMAT DeviceFormats::Choose(D3DFORMAT wanted, DWORD usage, D3DRESOURCETYPE type) const {
    if (Supports(wanted, usage, type)) return wanted;
    const PixelFormat* target = FindPixelFormat(wanted);
    // A format with no PixelFormat entry is scored as if A8R8G8B8 were wanted.
    if (target == nullptr) target = FindPixelFormat(D3DFMT_A8R8G8B8);
    D3DFORMAT best = D3DFMT_UNKNOWN;
    int bestCost = INT_MAX;
    for (D3DFORMAT candidate : kCandidates) {
        const int cost = Distance(*target, *FindPixelFormat(candidate));
        // The cost test comes first, so the device is asked only about candidates that would
        // improve on the best so far. An equal cost keeps the earlier entry.
        if (cost < bestCost && Supports(candidate, usage, type)) {
            best = candidate;
            bestCost = cost;
        }
    }
    // D3DFMT_UNKNOWN when no candidate is supported, which includes the case where d3d_ is null.
    return best;
}

}  // namespace ossiant::d3dx9
