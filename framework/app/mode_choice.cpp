/*
 * Picks a full-screen display mode from an adapter's list by format, size and refresh rate, in a
 * single pass.
 */
#include "app/mode_choice.h"

namespace ossiant::framework {

const D3DDISPLAYMODE* ChooseFullscreenMode(const std::vector<D3DDISPLAYMODE>& modes, D3DFORMAT format, UINT width,
                                           UINT height, UINT refreshRate) {
    const D3DDISPLAYMODE* exact = nullptr;
    const D3DDISPLAYMODE* faster = nullptr;
    const D3DDISPLAYMODE* sameSize = nullptr;
    for (const D3DDISPLAYMODE& mode : modes) {
        if (mode.Format != format || mode.Width != width || mode.Height != height) continue;
        if (sameSize == nullptr) sameSize = &mode;
        if (exact == nullptr && mode.RefreshRate == refreshRate) exact = &mode;
        if (faster == nullptr && mode.RefreshRate > refreshRate) faster = &mode;
    }
    // Example: asking for 60 Hz among 50, 75 and 60 Hz modes of that size gives 60; asking for 100
    // gives the 50 Hz mode, the first of that size.
    return exact ? exact : faster ? faster : sameSize;
}

}  // namespace ossiant::framework
