// The filters' weights, checked against values worked out by hand.
#include <gtest/gtest.h>

#include "d3dx9/texture.h"
#include "image/resample.h"

namespace {

using namespace ossiant::d3dx9;

// A 1-row image of red values.
RgbaVolume Row(std::initializer_list<float> values) {
    RgbaVolume v;
    v.width = static_cast<uint32_t>(values.size());
    v.height = 1;
    for (float x : values) v.texels.push_back(Rgba{x, 0, 0, 1});
    return v;
}

std::vector<float> Reds(const RgbaVolume& v) {
    std::vector<float> out;
    for (const Rgba& t : v.texels) out.push_back(t.r);
    return out;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " texel " << i;
}

TEST(Resample, TriangleHalvingWeighsOneThreeThreeOne) {
    const RgbaVolume source = Row({8, 16, 32, 64, 128, 0, 4, 2});
    RgbaVolume mirrored, clamped;
    ASSERT_TRUE(Resample(source, 4, 1, 1, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U, mirrored));
    ASSERT_TRUE(Resample(source, 4, 1, 1, D3DX_FILTER_TRIANGLE, clamped));
    // Texel i: 1/8 s[2i-1] + 3/8 s[2i] + 3/8 s[2i+1] + 1/8 s[2i+2]. At the
    // left edge s[-1] mirrors to s[0]; at the right s[8] mirrors to s[7]
    // (clamping gives the same texels for a 1-texel overhang).
    const std::vector<float> want = {
        (8 + 3 * 8 + 3 * 16 + 32) / 8.0f,
        (16 + 3 * 32 + 3 * 64 + 128) / 8.0f,
        (64 + 3 * 128 + 3 * 0 + 4) / 8.0f,
        (0 + 3 * 4 + 3 * 2 + 2) / 8.0f,
    };
    ExpectNear(Reds(mirrored), want, "mirrored");
    ExpectNear(Reds(clamped), want, "clamped");
}

TEST(Resample, MirrorDiffersFromClampPastOneTexel) {
    // Quartering reaches two texels past the edge: mirror reads s[1] at -2,
    // clamp reads s[0].
    const RgbaVolume source = Row({0, 100, 0, 0, 0, 0, 0, 0});
    RgbaVolume mirrored, clamped;
    ASSERT_TRUE(Resample(source, 2, 1, 1, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U, mirrored));
    ASSERT_TRUE(Resample(source, 2, 1, 1, D3DX_FILTER_TRIANGLE, clamped));
    // Tent of half-width 4 around 2: texel j gets the tent's area over [j, j+1].
    // Areas (x 32): j=-2 1, -1 3, 0 5, 1 7, 2 7, 3 5, 4 3, 5 1. s[1] = 100 is
    // counted at j = 1, and mirrored at j = -2.
    EXPECT_NEAR(mirrored.texels[0].r, 100.0f * (7 + 1) / 32, 1e-4f);
    EXPECT_NEAR(clamped.texels[0].r, 100.0f * 7 / 32, 1e-4f);
}

TEST(Resample, TwoDimensionalWeightsAreProducts) {
    // 4 x 4 with a single 1 at (1, 2); halve with mirroring. Destination
    // (0, 1) covers columns -1..2 and rows 1..4: weight of column 1 is 3/8,
    // of row 2 is 3/8.
    RgbaVolume source;
    source.width = source.height = 4;
    source.texels.assign(16, Rgba{0, 0, 0, 0});
    source.At(1, 2).r = 1;
    RgbaVolume out;
    ASSERT_TRUE(Resample(source, 2, 2, 1, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, out));
    EXPECT_NEAR(out.At(0, 1).r, 3.0f / 8 * 3.0f / 8, 1e-6f);
    // Destination (0, 0): row 2 has weight 1/8 there.
    EXPECT_NEAR(out.At(0, 0).r, 3.0f / 8 * 1.0f / 8, 1e-6f);
    // Destination (1, 0): column 1 is its left neighbour's (1/8); row 2 (1/8).
    EXPECT_NEAR(out.At(1, 0).r, 1.0f / 8 * 1.0f / 8, 1e-6f);
}

TEST(Resample, BoxPointLinearAndNone) {
    const RgbaVolume source = Row({10, 20, 30, 40, 50, 60});
    RgbaVolume out;
    ASSERT_TRUE(Resample(source, 3, 1, 1, D3DX_FILTER_BOX, out));
    ExpectNear(Reds(out), {15, 35, 55}, "box halves average pairs");
    ASSERT_TRUE(Resample(source, 2, 1, 1, D3DX_FILTER_BOX, out));
    ExpectNear(Reds(out), {20, 50}, "box thirds average triples");
    ASSERT_TRUE(Resample(source, 3, 1, 1, D3DX_FILTER_POINT, out));
    ExpectNear(Reds(out), {20, 40, 60}, "point takes the texel under each centre");
    ASSERT_TRUE(Resample(source, 3, 1, 1, D3DX_FILTER_LINEAR, out));
    ExpectNear(Reds(out), {15, 35, 55}, "linear between the two nearest centres");
    ASSERT_TRUE(Resample(Row({10, 20}), 4, 1, 1, D3DX_FILTER_POINT, out));
    ExpectNear(Reds(out), {10, 10, 20, 20}, "point doubling");
    ASSERT_TRUE(Resample(Row({10, 20}), 4, 1, 1, D3DX_FILTER_LINEAR, out));
    ExpectNear(Reds(out), {10, 12.5f, 17.5f, 20}, "linear doubling, clamped at the edges");
    ASSERT_TRUE(Resample(source, 8, 1, 1, D3DX_FILTER_NONE, out));
    ExpectNear(Reds(out), {10, 20, 30, 40, 50, 60, 0, 0}, "none pads with transparent black");
    EXPECT_EQ(out.texels[7].a, 0.0f);
}

TEST(Resample, SameSizeIsACopyAndBadFiltersAreRefused) {
    const RgbaVolume source = Row({1, 9, 1});
    RgbaVolume out;
    ASSERT_TRUE(Resample(source, 3, 1, 1, D3DX_FILTER_TRIANGLE, out));
    ExpectNear(Reds(out), {1, 9, 1}, "no blur when the size stays");
    EXPECT_FALSE(Resample(source, 2, 1, 1, 0, out));
    EXPECT_FALSE(Resample(source, 2, 1, 1, 6, out));
    EXPECT_FALSE(IsValidFilter(D3DX_DEFAULT));
}

TEST(Resample, VolumesFilterAlongDepth) {
    RgbaVolume source;
    source.width = source.height = 1;
    source.depth = 4;
    for (float z : {0.0f, 8.0f, 16.0f, 40.0f}) source.texels.push_back(Rgba{z, 0, 0, 1});
    RgbaVolume out;
    ASSERT_TRUE(Resample(source, 1, 1, 2, D3DX_FILTER_BOX, out));
    EXPECT_NEAR(out.At(0, 0, 0).r, 4.0f, 1e-5f);
    EXPECT_NEAR(out.At(0, 0, 1).r, 28.0f, 1e-5f);
}

}  // namespace
