#include "state/state_tracker.h"

#include <cstring>
#include <utility>

#include "state/state_block.h"

namespace ossiant::d3d9::state {
namespace {

template <typename T>
bool SameBytes(const T& a, const T& b) {
    // Bitwise, so a NaN written twice is still redundant.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool InRange(UINT start, UINT count, size_t size) {
    return start <= size && count <= size - start;
}

// Copies a run of registers; returns the changed sub-run (empty if none).
template <typename Reg, size_t N, typename Src>
RegisterRange CopyRegisters(std::array<Reg, N>& dst, UINT start, const Src* data, UINT count) {
    RegisterRange changed;
    for (UINT i = 0; i < count; ++i) {
        Reg value;
        std::memcpy(&value, data + i * (sizeof(Reg) / sizeof(Src)), sizeof(Reg));
        if (!SameBytes(dst[start + i], value)) {
            dst[start + i] = value;
            changed.Add(start + i, 1);
        }
    }
    return changed;
}

template <size_t N>
void MarkRun(std::bitset<N>& mask, UINT start, UINT count) {
    for (UINT i = 0; i < count; ++i) mask.set(start + i);
}

}  // namespace

StateTracker::StateTracker() { Reset(DefaultsParams{}); }

void StateTracker::Reset(const DefaultsParams& params) {
    ResetToDefaults(state_, params);
    dirty_.MarkAll();
    stats_.Reset();
    recording_ = nullptr;
}

bool StateTracker::Finish(bool changed) {
    if (!changed) ++stats_.redundantCalls;
    return changed;
}

bool StateTracker::SetRenderState(DWORD type, DWORD value) {
    ++stats_.renderStateCalls;
    if (type >= static_cast<DWORD>(kRenderStateCount)) return false;
    if (recording_) {
        recording_->values.renderStates[type] = value;
        recording_->mask.renderStates.set(type);
        return false;
    }
    if (state_.renderStates[type] == value) return Finish(false);
    state_.renderStates[type] = value;
    dirty_.renderStates.set(type);
    return true;
}

bool StateTracker::SetStageState(DWORD stage, DWORD type, DWORD value) {
    ++stats_.stageStateCalls;
    if (stage >= static_cast<DWORD>(kStageCount) || type >= static_cast<DWORD>(kStageStateCount))
        return false;
    if (recording_) {
        recording_->values.stageStates[stage][type] = value;
        recording_->mask.stageStates[stage].set(type);
        return false;
    }
    if (state_.stageStates[stage][type] == value) return Finish(false);
    state_.stageStates[stage][type] = value;
    dirty_.stageStates[stage].set(type);
    return true;
}

bool StateTracker::SetSamplerState(DWORD sampler, DWORD type, DWORD value) {
    ++stats_.samplerStateCalls;
    const int slot = SamplerSlot(sampler);
    if (slot < 0 || type >= static_cast<DWORD>(kSamplerStateCount)) return false;
    if (recording_) {
        recording_->values.samplerStates[slot][type] = value;
        recording_->mask.samplerStates[slot].set(type);
        return false;
    }
    if (state_.samplerStates[slot][type] == value) return Finish(false);
    state_.samplerStates[slot][type] = value;
    dirty_.samplerStates[slot].set(type);
    return true;
}

bool StateTracker::SetTexture(DWORD sampler, void* texture) {
    ++stats_.textureCalls;
    const int slot = SamplerSlot(sampler);
    if (slot < 0) return false;
    if (recording_) {
        recording_->values.textures[slot] = texture;
        recording_->mask.textures.set(slot);
        return false;
    }
    if (state_.textures[slot] == texture) return Finish(false);
    state_.textures[slot] = texture;
    dirty_.textures.set(slot);
    return true;
}

bool StateTracker::SetTransform(DWORD type, const D3DMATRIX& matrix) {
    ++stats_.otherStateCalls;
    const int slot = TransformSlot(type);
    if (slot < 0) return false;
    if (recording_) {
        recording_->values.transforms[slot] = matrix;
        recording_->mask.transforms.set(slot);
        return false;
    }
    if (SameBytes(state_.transforms[slot], matrix)) return Finish(false);
    state_.transforms[slot] = matrix;
    dirty_.transforms.set(slot);
    return true;
}

bool StateTracker::SetViewport(const D3DVIEWPORT9& viewport) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.viewport = viewport;
        recording_->mask.flags |= kMaskViewport;
        return false;
    }
    if (SameBytes(state_.viewport, viewport)) return Finish(false);
    state_.viewport = viewport;
    dirty_.flags |= kDirtyViewport;
    return true;
}

bool StateTracker::SetMaterial(const D3DMATERIAL9& material) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.material = material;
        recording_->mask.flags |= kMaskMaterial;
        return false;
    }
    if (SameBytes(state_.material, material)) return Finish(false);
    state_.material = material;
    dirty_.flags |= kDirtyMaterial;
    return true;
}

