// The pipeline's vertex array object: attribute pointers from the vertex
// input (declaration or FVF) matched to what the program reads, and the
// index buffer. Pointers are rebuilt only when the input, the program's
// inputs or a stream (buffer, offset, stride) changed.
#pragma once

#include <array>
#include <cstdint>

#include <epoxy/gl.h>

#include "device/pipeline/gl_state_cache.h"
#include "device/pipeline/program_cache.h"
#include "device/vertex_input.h"
#include "state/device_state.h"

namespace ossiant::d3d9::pipeline {

class VertexArrays {
public:
    void Create();
    void Destroy();
    void Abandon();
    GLuint Vao() const { return vao_; }

    // Forces the next Apply to rebuild.
    void Invalidate();

    // `inputSerial` changes whenever `input` may hold other elements;
    // `dirtyStreams` has a bit for each stream SetStreamSource changed (a
    // new object may reuse a deleted buffer's GL name). D3DERR_INVALIDCALL when a stream an attribute reads has no buffer;
    // E_NOTIMPL for an element type GL cannot read (UDEC3, DEC3N).
    HRESULT Apply(const VertexInput& input, uint64_t inputSerial, const LinkedProgram& program,
                  const state::DeviceState& state, uint32_t dirtyStreams, GlStateCache& gl);

    // Makes `buffer` (an IndexBufferObject*, may be null) the VAO's index
    // buffer; the VAO must be bound. `refresh` after SetIndices, for the
    // same reason as the streams.
    void BindIndices(void* buffer, bool refresh);

    // GL calls made so far (pointer rebuilds and index binds), for tests.
    uint64_t GlCalls() const { return calls_; }

private:
    struct StreamView {
        GLuint name = 0;
        UINT offset = 0;
        UINT stride = 0;
    };
    struct Binding {
        GLuint location = 0;
        int element = -1;  // -1: no element, a constant value
    };

    bool StreamsChanged(const state::DeviceState& state) const;
    HRESULT Rebuild(const VertexInput& input, const LinkedProgram& program, const state::DeviceState& state);

    GLuint vao_ = 0;
    uint64_t inputSerial_ = ~uint64_t{0};
    const LinkedProgram* program_ = nullptr;
    bool programFixed_ = true;
    uint32_t streamMask_ = 0;  // streams the current bindings read
    std::array<StreamView, state::kStreamCount> streams_{};
    uint32_t enabled_ = 0;     // attribute locations enabled in the VAO
    GLuint indexName_ = 0;
    bool valid_ = false;
    std::array<Binding, 32> bindings_{};
    int bindingCount_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace ossiant::d3d9::pipeline
