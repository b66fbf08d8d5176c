// Small helpers the overlay tests share: pictures read back as pixel grids,
// the current directory changed for one test, picture files made on the
// device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9/d3d9.h"

namespace overlay_test {

// A read-back render target: 0xAARRGGBB, top row first.
struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
    bool Lit(int x, int y) const { return (At(x, y) & 0x00FFFFFFu) != 0; }
};

// The smallest rectangle holding every lit (non-black) pixel; right and
// bottom are exclusive. Empty when nothing is lit.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};
Box LitBox(const Picture& picture);

// Lit pixels counted, and the pixels where two pictures differ.
int CountLit(const Picture& picture);
int CountDifferent(const Picture& a, const Picture& b);

// Changes the current directory for its lifetime.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& folder);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

// Colour of pixel (x, y) of a generated picture: four flat quadrants.
struct Quadrants {
    uint32_t topLeft = 0xFFFF0000, topRight = 0xFF00FF00, bottomLeft = 0xFF0000FF, bottomRight = 0xFFFFFF00;
    uint32_t At(UINT x, UINT y, UINT width, UINT height) const {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
    }
};

// Writes a width x height picture of the quadrants with D3DXSaveSurfaceToFileA
// (format 0 BMP, 1 JPEG). D3D_OK or the failing call's code.
HRESULT WriteQuadrantPicture(IDirect3DDevice9* device, const std::string& path, UINT width, UINT height, int fileFormat,
                             D3DFORMAT surfaceFormat = D3DFMT_X8R8G8B8, const Quadrants& colors = Quadrants{});

}  // namespace overlay_test
