/*
 * Owns one IDirect3D9 for its lifetime and hands out format checks bound to it. The checks hold
 * the raw pointer, so they must not outlive this object.
 */
#include "format_queries.h"

namespace capscope {

Direct3DQueries::Direct3DQueries() : direct3d_(Direct3DCreate9(D3D_SDK_VERSION)) {}

Direct3DQueries::~Direct3DQueries() {
    if (direct3d_ != nullptr) direct3d_->Release();
}

FormatCheck Direct3DQueries::check() const {
    if (direct3d_ == nullptr) return {};
    IDirect3D9* direct3d = direct3d_;
    return [direct3d](const ossiant::framework::DeviceInfo& device, DWORD usage, D3DFORMAT format) {
        return direct3d->CheckDeviceFormat(device.adapterOrdinal, device.deviceType, D3DFMT_X8R8G8B8, usage,
                                           D3DRTYPE_TEXTURE, format) >= 0;
    };
}

}  // namespace capscope
