// IDirect3DStateBlock9 over the tracker's block record. A block holds the
// objects its members bind, so applying it never binds a destroyed object.
#pragma once

#include <memory>
#include <vector>

#include "device/object_base.h"
#include "state/state_block.h"

namespace ossiant::d3d9 {

class Device;

class StateBlockObject final : public ComObject<IDirect3DStateBlock9> {
public:
    StateBlockObject(Device* device, std::unique_ptr<state::StateBlockData> data);

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    // Re-reads the members from the device.
    HRESULT Capture() override;
    // Writes the members into the device (redundant values are filtered).
    HRESULT Apply() override;

    const state::StateBlockData& Data() const { return *data_; }

private:
    ~StateBlockObject() override;
    void HoldMembers();
    void ReleaseMembers();

    Device* device_;
    std::unique_ptr<state::StateBlockData> data_;
    std::vector<ObjectBase*> held_;
};

}  // namespace ossiant::d3d9
