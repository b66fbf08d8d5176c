// D3DXSaveSurfaceToFile* and D3DXSaveTextureToFile*: pixels read back
// through the runtime, then written as BMP, JPG or DDS.
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/buffer_object.h"
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/bmp_codec.h"
#include "image/dds_codec.h"
#include "image/jpeg_codec.h"
#include "image/level_convert.h"
#include "image/pixel_format.h"
#include "texture/api_guard.h"
#include "texture/surface_io.h"
#include "texture/texture_data.h"

using namespace ossiant::d3dx9;

namespace {

// The fixed quality passed to EncodeJpeg for every JPG save.
constexpr int kJpegQuality = 90;

// One level as a flat picture file (BMP or JPG).
HRESULT EncodeFlat(D3DXIMAGE_FILEFORMAT kind, D3DFORMAT format, const ImageLevel& level, std::vector<uint8_t>& out) {
    // Decodes the level to RGBA and matches its signedness to A8R8G8B8 before encoding, because
    // the flat file formats hold unsigned 8-bit channels.
    RgbaVolume texels;
    if (!DecodeLevel(format, level, texels)) return D3DERR_INVALIDCALL;
    // Setting depth to 1 and shrinking the vector to width*height drops every slice of a volume
    // level after the first.
    texels.depth = 1;
    texels.texels.resize(static_cast<size_t>(texels.width) * texels.height);
    MatchSignedness(texels, format, D3DFMT_A8R8G8B8);
    // BMP output records alpha only when the source format has an alpha channel. JPG gets no alpha
    // flag at all.
    if (kind == D3DXIFF_BMP || kind == D3DXIFF_DIB) return EncodeBmp(texels, HasAlpha(*FindPixelFormat(format)), out);
    return EncodeJpeg(texels, kJpegQuality, out);
}

HRESULT EncodeImage(D3DXIMAGE_FILEFORMAT kind, const Image& image, std::vector<uint8_t>& out) {
    switch (kind) {
        // Only DDS takes the whole image, and any DDS encoder failure maps to D3DERR_INVALIDCALL.
        case D3DXIFF_DDS: return EncodeDds(image, out) == D3D_OK ? D3D_OK : D3DERR_INVALIDCALL;
        case D3DXIFF_BMP:
        case D3DXIFF_DIB:
        // Flat formats use subresources[0] alone, which is the only subresource filled for flat
        // saves.
        case D3DXIFF_JPG: return EncodeFlat(kind, image.format, image.subresources[0], out);
        // Any other file kind, such as PNG or TGA, is refused.
        default: return D3DERR_INVALIDCALL;
    }
}

// Saves only the rectangle that ReadSurface resolves, which is the whole surface when rect is
// null.
HRESULT SurfaceBytes(D3DXIMAGE_FILEFORMAT kind, IDirect3DSurface9* surface, const RECT* rect,
                     std::vector<uint8_t>& out) {
    Image image;
    image.subresources.resize(1);
    if (HRESULT hr = ReadSurface(surface, rect, image.format, image.subresources[0]); FAILED(hr)) return hr;
    return EncodeImage(kind, image, out);
}

HRESULT TextureBytes(D3DXIMAGE_FILEFORMAT kind, IDirect3DBaseTexture9* texture, std::vector<uint8_t>& out) {
    Image image;
    // DDS reads every face and level. Flat formats read only face 0, level 0, so other cube faces
    // and lower mips are not saved.
    if (kind == D3DXIFF_DDS) {
        if (HRESULT hr = ReadTextureImage(texture, image); FAILED(hr)) return hr;
    } else {
        TextureShape shape;
        if (HRESULT hr = DescribeTexture(texture, shape); FAILED(hr)) return hr;
        image.format = shape.format;
        image.subresources.resize(1);
        if (HRESULT hr = ReadTextureLevel(texture, 0, 0, image.subresources[0]); FAILED(hr)) return hr;
    }
    return EncodeImage(kind, image, out);
}

HRESULT WriteBytes(const char* path, const std::vector<uint8_t>& bytes) {
    // Opened in binary mode so that newline translation cannot alter the bytes.
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return E_FAIL;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write. A failed write or a failed close both give
    // E_FAIL, and a partial file may remain.
    return std::fclose(file) == 0 && written ? D3D_OK : E_FAIL;
}

// On success the caller owns the new buffer. On E_OUTOFMEMORY, *out is left untouched.
HRESULT ToBuffer(const std::vector<uint8_t>& bytes, LPD3DXBUFFER* out) {
    ID3DXBuffer* buffer = MakeBuffer(bytes.size());
    if (buffer == nullptr) return E_OUTOFMEMORY;
    std::memcpy(buffer->GetBufferPointer(), bytes.data(), bytes.size());
    *out = buffer;
    return D3D_OK;
}

}  // namespace

// All four entry points share one path: null checks, SurfaceBytes or TextureBytes into a vector,
// then a file or a new ID3DXBuffer. Reading and encoding errors return before the file is opened,
// so those failures create no file.
D3DXAPI HRESULT D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                       LPDIRECT3DSURFACE9 pSrcSurface, const PALETTEENTRY*, const RECT* pSrcRect) {
    return Guarded([&] {
        if (pDestFile == nullptr || pSrcSurface == nullptr) return D3DERR_INVALIDCALL;
        std::vector<uint8_t> bytes;
        if (HRESULT hr = SurfaceBytes(DestFormat, pSrcSurface, pSrcRect, bytes); FAILED(hr)) return hr;
        return WriteBytes(pDestFile, bytes);
    });
}

// Returns the same bytes as the file variant, in a buffer the caller must Release.
D3DXAPI HRESULT D3DXSaveSurfaceToFileInMemory(LPD3DXBUFFER* ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                              LPDIRECT3DSURFACE9 pSrcSurface, const PALETTEENTRY*,
                                              const RECT* pSrcRect) {
    return Guarded([&] {
        if (ppDestBuf == nullptr || pSrcSurface == nullptr) return D3DERR_INVALIDCALL;
        std::vector<uint8_t> bytes;
        if (HRESULT hr = SurfaceBytes(DestFormat, pSrcSurface, pSrcRect, bytes); FAILED(hr)) return hr;
        return ToBuffer(bytes, ppDestBuf);
    });
}

// For a flat format only the top level of face 0 is written. For DDS the whole chain is written.
D3DXAPI HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                       LPDIRECT3DBASETEXTURE9 pSrcTexture, const PALETTEENTRY*) {
    return Guarded([&] {
        if (pDestFile == nullptr || pSrcTexture == nullptr) return D3DERR_INVALIDCALL;
        std::vector<uint8_t> bytes;
        if (HRESULT hr = TextureBytes(DestFormat, pSrcTexture, bytes); FAILED(hr)) return hr;
        return WriteBytes(pDestFile, bytes);
    });
}

// Returns the same bytes as D3DXSaveTextureToFileA, in a new buffer the caller must Release.
D3DXAPI HRESULT D3DXSaveTextureToFileInMemory(LPD3DXBUFFER* ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                              LPDIRECT3DBASETEXTURE9 pSrcTexture, const PALETTEENTRY*) {
    return Guarded([&] {
        if (ppDestBuf == nullptr || pSrcTexture == nullptr) return D3DERR_INVALIDCALL;
        std::vector<uint8_t> bytes;
        if (HRESULT hr = TextureBytes(DestFormat, pSrcTexture, bytes); FAILED(hr)) return hr;
        return ToBuffer(bytes, ppDestBuf);
    });
}
