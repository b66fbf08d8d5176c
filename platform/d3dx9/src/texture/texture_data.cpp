#include "texture/texture_data.h"

#include "texture/held.h"
#include "texture/surface_io.h"

namespace ossiant::d3dx9 {
namespace {

HRESULT LockedWrite(IDirect3DBaseTexture9* texture, D3DRESOURCETYPE type, UINT face, UINT level, const ImageLevel& in) {
    HRESULT hr;
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        auto* volume = static_cast<IDirect3DVolumeTexture9*>(texture);
        D3DLOCKED_BOX box{};
        if (FAILED(hr = volume->LockBox(level, &box, nullptr, 0))) return hr;
        CopyLevelToLocked(in, box.pBits, static_cast<size_t>(box.RowPitch), static_cast<size_t>(box.SlicePitch));
        return volume->UnlockBox(level);
    }
    D3DLOCKED_RECT locked{};
    if (type == D3DRTYPE_CUBETEXTURE) {
        auto* cube = static_cast<IDirect3DCubeTexture9*>(texture);
        const auto f = static_cast<D3DCUBEMAP_FACES>(face);
        if (FAILED(hr = cube->LockRect(f, level, &locked, nullptr, 0))) return hr;
        CopyLevelToLocked(in, locked.pBits, static_cast<size_t>(locked.Pitch), 0);
        return cube->UnlockRect(f, level);
    }
    auto* plain = static_cast<IDirect3DTexture9*>(texture);
    if (FAILED(hr = plain->LockRect(level, &locked, nullptr, 0))) return hr;
    CopyLevelToLocked(in, locked.pBits, static_cast<size_t>(locked.Pitch), 0);
    return plain->UnlockRect(level);
}

HRESULT GetSurface(IDirect3DBaseTexture9* texture, D3DRESOURCETYPE type, UINT face, UINT level,
                   IDirect3DSurface9** surface) {
    if (type == D3DRTYPE_CUBETEXTURE)
        return static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face),
                                                                               level, surface);
    return static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(level, surface);
}

}  // namespace

HRESULT DescribeTexture(IDirect3DBaseTexture9* texture, TextureShape& shape) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    shape.type = texture->GetType();
    shape.levels = texture->GetLevelCount();
    HRESULT hr = D3DERR_INVALIDCALL;
    if (shape.type == D3DRTYPE_VOLUMETEXTURE) {
        D3DVOLUME_DESC desc{};
        hr = static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(0, &desc);
        shape.format = desc.Format;
        shape.pool = desc.Pool;
        shape.usage = desc.Usage;
        shape.width = desc.Width;
        shape.height = desc.Height;
        shape.depth = desc.Depth;
        shape.faces = 1;
    } else if (shape.type == D3DRTYPE_TEXTURE || shape.type == D3DRTYPE_CUBETEXTURE) {
        D3DSURFACE_DESC desc{};
        hr = shape.type == D3DRTYPE_CUBETEXTURE
                 ? static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc)
                 : static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc);
        shape.format = desc.Format;
        shape.pool = desc.Pool;
        shape.usage = desc.Usage;
        shape.width = desc.Width;
        shape.height = desc.Height;
        shape.depth = 1;
        shape.faces = shape.type == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    }
    return hr;
}

namespace {

HRESULT CreateTwin(IDirect3DDevice9* device, const TextureShape& shape, D3DPOOL pool, IDirect3DBaseTexture9** twin) {
    HRESULT hr;
    if (shape.type == D3DRTYPE_TEXTURE) {
        IDirect3DTexture9* t = nullptr;
        hr = device->CreateTexture(shape.width, shape.height, shape.levels, 0, shape.format, pool, &t, nullptr);
        *twin = t;
    } else if (shape.type == D3DRTYPE_CUBETEXTURE) {
        IDirect3DCubeTexture9* t = nullptr;
        hr = device->CreateCubeTexture(shape.width, shape.levels, 0, shape.format, pool, &t, nullptr);
        *twin = t;
    } else {
        IDirect3DVolumeTexture9* t = nullptr;
        hr = device->CreateVolumeTexture(shape.width, shape.height, shape.depth, shape.levels, 0, shape.format, pool,
                                         &t, nullptr);
        *twin = t;
    }
    return hr;
}

HRESULT WriteThroughTwin(IDirect3DDevice9* device, IDirect3DBaseTexture9* twin, IDirect3DBaseTexture9* texture,
                         const TextureShape& shape, const Image& image) {
    for (UINT face = 0; face < shape.faces; ++face)
        for (UINT level = 0; level < shape.levels; ++level)
            if (HRESULT hr = LockedWrite(twin, shape.type, face, level, image.At(face, level)); FAILED(hr)) return hr;
    return device->UpdateTexture(twin, texture);
}

}  // namespace

