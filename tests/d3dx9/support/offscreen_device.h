// A real device with no window for the D3DX tests: the runtime renders into
// its own back buffer of the size asked, and surfaces come back as
// 0xAARRGGBB words the way a program reads them (GetRenderTargetData and a
// lock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9/d3d9.h"
#include "temp_folder.h"

namespace d3dx_test {

class OffscreenDevice {
public:
    // Creates the device (hardware vertex processing, D24S8 depth); check
    // ok() or use the gtest assertion in the fixture below.
    explicit OffscreenDevice(UINT width = 64, UINT height = 64, D3DFORMAT format = D3DFMT_X8R8G8B8);
    ~OffscreenDevice();
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;

    bool ok() const { return device_ != nullptr; }
    IDirect3DDevice9* get() const { return device_; }
    IDirect3DDevice9* operator->() const { return device_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }

    // Releases the device now; returns the count its Release gave (0 when
    // nothing else holds it).
    ULONG Release();

    // The render target, top row first; X8 formats read alpha 0xFF.
    std::vector<uint32_t> ReadTarget() const;

private:
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    UINT width_;
    UINT height_;
};

// The pixels of a lockable (or render-target) A8R8G8B8 / X8R8G8B8 surface.
std::vector<uint32_t> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface);

// Whether two 0xAARRGGBB colours agree per byte within `tolerance`.
bool ColorNear(uint32_t got, uint32_t want, int tolerance);

// The tests' temporary folder, with files named below it.
class TempFolder : public fixture::TempFolder {
public:
    std::string File(const std::string& name) const { return At(name); }
};

// Writes bytes to a file (the test's own fixtures).
bool WriteFile(const std::string& path, const void* data, size_t size);
bool WriteFile(const std::string& path, const std::string& text);

}  // namespace d3dx_test
