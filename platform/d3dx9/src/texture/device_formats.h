// What the device behind a D3DX call can make: its caps, and which formats
// IDirect3D9::CheckDeviceFormat accepts for a resource kind, with the
// nearest supported stand-in for one it does not.
#pragma once

#include "d3d9/d3d9.h"

namespace ossiant::d3dx9 {

class DeviceFormats {
public:
    // Queries `device`; ok() is false when it cannot say (then Status()
    // is the device's failure).
    explicit DeviceFormats(IDirect3DDevice9* device);
    ~DeviceFormats();
    DeviceFormats(const DeviceFormats&) = delete;
    DeviceFormats& operator=(const DeviceFormats&) = delete;

    bool ok() const { return status_ == D3D_OK; }
    HRESULT Status() const { return status_; }
    const D3DCAPS9& Caps() const { return caps_; }

    bool Supports(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type) const;

    // `wanted` when supported, else the supported format closest to it
    // (channels kept over precision, signed and float kinds kept), or
    // D3DFMT_UNKNOWN when none is.
    D3DFORMAT Choose(D3DFORMAT wanted, DWORD usage, D3DRESOURCETYPE type) const;

private:
    IDirect3D9* d3d_ = nullptr;
    D3DDEVICE_CREATION_PARAMETERS params_{};
    D3DFORMAT adapterFormat_ = D3DFMT_X8R8G8B8;
    D3DCAPS9 caps_{};
    HRESULT status_ = D3DERR_INVALIDCALL;
};

}  // namespace ossiant::d3dx9
