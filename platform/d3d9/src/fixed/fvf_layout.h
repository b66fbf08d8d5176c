// The fixed-function view of a flexible vertex format: which elements the
// stream carries (offsets and strides are the device's business).
#pragma once

#include "fixed/fixed_function_key.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::fixed {

// S_OK fills `out`. D3DERR_INVALIDCALL for a format with no position or
// reserved bits set, or more than eight coordinate sets. Blend weights
// (XYZB1..5) leave an untransformed layout: vertex blending is not emulated.
HRESULT LayoutFromFvf(DWORD fvf, VertexLayout& out) noexcept;

}  // namespace ossiant::d3d9::fixed
