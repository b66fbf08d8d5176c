// D3DXLoadSurfaceFromMemory / FromSurface: a source rectangle converted,
// colour-keyed and filtered into a destination rectangle.
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/level_convert.h"
#include "image/pixel_format.h"
#include "image/resample.h"
#include "texture/api_guard.h"
#include "texture/level_builder.h"
#include "texture/surface_io.h"

using namespace ossiant::d3dx9;

namespace {

// The rows of `rect` of a source in memory as a packed level.
bool CopySourceRect(const void* memory, D3DFORMAT format, UINT pitch, const RECT& rect, ImageLevel& out) {
    // Rejects unknown formats and empty or negative rectangles. For block formats, left and top
    // must be multiples of 4.
    const PixelFormat* info = FindPixelFormat(format);
    if (info == nullptr || rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom)
        return false;
    if (info->blockSide > 1 && (rect.left % 4 || rect.top % 4)) return false;
    // MakeLevel sizes `out` for the rectangle and sets the rowPitch and rowCount that the pitch
    // check and the copy below use.
    if (!MakeLevel(format, static_cast<uint32_t>(rect.right - rect.left), static_cast<uint32_t>(rect.bottom - rect.top), 1,
                   out))
        return false;
    // A source pitch shorter than one packed row of the rectangle is refused before anything is
    // read.
    if (pitch < out.rowPitch) return false;
    // Offsets are counted in blocks. With blockSide 4 and blockBytes 8, a rectangle at left 8, top
    // 12 starts 12/4 = 3 pitches down and 8/4*8 = 16 bytes in.
    const auto* base = static_cast<const uint8_t*>(memory) + static_cast<size_t>(rect.top) / info->blockSide * pitch +
                       static_cast<size_t>(rect.left) / info->blockSide * info->blockBytes;
    CopyLockedToLevel(base, pitch, 0, out);
    return true;
}

// Shared back end of both loaders. It resolves the destination rectangle (the whole surface when
// null), then decodes, keys, matches signedness, resamples to the rectangle's size and encodes in
// the destination format before WriteSurface stores the result. The key is applied before
// resampling, so keyed texels are filtered like the rest.
HRESULT LoadFromLevel(IDirect3DSurface9* dest, const RECT* destRect, const ImageLevel& source, D3DFORMAT sourceFormat,
                      DWORD filter, D3DCOLOR key) {
    D3DSURFACE_DESC desc{};
    HRESULT hr = dest->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    RECT r{};
    if (FindPixelFormat(desc.Format) == nullptr || !ResolveRect(destRect, desc.Width, desc.Height, desc.Format, r))
        return D3DERR_INVALIDCALL;
    // D3DX_DEFAULT becomes triangle with dither, and the result must still pass IsValidFilter.
    filter = ResolveImageFilter(filter);
    if (!IsValidFilter(filter)) return D3DERR_INVALIDCALL;
    RgbaVolume texels, sized;
    if (!DecodeLevel(sourceFormat, source, texels)) return D3DXERR_INVALIDDATA;
    ApplyColourKey(texels, key);
    MatchSignedness(texels, sourceFormat, desc.Format);
    if (!Resample(texels, static_cast<uint32_t>(r.right - r.left), static_cast<uint32_t>(r.bottom - r.top), 1, filter,
                  sized))
        return D3DERR_INVALIDCALL;
    ImageLevel out;
    // An encode failure is reported here as D3DERR_INVALIDCALL, while a decode failure gives
    // D3DXERR_INVALIDDATA.
    if (!EncodeLevel(desc.Format, sized, out)) return D3DERR_INVALIDCALL;
    return WriteSurface(dest, r, out);
}

}  // namespace

D3DXAPI HRESULT D3DXLoadSurfaceFromMemory(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY*,
                                          const RECT* pDestRect, LPCVOID pSrcMemory, D3DFORMAT SrcFormat,
                                          UINT SrcPitch, const PALETTEENTRY*, const RECT* pSrcRect, DWORD Filter,
                                          D3DCOLOR ColorKey) {
    return Guarded([&] {
        // A memory source must give its rectangle, because there is no surface size to default to.
        if (pDestSurface == nullptr || pSrcMemory == nullptr || pSrcRect == nullptr) return D3DERR_INVALIDCALL;
        // An unknown source format returns E_FAIL, which is distinct from the D3DERR_INVALIDCALL
        // that a bad rectangle or pitch gets below.
        if (FindPixelFormat(SrcFormat) == nullptr) return E_FAIL;
        ImageLevel source;
        if (!CopySourceRect(pSrcMemory, SrcFormat, SrcPitch, *pSrcRect, source)) return D3DERR_INVALIDCALL;
        return LoadFromLevel(pDestSurface, pDestRect, source, SrcFormat, Filter, ColorKey);
    });
}

D3DXAPI HRESULT D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY*,
                                           const RECT* pDestRect, LPDIRECT3DSURFACE9 pSrcSurface,
                                           const PALETTEENTRY*, const RECT* pSrcRect, DWORD Filter,
                                           D3DCOLOR ColorKey) {
    return Guarded([&] {
        if (pDestSurface == nullptr || pSrcSurface == nullptr) return D3DERR_INVALIDCALL;
        ImageLevel source;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        // ReadSurface reports the source's format through `format`, which LoadFromLevel needs in
        // order to decode the texels.
        if (HRESULT hr = ReadSurface(pSrcSurface, pSrcRect, format, source); FAILED(hr)) return hr;
        return LoadFromLevel(pDestSurface, pDestRect, source, format, Filter, ColorKey);
    });
}
