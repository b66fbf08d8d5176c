// Face adjacency (three neighbours per face, kNoNeighbour for an open edge)
// and point representatives (for each vertex, the lowest-numbered vertex at
// the same place), and the conversions between them.
#pragma once

#include <cstdint>
#include <vector>

#include "d3dx9/mesh.h"

namespace ossiant::d3dx9 {

inline constexpr DWORD kNoNeighbour = 0xFFFFFFFFu;

// For each vertex the lowest index of a vertex whose position is within
// `epsilon` of it on every axis (itself when none is lower).
std::vector<DWORD> PointRepsFromPositions(const std::vector<D3DXVECTOR3>& positions, float epsilon);

// Neighbours across each edge: faces whose edge joins the same two point
// representatives. Edge i of face f runs from corner i to corner i + 1.
std::vector<DWORD> AdjacencyFromPointReps(const uint32_t* indices, DWORD faces, const std::vector<DWORD>& reps);

// Point representatives implied by an adjacency: corners that neighbouring
// faces share become one point. False when the adjacency names a face that
// does not exist.
bool PointRepsFromAdjacency(const uint32_t* indices, DWORD faces, DWORD vertices, const DWORD* adjacency,
                            std::vector<DWORD>& reps);

}  // namespace ossiant::d3dx9
