#include "adapter/display_modes.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "adapter/x_display_modes.h"

namespace ossiant::d3d9 {
namespace {

auto Key(const D3DDISPLAYMODE& m) {
    return std::make_tuple(static_cast<int>(m.Format), m.Width, m.Height, m.RefreshRate);
}

}  // namespace

void NormalizeModes(std::vector<D3DDISPLAYMODE>& modes) {
    std::sort(modes.begin(), modes.end(),
              [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) { return Key(a) < Key(b); });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                                return Key(a) == Key(b);
                            }),
                modes.end());
}

DisplayModes FixedDisplayModes() {
    DisplayModes result;
    constexpr UINT kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},
                                  {1280, 720},  {1280, 1024}, {1920, 1080}};
    for (const auto& size : kSizes) result.modes.push_back({size[0], size[1], 60, D3DFMT_X8R8G8B8});
    NormalizeModes(result.modes);
    result.current = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    return result;
}

DisplayModes ReadDisplayModes() {
    const char* name = std::getenv("DISPLAY");
    if (name != nullptr && name[0] != '\0') {
        if (auto modes = ReadXDisplayModes(name)) return *modes;
    }
    return FixedDisplayModes();
}

UINT ModeCount(const DisplayModes& modes, D3DFORMAT format) {
    return static_cast<UINT>(std::count_if(modes.modes.begin(), modes.modes.end(),
                                           [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
}

bool HasModeFormat(const DisplayModes& modes, D3DFORMAT format) { return ModeCount(modes, format) > 0; }

HRESULT EnumMode(const DisplayModes& modes, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) {
    if (mode == nullptr) return D3DERR_INVALIDCALL;
    UINT seen = 0;
    for (const D3DDISPLAYMODE& m : modes.modes) {
        if (m.Format != format) continue;
        if (seen == index) {
            *mode = m;
            return D3D_OK;
        }
        ++seen;
    }
    return seen == 0 ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
}

}  // namespace ossiant::d3d9
