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
};

}  // namespace ossiant::d3d9
