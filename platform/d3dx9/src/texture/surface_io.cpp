/*
 * Moves pixels between D3D surfaces or volumes and packed ImageLevel buffers. Reads lock the
 * resource directly; for a render target, the whole surface is first copied to system memory with
 * GetRenderTargetData. Writes lock lockable surfaces. Other surfaces go through a staging surface,
 * with UpdateSurface, or with StretchRect for render targets and a per-row ColorFill fallback.
 * Offsets into locked memory are counted in blocks, so block formats address whole blocks. Surface
 * rectangles must already pass ResolveRect.
 */
#include "texture/surface_io.h"

#include <algorithm>
#include <cstring>

#include "image/level_convert.h"
#include "image/pixel_format.h"
#include "texture/held.h"

namespace ossiant::d3dx9 {
namespace {

// Locks the whole surface read-only and moves to the rectangle itself, since out's rowCount and
// rowPitch already describe the rectangle. The unlock result becomes the return value.
HRESULT ReadLocked(IDirect3DSurface9* surface, const RECT& rect, const PixelFormat& info, ImageLevel& out) {
    D3DLOCKED_RECT locked{};
    HRESULT hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    // Rows count as block rows: with blockSide 4, a top of 8 starts at locked row 2.
    const size_t firstRow = static_cast<size_t>(rect.top) / info.blockSide;
    const size_t offset = static_cast<size_t>(rect.left) / info.blockSide * info.blockBytes;
    const auto* base = static_cast<const uint8_t*>(locked.pBits) + firstRow * static_cast<size_t>(locked.Pitch) + offset;
    CopyLockedToLevel(base, static_cast<size_t>(locked.Pitch), 0, out);
    return surface->UnlockRect();
}

// A render target the runtime cannot blit into from memory: each row's
// runs of one colour are filled with ColorFill.
HRESULT FillRuns(IDirect3DDevice9* device, IDirect3DSurface9* surface, const RECT& rect, D3DFORMAT format,
                 const ImageLevel& level) {
    // Each run of equal ARGB values in a row becomes one ColorFill of a one-row rectangle. For
    // example, a row of red, red, blue gives two fills, spanning x 0 to 2 and 2 to 3. Runs are
    // compared after ToArgb, so texels that differ only beyond 8-bit ARGB merge into one run.
    RgbaVolume texels;
    if (!DecodeLevel(format, level, texels)) return D3DERR_INVALIDCALL;
    for (uint32_t y = 0; y < texels.height; ++y) {
        uint32_t x = 0;
        while (x < texels.width) {
            const D3DCOLOR colour = ToArgb(texels.At(x, y));
            uint32_t end = x + 1;
            while (end < texels.width && ToArgb(texels.At(end, y)) == colour) ++end;
            const RECT run{rect.left + static_cast<LONG>(x), rect.top + static_cast<LONG>(y),
                           rect.left + static_cast<LONG>(end), rect.top + static_cast<LONG>(y) + 1};
            // The first failed fill stops the loop, and runs already filled stay written.
            if (HRESULT hr = device->ColorFill(surface, &run, colour); FAILED(hr)) return hr;
            x = end;
        }
    }
    return D3D_OK;
}

}  // namespace

// Null means the whole surface. The rectangle must be non-empty, lie within width x height and,
// for block formats, start on a block boundary. Its right and bottom edges may end mid-block only
// at the surface edge: a 6-wide block surface accepts right 6 but not right 2.
bool ResolveRect(const RECT* rect, UINT width, UINT height, D3DFORMAT format, RECT& out) {
    out = rect != nullptr ? *rect : RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    if (out.left < 0 || out.top < 0 || out.left >= out.right || out.top >= out.bottom) return false;
    // Here right > left >= 0 and bottom > top >= 0, so the casts to UINT keep the values.
    if (static_cast<UINT>(out.right) > width || static_cast<UINT>(out.bottom) > height) return false;
    const PixelFormat* info = FindPixelFormat(format);
    if (info != nullptr && info->blockSide > 1) {
        const LONG side = info->blockSide;
        if (out.left % side || out.top % side) return false;
        if (out.right % side && static_cast<UINT>(out.right) != width) return false;
        if (out.bottom % side && static_cast<UINT>(out.bottom) != height) return false;
    }
    return true;
}

// Each row copies at most the destination's pitch. Slice 0 sits at offset 0 whatever slicePitch
// is, so single-slice callers pass 0.
void CopyLevelToLocked(const ImageLevel& level, void* bits, size_t rowPitch, size_t slicePitch) {
    for (uint32_t z = 0; z < level.depth; ++z)
        for (size_t row = 0; row < level.rowCount; ++row)
            std::memcpy(static_cast<uint8_t*>(bits) + z * slicePitch + row * rowPitch, level.Row(z, row),
                        std::min(level.rowPitch, rowPitch));
}

// Copies the level's full rowPitch for each row, so every source row must be at least that long.
void CopyLockedToLevel(const void* bits, size_t rowPitch, size_t slicePitch, ImageLevel& level) {
    for (uint32_t z = 0; z < level.depth; ++z)
        for (size_t row = 0; row < level.rowCount; ++row)
            std::memcpy(level.Row(z, row), static_cast<const uint8_t*>(bits) + z * slicePitch + row * rowPitch,
                        level.rowPitch);
}

// On success, `format` holds the surface's format and `out` the rectangle's packed texels. The
// format is set before MakeLevel, so it is also set when sizing fails.
HRESULT ReadSurface(IDirect3DSurface9* surface, const RECT* rect, D3DFORMAT& format, ImageLevel& out) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    const PixelFormat* info = FindPixelFormat(desc.Format);
    RECT r{};
    if (info == nullptr || !ResolveRect(rect, desc.Width, desc.Height, desc.Format, r)) return D3DERR_INVALIDCALL;
    format = desc.Format;
    if (!MakeLevel(format, static_cast<uint32_t>(r.right - r.left), static_cast<uint32_t>(r.bottom - r.top), 1, out))
        return D3DERR_INVALIDCALL;
    // Surfaces that are not render targets are locked directly, and a lock failure is returned as
    // is.
    if (!(desc.Usage & D3DUSAGE_RENDERTARGET)) return ReadLocked(surface, r, *info, out);

