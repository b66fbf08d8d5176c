// Flexible vertex formats as the fixed-function key sees them, including
// the formats the benchmarks use.
#include <array>

#include <gtest/gtest.h>

#include "fixed/fvf_layout.h"

namespace {

using namespace ossiant::d3d9::fixed;

TEST(FixedFvf, FormatsTheBenchmarksUse) {
    struct Case {
        const char* name;
        DWORD fvf;
        bool rhw, normal, diffuse, specular;
        int sets;
        std::array<uint8_t, 3> sizes;
    };
    const Case cases[] = {
        {"XYZ | DIFFUSE | TEX1", 0x142, false, false, true, false, 1, {2, 0, 0}},
        {"XYZRHW | DIFFUSE | TEX1", D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, true, false, true, false, 1, {2, 0, 0}},
        {"mesh with tangent frames", 0x140312, false, true, false, false, 3, {2, 3, 3}},
        {"XYZB2 | NORMAL | SPECULAR | TEX2 (1, 4)",
         D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_SPECULAR | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) |
             D3DFVF_TEXCOORDSIZE4(1),
         false, true, false, true, 2, {1, 4, 0}},
    };
    for (const Case& c : cases) {
        VertexLayout layout;
        ASSERT_EQ(LayoutFromFvf(c.fvf, layout), S_OK) << c.name;
        EXPECT_EQ(layout.preTransformed, c.rhw) << c.name;
        EXPECT_EQ(layout.hasNormal, c.normal) << c.name;
        EXPECT_EQ(layout.hasDiffuse, c.diffuse) << c.name;
        EXPECT_EQ(layout.hasSpecular, c.specular) << c.name;
        ASSERT_EQ(layout.texCoordCount, c.sets) << c.name;
        for (int n = 0; n < c.sets; ++n) EXPECT_EQ(layout.texCoordSize[n], c.sizes[n]) << c.name << " set " << n;
    }
}

TEST(FixedFvf, RefusesFormatsWithoutAPositionOrWithReservedBits) {
    const DWORD bad[] = {0, D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DFVF_XYZ | D3DFVF_RESERVED0, 0x4004u,
                         D3DFVF_XYZ | (9u << D3DFVF_TEXCOUNT_SHIFT)};
    for (DWORD fvf : bad) {
        VertexLayout layout;
        layout.hasNormal = true;
        EXPECT_EQ(LayoutFromFvf(fvf, layout), D3DERR_INVALIDCALL) << std::hex << fvf;
        EXPECT_TRUE(layout.hasNormal) << "left untouched";
    }
}

}  // namespace
