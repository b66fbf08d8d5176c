// Applying a pass's state assignments to the device, and saving the device
// states a technique changes so that End can put them back.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "d3d9/d3d9.h"
#include "effect/effect_description.h"

namespace ossiant::d3dx9 {

// What assignments are evaluated against: the description, the current
// parameter values and the device objects the effect made.
struct StateContext {
    const EffectDescription& effect;
    const std::vector<uint32_t>& words;
    const std::vector<ObjectValue>& objects;
    const std::vector<IDirect3DBaseTexture9*>& textures;  // one per object slot
    const std::vector<IUnknown*>& shaders;                // one per program; null when not created
};

// Applies one assignment (`stage` overrides the index of sampler states
// and textures from a sampler_state block; kNoIndex keeps the assignment's).
HRESULT ApplyState(IDirect3DDevice9* device, const StateContext& context, const StateAssignment& state,
                   uint32_t stage = kNoIndex);

// The program (index into effect.shaders) a shader assignment selects now,
// kNoIndex for NULL. False when an array index is out of range.
bool ResolveShader(const StateContext& context, const StateAssignment& state, uint32_t& shader);

// Whether applying the assignment reads parameter values (CommitChanges
// re-applies those).
bool DependsOnParameters(const StateContext& context, const StateAssignment& state);

// Device states saved at Begin and restored at End.
class SavedDeviceState {
public:
    SavedDeviceState() = default;
    ~SavedDeviceState();
    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

    // Reads every state the technique's passes may set. `flags` are the
    // Begin flags (D3DXFX_DONOTSAVESHADERSTATE, ..._SAMPLERSTATE).
    void Capture(IDirect3DDevice9* device, const StateContext& context, const TechniqueRecord& technique,
                 DWORD flags);
    void Restore(IDirect3DDevice9* device);
    // Forgets what was saved, releasing held objects.
    void Clear();

private:
    enum class Kind : uint8_t {
        Render, TextureStage, Sampler, Texture, Transform, VertexShader, PixelShader,
        VertexF, VertexI, VertexB, PixelF, PixelI, PixelB, LightEnable, Light, Material, ClipPlane, FVF
    };
    struct Entry {
        Kind kind;
        uint32_t a = 0;
        uint32_t b = 0;
        DWORD value = 0;
        IUnknown* object = nullptr;
        std::vector<float> floats;
        std::vector<int32_t> ints;
        D3DMATRIX matrix{};
        D3DLIGHT9 light{};
        D3DMATERIAL9 material{};
    };
    void Add(IDirect3DDevice9* device, Kind kind, uint32_t a, uint32_t b);
    void AddAssignment(IDirect3DDevice9* device, const StateContext& context, const StateAssignment& state,
                       DWORD flags, uint32_t stage, int depth);

    std::vector<Entry> entries_;
    std::set<std::tuple<uint8_t, uint32_t, uint32_t>> seen_;
};

}  // namespace ossiant::d3dx9
