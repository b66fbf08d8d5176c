// The hidden surface removal scene without a device: the seeded triangle
// cloud, its order for each sorting profile and the vertices the test's
// vertex buffer holds. Kept apart from the test object so that the scene
// can be checked on its own, byte for byte.
#pragma once

#include <cstdint>
#include <vector>

namespace occludra {

// The generator every build starts from: state = state * 214013 + 2531011
// (mod 2^32), output (state >> 16) & 0x7FFF. Our own, so that the scene does
// not depend on the C library's rand or on other callers of it.
class SceneRandom {
public:
    explicit SceneRandom(uint32_t seed) : state_(seed) {}
    // 0 to 32767.
    int Next();
    // Next() scaled to [0, 1] by the 32-bit factor 1 / 32767.
    float Unit();

private:
    uint32_t state_;
};

// The seed every build starts from, so the scene is the same in every run
// and after every reset.
constexpr uint32_t kSceneSeed = 2002;
constexpr float kUnitScale = 3.0518509e-05f;

// One generated triangle: vertex 0, 1, 2.
struct SceneTriangle {
    float x0, y0, z0, x1, y1, z1, x2, y2, z2;
};
static_assert(sizeof(SceneTriangle) == 36, "three float positions");

// One vertex of the buffer: position, 0xAARRGGBB colour, texture coordinates.
struct SceneVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SceneVertex) == 24, "the layout kSceneVertexFvf describes");
constexpr uint32_t kSceneVertexFvf = 0x142;  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1

// Sorting profiles.
constexpr int32_t kUnsorted = 0;
constexpr int32_t kBackToFront = 1;
constexpr int32_t kFrontToBack = 2;

// 200, 2000, 20000 for geometry level 0, 1, 2; 0 for other values.
uint32_t TriangleCountOf(int32_t geometryLevel);

// The triangles in generation order (five draws each from a generator that
// has already been seeded).
std::vector<SceneTriangle> GenerateTriangles(SceneRandom& random, uint32_t triangleCount);

// The sum of the nine coordinates in double precision: larger is farther
// from the camera, on the whole.
double TriangleKey(const SceneTriangle& t);

// Orders the triangles for a sorting profile: 1 decreasing key, 2
// increasing key, anything else leaves the generation order. Equal keys keep
// their generation order, so a build is the same on every library.
void SortTriangles(std::vector<SceneTriangle>& triangles, int32_t sortingProfile);

// Every vertex of one build in buffer order (triangleCount * 3): generation
// from the seed, sorting, then three colour draws per vertex in buffer order.
std::vector<SceneVertex> BuildSceneVertices(uint32_t triangleCount, int32_t sortingProfile);

}  // namespace occludra
