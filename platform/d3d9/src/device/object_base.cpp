#include "device/object_base.h"

namespace ossiant::d3d9 {

ObjectBase::~ObjectBase() = default;

ULONG ObjectBase::AddPublicReference() {
    if (publicCount_++ == 0 && device_ != nullptr) device_->AddDeviceReference();
    return publicCount_;
}

ULONG ObjectBase::ReleasePublicReference() {
    if (publicCount_ == 0) return 0;  // a caller's extra Release: ignored
    const ULONG left = --publicCount_;
    if (left == 0) {
        DeviceLink* device = device_;
        if (holds_ == 0) delete this;
        // The device reference goes last: it may be what keeps the device
        // (and its GL context) alive for the delete above.
        if (device != nullptr) device->ReleaseDeviceReference();
    }
    return left;
}

void ObjectBase::Hold() { ++holds_; }

void ObjectBase::Unhold() {
    if (holds_ == 0) return;
    if (--holds_ == 0 && publicCount_ == 0) delete this;
}

}  // namespace ossiant::d3d9
