/*
 * Creates a windowed HAL Direct3D 9 device with a depth buffer and reads its render target back as
 * 0xAARRGGBB words. ReadTarget fetches render target 0 and passes it to ReadSurface. ReadSurface
 * copies a render-target surface into a system-memory surface before locking it, and reads other
 * surfaces by locking them directly. ColorNear compares pixels byte by byte, and WriteFile writes
 * fixture bytes to disk.
 */
#include "offscreen_device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace d3dx_test {

// If any step fails, device_ stays null and ok() is false; a d3d_ that was created is still
// released by the destructor.
OffscreenDevice::OffscreenDevice(UINT width, UINT height, D3DFORMAT format) : width_(width), height_(height) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr) return;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                           &device_) != D3D_OK)
        device_ = nullptr;
}

OffscreenDevice::~OffscreenDevice() {
    if (device_ != nullptr) device_->Release();
    if (d3d_ != nullptr) d3d_->Release();
}

// Nulls device_ so the destructor does not release it a second time.
ULONG OffscreenDevice::Release() {
    if (device_ == nullptr) return 0;
    const ULONG left = device_->Release();
    device_ = nullptr;
    return left;
}

std::vector<uint32_t> OffscreenDevice::ReadTarget() const {
    IDirect3DSurface9* target = nullptr;
    if (device_ == nullptr || device_->GetRenderTarget(0, &target) != D3D_OK) return {};
    std::vector<uint32_t> pixels = ReadSurface(device_, target);
    target->Release();
    return pixels;
}

std::vector<uint32_t> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
    std::vector<uint32_t> pixels;
    D3DSURFACE_DESC desc{};
    if (surface == nullptr || surface->GetDesc(&desc) != D3D_OK) return pixels;
    // Only 4-byte formats are read; any other format gives an empty vector.
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) return pixels;
    IDirect3DSurface9* readable = surface;
    // The extra reference means both paths end with exactly one Release of readable.
    readable->AddRef();
    // A render target cannot be locked in place, so it is copied with GetRenderTargetData into a
    // system-memory surface, which is then locked.
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        IDirect3DSurface9* copy = nullptr;
        if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                nullptr) != D3D_OK ||
            device->GetRenderTargetData(surface, copy) != D3D_OK) {
            if (copy != nullptr) copy->Release();
            readable->Release();
            return pixels;
        }
        readable->Release();
        readable = copy;
    }
    D3DLOCKED_RECT locked{};
    if (readable->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch may exceed Width * 4, so rows are copied one at a time.
            const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
            std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width], row, 4u * desc.Width);
            // The X8 byte holds no alpha, so it is forced to 0xFF and reads match opaque colours.
            if (desc.Format == D3DFMT_X8R8G8B8)
                for (UINT x = 0; x < desc.Width; ++x) pixels[static_cast<size_t>(y) * desc.Width + x] |= 0xFF000000u;
        }
        readable->UnlockRect();
    }
    readable->Release();
    return pixels;
}

bool ColorNear(uint32_t got, uint32_t want, int tolerance) {
    // Compares all four bytes, alpha included. With a tolerance of 2, 0xFF7F0000 against
    // 0xFF800000 passes.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // A zero size skips fwrite, so an empty file can be written even when data is null.
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose's result counts too, since buffered bytes are written out on close.
    return std::fclose(file) == 0 && ok;
}

bool WriteFile(const std::string& path, const std::string& text) { return WriteFile(path, text.data(), text.size()); }

}  // namespace d3dx_test