bool StateTracker::SetLight(DWORD index, const D3DLIGHT9& light) {
    ++stats_.otherStateCalls;
    if (recording_) {
        LightRecord& record = recording_->lights[index];
        record.entry.light = light;
        record.hasLight = true;
        return false;
    }
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) {
        state_.lights.emplace(index, LightEntry{light, false});
    } else {
        if (SameBytes(it->second.light, light)) return Finish(false);
        it->second.light = light;
    }
    dirty_.flags |= kDirtyLights;
    return true;
}

bool StateTracker::LightEnable(DWORD index, bool enable) {
    ++stats_.otherStateCalls;
    if (recording_) {
        LightRecord& record = recording_->lights[index];
        record.entry.enabled = enable;
        record.hasEnable = true;
        return false;
    }
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) {
        state_.lights.emplace(index, LightEntry{DefaultLight(), enable});
    } else {
        if (it->second.enabled == enable) return Finish(false);
        it->second.enabled = enable;
    }
    dirty_.flags |= kDirtyLights;
    return true;
}

bool StateTracker::SetClipPlane(DWORD index, const float plane[4]) {
    ++stats_.otherStateCalls;
    if (index >= static_cast<DWORD>(kClipPlaneCount)) return false;
    Vec4 value;
    std::memcpy(value.v, plane, sizeof(value.v));
    if (recording_) {
        recording_->values.clipPlanes[index] = value;
        recording_->mask.clipPlanes.set(index);
        return false;
    }
    if (SameBytes(state_.clipPlanes[index], value)) return Finish(false);
    state_.clipPlanes[index] = value;
    dirty_.flags |= kDirtyClipPlanes;
    return true;
}

bool StateTracker::SetScissorRect(const RECT& rect) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.scissorRect = rect;
        recording_->mask.flags |= kMaskScissor;
        return false;
    }
    if (SameBytes(state_.scissorRect, rect)) return Finish(false);
    state_.scissorRect = rect;
    dirty_.flags |= kDirtyScissor;
    return true;
}

bool StateTracker::SetFvf(DWORD fvf) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.fvf = fvf;
        recording_->mask.flags |= kMaskFvf;
        return false;
    }
    if (state_.fvf == fvf) return Finish(false);
    state_.fvf = fvf;
    dirty_.flags |= kDirtyFvf;
    return true;
}

namespace {

// The single-pointer members share one shape.
bool SetPointer(void*& current, void* value, uint32_t& dirtyFlags, uint32_t dirtyBit) {
    if (current == value) return false;
    current = value;
    dirtyFlags |= dirtyBit;
    return true;
}

}  // namespace

bool StateTracker::SetVertexDeclaration(void* declaration) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.vertexDeclaration = declaration;
        recording_->mask.flags |= kMaskVertexDeclaration;
        return false;
    }
    return Finish(SetPointer(state_.vertexDeclaration, declaration, dirty_.flags,
                             kDirtyVertexDeclaration));
}

bool StateTracker::SetVertexShader(void* shader) {
    ++stats_.shaderCalls;
    if (recording_) {
        recording_->values.vertexShader = shader;
        recording_->mask.flags |= kMaskVertexShader;
        return false;
    }
    return Finish(SetPointer(state_.vertexShader, shader, dirty_.flags, kDirtyVertexShader));
}

bool StateTracker::SetPixelShader(void* shader) {
    ++stats_.shaderCalls;
    if (recording_) {
        recording_->values.pixelShader = shader;
        recording_->mask.flags |= kMaskPixelShader;
        return false;
    }
    return Finish(SetPointer(state_.pixelShader, shader, dirty_.flags, kDirtyPixelShader));
}

bool StateTracker::SetIndices(void* indices) {
    ++stats_.otherStateCalls;
    if (recording_) {
        recording_->values.indices = indices;
        recording_->mask.flags |= kMaskIndices;
        return false;
    }
    return Finish(SetPointer(state_.indices, indices, dirty_.flags, kDirtyIndices));
}

bool StateTracker::SetStreamSource(UINT stream, void* buffer, UINT offset, UINT stride) {
    ++stats_.streamCalls;
    if (stream >= static_cast<UINT>(kStreamCount)) return false;
    if (recording_) {
        StreamSource& saved = recording_->values.streams[stream];
        saved.buffer = buffer;
        saved.offset = offset;
        saved.stride = stride;
        recording_->mask.streamSources.set(stream);
        return false;
    }
    StreamSource& current = state_.streams[stream];
    if (current.buffer == buffer && current.offset == offset && current.stride == stride)
        return Finish(false);
    current.buffer = buffer;
    current.offset = offset;
    current.stride = stride;
    dirty_.streams.set(stream);
    return true;
}

bool StateTracker::SetStreamSourceFreq(UINT stream, UINT setting) {
    ++stats_.streamCalls;
    if (stream >= static_cast<UINT>(kStreamCount)) return false;
    if (recording_) {
        recording_->values.streams[stream].frequency = setting;
        recording_->mask.streamFrequencies.set(stream);
        return false;
    }
    if (state_.streams[stream].frequency == setting) return Finish(false);
    state_.streams[stream].frequency = setting;
    dirty_.streams.set(stream);
    return true;
}

