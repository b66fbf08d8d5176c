// The hidden surface removal scene without a device: the generator, the
// placement of the triangles, their order for each sorting profile and the
// colours, checked against values worked out here independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/scene_generator.h"

namespace {

using occludra::BuildSceneVertices;
using occludra::SceneRandom;
using occludra::SceneVertex;
using occludra::TriangleCountOf;

// The same generator written out again: the scene's numbers are checked
// against this, not against the module's own code.
struct ReferenceLcg {
    // Full 32-bit generator state; the seed is the first value, and each Next advances it once.
    uint32_t state;
    // Multiplies and adds in uint32_t, so the update wraps modulo 2^32. It returns bits 16 to 30
    // of the new state, a value from 0 to 32767.
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // The product is formed in float before widening, so it rounds the same way as a 32-bit Unit.
    // Draw 6576 gives about 0.20069.
    double Unit() { return static_cast<float>(Next()) * 3.0518509e-05f; }
};

// Triangle i of the generation order, from five draws: scale, angle, x, y, z.
std::array<double, 9> ReferenceTriangle(ReferenceLcg& lcg) {
    // Each call uses five consecutive draws, so triangle i starts at draw 5i. The scale lies in
    // [0, 2]; draw 6576 gives |(0.20069 - 0.5) * 2| * 2 = 1.19724.
    const double s = std::fabs((lcg.Unit() - 0.5) * 2.0) * 2.0;
    // The angle covers about -pi to pi; draw 30221 gives (0.92230 - 0.5) * 6.2831855 = 2.65339.
    const double a = (lcg.Unit() - 0.5) * 6.2831855;
    // Each translation lies in [-45, 45]; draw 2653 gives (0.080966 - 0.5) * 90 = -37.7131.
    const double tx = (lcg.Unit() - 0.5) * 90.0;
    const double ty = (lcg.Unit() - 0.5) * 90.0;
    const double tz = (lcg.Unit() - 0.5) * 90.0;
    // The apex and two base corners are scaled by s, rotated by a about the origin, then moved by
    // (tx, ty).
    const double base[3][2] = {{0, 10}, {10, 0}, {-10, 0}};
    std::array<double, 9> t{};
    for (int k = 0; k < 3; ++k) {
        const double x = base[k][0] * s;
        const double y = base[k][1] * s;
        t[k * 3 + 0] = x * std::cos(a) - y * std::sin(a) + tx;
        t[k * 3 + 1] = x * std::sin(a) + y * std::cos(a) + ty;
        // All three vertices share one depth, 10 + tz, which lies between -35 and 55. The first
        // triangle gets 10 - 4.36857 = 5.631427.
        t[k * 3 + 2] = 10.0 + tz;
    }
    return t;
}

// Triangle i occupies vertices 3i to 3i+2. The result is x, y, z for each vertex in buffer order.
std::array<float, 9> PositionsOf(const std::vector<SceneVertex>& v, size_t triangle) {
    std::array<float, 9> p{};
    for (int k = 0; k < 3; ++k) {
        const SceneVertex& vertex = v[triangle * 3 + k];
        p[k * 3 + 0] = vertex.x;
        p[k * 3 + 1] = vertex.y;
        p[k * 3 + 2] = vertex.z;
    }
    return p;
}

// The sort key is the plain sum of all nine coordinates, accumulated in double in vertex order.
double KeyOf(const std::vector<SceneVertex>& v, size_t triangle) {
    double sum = 0;
    for (float c : PositionsOf(v, triangle)) sum += c;
    return sum;
}

// The levels that have scenes; 0, 1 and 2 give 200, 2000 and 20000 triangles.
constexpr int32_t kLevels[] = {0, 1, 2};
// Profile 0 is the generation order, 1 is back to front and 2 is front to back, as the sorting
// tests use them.
constexpr int32_t kProfiles[] = {0, 1, 2};

TEST(SceneRandomTest, FollowsTheGeneratorFromItsSeed) {
    // Worked out by hand from state = state * 214013 + 2531011, seed 2002.
    const int expected[] = {6576, 30221, 2653, 8231, 14793, 8790};
    // A fresh generator from the same seed must yield exactly the hand-computed sequence.
    SceneRandom random(2002);
    for (int value : expected) EXPECT_EQ(random.Next(), value);
    // Unit is the next output scaled by the 32-bit 1 / 32767.
    SceneRandom again(2002);
    // Unit consumes one Next, so a second generator with the same seed restarts the sequence at
    // 6576.
    EXPECT_FLOAT_EQ(again.Unit(), 6576 * 3.0518509e-05f);
    EXPECT_FLOAT_EQ(again.Unit(), 30221 * 3.0518509e-05f);
}

TEST(SceneRandomTest, TheSceneDoesNotUseTheCLibrarysGenerator) {
    // Reseeding the C library generator differently before each build, and advancing it once,
    // would change the second build if the scene drew from std::rand.
    std::srand(77);
    const std::vector<SceneVertex> first = BuildSceneVertices(200, 0);
    std::srand(12345);
    (void)std::rand();
    const std::vector<SceneVertex> second = BuildSceneVertices(200, 0);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(SceneVertex)), 0);
}

