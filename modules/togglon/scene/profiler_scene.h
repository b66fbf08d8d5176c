// The state profiler's two scenes without a device: seeded triangles placed
// in world space once, with a colour per vertex. Kept apart from the test
// object so that the vertex buffers' bytes can be checked on their own.
#pragma once

#include <cstdint>
#include <vector>

namespace togglon {

// state = state * 214013 + 2531011 (mod 2^32), output (state >> 16) & 0x7FFF.
// Our own, so the scenes do not depend on the C library's rand.
class SceneRandom {
public:
    explicit SceneRandom(uint32_t seed) : state_(seed) {}
    int Next();     // 0 to 32767
    float Unit();   // Next() / 32767 in single precision, 0 to 1

private:
    uint32_t state_;
};

// Every restore starts from this seed, so both scenes come back identical.
constexpr uint32_t kSceneSeed = 2002;

// One vertex of a vertex buffer: position, 0xAARRGGBB colour, texture
// coordinates.
struct ProfilerVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(ProfilerVertex) == 24, "the layout kProfilerVertexFvf describes");
constexpr uint32_t kProfilerVertexFvf = 0x142;  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
constexpr uint32_t kProfilerVertexStride = sizeof(ProfilerVertex);

// 100, 500, 1000 triangles for geometry level 0, 1, 2; 0 for other values.
uint32_t TriangleCountOf(int32_t geometryLevel);

// One scene of `triangleCount` triangles (3 vertices each) drawn from
// `random`: five draws per triangle for its placement, then nine per
// triangle for the colours. Scene B is the next call on the same generator.
std::vector<ProfilerVertex> BuildScene(SceneRandom& random, uint32_t triangleCount);

}  // namespace togglon
