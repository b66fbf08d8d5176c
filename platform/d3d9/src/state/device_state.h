// Everything a Direct3D 9 device remembers between calls, as plain fixed
// arrays. The render and stage state arrays have the shape the fixed-function
// key reads (indexed by D3DRS_* and D3DTSS_* numbers) so they pass straight
// through. Objects are held as opaque pointers: the device owns them.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "d3d9/d3d9.h"

namespace ossiant::d3d9::state {

inline constexpr int kRenderStateCount = 256;
inline constexpr int kStageCount = 8;
inline constexpr int kStageStateCount = 33;
inline constexpr int kPixelSamplerCount = 16;
inline constexpr int kVertexSamplerCount = 4;
inline constexpr int kSamplerCount = kPixelSamplerCount + kVertexSamplerCount;
inline constexpr int kSamplerStateCount = 14;
inline constexpr int kWorldMatrixCount = 256;
// Transform slots: view, projection, eight texture matrices, then the world
// matrices (all 256, since indexed vertex blending may address any of them).
inline constexpr int kTransformView = 0;
inline constexpr int kTransformProjection = 1;
inline constexpr int kTransformTexture0 = 2;
inline constexpr int kTransformWorld0 = kTransformTexture0 + kStageCount;
inline constexpr int kTransformCount = kTransformWorld0 + kWorldMatrixCount;
// Planes a state block can hold; the caps claim none (planes are not
// applied to drawing), but set values are kept and read back.
inline constexpr int kClipPlaneCount = 6;
inline constexpr int kStreamCount = 16;
inline constexpr int kVertexConstantFCount = 256;
inline constexpr int kPixelConstantFCount = 224;
inline constexpr int kConstantICount = 16;
inline constexpr int kConstantBCount = 16;

// Sampler numbers as the device receives them (0..15, then
// D3DVERTEXTEXTURESAMPLER0..3) mapped to slots 0..19; -1 when not one of them.
constexpr int SamplerSlot(DWORD sampler) {
    if (sampler < static_cast<DWORD>(kPixelSamplerCount)) return static_cast<int>(sampler);
    if (sampler >= D3DVERTEXTEXTURESAMPLER0 && sampler <= D3DVERTEXTEXTURESAMPLER3)
        return kPixelSamplerCount + static_cast<int>(sampler - D3DVERTEXTEXTURESAMPLER0);
    return -1;
}

// D3DTS_* numbers mapped to transform slots; -1 for numbers with no matrix.
constexpr int TransformSlot(DWORD type) {
    if (type == D3DTS_VIEW) return kTransformView;
    if (type == D3DTS_PROJECTION) return kTransformProjection;
    if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7)
        return kTransformTexture0 + static_cast<int>(type - D3DTS_TEXTURE0);
    if (type >= 256 && type < 256 + static_cast<DWORD>(kWorldMatrixCount))
        return kTransformWorld0 + static_cast<int>(type - 256);
    return -1;
}

struct Vec4 {
    float v[4];
};

struct IntVec4 {
    int v[4];
};

struct LightEntry {
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct StreamSource {
    void* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
    UINT frequency = 1;  // SetStreamSourceFreq setting; 1 is the documented default
};

struct DeviceState {
    std::array<DWORD, kRenderStateCount> renderStates{};
    std::array<std::array<DWORD, kStageStateCount>, kStageCount> stageStates{};
    std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> samplerStates{};
    std::array<D3DMATRIX, kTransformCount> transforms{};
    D3DVIEWPORT9 viewport{};
    D3DMATERIAL9 material{};
    // Ordered map: allocates only when an index is used for the first time.
    std::map<DWORD, LightEntry> lights;
    std::array<Vec4, kClipPlaneCount> clipPlanes{};
    RECT scissorRect{};
    DWORD fvf = 0;
    void* vertexDeclaration = nullptr;
    void* vertexShader = nullptr;
    void* pixelShader = nullptr;
    void* indices = nullptr;
    std::array<StreamSource, kStreamCount> streams{};
    std::array<void*, kSamplerCount> textures{};
    std::array<Vec4, kVertexConstantFCount> vertexConstantsF{};
    std::array<Vec4, kPixelConstantFCount> pixelConstantsF{};
    std::array<IntVec4, kConstantICount> vertexConstantsI{};
    std::array<IntVec4, kConstantICount> pixelConstantsI{};
    std::array<BOOL, kConstantBCount> vertexConstantsB{};
    std::array<BOOL, kConstantBCount> pixelConstantsB{};
};

}  // namespace ossiant::d3d9::state
