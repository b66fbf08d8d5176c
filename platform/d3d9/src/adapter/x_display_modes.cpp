#include "adapter/x_display_modes.h"

#include <dlfcn.h>

namespace ossiant::d3d9 {
namespace {

// The few Xlib and XRandR entry points used, declared by their documented
// C signatures with opaque handles.
struct XDisplay;
struct XScreenConfig;
struct XScreenSize {
    int width;
    int height;
    int mwidth;
    int mheight;
};
using XWindow = unsigned long;

struct XLibraries {
    XDisplay* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(XDisplay*) = nullptr;
    int (*defaultScreen)(XDisplay*) = nullptr;
    int (*defaultDepth)(XDisplay*, int) = nullptr;
    XWindow (*rootWindow)(XDisplay*, int) = nullptr;
    int (*queryExtension)(XDisplay*, int*, int*) = nullptr;
    XScreenConfig* (*getScreenInfo)(XDisplay*, XWindow) = nullptr;
    void (*freeScreenInfo)(XScreenConfig*) = nullptr;
    XScreenSize* (*configSizes)(XScreenConfig*, int*) = nullptr;
    short* (*configRates)(XScreenConfig*, int, int*) = nullptr;
    unsigned short (*currentConfiguration)(XScreenConfig*, unsigned short*) = nullptr;
    short (*currentRate)(XScreenConfig*) = nullptr;
    bool loaded = false;
};

template <typename T>
bool Load(void* library, const char* name, T& function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once and kept: unloading libX11 while it may still be in use
// elsewhere in the process is not safe.
const XLibraries& Libraries() {
    static const XLibraries libraries = [] {
        XLibraries l;
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xrandr = x11 != nullptr ? dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (xrandr == nullptr) return l;
        l.loaded = Load(x11, "XOpenDisplay", l.openDisplay) && Load(x11, "XCloseDisplay", l.closeDisplay) &&
                   Load(x11, "XDefaultScreen", l.defaultScreen) &&
                   Load(x11, "XDefaultDepth", l.defaultDepth) && Load(x11, "XRootWindow", l.rootWindow) &&
                   Load(xrandr, "XRRQueryExtension", l.queryExtension) &&
                   Load(xrandr, "XRRGetScreenInfo", l.getScreenInfo) &&
                   Load(xrandr, "XRRFreeScreenConfigInfo", l.freeScreenInfo) &&
                   Load(xrandr, "XRRConfigSizes", l.configSizes) &&
                   Load(xrandr, "XRRConfigRates", l.configRates) &&
                   Load(xrandr, "XRRConfigCurrentConfiguration", l.currentConfiguration) &&
                   Load(xrandr, "XRRConfigCurrentRate", l.currentRate);
        return l;
    }();
    return libraries;
}

// RandR rotation bits for a quarter turn either way: sizes are listed
// unrotated, so these swap width and height.
constexpr unsigned short kRotate90 = 2;
constexpr unsigned short kRotate270 = 8;

UINT RateOrDefault(int rate) { return rate > 0 ? static_cast<UINT>(rate) : 60u; }

std::optional<DisplayModes> ReadModes(const XLibraries& x, XDisplay* display) {
    int eventBase = 0;
    int errorBase = 0;
    // Without the extension any RandR request would raise an X error.
    if (!x.queryExtension(display, &eventBase, &errorBase)) return std::nullopt;
    const int screen = x.defaultScreen(display);
    const D3DFORMAT format = FormatOfDepth(x.defaultDepth(display, screen));
    if (format == D3DFMT_UNKNOWN) return std::nullopt;
    XScreenConfig* config = x.getScreenInfo(display, x.rootWindow(display, screen));
    if (config == nullptr) return std::nullopt;

    unsigned short rotation = 0;
    const int currentSize = x.currentConfiguration(config, &rotation);
    const bool swap = (rotation & (kRotate90 | kRotate270)) != 0;
    DisplayModes result;
    result.fromServer = true;
    int sizeCount = 0;
    XScreenSize* sizes = x.configSizes(config, &sizeCount);
    for (int i = 0; i < sizeCount; ++i) {
        const UINT width = static_cast<UINT>(swap ? sizes[i].height : sizes[i].width);
        const UINT height = static_cast<UINT>(swap ? sizes[i].width : sizes[i].height);
        int rateCount = 0;
        short* rates = x.configRates(config, i, &rateCount);
        if (rateCount == 0) result.modes.push_back({width, height, 60, format});
        for (int r = 0; r < rateCount; ++r) result.modes.push_back({width, height, RateOrDefault(rates[r]), format});
        if (i == currentSize) result.current = {width, height, RateOrDefault(x.currentRate(config)), format};
    }
    x.freeScreenInfo(config);
    if (result.modes.empty() || result.current.Width == 0) return std::nullopt;
    NormalizeModes(result.modes);
    return result;
}

}  // namespace

D3DFORMAT FormatOfDepth(int depth) {
    switch (depth) {
        case 24:
        case 32: return D3DFMT_X8R8G8B8;
        case 16: return D3DFMT_R5G6B5;
        case 15: return D3DFMT_X1R5G5B5;
        default: return D3DFMT_UNKNOWN;
    }
}

std::optional<DisplayModes> ReadXDisplayModes(const char* displayName) {
    const XLibraries& x = Libraries();
    if (!x.loaded) return std::nullopt;
    XDisplay* display = x.openDisplay(displayName);
    if (display == nullptr) return std::nullopt;
    std::optional<DisplayModes> modes = ReadModes(x, display);
    x.closeDisplay(display);
    return modes;
}

}  // namespace ossiant::d3d9
