// The in-memory image every codec reads into and writes from: one or more
// faces, each a chain of levels, each level packed rows of one Direct3D
// format. Block formats (DXTn) store rows of 4 x 4 blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d9/d3d9.h"

namespace ossiant::d3dx9 {

// Sizes we accept from any header before allocating: per side, and the
// bytes of a whole image.
inline constexpr uint32_t kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImageBytes = 1ull << 30;

struct ImageLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    size_t rowPitch = 0;    // bytes of one row (of blocks, for DXTn)
    size_t rowCount = 0;    // rows (of blocks) in one slice
    size_t slicePitch = 0;  // rowPitch * rowCount
    std::vector<uint8_t> bytes;

    uint8_t* Row(uint32_t slice, size_t row) { return bytes.data() + slice * slicePitch + row * rowPitch; }
    const uint8_t* Row(uint32_t slice, size_t row) const {
        return bytes.data() + slice * slicePitch + row * rowPitch;
    }
};

struct Image {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;  // TEXTURE, CUBETEXTURE or VOLUMETEXTURE
    uint32_t faces = 1;
    uint32_t levels = 1;
    std::vector<ImageLevel> subresources;  // face by face, each level after level

    ImageLevel& At(uint32_t face, uint32_t level) { return subresources[face * levels + level]; }
    const ImageLevel& At(uint32_t face, uint32_t level) const { return subresources[face * levels + level]; }
    uint32_t Width() const { return subresources.empty() ? 0 : subresources[0].width; }
    uint32_t Height() const { return subresources.empty() ? 0 : subresources[0].height; }
    uint32_t Depth() const { return subresources.empty() ? 0 : subresources[0].depth; }
};

// The packed layout of a level of `format`: false for a format the
// library does not lay out, a zero or oversized side, or more than
// kMaxImageBytes.
bool PackedLayout(D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth, ImageLevel& level);

// Allocates a zeroed level with its packed layout (false as above).
bool MakeLevel(D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth, ImageLevel& level);

// Level `level` of a chain starting at `size`: halved, never below 1.
inline uint32_t LevelSize(uint32_t size, uint32_t level) {
    const uint32_t s = level >= 32 ? 0 : size >> level;
    return s == 0 ? 1 : s;
}

// Levels of a full chain down to 1 x 1 x 1.
uint32_t FullChainLevels(uint32_t width, uint32_t height, uint32_t depth = 1);

}  // namespace ossiant::d3dx9