TEST(SceneBuildTest, TriangleCountsAndBufferSizes) {
    struct Case {
        int32_t level;
        uint32_t triangles;
        size_t bytes;
    };
    // Each triangle takes 72 bytes, which is three 24-byte vertices; 200 * 72 = 14400. Levels
    // outside 0 to 2 give no triangles and an empty buffer.
    const Case cases[] = {{0, 200, 14400}, {1, 2000, 144000}, {2, 20000, 1440000}, {-1, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(TriangleCountOf(c.level), c.triangles);
        // Profile 2 is used so that the size check also covers a sorted build.
        EXPECT_EQ(BuildSceneVertices(TriangleCountOf(c.level), 2).size() * sizeof(SceneVertex), c.bytes);
    }
}

TEST(SceneBuildTest, TwoBuildsAreByteIdenticalForEveryLevelAndProfile) {
    for (int32_t level : kLevels) {
        // Profile 7 is unknown, so it is included to check that the fallback path is deterministic
        // as well.
        for (int32_t profile : {0, 1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " profile " << profile);
            const std::vector<SceneVertex> a = BuildSceneVertices(TriangleCountOf(level), profile);
            const std::vector<SceneVertex> b = BuildSceneVertices(TriangleCountOf(level), profile);
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(SceneVertex)), 0);
        }
    }
}

TEST(SceneBuildTest, FirstTriangleMatchesHandWorkedValues) {
    // Draws 6576, 30221, 2653, 8231, 14793: s = 1.19724, a = 2.65339,
    // translation (-37.7131, -22.3922, -4.36857).
    const std::vector<SceneVertex> v = BuildSceneVertices(200, 0);
    // Each expected point is the base corner scaled by 1.19724, rotated by 2.65339 and translated.
    // The apex (0, 10) maps to about (-43.33, -32.97).
    const float expected[3][3] = {{-43.32864f, -32.96595f, 5.631427f},
                                  {-48.28685f, -16.77665f, 5.631427f},
                                  {-27.13934f, -28.00774f, 5.631427f}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(v[k].x, expected[k][0], 1e-3);
        EXPECT_NEAR(v[k].y, expected[k][1], 1e-3);
        EXPECT_NEAR(v[k].z, expected[k][2], 1e-3);
    }
}

// A single reference generator runs through all positions and then all colours, so this test pins
// down the draw order as well as the values.
TEST(SceneBuildTest, UnsortedBuildIsTheGenerationOrderWithColoursDrawnAfterAllPositions) {
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        const uint32_t count = TriangleCountOf(level);
        const std::vector<SceneVertex> v = BuildSceneVertices(count, 0);
        // Seed 2002 is the value the scene generator starts from, as the first test shows.
        ReferenceLcg lcg{2002};
        for (uint32_t i = 0; i < count; ++i) {
            const std::array<double, 9> want = ReferenceTriangle(lcg);
            const std::array<float, 9> got = PositionsOf(v, i);
            // The tolerance allows for the module computing in float while the reference computes
            // in double.
            for (int c = 0; c < 9; ++c) ASSERT_NEAR(got[c], want[c], 2e-3) << "triangle " << i << " coordinate " << c;
        }
        // Then R, G, B for every vertex in buffer order.
        for (size_t i = 0; i < v.size(); ++i) {
            // Each channel is Unit * 255 truncated toward zero. Three draws per vertex follow the
            // 5 * count position draws.
            const uint32_t r = static_cast<uint32_t>(static_cast<float>(lcg.Unit()) * 255.0f);
            const uint32_t g = static_cast<uint32_t>(static_cast<float>(lcg.Unit()) * 255.0f);
            const uint32_t b = static_cast<uint32_t>(static_cast<float>(lcg.Unit()) * 255.0f);
            // Alpha is fixed at 0xFF. Red, green and blue are packed into bits 16, 8 and 0.
            ASSERT_EQ(v[i].diffuse, 0xFF000000u | (r << 16) | (g << 8) | b) << "vertex " << i;
        }
    }
}

