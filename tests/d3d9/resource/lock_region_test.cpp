// Where a lock's rectangle or box starts, and which ones are refused.
#include <gtest/gtest.h>

#include "resource/lock_region.h"

using namespace ossiant::d3d9;

namespace {

struct RegionCase {
    const char* what;
    D3DFORMAT format;
    uint32_t width, height, depth;
    D3DBOX box;
    HRESULT status;
    size_t offset;
};

TEST(LockRegion, OffsetsAndRefusals)
{
    // A8R8G8B8 16 x 8: rows of 64 bytes. DXT1 16 x 16: rows of 4 blocks
    // (32 bytes). DXT1 6 x 6: 2 x 2 blocks, edges may stop at 6.
    const RegionCase cases[] = {
        {"argb inner rect", D3DFMT_A8R8G8B8, 16, 8, 1, {4, 2, 10, 6, 0, 1}, D3D_OK, 2 * 64 + 4 * 4},
        {"argb whole level", D3DFMT_A8R8G8B8, 16, 8, 1, {0, 0, 16, 8, 0, 1}, D3D_OK, 0},
        {"r5g6b5 last texel", D3DFMT_R5G6B5, 16, 8, 1, {15, 7, 16, 8, 0, 1}, D3D_OK, 7 * 32 + 15 * 2},
        {"volume slice 2", D3DFMT_L8, 8, 4, 4, {1, 1, 3, 2, 2, 4}, D3D_OK, 2 * 32 + 8 + 1},
        {"dxt1 block 1,1", D3DFMT_DXT1, 16, 16, 1, {4, 4, 12, 8, 0, 1}, D3D_OK, 32 + 8},
        {"dxt1 edge at level edge", D3DFMT_DXT1, 6, 6, 1, {4, 4, 6, 6, 0, 1}, D3D_OK, 16 + 8},
        {"dxt5 block 0,1", D3DFMT_DXT5, 8, 8, 1, {0, 4, 4, 8, 0, 1}, D3D_OK, 32},
        {"right past the level", D3DFMT_A8R8G8B8, 16, 8, 1, {0, 0, 17, 8, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"bottom past the level", D3DFMT_A8R8G8B8, 16, 8, 1, {0, 0, 16, 9, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"empty width", D3DFMT_A8R8G8B8, 16, 8, 1, {3, 0, 3, 8, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"inverted height", D3DFMT_A8R8G8B8, 16, 8, 1, {0, 5, 16, 2, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"back past the volume", D3DFMT_L8, 8, 4, 4, {0, 0, 8, 4, 1, 5}, D3DERR_INVALIDCALL, 0},
        {"empty depth", D3DFMT_L8, 8, 4, 4, {0, 0, 8, 4, 2, 2}, D3DERR_INVALIDCALL, 0},
        {"dxt1 left off grid", D3DFMT_DXT1, 16, 16, 1, {2, 0, 8, 4, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"dxt1 top off grid", D3DFMT_DXT1, 16, 16, 1, {0, 1, 8, 4, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"dxt1 right off grid", D3DFMT_DXT1, 16, 16, 1, {0, 0, 6, 4, 0, 1}, D3DERR_INVALIDCALL, 0},
        {"dxt1 bottom off grid", D3DFMT_DXT1, 16, 16, 1, {0, 0, 4, 10, 0, 1}, D3DERR_INVALIDCALL, 0},
    };
    for (const RegionCase& test : cases) {
        const FormatInfo* info = FindFormat(test.format);
        ASSERT_NE(info, nullptr) << test.what;
        const LevelLayout layout = MakeLevelLayout(*info, test.width, test.height, test.depth);
        size_t offset = 99;
        EXPECT_EQ(LockOffset(*info, layout, &test.box, &offset), test.status) << test.what;
        EXPECT_EQ(offset, test.offset) << test.what;
    }
}

TEST(LockRegion, NullBoxIsTheWholeLevel)
{
    const FormatInfo* info = FindFormat(D3DFMT_DXT1);
    ASSERT_NE(info, nullptr);
    const LevelLayout layout = MakeLevelLayout(*info, 2, 2, 1);
    EXPECT_EQ(layout.rowPitch, 8u) << "a level is never less than a block";
    EXPECT_EQ(layout.slicePitch, 8u);
    size_t offset = 99;
    EXPECT_EQ(LockOffset(*info, layout, nullptr, &offset), D3D_OK);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(LockOffset(*info, layout, nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST(LockRegion, RectsBecomeSliceZeroBoxes)
{
    D3DBOX box{};
    EXPECT_EQ(BoxFromRect(RECT{1, 2, 3, 4}, &box), D3D_OK);
    EXPECT_EQ(box.Left, 1u);
    EXPECT_EQ(box.Top, 2u);
    EXPECT_EQ(box.Right, 3u);
    EXPECT_EQ(box.Bottom, 4u);
    EXPECT_EQ(box.Front, 0u);
    EXPECT_EQ(box.Back, 1u);
    EXPECT_EQ(BoxFromRect(RECT{-1, 0, 3, 4}, &box), D3DERR_INVALIDCALL);
    EXPECT_EQ(BoxFromRect(RECT{0, -4, 3, 4}, &box), D3DERR_INVALIDCALL);
}

}  // namespace
