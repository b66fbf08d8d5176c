#include "texture/texture_loader.h"

#include <vector>

#include "common/file_bytes.h"
#include "image/image_file.h"
#include "texture/level_builder.h"
#include "texture/requirements.h"
#include "texture/texture_data.h"

namespace ossiant::d3dx9 {
namespace {

UINT RoundUpPow2(UINT v) {
    UINT p = 1;
    while (p < v && p < (1u << 31)) p <<= 1;
    return p;
}

UINT ResolveSize(UINT requested, UINT fileSize) {
    if (requested == 0 || requested == D3DX_DEFAULT) return RoundUpPow2(fileSize);
    if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return fileSize;
    return requested;
}

// The first slice of every level of a volume image, as a 2-D image.
Image FirstSlices(const Image& source) {
    Image flat = source;
    flat.type = D3DRTYPE_TEXTURE;
    for (ImageLevel& level : flat.subresources) {
        level.depth = 1;
        level.bytes.resize(level.slicePitch);
    }
    return flat;
}

}  // namespace

HRESULT LoadTexture(IDirect3DDevice9* device, const void* data, size_t size, const LoadRequest& request,
                    D3DXIMAGE_INFO* info, IDirect3DBaseTexture9** texture) {
    if (device == nullptr || data == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Image file;
    D3DXIMAGE_INFO fileInfo{};
    if (HRESULT hr = DecodeImageFile(data, size, file, fileInfo); FAILED(hr)) return hr;
    if (request.type == D3DRTYPE_CUBETEXTURE && file.type != D3DRTYPE_CUBETEXTURE) return D3DXERR_INVALIDDATA;
    if (request.type == D3DRTYPE_VOLUMETEXTURE && file.type == D3DRTYPE_CUBETEXTURE) return D3DXERR_INVALIDDATA;
    if (request.type != D3DRTYPE_VOLUMETEXTURE && file.type == D3DRTYPE_VOLUMETEXTURE) file = FirstSlices(file);

    TextureRequest r;
    r.type = request.type;
    r.width = ResolveSize(request.width, fileInfo.Width);
    r.height = request.type == D3DRTYPE_CUBETEXTURE ? r.width : ResolveSize(request.height, fileInfo.Height);
    r.depth = request.type == D3DRTYPE_VOLUMETEXTURE ? ResolveSize(request.depth, file.Depth()) : 1;
    r.levels = request.levels == D3DX_FROM_FILE ? fileInfo.MipLevels : request.levels;
    r.usage = request.usage;
    r.format = request.format == D3DFMT_UNKNOWN || request.format == D3DFMT_FROM_FILE ? file.format : request.format;
    r.pool = request.pool;
    if (HRESULT hr = AdjustRequest(device, r); FAILED(hr)) return hr;

    BuildOptions options;
    options.format = r.format;
    options.width = r.width;
    options.height = r.height;
    options.depth = r.depth;
    options.filter = ResolveImageFilter(request.filter);
    options.mipFilter = ResolveMipFilter(request.mipFilter);
    options.colourKey = request.colourKey;

    IDirect3DBaseTexture9* made = nullptr;
    if (HRESULT hr = CreateTextureFor(device, r, &made); FAILED(hr)) return hr;
    options.levels = made->GetLevelCount();
    const UINT faces = r.type == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    Image built;
    built.format = r.format;
    built.type = r.type;
    built.faces = faces;
    built.levels = options.levels;
    HRESULT hr = D3D_OK;
    for (UINT face = 0; face < faces && SUCCEEDED(hr); ++face) {
        std::vector<ImageLevel> levels;
        hr = BuildFace(file, face, options, levels);
        for (ImageLevel& level : levels) built.subresources.push_back(std::move(level));
    }
    if (SUCCEEDED(hr)) hr = WriteTextureImage(made, built);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    if (info != nullptr) *info = fileInfo;
    *texture = made;
    return D3D_OK;
}

HRESULT LoadTextureFile(IDirect3DDevice9* device, const char* path, const LoadRequest& request, D3DXIMAGE_INFO* info,
                        IDirect3DBaseTexture9** texture) {
    if (device == nullptr || path == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    if (HRESULT hr = ReadFileBytes(path, bytes); FAILED(hr)) return hr;
    if (bytes.empty()) return D3DXERR_INVALIDDATA;
    return LoadTexture(device, bytes.data(), bytes.size(), request, info, texture);
}

}  // namespace ossiant::d3dx9