TEST(SceneBuildTest, SortedBuildsFollowTheKey) {
    for (int32_t level : kLevels) {
        SCOPED_TRACE(level);
        const uint32_t count = TriangleCountOf(level);
        const std::vector<SceneVertex> backToFront = BuildSceneVertices(count, 1);
        const std::vector<SceneVertex> frontToBack = BuildSceneVertices(count, 2);
        // Neighbouring keys may be equal; only an inversion fails.
        for (uint32_t i = 0; i + 1 < count; ++i) {
            ASSERT_GE(KeyOf(backToFront, i), KeyOf(backToFront, i + 1)) << i;
            ASSERT_LE(KeyOf(frontToBack, i), KeyOf(frontToBack, i + 1)) << i;
        }
        // Sorting really happened: the ends are the extremes of the cloud.
        EXPECT_GT(KeyOf(backToFront, 0), KeyOf(backToFront, count - 1));
        // TriangleKey is the same sum.
        const std::array<float, 9> p = PositionsOf(backToFront, 0);
        // Rebuilds the first sorted triangle from its nine coordinates in vertex order, x, y, z
        // per vertex.
        const occludra::SceneTriangle t{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
        // The comparison is exact, so TriangleKey has to produce the same value as KeyOf's double
        // sum of these floats.
        EXPECT_EQ(occludra::TriangleKey(t), KeyOf(backToFront, 0));
    }
}

TEST(SceneBuildTest, UnknownSortingProfilesKeepTheGenerationOrder) {
    // Level 1 size. Unknown profiles must match profile 0 byte for byte.
    const std::vector<SceneVertex> unsorted = BuildSceneVertices(2000, 0);
    for (int32_t profile : {-1, 3, 100}) {
        const std::vector<SceneVertex> other = BuildSceneVertices(2000, profile);
        EXPECT_EQ(std::memcmp(unsorted.data(), other.data(), unsorted.size() * sizeof(SceneVertex)), 0) << profile;
    }
}

TEST(SceneBuildTest, PositionsDoNotDependOnSortingButColoursDo) {
    for (int32_t level : kLevels) {
        SCOPED_TRACE(level);
        const uint32_t count = TriangleCountOf(level);
        std::vector<std::vector<SceneVertex>> builds;
        for (int32_t profile : kProfiles) builds.push_back(BuildSceneVertices(count, profile));

        // The same triangles, as a multiset.
        auto sortedPositions = [count](const std::vector<SceneVertex>& v) {
            std::vector<std::array<float, 9>> all;
            for (uint32_t i = 0; i < count; ++i) all.push_back(PositionsOf(v, i));
            std::sort(all.begin(), all.end());
            return all;
        };
        const auto reference = sortedPositions(builds[0]);
        EXPECT_EQ(sortedPositions(builds[1]), reference);
        EXPECT_EQ(sortedPositions(builds[2]), reference);

        // Colours are drawn in buffer order, so each triangle carries other
        // colours once it has moved.
        auto colourOf = [count](const std::vector<SceneVertex>& v) {
            std::vector<std::pair<std::array<float, 9>, std::array<uint32_t, 3>>> all;
            for (uint32_t i = 0; i < count; ++i)
                all.push_back({PositionsOf(v, i), {v[i * 3].diffuse, v[i * 3 + 1].diffuse, v[i * 3 + 2].diffuse}});
            std::sort(all.begin(), all.end());
            return all;
        };
        const auto unsortedColours = colourOf(builds[0]);
        const auto sortedColours = colourOf(builds[2]);
        size_t recoloured = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (unsortedColours[i].second != sortedColours[i].second) ++recoloured;
        // Colours follow buffer slots rather than triangles, so almost every moved triangle
        // differs. The threshold truncates: 200 gives 180 and 2000 gives 1800.
        EXPECT_GT(recoloured, count * 9 / 10);
    }
}

TEST(SceneBuildTest, EveryVertexIsOpaqueScreenParallelAndMapped) {
    for (int32_t level : kLevels) {
        for (int32_t profile : kProfiles) {
            SCOPED_TRACE(testing::Message() << "level " << level << " profile " << profile);
            const std::vector<SceneVertex> v = BuildSceneVertices(TriangleCountOf(level), profile);
            // Steps one triangle at a time; i is its first vertex.
            for (size_t i = 0; i < v.size(); i += 3) {
                for (int k = 0; k < 3; ++k) ASSERT_EQ(v[i + k].diffuse >> 24, 0xFFu) << i + k;
                // Within a triangle the depths compare exactly, because all three vertices take
                // the same value.
                ASSERT_EQ(v[i].z, v[i + 1].z) << i;
                ASSERT_EQ(v[i].z, v[i + 2].z) << i;
                // The bounds are 10 +/- 45, the extremes of the depth formula for Unit in [0, 1].
                ASSERT_GE(v[i].z, -35.0f);
                ASSERT_LE(v[i].z, 55.0f);
                // Texture coordinates are fixed per corner: (0, 0), (0.5, 1) and (1, 0) in vertex
                // order.
                ASSERT_EQ(v[i].u, 0.0f);
                ASSERT_EQ(v[i].v, 0.0f);
                ASSERT_EQ(v[i + 1].u, 0.5f);
                ASSERT_EQ(v[i + 1].v, 1.0f);
                ASSERT_EQ(v[i + 2].u, 1.0f);
                ASSERT_EQ(v[i + 2].v, 0.0f);
            }
        }
    }
}

}  // namespace
