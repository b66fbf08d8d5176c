/*
 * Test helpers for read-back pictures, the working directory and picture files. The pixel helpers
 * only read a Picture's packed 0xAARRGGBB grid. "Lit" ignores the alpha byte in every one of them.
 * ScopedCurrentDirectory records the working directory, then changes to the given folder, and
 * changes back on destruction only if that change succeeded. WriteQuadrantPicture fills a
 * CPU-writable surface row by row, then hands it to D3DX to save as a file.
 */
#include "overlay_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "d3dx9/texture.h"

namespace overlay_test {

// Pixels are scanned top row first. The first lit pixel seeds the box and later ones only widen
// it. A single lit pixel at (3, 5) gives {3, 5, 4, 6, false}.
Box LitBox(const Picture& picture) {
    Box box;
    for (UINT y = 0; y < picture.height; ++y) {
        for (UINT x = 0; x < picture.width; ++x) {
            if (!picture.Lit(static_cast<int>(x), static_cast<int>(y))) continue;
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            if (box.empty) {
                box = {px, py, px + 1, py + 1, false};
            } else {
                box.left = std::min(box.left, px);
                box.top = std::min(box.top, py);
                box.right = std::max(box.right, px + 1);
                box.bottom = std::max(box.bottom, py + 1);
            }
        }
    }
    return box;
}

int CountLit(const Picture& picture) {
    int count = 0;
    // A pixel counts as lit when any colour channel is non-zero, so opaque black 0xFF000000 is not
    // counted.
    for (uint32_t pixel : picture.pixels) count += (pixel & 0x00FFFFFFu) != 0 ? 1 : 0;
    return count;
}

int CountDifferent(const Picture& a, const Picture& b) {
    // Only the vectors' lengths are compared, and INT_MAX makes any small-threshold check fail.
    if (a.pixels.size() != b.pixels.size()) return INT_MAX;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& folder) {
    std::error_code error;
    previous_ = std::filesystem::current_path(error).string();
    // If the old directory can't be read, ok_ stays false and the destructor changes nothing.
    if (error || previous_.empty()) return;
    ok_ = chdir(folder.c_str()) == 0;
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
    // A failed return is deliberately ignored here.
    if (ok_ && chdir(previous_.c_str()) != 0) {
        // Nothing sensible is left to do; later tests use absolute paths.
    }
}

HRESULT WriteQuadrantPicture(IDirect3DDevice9* device, const std::string& path, UINT width, UINT height, int fileFormat,
                             D3DFORMAT surfaceFormat, const Quadrants& colors) {
    IDirect3DSurface9* surface = nullptr;
    // System memory lets the CPU lock and fill the surface before saving.
    HRESULT hr =
        device->CreateOffscreenPlainSurface(width, height, surfaceFormat, D3DPOOL_SYSTEMMEM, &surface, nullptr);
    if (FAILED(hr)) return hr;
    D3DLOCKED_RECT locked{};
    hr = surface->LockRect(&locked, nullptr, 0);
    if (SUCCEEDED(hr)) {
        for (UINT y = 0; y < height; ++y) {
            // Rows are stepped by Pitch, which may exceed width * 4. Each pixel is written as 32
            // bits.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                    static_cast<size_t>(y) * locked.Pitch);
            for (UINT x = 0; x < width; ++x) row[x] = colors.At(x, y, width, height);
        }
        surface->UnlockRect();
        // fileFormat 1 gives JPEG and every other value gives BMP. If the lock fails, hr is the
        // lock's failure and nothing is saved.
        hr = D3DXSaveSurfaceToFileA(path.c_str(), fileFormat == 1 ? D3DXIFF_JPG : D3DXIFF_BMP, surface, nullptr,
                                    nullptr);
    }
    // Released on both the success and lock-failure paths.
    surface->Release();
    return hr;
}

}  // namespace overlay_test
