#include "format/format_size.h"

#include <algorithm>

namespace ossiant::d3d9 {

size_t RowPitch(const FormatInfo& info, uint32_t width)
{
    if (info.compressed) {
        const size_t blocks = std::max<size_t>(1, (size_t{width} + info.blockWidth - 1) / info.blockWidth);
        return blocks * info.blockBytes;
    }
    return size_t{width} * info.blockBytes;
}

uint32_t RowCount(const FormatInfo& info, uint32_t height)
{
    if (info.compressed)
        return std::max<uint32_t>(1, static_cast<uint32_t>((uint64_t{height} + info.blockHeight - 1) / info.blockHeight));
    return height;
}

size_t LevelSize(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth)
{
    if (width == 0 || height == 0 || depth == 0)
        return 0;
    return RowPitch(info, width) * RowCount(info, height) * depth;
}

uint32_t FullMipLevelCount(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t largest = std::max({width, height, depth});
    uint32_t levels = 0;
    while (largest != 0) {
        ++levels;
        largest >>= 1;
    }
    return levels;
}

uint32_t MipDimension(uint32_t size, uint32_t level)
{
    if (level >= 32)
        return 1;
    return std::max<uint32_t>(1, size >> level);
}

size_t MipChainSize(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels)
{
    const uint32_t full = FullMipLevelCount(width, height, depth);
    if (levels == 0 || levels > full)
        levels = full;
    if (width == 0 || height == 0 || depth == 0)
        return 0;
    size_t total = 0;
    for (uint32_t level = 0; level < levels; ++level)
        total += LevelSize(info, MipDimension(width, level), MipDimension(height, level), MipDimension(depth, level));
    return total;
}

}  // namespace ossiant::d3d9
