// Memory sizes of Direct3D resources: pitches, level sizes, mip chains.
// Compressed formats count rows of blocks, as Direct3D's locks do: the
// pitch of a DXT level is the bytes of one row of 4 x 4 blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format_table.h"

namespace ossiant::d3d9 {

// Bytes of one row of `width` pixels (one row of blocks when compressed;
// a partial block counts whole, and a level is never less than a block).
size_t RowPitch(const FormatInfo& info, uint32_t width);

// Rows of the pitch above that a level `height` pixels high has.
uint32_t RowCount(const FormatInfo& info, uint32_t height);

// Bytes of one level of width x height (x depth slices for volumes).
size_t LevelSize(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth = 1);

// Levels of a full chain down to 1 x 1 x 1: 1 + log2 of the largest
// dimension, rounded down. 0 for an empty size.
uint32_t FullMipLevelCount(uint32_t width, uint32_t height, uint32_t depth = 1);

// The size of `level` of a chain whose level 0 is `size` (halved, down
// to 1).
uint32_t MipDimension(uint32_t size, uint32_t level);

// Bytes of levels 0 .. levels-1; levels 0 (or more than the full chain)
// means the full chain.
size_t MipChainSize(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels);

}  // namespace ossiant::d3d9
