// Reference counting of everything a device makes.
//
// Two kinds of reference keep an object alive:
//  - public references, counted by AddRef/Release and returned from them;
//  - holds, taken by the device for what is bound to it (textures, streams,
//    indices, shaders, declarations) and by state blocks for what they
//    captured. Holds never show in the public count: a caller that created
//    a buffer, bound it and released it sees Release return 0, and the
//    buffer still draws until it is unbound.
// While its public count is above 0 an object holds one public reference on
// its device, so the device's own Release reaches 0 only once every object
// the caller owns is gone, whatever is still bound.
// The object is destroyed when both counts are 0.
//
// Objects that belong to a container (a texture's level surfaces, the
// device's back buffer) override the counting to forward to the container.
#pragma once

#include "d3d9/interfaces.h"
#include "device/device_link.h"

namespace ossiant::d3d9 {

class ObjectBase {
public:
    // Starts with one public reference (and so one on the device), as a
    // Create* call hands the object out.
    explicit ObjectBase(DeviceLink* device) : device_(device) {
        if (device_ != nullptr) device_->AddDeviceReference();
    }
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    // Out of line: inlined into callers, `delete this` trips GCC's
    // free-nonheap-object check where the object's storage is not visible.
    virtual ULONG AddPublicReference();
    virtual ULONG ReleasePublicReference();
    virtual void Hold();
    virtual void Unhold();

    ULONG PublicCount() const { return publicCount_; }
    ULONG Holds() const { return holds_; }
    DeviceLink* Link() const { return device_; }

protected:
    virtual ~ObjectBase();

    // For objects the device creates for itself with no public reference
    // (the implicit back buffer): call right after construction.
    void StartWithoutReferences() {
        if (publicCount_ == 1) {
            publicCount_ = 0;
            if (device_ != nullptr) device_->ReleaseDeviceReference();
        }
    }

    // GetDevice for every child: the device AddRef'd, or INVALIDCALL.
    HRESULT GetDeviceInterface(IDirect3DDevice9** device) {
        if (device == nullptr || device_ == nullptr || device_->DeviceInterface() == nullptr)
            return D3DERR_INVALIDCALL;
        *device = device_->DeviceInterface();
        (*device)->AddRef();
        return D3D_OK;
    }

private:
    DeviceLink* device_;
    ULONG publicCount_ = 1;
    ULONG holds_ = 0;
};

// Joins a Direct3D interface to the counting above (Base is ObjectBase or a
// class derived from it that is constructed from the link). QueryInterface
// answers for no interface id: nothing in this system asks, and ids are not
// declared.
template <class Interface, class Base = ObjectBase>
class ComObject : public Interface, public Base {
public:
    explicit ComObject(DeviceLink* device) : Base(device) {}

    HRESULT QueryInterface(REFIID, void** object) override {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return this->AddPublicReference(); }
    ULONG Release() override { return this->ReleasePublicReference(); }
};

}  // namespace ossiant::d3d9
