// Copies between surfaces that the device's GetRenderTargetData,
// GetFrontBufferData, UpdateSurface and ColorFill are made of.
#pragma once

#include <cstdint>

#include "device/surface_objects.h"

namespace ossiant::d3d9 {

// GetRenderTargetData: the whole render target `source` into the memory
// surface `dest` of the same size and format, top row first, in Direct3D's
// layout (X8 formats read alpha 0xFF). Formats: A8R8G8B8, X8R8G8B8,
// A8B8G8R8, X8B8G8R8, R5G6B5, A1R5G5B5, X1R5G5B5, A4R4G4B4, X4R4G4B4,
// A2B10G10R10. D3DERR_INVALIDCALL for other kinds, sizes or formats, or a
// locked destination; D3DERR_DRIVERINTERNALERROR when GL fails.
HRESULT CopyRenderTargetData(SurfaceObject& source, SurfaceObject& dest);

// The front-buffer copy: `rgba` holds width x height pixels as bytes R, G,
// B, A, top row first, rows packed; `dest` must be an A8R8G8B8 memory
// surface of that size (D3DERR_INVALIDCALL otherwise).
HRESULT WriteRgbaToSurface(SurfaceObject& dest, const uint8_t* rgba, int width, int height);

// UpdateSurface: `sourceRect` (null: all) of a system-memory surface to
// `destPoint` (null: the origin) of a default-pool texture level of the
// same format, through the level's lock. D3DERR_INVALIDCALL for other
// kinds, pools or formats, or a rectangle that does not fit (block formats:
// on the 4 x 4 grid).
HRESULT UpdateSurfaceData(SurfaceObject& source, const RECT* sourceRect, SurfaceObject& dest, const POINT* destPoint);

// ColorFill: `rect` (null: all) of `dest` with `colour`. Memory surfaces
// and texture levels of A8R8G8B8, X8R8G8B8 and the 16-bit RGB formats are
// written in memory (levels through their lock); render targets, and
// render-target texture levels, are cleared in GL, scissored, with the GL
// state touched put back. D3DERR_INVALIDCALL for depth buffers, other
// formats, a locked surface or a rectangle outside the surface.
HRESULT FillSurface(SurfaceObject& dest, const RECT* rect, D3DCOLOR colour);

}  // namespace ossiant::d3d9
