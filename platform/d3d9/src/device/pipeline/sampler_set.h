// One GL sampler object per Direct3D sampler (16 pixel + 4 vertex), kept in
// line with the D3DSAMP_* states. Parameters are sent only when the GL
// value they map to changes.
#pragma once

#include <array>

#include <epoxy/gl.h>

#include "state/device_state.h"

namespace ossiant::d3d9::pipeline {

class SamplerSet {
public:
    // Context current. `maxAnisotropy` 1 when the driver has no anisotropy;
    // `mirrorOnce` when GL has GL_MIRROR_CLAMP_TO_EDGE.
    void Create(float maxAnisotropy, bool mirrorOnce);
    void Destroy();
    void Abandon();

    // Updates the sampler of `slot` (state::SamplerSlot numbering) from its
    // D3DSAMP_* values. Returns the GL calls made.
    int Apply(int slot, const std::array<DWORD, state::kSamplerStateCount>& states);

    GLuint Name(int slot) const { return samplers_[static_cast<size_t>(slot)]; }

private:
    struct Params {
        GLint wrap[3];
        GLint minFilter, magFilter;
        float anisotropy;
        float lodBias;
        float minLod;
        std::array<float, 4> border;
    };
    std::array<GLuint, state::kSamplerCount> samplers_{};
    std::array<Params, state::kSamplerCount> sent_{};
    float maxAnisotropy_ = 1.0f;
    bool mirrorOnce_ = false;
};

}  // namespace ossiant::d3d9::pipeline
