// The per-format facts the enumeration thresholds are compared with. Only
// the display, back buffer and depth/stencil formats the enumeration tries
// are listed; anything else counts as 0 so it never passes a threshold
// above 0.
#include "enumeration/enumeration.h"

namespace ossiant::framework {

// Maps each vertex processing type to the CreateDevice flags it needs; the pure type adds the pure
// device flag to hardware processing.
DWORD BehaviorFlagsOf(VertexProcessingType type) {
    switch (type) {
        case SOFTWARE_VP: return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        case MIXED_VP: return D3DCREATE_MIXED_VERTEXPROCESSING;
        case HARDWARE_VP: return D3DCREATE_HARDWARE_VERTEXPROCESSING;
        case PURE_HARDWARE_VP: return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

// The narrowest colour channel counts: R5G6B5 gives 5 rather than 6, and A2B10G10R10 gives 10.
UINT ColorChannelBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: return 8;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: return 5;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: return 4;
        case D3DFMT_R3G3B2:
        case D3DFMT_A8R3G3B2: return 2;
        case D3DFMT_A2B10G10R10: return 10;
        default: return 0;
    }
}

// Formats without alpha, or with only unused X bits, give 0.
UINT AlphaChannelBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A8R3G3B2: return 8;
        case D3DFMT_A1R5G5B5: return 1;
        case D3DFMT_A4R4G4B4: return 4;
        case D3DFMT_A2B10G10R10: return 2;
        default: return 0;
    }
}

// Only depth bits count; a format's stencil or padding share is left out, so D24S8 counts 24.
UINT DepthBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D32: return 32;
        case D3DFMT_D24X8:
        case D3DFMT_D24S8:
        case D3DFMT_D24X4S4: return 24;
        case D3DFMT_D16: return 16;
        case D3DFMT_D15S1: return 15;
        default: return 0;
    }
}

// Formats without stencil, D24X8 and D32 among them, give 0, so any stencil minimum above 0 drops
// them.
UINT StencilBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D15S1: return 1;
        case D3DFMT_D24S8: return 8;
        case D3DFMT_D24X4S4: return 4;
        default: return 0;
    }
}

}  // namespace ossiant::framework