bool StateTracker::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kVertexConstantFCount) || (count != 0 && data == nullptr))
        return false;
    if (recording_) {
        CopyRegisters(recording_->values.vertexConstantsF, start, data, count);
        MarkRun(recording_->mask.vertexConstantsF, start, count);
        return false;
    }
    const RegisterRange changed = CopyRegisters(state_.vertexConstantsF, start, data, count);
    dirty_.vertexConstantsF.Add(changed.begin, changed.end - changed.begin);
    return Finish(!changed.Empty());
}

bool StateTracker::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kPixelConstantFCount) || (count != 0 && data == nullptr))
        return false;
    if (recording_) {
        CopyRegisters(recording_->values.pixelConstantsF, start, data, count);
        MarkRun(recording_->mask.pixelConstantsF, start, count);
        return false;
    }
    const RegisterRange changed = CopyRegisters(state_.pixelConstantsF, start, data, count);
    dirty_.pixelConstantsF.Add(changed.begin, changed.end - changed.begin);
    return Finish(!changed.Empty());
}

bool StateTracker::SetVertexShaderConstantI(UINT start, const int* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kConstantICount) || (count != 0 && data == nullptr)) return false;
    if (recording_) {
        CopyRegisters(recording_->values.vertexConstantsI, start, data, count);
        MarkRun(recording_->mask.vertexConstantsI, start, count);
        return false;
    }
    const bool changed = !CopyRegisters(state_.vertexConstantsI, start, data, count).Empty();
    if (changed) dirty_.flags |= kDirtyVertexConstantsI;
    return Finish(changed);
}

bool StateTracker::SetPixelShaderConstantI(UINT start, const int* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kConstantICount) || (count != 0 && data == nullptr)) return false;
    if (recording_) {
        CopyRegisters(recording_->values.pixelConstantsI, start, data, count);
        MarkRun(recording_->mask.pixelConstantsI, start, count);
        return false;
    }
    const bool changed = !CopyRegisters(state_.pixelConstantsI, start, data, count).Empty();
    if (changed) dirty_.flags |= kDirtyPixelConstantsI;
    return Finish(changed);
}

bool StateTracker::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kConstantBCount) || (count != 0 && data == nullptr)) return false;
    if (recording_) {
        CopyRegisters(recording_->values.vertexConstantsB, start, data, count);
        MarkRun(recording_->mask.vertexConstantsB, start, count);
        return false;
    }
    const bool changed = !CopyRegisters(state_.vertexConstantsB, start, data, count).Empty();
    if (changed) dirty_.flags |= kDirtyVertexConstantsB;
    return Finish(changed);
}

bool StateTracker::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) {
    ++stats_.constantCalls;
    if (!InRange(start, count, kConstantBCount) || (count != 0 && data == nullptr)) return false;
    if (recording_) {
        CopyRegisters(recording_->values.pixelConstantsB, start, data, count);
        MarkRun(recording_->mask.pixelConstantsB, start, count);
        return false;
    }
    const bool changed = !CopyRegisters(state_.pixelConstantsB, start, data, count).Empty();
    if (changed) dirty_.flags |= kDirtyPixelConstantsB;
    return Finish(changed);
}

void StateTracker::RecordDraw(UINT primitiveCount) {
    ++stats_.drawCalls;
    stats_.primitives += primitiveCount;
}

bool StateTracker::BeginRecording(StateBlockData* block) {
    if (recording_ != nullptr || block == nullptr) return false;
    recording_ = block;
    return true;
}

StateBlockData* StateTracker::EndRecording() {
    StateBlockData* block = recording_;
    recording_ = nullptr;
    return block;
}

std::bitset<kRenderStateCount> StateTracker::TakeDirtyRenderStates() {
    return std::exchange(dirty_.renderStates, {});
}

std::bitset<kStageStateCount> StateTracker::TakeDirtyStageStates(int stage) {
    if (stage < 0 || stage >= kStageCount) return {};
    return std::exchange(dirty_.stageStates[stage], {});
}

std::bitset<kSamplerStateCount> StateTracker::TakeDirtySamplerStates(int slot) {
    if (slot < 0 || slot >= kSamplerCount) return {};
    return std::exchange(dirty_.samplerStates[slot], {});
}

std::bitset<kTransformCount> StateTracker::TakeDirtyTransforms() {
    return std::exchange(dirty_.transforms, {});
}

std::bitset<kSamplerCount> StateTracker::TakeDirtyTextures() {
    return std::exchange(dirty_.textures, {});
}

std::bitset<kStreamCount> StateTracker::TakeDirtyStreams() {
    return std::exchange(dirty_.streams, {});
}

RegisterRange StateTracker::TakeDirtyVertexConstantsF() {
    return std::exchange(dirty_.vertexConstantsF, {});
}

RegisterRange StateTracker::TakeDirtyPixelConstantsF() {
    return std::exchange(dirty_.pixelConstantsF, {});
}

uint32_t StateTracker::TakeDirtyFlags() { return std::exchange(dirty_.flags, 0u); }

}  // namespace ossiant::d3d9::state
