/*
 * Builds and rebuilds mip chains. Each level is decoded to RGBA texels, resampled to the target
 * size and encoded in the destination format. For each level, BuildFace either copies the file's
 * level verbatim, converts a same-sized file level (or the file's top level for level 0), or
 * derives the level from the one just written. RebuildMips always derives each level from its
 * predecessor. Both walk the levels top-down, because a derived level reads levels[l - 1] after
 * that level has been encoded.
 */
#include "texture/level_builder.h"

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/level_convert.h"
#include "image/resample.h"

namespace ossiant::d3dx9 {
namespace {

bool SameSize(const ImageLevel& level, UINT w, UINT h, UINT d) {
    return level.width == w && level.height == h && level.depth == d;
}

HRESULT MakeFromTexels(RgbaVolume& texels, D3DFORMAT from, const BuildOptions& o, UINT w, UINT h, UINT d,
                       DWORD filter, ImageLevel& out) {
    // Signedness is matched before resampling, so the resampler sees texels already converted from
    // `from`'s convention to the output format's.
    MatchSignedness(texels, from, o.format);
    RgbaVolume sized;
    if (!Resample(texels, w, h, d, filter, sized)) return D3DERR_INVALIDCALL;
    return EncodeLevel(o.format, sized, out) ? D3D_OK : D3DXERR_INVALIDDATA;
}

}  // namespace

DWORD ResolveImageFilter(DWORD filter) {
    return filter == D3DX_DEFAULT ? (D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER) : filter;
}

DWORD ResolveMipFilter(DWORD filter) { return filter == D3DX_DEFAULT ? D3DX_FILTER_BOX : filter; }

HRESULT RebuildMips(D3DFORMAT format, std::vector<ImageLevel>& levels, size_t from, DWORD mipFilter) {
    if (!IsValidFilter(mipFilter)) return D3DERR_INVALIDCALL;
    // Starts below `from`. Levels[from] and above stay untouched and act as the source, and each
    // level's stored width, height and depth give its target size.
    for (size_t l = from + 1; l < levels.size(); ++l) {
        RgbaVolume above, below;
        if (!DecodeLevel(format, levels[l - 1], above)) return D3DXERR_INVALIDDATA;
        const ImageLevel& shape = levels[l];
        if (!Resample(above, shape.width, shape.height, shape.depth, mipFilter, below)) return D3DERR_INVALIDCALL;
        if (!EncodeLevel(format, below, levels[l])) return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

HRESULT BuildFace(const Image& source, UINT face, const BuildOptions& o, std::vector<ImageLevel>& levels) {
    if (!IsValidFilter(o.filter) || (o.levels > 1 && !IsValidFilter(o.mipFilter))) return D3DERR_INVALIDCALL;
    levels.assign(o.levels, ImageLevel{});
    for (UINT l = 0; l < o.levels; ++l) {
        const UINT w = LevelSize(o.width, l), h = LevelSize(o.height, l), d = LevelSize(o.depth, l);
        // A file level is used only when its size equals the size LevelSize gives for this level.
        // A level with no match is derived from levels[l - 1].
        const bool fromFile = l < source.levels && SameSize(source.At(face, l), w, h, d);
        // A verbatim copy is allowed only with no colour key, because keying needs decoded texels.
        if (fromFile && source.format == o.format && o.colourKey == 0) {
            levels[l] = source.At(face, l);
            continue;
        }
        // Level 0 with no matching file level is the file's top level, resized with the image
        // filter.
        if (fromFile || l == 0) {
            RgbaVolume texels;
            if (!DecodeLevel(source.format, source.At(face, fromFile ? l : 0), texels)) return D3DXERR_INVALIDDATA;
            ApplyColourKey(texels, o.colourKey);
            if (HRESULT hr = MakeFromTexels(texels, source.format, o, w, h, d, o.filter, levels[l]); FAILED(hr))
                return hr;
            continue;
        }
        RgbaVolume above;
        // Decodes the level above as already encoded in the texture's format, so lower levels
        // inherit its quantisation.
        if (!DecodeLevel(o.format, levels[l - 1], above)) return D3DXERR_INVALIDDATA;
        if (HRESULT hr = MakeFromTexels(above, o.format, o, w, h, d, o.mipFilter, levels[l]); FAILED(hr)) return hr;
    }
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
