// What a device's child objects need from the device, kept abstract so the
// objects can be built and tested without a whole device.
#pragma once

#include "d3d9/interfaces.h"
#include "gl/gl_limits.h"

namespace ossiant::d3d9 {

class DeviceLink {
public:
    virtual ~DeviceLink() = default;

    // The device as callers see it (GetDevice hands it out AddRef'd); null
    // only for links that stand in for a device in tests.
    virtual IDirect3DDevice9* DeviceInterface() = 0;

    // A child with outstanding public references keeps the device alive:
    // these add and drop one public device reference.
    virtual void AddDeviceReference() = 0;
    virtual void ReleaseDeviceReference() = 0;

    // Makes the device's GL context current; false when it cannot be (the
    // GL work is then skipped and the call reports failure).
    virtual bool MakeCurrent() = 0;

    virtual const gl::GlLimits& Limits() const = 0;

    // Default-pool resources alive, so Reset can refuse while any remain
    // (as Direct3D does). +1 at creation, -1 at destruction.
    virtual void CountDefaultPoolResource(int delta) = 0;

    // The GL sample count for a multisample type and quality level on a
    // surface of `format` (0 for none), or -1 when the pair is not offered.
    // NONMASKABLE's quality levels index the counts the driver renders
    // exactly; without a device to ask, they are taken as 2, 4, 8, 16.
    virtual int SampleCount(D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD quality) const {
        (void)format;
        if (type == D3DMULTISAMPLE_NONE) return quality == 0 ? 0 : -1;
        if (type == D3DMULTISAMPLE_NONMASKABLE) return quality <= 3 ? 2 << quality : -1;
        if (type < D3DMULTISAMPLE_2_SAMPLES || type > D3DMULTISAMPLE_16_SAMPLES || quality != 0) return -1;
        return static_cast<int>(type);
    }
};

}  // namespace ossiant::d3d9
