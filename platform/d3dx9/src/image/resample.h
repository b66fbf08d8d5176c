// Resizing the wide form with D3DX's filters, one axis after the other.
//
// A destination texel i of an axis scaled by s = source / destination
// looks at the source around c = (i + 0.5) s, in source texel units:
//   POINT     the texel under c;
//   LINEAR    the two nearest texel centres, weights 1 - |c - centre|;
//   BOX       every texel its footprint [c - s/2, c + s/2] covers, weighted
//             by the length covered;
//   TRIANGLE  every texel under the tent of half-width max(s, 1) centred on
//             c, weighted by the tent's area over the texel ([j, j + 1]).
//             Halving (s = 2) gives the weights 1/8, 3/8, 3/8, 1/8 for the
//             texels 2i - 1, 2i, 2i + 1, 2i + 2, and a 2-D texel the
//             products of its row's and column's weights;
//   NONE      no scaling: texels copied where both images have them,
//             transparent black elsewhere.
// Weights are normalised to sum 1. Past an edge the texel index is
// clamped, or mirrored (-1 reads 0, n reads n - 1) on the axes whose
// D3DX_FILTER_MIRROR_U / _V / _W bit is set. An axis that keeps its size
// is copied unfiltered. DITHER and the sRGB bits are accepted and ignored:
// results are rounded to nearest when written.
#pragma once

#include <cstdint>

#include "d3d9/d3d9.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

// Whether `filter` names a filter (kind 1..5 in the low bits); D3DX_DEFAULT
// is the caller's to replace first.
bool IsValidFilter(DWORD filter);

// `source` resized to width x height x depth into `out`; false for an
// invalid filter.
bool Resample(const RgbaVolume& source, uint32_t width, uint32_t height, uint32_t depth, DWORD filter,
              RgbaVolume& out);

}  // namespace ossiant::d3dx9
