// The device's state record with change tracking. Each set-function returns
// whether the device state changed and marks the matching dirty bit only
// then, so redundant calls cost one comparison. No set path allocates,
// except that a light index used for the first time enters the light map.
// While a block is being recorded, sets go into the block, not the device.
#pragma once

#include <bitset>

#include "state/device_state.h"
#include "state/dirty_state.h"
#include "state/frame_statistics.h"
#include "state/state_defaults.h"

namespace ossiant::d3d9::state {

struct StateBlockData;

class StateTracker {
public:
    StateTracker();

    // Documented defaults, everything marked dirty, statistics cleared.
    void Reset(const DefaultsParams& params);

    const DeviceState& State() const { return state_; }

    // Out-of-range numbers change nothing and return false; the device
    // answers them with D3DERR_INVALIDCALL before calling in.
    bool SetRenderState(DWORD type, DWORD value);
    bool SetStageState(DWORD stage, DWORD type, DWORD value);
    // `sampler` as the device receives it: 0..15 or D3DVERTEXTEXTURESAMPLERn.
    bool SetSamplerState(DWORD sampler, DWORD type, DWORD value);
    bool SetTexture(DWORD sampler, void* texture);
    bool SetTransform(DWORD type, const D3DMATRIX& matrix);
    bool SetViewport(const D3DVIEWPORT9& viewport);
    bool SetMaterial(const D3DMATERIAL9& material);
    bool SetLight(DWORD index, const D3DLIGHT9& light);
    // Enabling a never-set index first installs DefaultLight().
    bool LightEnable(DWORD index, bool enable);
    bool SetClipPlane(DWORD index, const float plane[4]);
    bool SetScissorRect(const RECT& rect);
    bool SetFvf(DWORD fvf);
    bool SetVertexDeclaration(void* declaration);
    bool SetVertexShader(void* shader);
    bool SetPixelShader(void* shader);
    bool SetIndices(void* indices);
    bool SetStreamSource(UINT stream, void* buffer, UINT offset, UINT stride);
    bool SetStreamSourceFreq(UINT stream, UINT setting);
    bool SetVertexShaderConstantF(UINT start, const float* data, UINT vec4Count);
    bool SetPixelShaderConstantF(UINT start, const float* data, UINT vec4Count);
    bool SetVertexShaderConstantI(UINT start, const int* data, UINT vec4Count);
    bool SetPixelShaderConstantI(UINT start, const int* data, UINT vec4Count);
    bool SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count);
    bool SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count);

    void RecordDraw(UINT primitiveCount);

    // Recording: the block must outlive the recording; nesting is refused.
    bool BeginRecording(StateBlockData* block);
    StateBlockData* EndRecording();
    bool Recording() const { return recording_ != nullptr; }

    // Draw-time flush: each Take returns the group's dirty set and clears it.
    const DirtyState& Dirty() const { return dirty_; }
    std::bitset<kRenderStateCount> TakeDirtyRenderStates();
    std::bitset<kStageStateCount> TakeDirtyStageStates(int stage);
    std::bitset<kSamplerStateCount> TakeDirtySamplerStates(int slot);
    std::bitset<kTransformCount> TakeDirtyTransforms();
    std::bitset<kSamplerCount> TakeDirtyTextures();
    std::bitset<kStreamCount> TakeDirtyStreams();
    RegisterRange TakeDirtyVertexConstantsF();
    RegisterRange TakeDirtyPixelConstantsF();
    uint32_t TakeDirtyFlags();

    const FrameStatistics& Statistics() const { return stats_; }
    // Starts a new frame's counters.
    void ResetStatistics() { stats_.Reset(); }

private:
    // Counts a redundant call when nothing changed.
    bool Finish(bool changed);

    DeviceState state_;
    DirtyState dirty_;
    FrameStatistics stats_;
    StateBlockData* recording_ = nullptr;
};

}  // namespace ossiant::d3d9::state
