// Turns the device's tracked Direct3D 9 state into OpenGL state at draw
// time: render states, viewport and scissor, samplers and textures, the
// linked program (shaders or fixed-function emulation), its uniforms and
// constants, and the vertex arrays. Only what the tracker marks dirty is
// looked at, and the GL state cache drops values GL already holds.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "d3d9/d3d9.h"
#include "device/pipeline/gl_state_cache.h"
#include "device/pipeline/program_cache.h"
#include "device/pipeline/sampler_set.h"
#include "device/pipeline/vertex_arrays.h"
#include "device/vertex_input.h"
#include "fixed/fixed_function_key.h"
#include "gl/gl_limits.h"
#include "state/state_tracker.h"

namespace ossiant::d3d9 {

class TextureResource;

class DrawPipeline {
public:
    DrawPipeline() = default;
    DrawPipeline(const DrawPipeline&) = delete;
    DrawPipeline& operator=(const DrawPipeline&) = delete;

    // Context current: makes the VAO and the 20 sampler objects and puts
    // GL into Direct3D 9's default state.
    HRESULT Create(const gl::GlLimits& limits);
    // Context current.
    void Destroy();
    // Forgets the GL names (the context is gone).
    void Abandon();

    // Brings GL in line with what `tracker` marks dirty (taking the dirty
    // bits) for a draw into the framebuffer bound for drawing, stored with
    // Direct3D's top row as GL row 0. Leaves the program, the VAO (with the
    // index buffer), textures and samplers bound and the uniforms set.
    // The target's size is not needed: viewport and scissor go to GL as
    // they are and the position fix-up follows the viewport.
    // S_OK; D3DERR_INVALIDCALL when nothing defines the vertex input or a
    // stream the input reads has no buffer; E_NOTIMPL for fixed-function
    // state not emulated or a vertex element type GL cannot read; E_FAIL
    // when GL refuses a program.
    HRESULT PrepareDraw(state::StateTracker& tracker, int targetWidth, int targetHeight);

    // The device changed GL state behind the pipeline's back (Clear,
    // copies, presenting): everything is sent again at the next PrepareDraw.
    void InvalidateGlState();

    // GL primitive mode and vertex count for a primitive type and count;
    // false for an unknown type.
    static bool PrimitiveToGl(D3DPRIMITIVETYPE type, UINT primitiveCount, GLenum& mode, GLsizei& vertexCount);

    // GL calls the pipeline has made (state, uniforms, pointers), so tests
    // can check that a draw with nothing changed makes none.
    uint64_t GlCallCount() const { return gl_.GlCalls() + arrays_.GlCalls() + otherCalls_; }
    size_t ProgramCount() const { return programs_.Size(); }
    // GL's log of the last program that failed to build.
    const std::string& LastProgramError() const { return programs_.LastError(); }

private:
    HRESULT SelectInput(const state::DeviceState& state, uint32_t flags, bool force);
    HRESULT SelectProgram(const state::DeviceState& state, bool& changed);
    void CollectLights(const state::DeviceState& state);
    void BindTextures(const state::DeviceState& state, const std::bitset<state::kSamplerCount>& dirty, bool force);
    void ApplyBaseLevel(const state::DeviceState& state, int slot);

    pipeline::GlStateCache gl_;
    pipeline::SamplerSet samplers_;
    pipeline::ProgramCache programs_;
    pipeline::VertexArrays arrays_;
    uint64_t otherCalls_ = 0;
    bool created_ = false;
    bool forceAll_ = true;
    int depthBits_ = 24;
    int unitCount_ = 16;

    // Vertex input.
    VertexInput fvfInput_;
    const VertexInput* input_ = nullptr;
    uint64_t inputSerial_ = 0;

    // Program selection.
    fixed::FixedFunctionInputs fixedInputs_ = fixed::DefaultInputs();
    pipeline::ProgramKey key_;
    const pipeline::LinkedProgram* program_ = nullptr;
    std::array<const D3DLIGHT9*, 8> lights_{};
    std::array<float, 4> posFixup_{1.0f, -1.0f, 0.0f, 0.0f};
    // Textures whose GL_TEXTURE_BASE_LEVEL the pipeline raised (MAXMIPLEVEL
    // without mipmapping); rare, so a short list.
    std::vector<const TextureResource*> raisedBase_;
};

}  // namespace ossiant::d3d9
