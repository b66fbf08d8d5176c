/*
 * Keeps one GL sampler object per Direct3D sampler slot, plus a shadow copy (sent_) of the
 * parameters last given to each. Create must run before Apply: it makes the samplers and fills the
 * shadow with sentinel values, so the first Apply on a slot sends every parameter. Apply converts
 * each D3DSAMP_* value to its GL form, compares it with the shadow, calls glSamplerParameter only
 * where they differ and counts those calls. Destroy deletes the objects; Abandon forgets their
 * names without touching GL.
 */
#include "device/pipeline/sampler_set.h"

#include <algorithm>
#include <cstring>

namespace ossiant::d3d9::pipeline {

namespace {

// Without GL_MIRROR_CLAMP_TO_EDGE, MIRRORONCE falls back to plain mirrored repeat. WRAP and
// unknown modes repeat.
GLint WrapToGl(DWORD address, bool mirrorOnce) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE: return mirrorOnce ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
        default: return GL_REPEAT;
    }
}

// Merges Direct3D's separate min and mip filters into one GL min filter. Any min filter other than
// POINT/NONE counts as linear, and any mip filter other than NONE/POINT blends levels. For
// example, MIN LINEAR with MIP POINT gives GL_LINEAR_MIPMAP_NEAREST.
GLint MinFilterToGl(DWORD min, DWORD mip) {
    const bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
    if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

float AsFloat(DWORD bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

void SamplerSet::Create(float maxAnisotropy, bool mirrorOnce) {
    // Values below 1 are raised to 1, which turns off the anisotropy branch in Apply.
    maxAnisotropy_ = std::max(1.0f, maxAnisotropy);
    mirrorOnce_ = mirrorOnce;
    glGenSamplers(state::kSamplerCount, samplers_.data());
    // Nothing sent yet: NaN / impossible values make the first Apply set all.
    for (Params& p : sent_) {
        p.wrap[0] = p.wrap[1] = p.wrap[2] = -1;
        p.minFilter = p.magFilter = -1;
        p.anisotropy = p.lodBias = p.minLod = -1.0e30f;
        p.border.fill(-1.0f);
    }
}

void SamplerSet::Destroy() {
    // All names are generated together in Create, so a nonzero first name marks a created set.
    if (samplers_[0] != 0) glDeleteSamplers(state::kSamplerCount, samplers_.data());
    samplers_.fill(0);
}

// For a lost context: the names are cleared without GL calls, so a later Destroy skips
// glDeleteSamplers.
void SamplerSet::Abandon() { samplers_.fill(0); }

int SamplerSet::Apply(int slot, const std::array<DWORD, state::kSamplerStateCount>& st) {
    // `slot` is not range-checked and must be below state::kSamplerCount.
    const GLuint s = samplers_[static_cast<size_t>(slot)];
    Params& sent = sent_[static_cast<size_t>(slot)];
    int calls = 0;
    static constexpr GLenum kWrapNames[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int i = 0; i < 3; ++i) {
        // D3DSAMP_ADDRESSU, V and W are consecutive, so +i walks U, V, W onto S, T, R.
        const GLint wrap = WrapToGl(st[D3DSAMP_ADDRESSU + i], mirrorOnce_);
        if (sent.wrap[i] != wrap) {
            glSamplerParameteri(s, kWrapNames[i], wrap);
            sent.wrap[i] = wrap;
            ++calls;
        }
    }
    const GLint minFilter = MinFilterToGl(st[D3DSAMP_MINFILTER], st[D3DSAMP_MIPFILTER]);
    if (sent.minFilter != minFilter) {
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
        sent.minFilter = minFilter;
        ++calls;
    }
    const DWORD mag = st[D3DSAMP_MAGFILTER];
    // Any magnification filter other than POINT/NONE, anisotropic included, samples linearly.
    const GLint magFilter = mag == D3DTEXF_POINT || mag == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
    if (sent.magFilter != magFilter) {
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter);
        sent.magFilter = magFilter;
        ++calls;
    }
    // Skipped whenever the driver reported no anisotropy, so the extension parameter is never sent
    // then.
    if (maxAnisotropy_ > 1.0f) {
        const bool aniso = st[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || mag == D3DTEXF_ANISOTROPIC;
        // Either filter asking for ANISOTROPIC enables it. MAXANISOTROPY is clamped to 1..driver
        // maximum, so 16 against a maximum of 8 gives 8. Otherwise the level goes back to 1.
        const float level =
            aniso ? std::clamp(static_cast<float>(st[D3DSAMP_MAXANISOTROPY]), 1.0f, maxAnisotropy_) : 1.0f;
        if (sent.anisotropy != level) {
            glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
            sent.anisotropy = level;
            ++calls;
        }
    }
    const float bias = AsFloat(st[D3DSAMP_MIPMAPLODBIAS]);
    if (sent.lodBias != bias) {
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, bias);
        sent.lodBias = bias;
        ++calls;
    }
    // MAXMIPLEVEL is the most detailed level sampled: a floor on the LOD.
    const float minLod = static_cast<float>(st[D3DSAMP_MAXMIPLEVEL]);
    // For example, MAXMIPLEVEL 2 keeps sampling at level 2 or coarser.
    if (sent.minLod != minLod) {
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, minLod);
        sent.minLod = minLod;
        ++calls;
    }
    const D3DCOLOR c = st[D3DSAMP_BORDERCOLOR];
    const std::array<float, 4> border = {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                                         static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                         static_cast<float>(c & 0xFF) / 255.0f,
                                         static_cast<float>((c >> 24) & 0xFF) / 255.0f};
    // Compares all four channels, so any change to the border colour resends the whole colour.
    if (sent.border != border) {
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border.data());
        sent.border = border;
        ++calls;
    }
    // Returns 0 when the slot already matched its states.
    return calls;
}

}  // namespace ossiant::d3d9::pipeline
