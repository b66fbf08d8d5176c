// The runtime's entry point.
#include "d3d9/interfaces.h"
#include "direct3d/direct3d9_object.h"

extern "C" IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
    // Only the SDK the suite is built against; the top bit is the debug
    // runtime request, which this runtime treats as the normal one.
    if ((SDKVersion & 0x7FFFFFFFu) != D3D_SDK_VERSION) return nullptr;
    return ossiant::d3d9::Direct3D9Object::Create();
}
