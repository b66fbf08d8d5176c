/*
 * Wraps the tracker's state block record. It keeps a hold on each object that the block's masked
 * values bind, from construction or the last Capture until destruction. Capture and Apply are
 * refused while the tracker is recording.
 */
#include "device/state_block_object.h"

#include "device/bound_objects.h"
#include "device/device.h"

namespace ossiant::d3d9 {

StateBlockObject::StateBlockObject(Device* device, std::unique_ptr<state::StateBlockData> data)
    : ComObject(device), device_(device), data_(std::move(data)) {
    HoldMembers();
}

StateBlockObject::~StateBlockObject() { ReleaseMembers(); }

void StateBlockObject::HoldMembers() {
    ForEachBoundObject(data_->mask, data_->values, [this](ObjectBase* object) {
        object->Hold();
        // held_ lists exactly what was held, so the releases match the holds even after the data
        // changes.
        held_.push_back(object);
    });
}

void StateBlockObject::ReleaseMembers() {
    std::vector<ObjectBase*> held;
    // held_ is empty before the first Unhold runs.
    held.swap(held_);
    for (ObjectBase* object : held) object->Unhold();
}

HRESULT StateBlockObject::Capture() {
    if (device_->Tracker().Recording()) return D3DERR_INVALIDCALL;
    // Hold the new members before letting go of the old ones: they may be
    // the same objects.
    std::vector<ObjectBase*> previous;
    previous.swap(held_);
    state::CaptureStateBlock(*data_, device_->Tracker().State());
    HoldMembers();
    for (ObjectBase* object : previous) object->Unhold();
    return D3D_OK;
}

HRESULT StateBlockObject::Apply() {
    if (device_->Tracker().Recording()) return D3DERR_INVALIDCALL;
    state::ApplyStateBlock(*data_, device_->Tracker());
    // Runs after the tracker has taken the block's values.
    device_->SyncBindings();
    return D3D_OK;
}

}  // namespace ossiant::d3d9
