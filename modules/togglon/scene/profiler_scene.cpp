/*
 * Builds the profiler's scenes from a generator the caller owns. All triangle placements are drawn
 * first, five draws each, and then nine colour draws per triangle in vertex order. The generator
 * is passed by reference, so a second call continues its sequence and gives a different scene.
 */
#include "scene/profiler_scene.h"

#include <cmath>

#include "d3dx9/math.h"

namespace togglon {
namespace {

// The corners every triangle is scaled, turned and moved from.
const D3DXVECTOR3 kCorners[3] = {{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}};
constexpr float kTexU[3] = {0.0f, 0.5f, 1.0f};
constexpr float kTexV[3] = {0.0f, 1.0f, 0.0f};
constexpr float kTwoPi = 6.2831855f;

uint32_t Channel(SceneRandom& random) {
    // u is at most 1, so the channel is at most 255.
    return static_cast<uint32_t>(static_cast<int>(255.0f * random.Unit()));
}

}  // namespace

int SceneRandom::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

// Divides by 32767, so the largest output gives exactly 1.
float SceneRandom::Unit() { return static_cast<float>(Next()) / 32767.0f; }

uint32_t TriangleCountOf(int32_t geometryLevel) {
    switch (geometryLevel) {
        case 0: return 100;
        case 1: return 500;
        case 2: return 1000;
        default: return 0;
    }
}

std::vector<ProfilerVertex> BuildScene(SceneRandom& random, uint32_t triangleCount) {
    // The positions first, then the colours: the draws come in that order.
    std::vector<D3DXVECTOR3> positions(static_cast<size_t>(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        // Example: u = 0.25 gives scale 2 * |2 * -0.25| = 1.0. Corners lie one unit out, and
        // translations span -1 to 1.
        const float scale = 2.0f * std::fabs(2.0f * (random.Unit() - 0.5f));
        const float angle = kTwoPi * (random.Unit() - 0.5f);
        D3DXMATRIX m;
        D3DXMATRIX step;
        D3DXMatrixIdentity(&m);
        D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&step, scale, scale, 1.0f));
        D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, angle));
        m._41 = 2.0f * (random.Unit() - 0.5f);
        m._42 = 2.0f * (random.Unit() - 0.5f);
        m._43 = 2.0f * (random.Unit() - 0.5f);
        for (int k = 0; k < 3; ++k) D3DXVec3TransformCoord(&positions[t * 3 + k], &kCorners[k], &m);
    }
    std::vector<ProfilerVertex> vertices(positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const uint32_t r = Channel(random);
        const uint32_t g = Channel(random);
        const uint32_t b = Channel(random);
        // Texture coordinates follow the corner index, i % 3.
        const int k = static_cast<int>(i % 3);
        vertices[i] = {positions[i].x, positions[i].y, positions[i].z, 0xFF000000u | (r << 16) | (g << 8) | b,
                       kTexU[k], kTexV[k]};
    }
    return vertices;
}

}  // namespace togglon
