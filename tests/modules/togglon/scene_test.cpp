// The state profiler's scenes without a device: the generator, the
// placement and colours of the first triangles against values worked out by
// hand from the seed, and how the second scene follows the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scene/profiler_scene.h"

namespace {

using togglon::BuildScene;
using togglon::ProfilerVertex;
using togglon::SceneRandom;

TEST(TogglonScene, TheGeneratorGivesTheSequenceOfItsFormula) {
    // 2002 * 214013 + 2531011 = 430985037; >> 16 = 6576, and so on.
    SceneRandom random(2002);
    const int expected[] = {6576, 30221, 2653, 8231, 14793, 8790};
    for (int value : expected) EXPECT_EQ(random.Next(), value);
    SceneRandom unit(2002);
    EXPECT_FLOAT_EQ(unit.Unit(), 6576.0f / 32767.0f);
    // Draws cover 0..32767 and never leave it, so u stays within 0..1.
    SceneRandom range(2002);
    int lowest = 32767, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int value = range.Next();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(TogglonScene, TriangleCountsFollowTheGeometryLevel) {
    struct Case {
        int32_t level;
        uint32_t triangles;
    };
    for (const Case c : {Case{0, 100}, Case{1, 500}, Case{2, 1000}, Case{3, 0}, Case{-1, 0}})
        EXPECT_EQ(togglon::TriangleCountOf(c.level), c.triangles) << c.level;
}

struct ExpectedVertex {
    float x, y, z;
    uint32_t diffuse;  // 0 where not checked
    float u, v;
};

void ExpectVertex(const ProfilerVertex& got, const ExpectedVertex& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    if (want.diffuse != 0) {
        EXPECT_EQ(got.diffuse, want.diffuse);
    }
    EXPECT_EQ(got.u, want.u);
    EXPECT_EQ(got.v, want.v);
}

TEST(TogglonScene, TheFirstTrianglesOfBothScenesAreWhereTheDrawsPutThem) {
    // Scene A, triangle 0: draws 6576, 30221, 2653, 8231, 14793 give
    // s = 1.197241, a = 2.653388, t = (-0.838069, -0.497604, -0.097079);
    // corners (0,1,1), (1,0,1), (-1,0,1) scaled by (s, s, 1), turned by a
    // and moved by t. Its colours are draws 500 to 508 (after the 5 x 100
    // placement draws).
    SceneRandom random(togglon::kSceneSeed);
    const std::vector<ProfilerVertex> a = BuildScene(random, 100);
    ASSERT_EQ(a.size(), 300u);
    const ExpectedVertex firstA[3] = {{-1.399624f, -1.554979f, 0.902921f, 0xFFDC112Au, 0.0f, 0.0f},
                                      {-1.895444f, 0.063951f, 0.902921f, 0xFF980E26u, 0.5f, 1.0f},
                                      {0.219306f, -1.059159f, 0.902921f, 0xFFC5BD1Fu, 1.0f, 0.0f}};
    for (int k = 0; k < 3; ++k) ExpectVertex(a[k], firstA[k]);
    // Triangle 1 uses draws 5 to 9.
    const ExpectedVertex secondA[3] = {{-0.244261f, 0.023892f, 0.621357f, 0, 0.0f, 0.0f},
                                       {0.075346f, -1.247484f, 0.621357f, 0, 0.5f, 1.0f},
                                       {-1.515636f, -0.295715f, 0.621357f, 0, 1.0f, 0.0f}};
    for (int k = 0; k < 3; ++k) ExpectVertex(a[3 + k], secondA[k]);

    // Scene B starts at draw 1400 (5 + 9 per triangle of scene A).
    const std::vector<ProfilerVertex> b = BuildScene(random, 100);
    const ExpectedVertex firstB[3] = {{-0.551965f, -0.679124f, 1.211463f, 0, 0.0f, 0.0f},
                                      {-0.077604f, -0.468452f, 1.211463f, 0, 0.5f, 1.0f},
                                      {-0.341293f, -1.153485f, 1.211463f, 0, 1.0f, 0.0f}};
    for (int k = 0; k < 3; ++k) ExpectVertex(b[k], firstB[k]);
    EXPECT_NE(std::memcmp(a.data(), b.data(), a.size() * sizeof(ProfilerVertex)), 0);
}

TEST(TogglonScene, EveryTriangleStaysInsideTheRangesOfItsDraws) {
    SceneRandom random(togglon::kSceneSeed);
    for (uint32_t count : {100u, 500u, 1000u}) {
        const std::vector<ProfilerVertex> scene = BuildScene(random, count);
        ASSERT_EQ(scene.size(), count * 3);
        for (size_t i = 0; i < scene.size(); i += 3) {
            // All three corners share z = 1 + tz, tz in -1..1; x and y lie
            // within the scale (at most 2) of the translation (-1..1).
            EXPECT_EQ(scene[i].z, scene[i + 1].z);
            EXPECT_EQ(scene[i].z, scene[i + 2].z);
            EXPECT_GE(scene[i].z, 0.0f);
            EXPECT_LE(scene[i].z, 2.0f);
            for (size_t k = i; k < i + 3; ++k) {
                EXPECT_LE(std::abs(scene[k].x), 3.0001f);
                EXPECT_LE(std::abs(scene[k].y), 3.0001f);
                EXPECT_EQ(scene[k].diffuse >> 24, 0xFFu);
            }
        }
    }
}

TEST(TogglonScene, TheSameSeedGivesTheSameBytes) {
    SceneRandom first(togglon::kSceneSeed);
    SceneRandom second(togglon::kSceneSeed);
    const std::vector<ProfilerVertex> a = BuildScene(first, 500);
    const std::vector<ProfilerVertex> b = BuildScene(second, 500);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(ProfilerVertex)), 0);
}

}  // namespace