    // Render targets are read through a system-memory copy of the whole.
    Held<IDirect3DDevice9> device;
    if (FAILED(hr = surface->GetDevice(&device.p))) return hr;
    Held<IDirect3DSurface9> copy;
    // The copy has the full surface size because GetRenderTargetData copies whole surfaces;
    // ReadLocked then cuts out the rectangle. Held releases the copy and the device on every
    // return.
    hr = device.p->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy.p,
                                               nullptr);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = device.p->GetRenderTargetData(surface, copy.p))) return hr;
    return ReadLocked(copy.p, r, *info, out);
}

// Reads the whole volume, with no box. The lock's slice and row pitches place each slice and row.
HRESULT ReadVolume(IDirect3DVolume9* volume, D3DFORMAT& format, ImageLevel& out) {
    if (volume == nullptr) return D3DERR_INVALIDCALL;
    D3DVOLUME_DESC desc{};
    HRESULT hr = volume->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    format = desc.Format;
    if (!MakeLevel(format, desc.Width, desc.Height, desc.Depth, out)) return D3DERR_INVALIDCALL;
    D3DLOCKED_BOX box{};
    if (FAILED(hr = volume->LockBox(&box, nullptr, D3DLOCK_READONLY))) return hr;
    CopyLockedToLevel(box.pBits, static_cast<size_t>(box.RowPitch), static_cast<size_t>(box.SlicePitch), out);
    return volume->UnlockBox();
}

// `rect` must already be resolved against this surface, and `level` must be sized to it.
HRESULT WriteSurface(IDirect3DSurface9* surface, const RECT& rect, const ImageLevel& level) {
    D3DSURFACE_DESC desc{};
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    const PixelFormat* info = FindPixelFormat(desc.Format);
    if (info == nullptr) return D3DERR_INVALIDCALL;
    const bool lockable = !(desc.Usage & D3DUSAGE_RENDERTARGET) &&
                          (desc.Pool != D3DPOOL_DEFAULT || (desc.Usage & D3DUSAGE_DYNAMIC));
    if (lockable) {
        D3DLOCKED_RECT locked{};
        if (FAILED(hr = surface->LockRect(&locked, nullptr, 0))) return hr;
        // The same block-counted offset as in ReadLocked, applied to the write destination.
        const size_t firstRow = static_cast<size_t>(rect.top) / info->blockSide;
        const size_t offset = static_cast<size_t>(rect.left) / info->blockSide * info->blockBytes;
        CopyLevelToLocked(level, static_cast<uint8_t*>(locked.pBits) + firstRow * static_cast<size_t>(locked.Pitch) + offset,
                          static_cast<size_t>(locked.Pitch), 0);
        return surface->UnlockRect();
    }
    // Default-pool surfaces take a system-memory copy through
    // UpdateSurface; render targets through StretchRect from a default-pool
    // plain surface.
    Held<IDirect3DDevice9> device;
    if (FAILED(hr = surface->GetDevice(&device.p))) return hr;
    const bool target = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
    Held<IDirect3DSurface9> staging;
    // The staging surface has the level's size, not the surface's, so it is copied whole into
    // `rect`. Render targets get a default-pool source for StretchRect, and other surfaces a
    // system-memory one for UpdateSurface.
    hr = device.p->CreateOffscreenPlainSurface(level.width, level.height, desc.Format,
                                               target ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM, &staging.p, nullptr);
    if (FAILED(hr)) return hr;
    D3DLOCKED_RECT locked{};
    if (FAILED(hr = staging.p->LockRect(&locked, nullptr, 0))) return hr;
    CopyLevelToLocked(level, locked.pBits, static_cast<size_t>(locked.Pitch), 0);
    if (FAILED(hr = staging.p->UnlockRect())) return hr;
    if (target) {
        // If StretchRect fails, the level is written run by run with ColorFill instead, and that
        // path's result is returned.
        if (SUCCEEDED(device.p->StretchRect(staging.p, nullptr, surface, &rect, D3DTEXF_POINT))) return D3D_OK;
        return FillRuns(device.p, surface, rect, desc.Format, level);
    }
    const POINT at{rect.left, rect.top};
    // UpdateSurface copies the whole staging surface to `rect`'s top-left corner.
    return device.p->UpdateSurface(staging.p, nullptr, surface, &at);
}

// Locks the whole volume with no box, so `level` must have the volume's full size.
HRESULT WriteVolume(IDirect3DVolume9* volume, const ImageLevel& level) {
    D3DLOCKED_BOX box{};
    HRESULT hr = volume->LockBox(&box, nullptr, 0);
    if (FAILED(hr)) return hr;
    CopyLevelToLocked(level, box.pBits, static_cast<size_t>(box.RowPitch), static_cast<size_t>(box.SlicePitch));
    return volume->UnlockBox();
}

}  // namespace ossiant::d3dx9
