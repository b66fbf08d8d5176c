/*
 * Fills in and clamps a texture request against the device's caps, then creates the texture it
 * describes. AdjustRequest works in a fixed order: default sizes, shape rules per resource type,
 * power-of-two rounding, the square and maximum-size clamps, format choice through DeviceFormats,
 * DXT rounding to multiples of 4, and last the level count, which depends on the final sizes.
 * CreateTextureFor takes an already adjusted request and dispatches on the resource type.
 */
#include "texture/requirements.h"

#include <algorithm>

#include "d3dx9/texture.h"
#include "image/image.h"
#include "image/pixel_format.h"
#include "texture/device_formats.h"

namespace ossiant::d3dx9 {
namespace {

// Zero and the three D3DX size sentinels all count as no size given.
bool Unset(UINT size) { return size == 0 || size == D3DX_DEFAULT || size == D3DX_DEFAULT_NONPOW2 || size == D3DX_FROM_FILE; }

// Stops at 2^31 so the shift cannot overflow. For example, 300 gives 512, while 0 and 1 give 1.
UINT RoundUpPow2(UINT v) {
    UINT p = 1;
    while (p < v && p < (1u << 31)) p <<= 1;
    return p;
}

}  // namespace

HRESULT AdjustRequest(IDirect3DDevice9* device, TextureRequest& r) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    DeviceFormats formats(device);
    if (!formats.ok()) return formats.Status();
    const D3DCAPS9& caps = formats.Caps();

    // A single given side is copied to the other: width 0 with height 100 becomes 100 x 100.
    if (Unset(r.width) && Unset(r.height)) r.width = r.height = 256;
    else if (Unset(r.width)) r.width = r.height;
    else if (Unset(r.height)) r.height = r.width;
    // Cube faces are square, so height follows width even when a height was given.
    if (r.type == D3DRTYPE_CUBETEXTURE) r.height = r.width;
    if (r.type != D3DRTYPE_VOLUMETEXTURE) r.depth = 1;
    else if (Unset(r.depth)) r.depth = 1;

    const DWORD pow2Cap = r.type == D3DRTYPE_CUBETEXTURE     ? D3DPTEXTURECAPS_CUBEMAP_POW2
                          : r.type == D3DRTYPE_VOLUMETEXTURE ? D3DPTEXTURECAPS_VOLUMEMAP_POW2
                                                             : D3DPTEXTURECAPS_POW2;
    // Rounding happens only when the type's POW2 cap bit is set. For example, 300 x 200 becomes
    // 512 x 256.
    if (caps.TextureCaps & pow2Cap) {
        r.width = RoundUpPow2(r.width);
        r.height = RoundUpPow2(r.height);
        r.depth = RoundUpPow2(r.depth);
    }
    if (r.type == D3DRTYPE_TEXTURE && (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY))
        r.width = r.height = std::max(r.width, r.height);
    if (r.type == D3DRTYPE_VOLUMETEXTURE) {
        // A zero MaxVolumeExtent falls back to kMaxImageSide. A zero 2D or cube maximum skips that
        // clamp.
        const UINT most = caps.MaxVolumeExtent != 0 ? caps.MaxVolumeExtent : kMaxImageSide;
        r.width = std::min(r.width, most);
        r.height = std::min(r.height, most);
        r.depth = std::min(r.depth, most);
    } else {
        if (caps.MaxTextureWidth != 0) r.width = std::min<UINT>(r.width, caps.MaxTextureWidth);
        if (caps.MaxTextureHeight != 0) r.height = std::min<UINT>(r.height, caps.MaxTextureHeight);
        // Clamping width and height separately can make a cube non-square, so both take the
        // smaller side.
        if (r.type == D3DRTYPE_CUBETEXTURE) r.width = r.height = std::min(r.width, r.height);
    }

    if (r.format == D3DFMT_UNKNOWN || r.format == D3DFMT_FROM_FILE) r.format = D3DFMT_A8R8G8B8;
    // When the requested format is unsupported, Choose substitutes the cheapest supported
    // candidate.
    const D3DFORMAT chosen = formats.Choose(r.format, r.usage, r.type);
    if (chosen == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
    r.format = chosen;
    const PixelFormat* info = FindPixelFormat(r.format);
    if (info != nullptr && info->blockSide > 1) {
        // Rounds up to a multiple of 4 after the clamps. For example, (6 + 3) & ~3 = 8.
        r.width = (r.width + 3) & ~3u;
        r.height = (r.height + 3) & ~3u;
    }

    // Counted after every size change, so the chain matches the final dimensions. More levels than
    // a full chain are cut down to one.
    const UINT full = FullChainLevels(r.width, r.height, r.depth);
    if (r.levels == 0 || r.levels == D3DX_DEFAULT || r.levels > full) r.levels = full;
    const DWORD mipCap = r.type == D3DRTYPE_CUBETEXTURE     ? D3DPTEXTURECAPS_MIPCUBEMAP
                         : r.type == D3DRTYPE_VOLUMETEXTURE ? D3DPTEXTURECAPS_MIPVOLUMEMAP
                                                            : D3DPTEXTURECAPS_MIPMAP;
    // Without the mip cap for this resource type, only the top level is created.
    if (!(caps.TextureCaps & mipCap)) r.levels = 1;
    return D3D_OK;
}

// *texture is null on every failure, including an unknown type, which returns D3DERR_INVALIDCALL
// without calling the device.
HRESULT CreateTextureFor(IDirect3DDevice9* device, const TextureRequest& r, IDirect3DBaseTexture9** texture) {
    *texture = nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    if (r.type == D3DRTYPE_TEXTURE) {
        IDirect3DTexture9* t = nullptr;
        hr = device->CreateTexture(r.width, r.height, r.levels, r.usage, r.format, r.pool, &t, nullptr);
        *texture = t;
    } else if (r.type == D3DRTYPE_CUBETEXTURE) {
        IDirect3DCubeTexture9* t = nullptr;
        hr = device->CreateCubeTexture(r.width, r.levels, r.usage, r.format, r.pool, &t, nullptr);
        *texture = t;
    } else if (r.type == D3DRTYPE_VOLUMETEXTURE) {
        IDirect3DVolumeTexture9* t = nullptr;
        hr = device->CreateVolumeTexture(r.width, r.height, r.depth, r.levels, r.usage, r.format, r.pool, &t, nullptr);
        *texture = t;
    }
    // Anything handed back alongside a failure code is released, so the caller never receives a
    // texture with an error.
    if (FAILED(hr) && *texture != nullptr) {
        (*texture)->Release();
        *texture = nullptr;
    }
    return hr;
}

}  // namespace ossiant::d3dx9
