#include "state/state_block.h"

#include "state/state_tracker.h"

namespace ossiant::d3d9::state {
namespace {

// Copies the masked members from `from` to `to`; lights are handled apart.
void CopyMasked(const StateMask& mask, const DeviceState& from, DeviceState& to) {
    for (int i = 0; i < kRenderStateCount; ++i)
        if (mask.renderStates[i]) to.renderStates[i] = from.renderStates[i];
    for (int s = 0; s < kStageCount; ++s)
        for (int i = 0; i < kStageStateCount; ++i)
            if (mask.stageStates[s][i]) to.stageStates[s][i] = from.stageStates[s][i];
    for (int s = 0; s < kSamplerCount; ++s)
        for (int i = 0; i < kSamplerStateCount; ++i)
            if (mask.samplerStates[s][i]) to.samplerStates[s][i] = from.samplerStates[s][i];
    for (int i = 0; i < kTransformCount; ++i)
        if (mask.transforms[i]) to.transforms[i] = from.transforms[i];
    for (int i = 0; i < kSamplerCount; ++i)
        if (mask.textures[i]) to.textures[i] = from.textures[i];
    for (int i = 0; i < kStreamCount; ++i) {
        if (mask.streamSources[i]) {
            to.streams[i].buffer = from.streams[i].buffer;
            to.streams[i].offset = from.streams[i].offset;
            to.streams[i].stride = from.streams[i].stride;
        }
        if (mask.streamFrequencies[i]) to.streams[i].frequency = from.streams[i].frequency;
    }
    for (int i = 0; i < kClipPlaneCount; ++i)
        if (mask.clipPlanes[i]) to.clipPlanes[i] = from.clipPlanes[i];
    for (int i = 0; i < kVertexConstantFCount; ++i)
        if (mask.vertexConstantsF[i]) to.vertexConstantsF[i] = from.vertexConstantsF[i];
    for (int i = 0; i < kPixelConstantFCount; ++i)
        if (mask.pixelConstantsF[i]) to.pixelConstantsF[i] = from.pixelConstantsF[i];
    for (int i = 0; i < kConstantICount; ++i) {
        if (mask.vertexConstantsI[i]) to.vertexConstantsI[i] = from.vertexConstantsI[i];
        if (mask.pixelConstantsI[i]) to.pixelConstantsI[i] = from.pixelConstantsI[i];
    }
    for (int i = 0; i < kConstantBCount; ++i) {
        if (mask.vertexConstantsB[i]) to.vertexConstantsB[i] = from.vertexConstantsB[i];
        if (mask.pixelConstantsB[i]) to.pixelConstantsB[i] = from.pixelConstantsB[i];
    }
    if (mask.flags & kMaskViewport) to.viewport = from.viewport;
    if (mask.flags & kMaskMaterial) to.material = from.material;
    if (mask.flags & kMaskScissor) to.scissorRect = from.scissorRect;
    if (mask.flags & kMaskFvf) to.fvf = from.fvf;
    if (mask.flags & kMaskVertexDeclaration) to.vertexDeclaration = from.vertexDeclaration;
    if (mask.flags & kMaskVertexShader) to.vertexShader = from.vertexShader;
    if (mask.flags & kMaskPixelShader) to.pixelShader = from.pixelShader;
    if (mask.flags & kMaskIndices) to.indices = from.indices;
}

// Sets a run of registers in one call per contiguous masked run.
template <size_t N, typename Reg, typename SetFn>
void ApplyRuns(const std::bitset<N>& mask, const std::array<Reg, N>& values, SetFn set) {
    size_t i = 0;
    while (i < N) {
        if (!mask[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < N && mask[end]) ++end;
        set(static_cast<UINT>(i), &values[i], static_cast<UINT>(end - i));
        i = end;
    }
}

}  // namespace

void InitStateBlock(StateBlockData& block, BlockKind kind, const DeviceState& device) {
    block.mask = MaskFor(kind);
    block.lights.clear();
    if (kind != BlockKind::Pixel) {
        for (const auto& [index, entry] : device.lights)
            block.lights[index] = LightRecord{entry, true, true};
    }
    CaptureStateBlock(block, device);
}

void CaptureStateBlock(StateBlockData& block, const DeviceState& device) {
    CopyMasked(block.mask, device, block.values);
    for (auto& [index, record] : block.lights) {
        const auto it = device.lights.find(index);
        if (it == device.lights.end()) continue;
        if (record.hasLight) record.entry.light = it->second.light;
        if (record.hasEnable) record.entry.enabled = it->second.enabled;
    }
}

void ApplyStateBlock(const StateBlockData& block, StateTracker& tracker) {
    const StateMask& mask = block.mask;
    const DeviceState& v = block.values;
    for (int i = 0; i < kRenderStateCount; ++i)
        if (mask.renderStates[i]) tracker.SetRenderState(static_cast<DWORD>(i), v.renderStates[i]);
    for (int s = 0; s < kStageCount; ++s)
        for (int i = 0; i < kStageStateCount; ++i)
            if (mask.stageStates[s][i])
                tracker.SetStageState(static_cast<DWORD>(s), static_cast<DWORD>(i),
                                      v.stageStates[s][i]);
    for (int s = 0; s < kSamplerCount; ++s) {
        const DWORD sampler = s < kPixelSamplerCount
                                  ? static_cast<DWORD>(s)
                                  : D3DVERTEXTEXTURESAMPLER0 + static_cast<DWORD>(s - kPixelSamplerCount);
        for (int i = 0; i < kSamplerStateCount; ++i)
            if (mask.samplerStates[s][i])
                tracker.SetSamplerState(sampler, static_cast<DWORD>(i), v.samplerStates[s][i]);
        if (mask.textures[s]) tracker.SetTexture(sampler, v.textures[s]);
    }
    for (int i = 0; i < kTransformCount; ++i) {
        if (!mask.transforms[i]) continue;
        DWORD type = 0;
        if (i == kTransformView) type = D3DTS_VIEW;
        else if (i == kTransformProjection) type = D3DTS_PROJECTION;
        else if (i < kTransformWorld0) type = D3DTS_TEXTURE0 + static_cast<DWORD>(i - kTransformTexture0);
        else type = 256 + static_cast<DWORD>(i - kTransformWorld0);
        tracker.SetTransform(type, v.transforms[i]);
    }
    for (int i = 0; i < kStreamCount; ++i) {
        const StreamSource& s = v.streams[i];
        if (mask.streamSources[i])
            tracker.SetStreamSource(static_cast<UINT>(i), s.buffer, s.offset, s.stride);
        if (mask.streamFrequencies[i])
            tracker.SetStreamSourceFreq(static_cast<UINT>(i), s.frequency);
    }
    for (int i = 0; i < kClipPlaneCount; ++i)
        if (mask.clipPlanes[i]) tracker.SetClipPlane(static_cast<DWORD>(i), v.clipPlanes[i].v);
    ApplyRuns(mask.vertexConstantsF, v.vertexConstantsF, [&](UINT start, const Vec4* data, UINT n) {
        tracker.SetVertexShaderConstantF(start, data->v, n);
    });
    ApplyRuns(mask.pixelConstantsF, v.pixelConstantsF, [&](UINT start, const Vec4* data, UINT n) {
        tracker.SetPixelShaderConstantF(start, data->v, n);
    });
    ApplyRuns(mask.vertexConstantsI, v.vertexConstantsI, [&](UINT start, const IntVec4* data, UINT n) {
        tracker.SetVertexShaderConstantI(start, data->v, n);
    });
    ApplyRuns(mask.pixelConstantsI, v.pixelConstantsI, [&](UINT start, const IntVec4* data, UINT n) {
        tracker.SetPixelShaderConstantI(start, data->v, n);
    });
    ApplyRuns(mask.vertexConstantsB, v.vertexConstantsB, [&](UINT start, const BOOL* data, UINT n) {
        tracker.SetVertexShaderConstantB(start, data, n);
    });
    ApplyRuns(mask.pixelConstantsB, v.pixelConstantsB, [&](UINT start, const BOOL* data, UINT n) {
        tracker.SetPixelShaderConstantB(start, data, n);
    });
    if (mask.flags & kMaskViewport) tracker.SetViewport(v.viewport);
    if (mask.flags & kMaskMaterial) tracker.SetMaterial(v.material);
    if (mask.flags & kMaskScissor) tracker.SetScissorRect(v.scissorRect);
    // Both input descriptions are restored; the device knows which one is live.
    if (mask.flags & kMaskVertexDeclaration) tracker.SetVertexDeclaration(v.vertexDeclaration);
    if (mask.flags & kMaskFvf) tracker.SetFvf(v.fvf);
    if (mask.flags & kMaskVertexShader) tracker.SetVertexShader(v.vertexShader);
    if (mask.flags & kMaskPixelShader) tracker.SetPixelShader(v.pixelShader);
    if (mask.flags & kMaskIndices) tracker.SetIndices(v.indices);
    for (const auto& [index, record] : block.lights) {
        if (record.hasLight) tracker.SetLight(index, record.entry.light);
        if (record.hasEnable) tracker.LightEnable(index, record.entry.enabled);
    }
}

}  // namespace ossiant::d3d9::state
