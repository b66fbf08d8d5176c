/*
 * Computes the packed layout of one level within the size limits, allocates zeroed levels, and
 * counts full mip chains. Sides are rounded up to whole blocks, so one layout covers both texel
 * and DXTn formats.
 */
#include "image/image.h"

#include "image/pixel_format.h"

namespace ossiant::d3dx9 {

bool PackedLayout(D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth, ImageLevel& level) {
    const PixelFormat* info = FindPixelFormat(format);
    if (info == nullptr || width == 0 || height == 0 || depth == 0) return false;
    if (width > kMaxImageSide || height > kMaxImageSide || depth > kMaxImageSide) return false;
    // Rounds up to whole blocks, so a DXT width of 5 spans 2 blocks.
    const uint64_t blocksWide = (uint64_t{width} + info->blockSide - 1) / info->blockSide;
    const uint64_t blocksHigh = (uint64_t{height} + info->blockSide - 1) / info->blockSide;
    // Sides are at most 2^14, so these products stay far inside 64 bits.
    const uint64_t rowPitch = blocksWide * info->blockBytes;
    const uint64_t slice = rowPitch * blocksHigh;
    const uint64_t total = slice * depth;
    if (total > kMaxImageBytes) return false;
    level.width = width;
    level.height = height;
    level.depth = depth;
    level.rowPitch = static_cast<size_t>(rowPitch);
    level.rowCount = static_cast<size_t>(blocksHigh);
    level.slicePitch = static_cast<size_t>(slice);
    return true;
}

bool MakeLevel(D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth, ImageLevel& level) {
    if (!PackedLayout(format, width, height, depth, level)) return false;
    level.bytes.assign(level.slicePitch * depth, 0);
    return true;
}

// Counts halvings of the largest side; 256 x 64 gives 9 levels.
uint32_t FullChainLevels(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t largest = width > height ? width : height;
    if (depth > largest) largest = depth;
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

}  // namespace ossiant::d3dx9
