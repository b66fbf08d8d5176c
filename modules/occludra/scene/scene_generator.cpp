/*
 * Builds the occlusion test's vertex list without a device. A seeded generator places each
 * triangle with five draws, and the triangles may then be reordered by their summed-coordinate
 * key. Only after that are three colour channels drawn per vertex, in buffer order. The seed is
 * fixed and the generator is the module's own, so every build with the same count and sorting
 * profile gives the same bytes.
 */
#include "scene/scene_generator.h"

#include <algorithm>
#include <cmath>

#include "d3dx9/math.h"

namespace occludra {
namespace {

// The base triangle every triangle is scaled, turned and moved from.
const D3DXVECTOR3 kBaseVertices[3] = {{0.0f, 10.0f, 10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f}};

constexpr float kTwoPi = 6.2831855f;
constexpr float kSpread = 90.0f;  // translations between -45 and 45

// Texture coordinates of vertex 0, 1, 2.
constexpr float kTexU[3] = {0.0f, 0.5f, 1.0f};
constexpr float kTexV[3] = {0.0f, 1.0f, 0.0f};

// One colour channel: the integer part of u * 255.
uint32_t Channel(SceneRandom& random) {
    // The clamp keeps the channel within 0 to 255, whatever the rounding of u * 255.
    const float scaled = random.Unit() * 255.0f;
    const int value = static_cast<int>(scaled);
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

}  // namespace

int SceneRandom::Next() {
    // Unsigned arithmetic wraps, which gives the mod 2^32 step; only bits 16 to 30 of the state
    // are returned.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

float SceneRandom::Unit() { return static_cast<float>(Next()) * kUnitScale; }

uint32_t TriangleCountOf(int32_t geometryLevel) {
    switch (geometryLevel) {
        case 0: return 200;
        case 1: return 2000;
        case 2: return 20000;
        default: return 0;
    }
}

std::vector<SceneTriangle> GenerateTriangles(SceneRandom& random, uint32_t triangleCount) {
    std::vector<SceneTriangle> triangles(triangleCount);
    for (SceneTriangle& triangle : triangles) {
        // Example: u = 0.75 gives scale |0.5| * 2 = 1.0, while u = 0.5 collapses the triangle to a
        // point. Scale spans 0 to 2 and acts on x and y only.
        const float scale = std::fabs((random.Unit() - 0.5f) * 2.0f) * 2.0f;
        const float angle = (random.Unit() - 0.5f) * kTwoPi;

        D3DXMATRIX m;
        D3DXMATRIX step;
        D3DXMatrixIdentity(&m);
        D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&step, scale, scale, 1.0f));
        D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, angle));
        // The translation is written into the last row after scaling and rotation, so it applies
        // last. Every vertex keeps z = 10 + tz, between -35 and 55, so each triangle stays
        // parallel to the screen.
        m._41 = (random.Unit() - 0.5f) * kSpread;
        m._42 = (random.Unit() - 0.5f) * kSpread;
        m._43 = (random.Unit() - 0.5f) * kSpread;

        D3DXVECTOR3 v[3];
        for (int k = 0; k < 3; ++k) D3DXVec3TransformCoord(&v[k], &kBaseVertices[k], &m);
        triangle = {v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z};
    }
    return triangles;
}

double TriangleKey(const SceneTriangle& t) {
    double sum = 0.0;
    sum += t.x0;
    sum += t.y0;
    sum += t.z0;
    sum += t.x1;
    sum += t.y1;
    sum += t.z1;
    sum += t.x2;
    sum += t.y2;
    sum += t.z2;
    return sum;
}

void SortTriangles(std::vector<SceneTriangle>& triangles, int32_t sortingProfile) {
    // Unsorted and unknown profiles return before any key is computed.
    if (sortingProfile != kBackToFront && sortingProfile != kFrontToBack) return;
    // Keys once per triangle rather than twice per comparison.
    struct Keyed {
        double key;
        SceneTriangle triangle;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(triangles.size());
    for (const SceneTriangle& t : triangles) keyed.push_back({TriangleKey(t), t});
    // Example: keys 60, 30, 90 come out as 90, 60, 30 for back to front and 30, 60, 90 for front
    // to back.
    if (sortingProfile == kBackToFront)
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    else
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (size_t i = 0; i < keyed.size(); ++i) triangles[i] = keyed[i].triangle;
}

std::vector<SceneVertex> BuildSceneVertices(uint32_t triangleCount, int32_t sortingProfile) {
    // A fresh generator for every build, so the scene never depends on earlier builds.
    SceneRandom random(kSceneSeed);
    std::vector<SceneTriangle> triangles = GenerateTriangles(random, triangleCount);
    SortTriangles(triangles, sortingProfile);

    std::vector<SceneVertex> vertices;
    // The size_t cast comes before the multiply, so the reserve cannot wrap in 32 bits.
    vertices.reserve(static_cast<size_t>(triangleCount) * 3);
    for (const SceneTriangle& t : triangles) {
        const float positions[3][3] = {{t.x0, t.y0, t.z0}, {t.x1, t.y1, t.z1}, {t.x2, t.y2, t.z2}};
        for (int k = 0; k < 3; ++k) {
            // Colours follow the final order: R, G, B drawn in turn.
            const uint32_t r = Channel(random);
            const uint32_t g = Channel(random);
            const uint32_t b = Channel(random);
            vertices.push_back({positions[k][0], positions[k][1], positions[k][2], 0xFF000000u | (r << 16) | (g << 8) | b,
                                kTexU[k], kTexV[k]});
        }
    }
    return vertices;
}

}  // namespace occludra
