// The device's state setters and getters. Arguments are checked here (the
// tracker assumes valid numbers); the GL work waits for the next draw.
#include <cstring>

#include "device/bound_objects.h"
#include "device/device.h"

namespace ossiant::d3d9 {

namespace {

// Moves a device hold from what was bound to what is bound now.
void MoveHold(ObjectBase*& held, ObjectBase* now) {
    // Rebinding the object that is already held returns here, so neither count moves.
    if (held == now) return;
    if (now != nullptr) now->Hold();
    // `held` is repointed before the old object is let go, because Unhold deletes an object whose
    // public count is already 0. The field therefore never names freed storage, and the new
    // object's hold is taken before the old one can go.
    ObjectBase* old = held;
    held = now;
    if (old != nullptr) old->Unhold();
}

// Written as `count <= size - start` after checking `start <= size`, so `start + count` is never
// formed and cannot wrap. With size 256: start 250, count 6 passes (6 <= 6), and count 7 fails.
// start 256 with count 0 passes as an empty run at the end.
bool InRange(UINT start, UINT count, UINT size) { return start <= size && count <= size - start; }

// A null pointer fails even when count is 0.
bool ValidRun(const void* data, UINT start, UINT count, UINT size) {
    return data != nullptr && InRange(start, count, size);
}

// Copies registers [start, start + count) of a constant file out, each
// register as its vector of `T` (or one BOOL).
template <typename T, typename Register, size_t N>
HRESULT ReadRegisters(const std::array<Register, N>& file, UINT start, T* data, UINT count) {
    // N, the array size of the stored file, is the bound here. The set-side checks use the
    // `state::` count constants instead.
    if (!ValidRun(data, start, count, static_cast<UINT>(N))) return D3DERR_INVALIDCALL;
    // This is the number of `T` values in one register. For a register of four floats it is 4, so
    // register `start + i` lands at `data + 4 * i`. For a register the size of one BOOL it is 1.
    constexpr size_t kPerRegister = sizeof(Register) / sizeof(T);
    // Each whole register is copied as raw bytes. The ValidRun check above keeps `start + i` below
    // N.
    for (UINT i = 0; i < count; ++i) std::memcpy(data + i * kPerRegister, &file[start + i], sizeof(Register));
    return D3D_OK;
}

}  // namespace

// Re-derives every held pointer from the tracker's current bindings, through Bound<>, slot by
// slot. Afterwards the device's holds match exactly what the state names. MoveHold leaves slots
// whose object did not change untouched.
void Device::SyncBindings() {
    const state::DeviceState& s = tracker_.State();
    for (int i = 0; i < state::kSamplerCount; ++i) MoveHold(heldTextures_[i], Bound<TextureResource>(s.textures[i]));
    for (int i = 0; i < state::kStreamCount; ++i)
        MoveHold(heldStreams_[i], Bound<VertexBufferObject>(s.streams[i].buffer));
    MoveHold(heldIndices_, Bound<IndexBufferObject>(s.indices));
    MoveHold(heldDeclaration_, Bound<VertexDeclarationObject>(s.vertexDeclaration));
    MoveHold(heldVertexShader_, Bound<VertexShaderObject>(s.vertexShader));
    MoveHold(heldPixelShader_, Bound<PixelShaderObject>(s.pixelShader));
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    // The cast to DWORD makes any out-of-range value compare as too large. That includes one that
    // would be negative as an int.
    if (static_cast<DWORD>(type) >= static_cast<DWORD>(state::kRenderStateCount)) return D3DERR_INVALIDCALL;
    tracker_.SetRenderState(type, value);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) {
    if (value == nullptr || static_cast<DWORD>(type) >= static_cast<DWORD>(state::kRenderStateCount))
        return D3DERR_INVALIDCALL;
    *value = tracker_.State().renderStates[type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // Both the stage number and the state type must be below their array sizes. The tracker is
    // given them unchecked.
    if (stage >= static_cast<DWORD>(state::kStageCount) ||
        static_cast<DWORD>(type) >= static_cast<DWORD>(state::kStageStateCount))
        return D3DERR_INVALIDCALL;
    tracker_.SetStageState(stage, type, value);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (value == nullptr || stage >= static_cast<DWORD>(state::kStageCount) ||
        static_cast<DWORD>(type) >= static_cast<DWORD>(state::kStageStateCount))
        return D3DERR_INVALIDCALL;
    *value = tracker_.State().stageStates[stage][type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    // SamplerSlot answers negative for numbers that name no sampler. The setter passes the raw
    // sampler number to the tracker, while the getter below reads the state by slot.
    if (state::SamplerSlot(sampler) < 0 ||
        static_cast<DWORD>(type) >= static_cast<DWORD>(state::kSamplerStateCount))
        return D3DERR_INVALIDCALL;
    tracker_.SetSamplerState(sampler, type, value);
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    const int slot = state::SamplerSlot(sampler);
    if (value == nullptr || slot < 0 || static_cast<DWORD>(type) >= static_cast<DWORD>(state::kSamplerStateCount))
        return D3DERR_INVALIDCALL;
    *value = tracker_.State().samplerStates[slot][type];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    const int slot = state::SamplerSlot(stage);
    if (slot < 0) return D3DERR_INVALIDCALL;
    TextureResource* resource = ToTextureResource(texture);
    // The hold moves only when the tracker reports a change. So rebinding the bound texture costs
    // nothing, and holds follow exactly what the state records. The call still returns D3D_OK when
    // nothing changed.
    if (tracker_.SetTexture(stage, resource)) MoveHold(heldTextures_[slot], resource);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    const int slot = state::SamplerSlot(stage);
    if (texture == nullptr || slot < 0) return D3DERR_INVALIDCALL;
    // The state stores the resource, not the interface. The caller gets the base interface with
    // one public reference added, which it must Release. An empty slot answers null with D3D_OK.
    auto* resource = static_cast<TextureResource*>(tracker_.State().textures[slot]);
    *texture = resource != nullptr ? resource->BaseInterface() : nullptr;
    if (*texture != nullptr) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    // TransformSlot answers negative for transform types that have no storage.
    if (matrix == nullptr || state::TransformSlot(type) < 0) return D3DERR_INVALIDCALL;
    tracker_.SetTransform(type, *matrix);
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    const int slot = state::TransformSlot(type);
    if (matrix == nullptr || slot < 0) return D3DERR_INVALIDCALL;
    *matrix = tracker_.State().transforms[slot];
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    const int slot = state::TransformSlot(type);
    if (matrix == nullptr || slot < 0) return D3DERR_INVALIDCALL;
    // Direct3D premultiplies: the new matrix is `matrix` times the current.
    const D3DMATRIX& current = tracker_.State().transforms[slot];
    D3DMATRIX product{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            // The product is `matrix * current` for row vectors. Take current as a translation by
            // (5,0,0) (row 3 = 5,0,0,1) and matrix as a scale by 2. Rows 0 to 2 of the product
            // become the doubled identity rows, and row 3 stays 5,0,0,1. So a point is first
            // scaled, then moved by an unscaled 5.
            for (int k = 0; k < 4; ++k) sum += matrix->m[r][k] * current.m[k][c];
            product.m[r][c] = sum;
        }
    // The product is stored through the same tracker setter as SetTransform.
    tracker_.SetTransform(type, product);
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    // The viewport must lie inside the render target.
    const UINT width = static_cast<UINT>(TargetWidth());
    const UINT height = static_cast<UINT>(TargetHeight());
    // Checking `X > width` before `width - X` keeps the unsigned subtraction from wrapping. For an
    // 800x600 target, X 700 with Width 100 passes (100 <= 100), and Width 101 fails. Zero sizes
    // are refused.
    if (viewport->Width == 0 || viewport->Height == 0 || viewport->X > width || viewport->Y > height ||
        viewport->Width > width - viewport->X || viewport->Height > height - viewport->Y)
        return D3DERR_INVALIDCALL;
    tracker_.SetViewport(*viewport);
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = tracker_.State().viewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    tracker_.SetMaterial(*material);
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    *material = tracker_.State().material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (light == nullptr) return D3DERR_INVALIDCALL;
    // Any type other than point, spot or directional is refused before the tracker sees it.
    if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT && light->Type != D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // The state keeps lights in a map keyed by index, so any DWORD index is accepted here.
    tracker_.SetLight(index, *light);
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    if (light == nullptr) return D3DERR_INVALIDCALL;
    const auto& lights = tracker_.State().lights;
    auto found = lights.find(index);
    // A light that was never set answers INVALIDCALL rather than a default light.
    if (found == lights.end()) return D3DERR_INVALIDCALL;
    *light = found->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    // Any nonzero BOOL counts as enabled.
    tracker_.LightEnable(index, enable != FALSE);
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    if (enable == nullptr) return D3DERR_INVALIDCALL;
    const auto& lights = tracker_.State().lights;
    auto found = lights.find(index);
    if (found == lights.end()) return D3DERR_INVALIDCALL;
    // Direct3D answers a non-zero value, documented as 128 on some runtimes;
    // TRUE is what callers compare with.
    *enable = found->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
    // The index must be below kClipPlaneCount. The plane array is read by the tracker, and
    // GetClipPlane copies four floats back.
    if (plane == nullptr || index >= static_cast<DWORD>(state::kClipPlaneCount)) return D3DERR_INVALIDCALL;
    tracker_.SetClipPlane(index, plane);
    return D3D_OK;
}

HRESULT Device::GetClipPlane(DWORD index, float* plane) {
    if (plane == nullptr || index >= static_cast<DWORD>(state::kClipPlaneCount)) return D3DERR_INVALIDCALL;
    // Exactly four floats are written, so the caller's array must hold at least four.
    std::memcpy(plane, tracker_.State().clipPlanes[index].v, sizeof(float) * 4);
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    // The rectangle is stored as given, with no check against the target. SetRenderTarget later
    // overwrites it with the full target.
    tracker_.SetScissorRect(*rect);
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    *rect = tracker_.State().scissorRect;
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    // The later of SetFVF and SetVertexDeclaration defines the input.
    tracker_.SetFvf(fvf);
    // SelectInput prefers a declaration when one is bound, so clearing it is what makes the FVF
    // take effect. The declaration's hold is dropped only when one was actually bound.
    if (tracker_.SetVertexDeclaration(nullptr)) MoveHold(heldDeclaration_, nullptr);
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    if (fvf == nullptr) return D3DERR_INVALIDCALL;
    *fvf = tracker_.State().fvf;
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    VertexDeclarationObject* object = ToObject(declaration);
    if (tracker_.SetVertexDeclaration(object)) MoveHold(heldDeclaration_, Bound<VertexDeclarationObject>(object));
    // The FVF is zeroed only when a declaration is set. Unbinding the declaration with null leaves
    // the FVF as it was.
    if (object != nullptr) tracker_.SetFvf(0);
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    auto* object = static_cast<VertexDeclarationObject*>(tracker_.State().vertexDeclaration);
    *declaration = object;
    // The stored object is the interface itself. One public reference is added for the caller, and
    // nothing bound gives null with D3D_OK.
    if (object != nullptr) object->AddRef();
    return D3D_OK;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
    VertexShaderObject* object = ToObject(shader);
    if (tracker_.SetVertexShader(object)) MoveHold(heldVertexShader_, Bound<VertexShaderObject>(object));
    return D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    auto* object = static_cast<VertexShaderObject*>(tracker_.State().vertexShader);
    *shader = object;
    if (object != nullptr) object->AddRef();
    return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
    PixelShaderObject* object = ToObject(shader);
    if (tracker_.SetPixelShader(object)) MoveHold(heldPixelShader_, Bound<PixelShaderObject>(object));
    return D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    auto* object = static_cast<PixelShaderObject*>(tracker_.State().pixelShader);
    *shader = object;
    if (object != nullptr) object->AddRef();
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= static_cast<UINT>(state::kStreamCount)) return D3DERR_INVALIDCALL;
    VertexBufferObject* object = ToObject(buffer);
    // The offset and stride go to the tracker on every call. The buffer's hold moves only when the
    // tracker reports a change.
    if (tracker_.SetStreamSource(stream, object, offset, stride))
        MoveHold(heldStreams_[stream], Bound<VertexBufferObject>(object));
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) {
    if (stream >= static_cast<UINT>(state::kStreamCount) || buffer == nullptr || offset == nullptr ||
        stride == nullptr)
        return D3DERR_INVALIDCALL;
    const state::StreamSource& source = tracker_.State().streams[stream];
    auto* object = static_cast<VertexBufferObject*>(source.buffer);
    *buffer = object;
    // The buffer gets a public reference for the caller. Offset and stride are written even when
    // no buffer is bound.
    if (object != nullptr) object->AddRef();
    *offset = source.offset;
    *stride = source.stride;
    return D3D_OK;
}

HRESULT Device::SetStreamSourceFreq(UINT stream, UINT setting) {
    if (stream >= static_cast<UINT>(state::kStreamCount)) return D3DERR_INVALIDCALL;
    // The frequency setting is stored unchecked. Only the stream number is bounded.
    tracker_.SetStreamSourceFreq(stream, setting);
    return D3D_OK;
}

HRESULT Device::GetStreamSourceFreq(UINT stream, UINT* setting) {
    if (stream >= static_cast<UINT>(state::kStreamCount) || setting == nullptr) return D3DERR_INVALIDCALL;
    *setting = tracker_.State().streams[stream].frequency;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices) {
    IndexBufferObject* object = ToObject(indices);
    if (tracker_.SetIndices(object)) MoveHold(heldIndices_, Bound<IndexBufferObject>(object));
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices) {
    if (indices == nullptr) return D3DERR_INVALIDCALL;
    auto* object = static_cast<IndexBufferObject*>(tracker_.State().indices);
    *indices = object;
    if (object != nullptr) object->AddRef();
    return D3D_OK;
}

// Shader constants: Direct3D refuses runs that leave the register file.
HRESULT Device::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
    // Vertex and pixel float files have separate sizes. The integer and boolean files below share
    // one size each for both stages.
    if (!ValidRun(data, start, count, state::kVertexConstantFCount)) return D3DERR_INVALIDCALL;
    tracker_.SetVertexShaderConstantF(start, data, count);
    return D3D_OK;
}

HRESULT Device::SetVertexShaderConstantI(UINT start, const int* data, UINT count) {
    if (!ValidRun(data, start, count, state::kConstantICount)) return D3DERR_INVALIDCALL;
    tracker_.SetVertexShaderConstantI(start, data, count);
    return D3D_OK;
}

HRESULT Device::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) {
    if (!ValidRun(data, start, count, state::kConstantBCount)) return D3DERR_INVALIDCALL;
    tracker_.SetVertexShaderConstantB(start, data, count);
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
    if (!ValidRun(data, start, count, state::kPixelConstantFCount)) return D3DERR_INVALIDCALL;
    tracker_.SetPixelShaderConstantF(start, data, count);
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantI(UINT start, const int* data, UINT count) {
    if (!ValidRun(data, start, count, state::kConstantICount)) return D3DERR_INVALIDCALL;
    tracker_.SetPixelShaderConstantI(start, data, count);
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) {
    if (!ValidRun(data, start, count, state::kConstantBCount)) return D3DERR_INVALIDCALL;
    tracker_.SetPixelShaderConstantB(start, data, count);
    return D3D_OK;
}

HRESULT Device::GetVertexShaderConstantF(UINT start, float* data, UINT count) {
    // Unlike the setters, the getters have no separate check. ReadRegisters validates against the
    // stored array's own size.
    return ReadRegisters(tracker_.State().vertexConstantsF, start, data, count);
}

HRESULT Device::GetVertexShaderConstantI(UINT start, int* data, UINT count) {
    return ReadRegisters(tracker_.State().vertexConstantsI, start, data, count);
}

HRESULT Device::GetVertexShaderConstantB(UINT start, BOOL* data, UINT count) {
    return ReadRegisters(tracker_.State().vertexConstantsB, start, data, count);
}

HRESULT Device::GetPixelShaderConstantF(UINT start, float* data, UINT count) {
    return ReadRegisters(tracker_.State().pixelConstantsF, start, data, count);
}

HRESULT Device::GetPixelShaderConstantI(UINT start, int* data, UINT count) {
    return ReadRegisters(tracker_.State().pixelConstantsI, start, data, count);
}

HRESULT Device::GetPixelShaderConstantB(UINT start, BOOL* data, UINT count) {
    return ReadRegisters(tracker_.State().pixelConstantsB, start, data, count);
}

}  // namespace ossiant::d3d9
