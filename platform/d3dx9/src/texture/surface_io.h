// Pixels in and out of the runtime's surfaces and volumes, only through
// their interfaces: locks for lockable ones, GetRenderTargetData for render
// targets, a system-memory surface and UpdateSurface for default-pool
// destinations that cannot be locked, and for render targets StretchRect
// from a default-pool plain surface (or, where the runtime only blits
// between render targets, ColorFill of each row's runs of one colour).
#pragma once

#include "d3d9/d3d9.h"
#include "image/image.h"

namespace ossiant::d3dx9 {

// `rect` (null: the whole surface) checked against a width x height
// surface: false when empty or outside it. Block formats also need it on
// the 4 x 4 grid (the surface's edges count as on it).
bool ResolveRect(const RECT* rect, UINT width, UINT height, D3DFORMAT format, RECT& out);

// The pixels of `rect` of `surface` as a packed level of its format.
HRESULT ReadSurface(IDirect3DSurface9* surface, const RECT* rect, D3DFORMAT& format, ImageLevel& out);
HRESULT ReadVolume(IDirect3DVolume9* volume, D3DFORMAT& format, ImageLevel& out);

// `level` (of the surface's format, the size of `rect`) into `rect` of the
// surface.
HRESULT WriteSurface(IDirect3DSurface9* surface, const RECT& rect, const ImageLevel& level);
HRESULT WriteVolume(IDirect3DVolume9* volume, const ImageLevel& level);

// Rows of `level` to or from locked memory with its own pitches.
void CopyLevelToLocked(const ImageLevel& level, void* bits, size_t rowPitch, size_t slicePitch);
void CopyLockedToLevel(const void* bits, size_t rowPitch, size_t slicePitch, ImageLevel& level);

}  // namespace ossiant::d3dx9