HRESULT WriteTextureImage(IDirect3DBaseTexture9* texture, const Image& image) {
    TextureShape shape;
    HRESULT hr = DescribeTexture(texture, shape);
    if (FAILED(hr)) return hr;
    if (image.faces != shape.faces || image.levels != shape.levels || image.format != shape.format)
        return D3DERR_INVALIDCALL;
    if (shape.pool != D3DPOOL_DEFAULT) {
        for (UINT face = 0; face < shape.faces; ++face)
            for (UINT level = 0; level < shape.levels; ++level)
                if (FAILED(hr = LockedWrite(texture, shape.type, face, level, image.At(face, level)))) return hr;
        return D3D_OK;
    }
    // Default-pool textures are not locked: a system-memory twin is filled
    // and UpdateTexture copies it.
    Held<IDirect3DDevice9> device;
    if (FAILED(hr = texture->GetDevice(&device.p))) return hr;
    Held<IDirect3DBaseTexture9> twin;
    if (FAILED(hr = CreateTwin(device.p, shape, D3DPOOL_SYSTEMMEM, &twin.p))) return hr;
    return WriteThroughTwin(device.p, twin.p, texture, shape, image);
}

HRESULT ReadTextureLevel(IDirect3DBaseTexture9* texture, UINT face, UINT level, ImageLevel& out) {
    const D3DRESOURCETYPE type = texture->GetType();
    D3DFORMAT format = D3DFMT_UNKNOWN;
    HRESULT hr;
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        Held<IDirect3DVolume9> volume;
        if (FAILED(hr = static_cast<IDirect3DVolumeTexture9*>(texture)->GetVolumeLevel(level, &volume.p))) return hr;
        return ReadVolume(volume.p, format, out);
    }
    Held<IDirect3DSurface9> surface;
    if (FAILED(hr = GetSurface(texture, type, face, level, &surface.p))) return hr;
    return ReadSurface(surface.p, nullptr, format, out);
}

HRESULT WriteTextureLevel(IDirect3DBaseTexture9* texture, UINT face, UINT level, const ImageLevel& in) {
    const D3DRESOURCETYPE type = texture->GetType();
    HRESULT hr;
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        Held<IDirect3DVolume9> volume;
        if (FAILED(hr = static_cast<IDirect3DVolumeTexture9*>(texture)->GetVolumeLevel(level, &volume.p))) return hr;
        return WriteVolume(volume.p, in);
    }
    Held<IDirect3DSurface9> surface;
    if (FAILED(hr = GetSurface(texture, type, face, level, &surface.p))) return hr;
    const RECT whole{0, 0, static_cast<LONG>(in.width), static_cast<LONG>(in.height)};
    return WriteSurface(surface.p, whole, in);
}

HRESULT ReadTextureImage(IDirect3DBaseTexture9* texture, Image& image) {
    TextureShape shape;
    HRESULT hr = DescribeTexture(texture, shape);
    if (FAILED(hr)) return hr;
    image = Image{};
    image.format = shape.format;
    image.type = shape.type;
    image.faces = shape.faces;
    image.levels = shape.levels;
    image.subresources.resize(static_cast<size_t>(shape.faces) * shape.levels);
    for (UINT face = 0; face < shape.faces; ++face)
        for (UINT level = 0; level < shape.levels; ++level)
            if (FAILED(hr = ReadTextureLevel(texture, face, level, image.At(face, level)))) return hr;
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
