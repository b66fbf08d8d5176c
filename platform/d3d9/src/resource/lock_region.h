// Checking the rectangle or box of a texture lock against its level and
// finding where it starts in the level's Direct3D memory layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9/records.h"
#include "d3d9/status.h"
#include "d3d9/types.h"
#include "format/format_table.h"

namespace ossiant::d3d9 {

// The size and layout of one level (of one face) in system memory.
struct LevelLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    size_t rowPitch = 0;    // RowPitch: one row, or one row of blocks
    size_t slicePitch = 0;  // rowPitch times the rows of one slice
};

LevelLayout MakeLevelLayout(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth);

// Byte offset of the box's first texel (block) in the level, in `offset`.
// A null box is the whole level. D3DERR_INVALIDCALL for an empty box, one
// reaching outside the level, or, for block formats, edges off the block
// grid (the right/bottom/back edge may instead be the level's edge).
HRESULT LockOffset(const FormatInfo& info, const LevelLayout& level, const D3DBOX* box, size_t* offset);

// A RECT as the box of slice 0 (D3DERR_INVALIDCALL for negative edges).
HRESULT BoxFromRect(const RECT& rect, D3DBOX* box);

}  // namespace ossiant::d3d9
