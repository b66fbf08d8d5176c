/*
 * Works out a new order for a mesh's faces and vertices without touching any buffer.
 * PlanOptimization stably sorts faces by attribute and may reorder each run of equal attributes
 * for the vertex cache through meshoptimizer, using Canonical and a map to recover which old face
 * each output triangle was. It then renumbers vertices by first use or in old order, optionally
 * dropping unused ones, rewrites the indices and builds the attribute table. RemapAdjacency
 * carries an old adjacency array over to the face order the plan produced.
 */
#include "mesh/optimization_plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

#include <meshoptimizer.h>

#include "mesh/adjacency.h"

namespace ossiant::d3dx9 {
namespace {

using Triangle = std::array<uint32_t, 3>;

// The same triangle whichever corner it starts from (winding kept): its
// smallest rotation.
Triangle Canonical(const uint32_t* t) {
    // Example: (5,2,7) and (7,5,2) both become (2,7,5), the lexicographically smallest rotation,
    // so rotated copies match.
    Triangle best{t[0], t[1], t[2]};
    for (int first = 1; first < 3; ++first)
        best = std::min(best, Triangle{t[first], t[(first + 1) % 3], t[(first + 2) % 3]});
    return best;
}

// Reorders the faces [start, start + count) of `order` for the vertex
// cache, keeping track of which old face each new triangle is.
void OptimizeRangeForCache(const std::vector<uint32_t>& indices, DWORD vertices, std::vector<DWORD>& order,
                           size_t start, size_t count) {
    // Fewer than two faces leaves nothing to reorder.
    if (count < 2) return;
    std::vector<uint32_t> rangeIndices(count * 3);
    // A list per key, because duplicate triangles in a run share one key.
    std::map<Triangle, std::vector<DWORD>> facesOf;
    for (size_t i = 0; i < count; ++i) {
        const DWORD face = order[start + i];
        std::copy_n(&indices[3 * static_cast<size_t>(face)], 3, &rangeIndices[3 * i]);
        facesOf[Canonical(&rangeIndices[3 * i])].push_back(face);
    }
    std::vector<uint32_t> optimized(rangeIndices.size());
    meshopt_optimizeVertexCache(optimized.data(), rangeIndices.data(), rangeIndices.size(), vertices);
    for (size_t i = 0; i < count; ++i) {
        std::vector<DWORD>& candidates = facesOf[Canonical(&optimized[3 * i])];
        // meshoptimizer only permutes triangles, so each is found once.
        order[start + i] = candidates.back();
        // Popping means duplicate triangles each take a different old face.
        candidates.pop_back();
    }
}

}  // namespace

HRESULT PlanOptimization(DWORD flags, const std::vector<uint32_t>& indices, const std::vector<DWORD>& attributes,
                         DWORD vertices, OptimizationPlan& plan) {
    const bool cache = (flags & (D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER)) != 0;
    // Strip reorder is handled as a cache reorder, so asking for both is rejected.
    if ((flags & D3DXMESHOPT_VERTEXCACHE) && (flags & D3DXMESHOPT_STRIPREORDER)) return D3DERR_INVALIDCALL;
    // Cache reordering works within attribute runs, so it needs the faces sorted first.
    const bool sort = cache || (flags & D3DXMESHOPT_ATTRSORT) != 0;
    const bool moveVertices = (flags & D3DXMESHOPT_IGNOREVERTS) == 0;
    const bool compact = moveVertices && (flags & D3DXMESHOPT_COMPACT) != 0;
    const size_t faces = attributes.size();
    // Three indices per face, each below the vertex count, so later lookups stay in range.
    if (indices.size() != faces * 3) return D3DERR_INVALIDCALL;
    for (uint32_t index : indices)
        if (index >= vertices) return D3DERR_INVALIDCALL;

    // Faces.
    std::vector<DWORD>& order = plan.faceRemap;
    order.resize(faces);
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so equal attributes keep their old order: attributes [1,0,1,0] give order [1,3,0,2].
    if (sort)
        std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return attributes[a] < attributes[b]; });
    if (cache) {
        for (size_t start = 0; start < faces;) {
            size_t end = start;
            while (end < faces && attributes[order[end]] == attributes[order[start]]) ++end;
            OptimizeRangeForCache(indices, vertices, order, start, end - start);
            start = end;
        }
    }
    plan.attributes.resize(faces);
    // Triangles in the new face order but still with old vertex numbers.
    std::vector<uint32_t> oldNumbered(faces * 3);
    for (size_t f = 0; f < faces; ++f) {
        plan.attributes[f] = attributes[order[f]];
        std::copy_n(&indices[3 * static_cast<size_t>(order[f])], 3, &oldNumbered[3 * f]);
    }

    // Vertices: newOf[old] = new, or ~0 for a dropped one.
    std::vector<uint32_t> newOf(vertices);
    if (!moveVertices) {
        std::iota(newOf.begin(), newOf.end(), 0u);
    } else if (cache) {
        // First use in the new face order; unused vertices after the rest
        // unless they are dropped.
        size_t used = meshopt_optimizeVertexFetchRemap(newOf.data(), oldNumbered.data(), oldNumbered.size(), vertices);
        if (!compact)
            for (uint32_t& n : newOf)
                if (n == ~0u) n = static_cast<uint32_t>(used++);
    } else {
        // Starting at !compact keeps every vertex in old order unless compacting: four vertices
        // using {0,2} with compact give newOf [0,~0,1,~0].
        std::vector<bool> isUsed(vertices, !compact);
        for (uint32_t index : oldNumbered) isUsed[index] = true;
        uint32_t next = 0;
        for (DWORD v = 0; v < vertices; ++v) newOf[v] = isUsed[v] ? next++ : ~0u;
    }
    plan.vertexRemap.clear();
    // The remap is as long as the highest new number plus one.
    for (DWORD v = 0; v < vertices; ++v)
        if (newOf[v] != ~0u) plan.vertexRemap.resize(std::max<size_t>(plan.vertexRemap.size(), newOf[v] + 1u));
    for (DWORD v = 0; v < vertices; ++v)
        if (newOf[v] != ~0u) plan.vertexRemap[newOf[v]] = v;
    plan.indices.resize(oldNumbered.size());
    for (size_t i = 0; i < oldNumbered.size(); ++i) plan.indices[i] = newOf[oldNumbered[i]];

    // The table: one range per run of equal attributes, with the span of
    // vertices its faces use.
    plan.sorted = sort;
    plan.table.clear();
    if (sort) {
        for (size_t start = 0; start < faces;) {
            size_t end = start;
            // Example: a run using vertices 4, 5 and 9 gets VertexStart 4 and VertexCount 6.
            uint32_t low = ~0u;
            uint32_t high = 0;
            while (end < faces && plan.attributes[end] == plan.attributes[start]) {
                for (int c = 0; c < 3; ++c) {
                    low = std::min(low, plan.indices[3 * end + c]);
                    high = std::max(high, plan.indices[3 * end + c]);
                }
                ++end;
            }
            plan.table.push_back({plan.attributes[start], static_cast<DWORD>(start), static_cast<DWORD>(end - start),
                                  low, high - low + 1});
            start = end;
        }
    }
    return D3D_OK;
}

std::vector<DWORD> RemapAdjacency(const std::vector<DWORD>& faceRemap, const DWORD* adjacency) {
    // faceRemap maps new face to old face; newOf inverts it.
    std::vector<DWORD> newOf(faceRemap.size(), kNoNeighbour);
    for (size_t f = 0; f < faceRemap.size(); ++f) newOf[faceRemap[f]] = static_cast<DWORD>(f);
    std::vector<DWORD> result(faceRemap.size() * 3, kNoNeighbour);
    for (size_t f = 0; f < faceRemap.size(); ++f) {
        for (int e = 0; e < 3; ++e) {
            const DWORD old = adjacency[3 * static_cast<size_t>(faceRemap[f]) + e];
            // Any old entry that is not a face index becomes kNoNeighbour.
            result[3 * f + e] = old < newOf.size() ? newOf[old] : kNoNeighbour;
        }
    }
    return result;
}

}  // namespace ossiant::d3dx9
