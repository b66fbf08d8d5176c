#include "overlay/texture_loader.h"

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "host/paths.h"

namespace ossiant::framework {
namespace {

// The name after the last folder separator; module code may still spell
// folders Windows-style.
std::string BareFileName(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

HRESULT LoadTextureFile(IDirect3DDevice9* device, const std::string& path, IDirect3DTexture9** texture,
                        D3DFORMAT format) {
    if (texture != nullptr) *texture = nullptr;
    if (device == nullptr || texture == nullptr) return E_INVALIDARG;
    // A third place, the DirectX SDK's media folder named in the system
    // registry, has no counterpart here: no such SDK or registry exists on
    // this platform, so the search ends after the current directory.
    std::string source;
    const std::string bare = BareFileName(path);
    if (!path.empty() && host::FileReadable(path))
        source = path;
    else if (!bare.empty() && host::FileReadable(bare))
        source = bare;
    else
        return D3DXERR_FILENOTFOUND;
    constexpr DWORD kFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
    return D3DXCreateTextureFromFileExA(device, source.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, format,
                                        D3DPOOL_MANAGED, kFilter, kFilter, 0, nullptr, nullptr, texture);
}

}  // namespace ossiant::framework
