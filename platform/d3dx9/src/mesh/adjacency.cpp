#include "mesh/adjacency.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ossiant::d3dx9 {
namespace {

struct EdgeUse {
    uint64_t key;  // the two representatives, lower first
    DWORD face;
    uint32_t edge;
    bool forward;  // runs from the lower representative to the higher
};

// A strict order on floats that puts NaN after everything.
bool Less(float a, float b) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
}

DWORD Find(std::vector<DWORD>& parent, DWORD v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

}  // namespace

std::vector<DWORD> PointRepsFromPositions(const std::vector<D3DXVECTOR3>& positions, float epsilon) {
    const DWORD count = static_cast<DWORD>(positions.size());
    std::vector<DWORD> reps(count);
    std::iota(reps.begin(), reps.end(), 0u);
    std::vector<DWORD> order(count);
    std::iota(order.begin(), order.end(), 0u);
    const float tolerance = epsilon > 0.0f ? epsilon : 0.0f;
    if (tolerance == 0.0f) {
        // Equal positions end up side by side, the lowest index first.
        std::sort(order.begin(), order.end(), [&](DWORD a, DWORD b) {
            const D3DXVECTOR3& p = positions[a];
            const D3DXVECTOR3& q = positions[b];
            if (Less(p.x, q.x) || Less(q.x, p.x)) return Less(p.x, q.x);
            if (Less(p.y, q.y) || Less(q.y, p.y)) return Less(p.y, q.y);
            if (Less(p.z, q.z) || Less(q.z, p.z)) return Less(p.z, q.z);
            return a < b;
        });
        for (size_t i = 1; i < order.size(); ++i) {
            const D3DXVECTOR3& p = positions[order[i - 1]];
            const D3DXVECTOR3& q = positions[order[i]];
            if (p.x == q.x && p.y == q.y && p.z == q.z) reps[order[i]] = reps[order[i - 1]];
        }
        return reps;
    }
    std::sort(order.begin(), order.end(), [&](DWORD a, DWORD b) {
        if (Less(positions[a].x, positions[b].x) || Less(positions[b].x, positions[a].x))
            return Less(positions[a].x, positions[b].x);
        return a < b;
    });
    // Vertices within epsilon in x lie in a window of the sorted order;
    // each takes the lowest representative among the matching ones.
    size_t windowStart = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const D3DXVECTOR3& p = positions[order[i]];
        while (windowStart < i && positions[order[windowStart]].x < p.x - tolerance) ++windowStart;
        for (size_t j = windowStart; j < order.size(); ++j) {
            const D3DXVECTOR3& q = positions[order[j]];
            if (!(q.x <= p.x + tolerance)) break;
            if (j == i) continue;
            if (std::fabs(q.y - p.y) <= tolerance && std::fabs(q.z - p.z) <= tolerance)
                reps[order[i]] = std::min(reps[order[i]], order[j]);
        }
    }
    // A chain of near points ends at one representative.
    for (DWORD v = 0; v < count; ++v) reps[v] = reps[reps[v]];
    return reps;
}

std::vector<DWORD> AdjacencyFromPointReps(const uint32_t* indices, DWORD faces, const std::vector<DWORD>& reps) {
    std::vector<DWORD> adjacency(static_cast<size_t>(faces) * 3, kNoNeighbour);
    std::vector<EdgeUse> uses;
    uses.reserve(static_cast<size_t>(faces) * 3);
    for (DWORD f = 0; f < faces; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t a = indices[3 * static_cast<size_t>(f) + e];
            const uint32_t b = indices[3 * static_cast<size_t>(f) + (e + 1) % 3];
            if (a >= reps.size() || b >= reps.size()) continue;
            const DWORD ra = reps[a];
            const DWORD rb = reps[b];
            if (ra == rb) continue;
            const uint64_t key = (static_cast<uint64_t>(std::min(ra, rb)) << 32) | std::max(ra, rb);
            uses.push_back({key, f, e, ra < rb});
        }
    }
    std::sort(uses.begin(), uses.end(), [](const EdgeUse& a, const EdgeUse& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.face != b.face) return a.face < b.face;
        return a.edge < b.edge;
    });
    // Pair the uses of each edge in order, a use running the other way
    // first, then what is left of one direction among itself. Each use is
    // looked at a bounded number of times, however many faces share it.
    std::vector<size_t> waiting[2];  // unpaired uses by direction
    auto pair = [&](size_t a, size_t b) {
        adjacency[3 * static_cast<size_t>(uses[a].face) + uses[a].edge] = uses[b].face;
        adjacency[3 * static_cast<size_t>(uses[b].face) + uses[b].edge] = uses[a].face;
    };
    for (size_t start = 0; start < uses.size();) {
        size_t end = start;
        while (end < uses.size() && uses[end].key == uses[start].key) ++end;
        waiting[0].clear();
        waiting[1].clear();
        for (size_t i = start; i < end; ++i) {
            std::vector<size_t>& opposite = waiting[uses[i].forward ? 0 : 1];
            if (!opposite.empty() && uses[opposite.back()].face != uses[i].face) {
                pair(opposite.back(), i);
                opposite.pop_back();
            } else {
                waiting[uses[i].forward ? 1 : 0].push_back(i);
            }
        }
        for (std::vector<size_t>& same : waiting) {
            for (size_t i = 0; i + 1 < same.size(); i += 2) {
                if (uses[same[i]].face != uses[same[i + 1]].face) pair(same[i], same[i + 1]);
            }
        }
        start = end;
    }
    return adjacency;
}

bool PointRepsFromAdjacency(const uint32_t* indices, DWORD faces, DWORD vertices, const DWORD* adjacency,
                            std::vector<DWORD>& reps) {
    std::vector<DWORD> parent(vertices);
    std::iota(parent.begin(), parent.end(), 0u);
    for (DWORD f = 0; f < faces; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            const DWORD g = adjacency[3 * static_cast<size_t>(f) + e];
            if (g == kNoNeighbour) continue;
            if (g >= faces) return false;
            // The neighbour's edge that points back at f shares our two
            // corners in the opposite order.
            for (uint32_t k = 0; k < 3; ++k) {
                if (adjacency[3 * static_cast<size_t>(g) + k] != f) continue;
                const uint32_t a = indices[3 * static_cast<size_t>(f) + e];
                const uint32_t b = indices[3 * static_cast<size_t>(f) + (e + 1) % 3];
                const uint32_t c = indices[3 * static_cast<size_t>(g) + k];
                const uint32_t d = indices[3 * static_cast<size_t>(g) + (k + 1) % 3];
                if (a >= vertices || b >= vertices || c >= vertices || d >= vertices) return false;
                auto join = [&](DWORD x, DWORD y) {
                    x = Find(parent, x);
                    y = Find(parent, y);
                    if (x != y) parent[std::max(x, y)] = std::min(x, y);
                };
                join(a, d);
                join(b, c);
                break;
            }
        }
    }
    reps.resize(vertices);
    for (DWORD v = 0; v < vertices; ++v) reps[v] = Find(parent, v);
    return true;
}

}  // namespace ossiant::d3dx9
