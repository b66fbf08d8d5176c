// The new face and vertex orders an optimisation asks for, worked out on
// plain arrays before the mesh's buffers are touched.
#pragma once

#include <cstdint>
#include <vector>

#include "d3dx9/mesh.h"

namespace ossiant::d3dx9 {

struct OptimizationPlan {
    std::vector<DWORD> faceRemap;    // new face -> old face
    std::vector<DWORD> vertexRemap;  // new vertex -> old vertex
    std::vector<uint32_t> indices;   // the new faces, in new vertex numbers
    std::vector<DWORD> attributes;   // the new faces' attribute ids
    std::vector<D3DXATTRIBUTERANGE> table;  // one range per attribute when sorted
    bool sorted = false;
};

// COMPACT drops vertices no face uses; ATTRSORT orders faces by attribute
// (stable) and builds the table; VERTEXCACHE (or STRIPREORDER) also orders
// each range's faces for the post-transform cache and the vertices by first
// use. IGNOREVERTS leaves the vertices where they are. D3DERR_INVALIDCALL
// for VERTEXCACHE with STRIPREORDER or an index past the vertices.
HRESULT PlanOptimization(DWORD flags, const std::vector<uint32_t>& indices, const std::vector<DWORD>& attributes,
                         DWORD vertices, OptimizationPlan& plan);

// The adjacency of the new faces from that of the old ones.
std::vector<DWORD> RemapAdjacency(const std::vector<DWORD>& faceRemap, const DWORD* adjacency);

}  // namespace ossiant::d3dx9
