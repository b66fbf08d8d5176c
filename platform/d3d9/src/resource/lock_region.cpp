#include "resource/lock_region.h"

#include "format/format_size.h"

namespace ossiant::d3d9 {

LevelLayout MakeLevelLayout(const FormatInfo& info, uint32_t width, uint32_t height, uint32_t depth)
{
    LevelLayout layout;
    layout.width = width;
    layout.height = height;
    layout.depth = depth;
    layout.rowPitch = RowPitch(info, width);
    layout.slicePitch = layout.rowPitch * RowCount(info, height);
    return layout;
}

namespace {

// One edge pair of a box on one axis: non-empty, inside `size`, and on the
// block grid (the far edge may be the level's edge instead).
bool EdgesValid(UINT begin, UINT end, uint32_t size, uint32_t block)
{
    if (begin >= end || end > size)
        return false;
    return begin % block == 0 && (end % block == 0 || end == size);
}

}  // namespace

HRESULT LockOffset(const FormatInfo& info, const LevelLayout& level, const D3DBOX* box, size_t* offset)
{
    if (offset == nullptr)
        return D3DERR_INVALIDCALL;
    *offset = 0;
    if (box == nullptr)
        return D3D_OK;
    if (!EdgesValid(box->Left, box->Right, level.width, info.blockWidth) ||
        !EdgesValid(box->Top, box->Bottom, level.height, info.blockHeight) ||
        !EdgesValid(box->Front, box->Back, level.depth, 1))
        return D3DERR_INVALIDCALL;
    *offset = size_t{box->Front} * level.slicePitch + size_t{box->Top / info.blockHeight} * level.rowPitch +
              size_t{box->Left / info.blockWidth} * info.blockBytes;
    return D3D_OK;
}

HRESULT BoxFromRect(const RECT& rect, D3DBOX* box)
{
    if (box == nullptr || rect.left < 0 || rect.top < 0 || rect.right < 0 || rect.bottom < 0)
        return D3DERR_INVALIDCALL;
    *box = D3DBOX{static_cast<UINT>(rect.left), static_cast<UINT>(rect.top), static_cast<UINT>(rect.right),
                  static_cast<UINT>(rect.bottom), 0, 1};
    return D3D_OK;
}

}  // namespace ossiant::d3d9
