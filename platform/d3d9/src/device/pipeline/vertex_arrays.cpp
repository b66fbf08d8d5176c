/*
 * Keeps one vertex array object in step with the device. Apply binds it and reuses the last build
 * when the input serial, the program's inputs and the stream views still match. Otherwise Rebuild
 * pairs each attribute location the program reads with an input element, checks every format and
 * stream, and only then sets pointers and enable bits. Rebuild records each stream's buffer name,
 * offset and stride, and StreamsChanged compares them on the next Apply. BindIndices keeps its own
 * cached element buffer name. Invalidate clears both caches, so the next Apply and BindIndices
 * make their GL calls.
 */
#include "device/pipeline/vertex_arrays.h"

#include "device/buffer_objects.h"

namespace ossiant::d3d9::pipeline {

namespace {

// Fixed-function attribute locations (fixed_function_glsl.h).
int FixedLocation(const InputElement& e) {
    // Positions map to 0, normals to 1, colours 0 and 1 to 2 and 3, and texture coordinates 0 to 7
    // to 4 through 11; TEXCOORD index 3 gives 7.
    if ((e.usage == D3DDECLUSAGE_POSITION || e.usage == D3DDECLUSAGE_POSITIONT) && e.usageIndex == 0) return 0;
    if (e.usage == D3DDECLUSAGE_NORMAL && e.usageIndex == 0) return 1;
    if (e.usage == D3DDECLUSAGE_COLOR && e.usageIndex < 2) return 2 + e.usageIndex;
    if (e.usage == D3DDECLUSAGE_TEXCOORD && e.usageIndex < 8) return 4 + e.usageIndex;
    // -1 means the fixed program does not read the element, so Rebuild binds nothing for it.
    return -1;
}

GLuint BufferName(void* buffer) {
    // A null stream gives name 0, which Rebuild treats as a stream without a buffer.
    return buffer == nullptr ? 0 : static_cast<VertexBufferObject*>(buffer)->Storage().GlName();
}

}  // namespace

void VertexArrays::Create() {
    glGenVertexArrays(1, &vao_);
    // Clears both caches, so the first Apply rebuilds and the first BindIndices binds even a null
    // index buffer into the new VAO.
    Invalidate();
}

void VertexArrays::Destroy() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    valid_ = false;
}

// Forgets the name and the cache without any GL call, where Destroy deletes the VAO first.
void VertexArrays::Abandon() {
    vao_ = 0;
    valid_ = false;
}

void VertexArrays::Invalidate() {
    valid_ = false;
    // All ones differs from 0, so the next BindIndices binds even a null buffer with refresh
    // false.
    indexName_ = ~GLuint{0};
}

bool VertexArrays::StreamsChanged(const state::DeviceState& s) const {
    // Walks the set bits from the lowest up: mask &= mask - 1 clears the lowest bit and ctz gives
    // its index, so 0b101 visits streams 0 and 2.
    for (uint32_t mask = streamMask_; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctz(mask);
        const state::StreamSource& src = s.streams[static_cast<size_t>(i)];
        const StreamView& seen = streams_[static_cast<size_t>(i)];
        // Any change in the buffer's GL name, offset or stride since the last rebuild makes the
        // pointers stale.
        if (seen.name != BufferName(src.buffer) || seen.offset != src.offset || seen.stride != src.stride) return true;
    }
    return false;
}

HRESULT VertexArrays::Apply(const VertexInput& input, uint64_t inputSerial, const LinkedProgram& program,
                            const state::DeviceState& s, uint32_t dirtyStreams, GlStateCache& gl) {
    // Bound even when nothing is rebuilt, since BindIndices needs the VAO bound.
    gl.BindVertexArray(vao_);
    // The fixed vertex program reads fixed locations whatever program it is
    // linked in; a shader's inputs are its own.
    const bool sameProgramInputs =
        program.fixedVertex ? programFixed_ : (!programFixed_ && program_ == &program);
    // Reuse needs a valid last build, the same input serial, matching program inputs, no
    // SetStreamSource change on a stream the bindings read, and equal stream views. A dirty stream
    // the bindings do not read forces no rebuild.
    if (valid_ && inputSerial == inputSerial_ && sameProgramInputs && (dirtyStreams & streamMask_) == 0 &&
        !StreamsChanged(s))
        return S_OK;
    // Counts rebuilds for GlCalls.
    ++calls_;
    const HRESULT hr = Rebuild(input, program, s);
    if (FAILED(hr)) {
        // Keeps the next Apply from reusing a failed build. GL is untouched, because Rebuild
        // returns before its first GL call.
        valid_ = false;
        return hr;
    }
    inputSerial_ = inputSerial;
    program_ = &program;
    programFixed_ = program.fixedVertex;
    valid_ = true;
    return S_OK;
}

HRESULT VertexArrays::Rebuild(const VertexInput& input, const LinkedProgram& program, const state::DeviceState& s) {
    bindingCount_ = 0;
    if (program.fixedVertex) {
        for (int i = 0; i < input.count; ++i) {
            const int location = FixedLocation(input.elements[static_cast<size_t>(i)]);
            if (location >= 0) bindings_[static_cast<size_t>(bindingCount_++)] = {static_cast<GLuint>(location), i};
        }
    } else {
        // Shader inputs stop at the 32 bindings there is room for. An input that no element
        // matches keeps element -1.
        for (int a = 0; a < program.attributeCount && bindingCount_ < static_cast<int>(bindings_.size()); ++a) {
            const shader::AttributeBinding& want = program.attributes[static_cast<size_t>(a)];
            const InputElement* e =
                input.Find(static_cast<uint8_t>(want.usage), static_cast<uint8_t>(want.usageIndex));
            bindings_[static_cast<size_t>(bindingCount_++)] = {
                want.location, e == nullptr ? -1 : static_cast<int>(e - input.elements.data())};
        }
    }
    // Check everything before touching GL, so a refused draw leaves the
    // VAO as it was.
    uint32_t streamMask = 0;
    // First pass: every format must be readable by GL and every stream must be in range and have a
    // buffer, or Rebuild returns before any GL call.
    for (int b = 0; b < bindingCount_; ++b) {
        const Binding& binding = bindings_[static_cast<size_t>(b)];
        if (binding.element < 0) continue;
        const InputElement& e = input.elements[static_cast<size_t>(binding.element)];
        GlAttribFormat format;
        if (!GlFormatOf(e.type, format)) return E_NOTIMPL;
        if (e.stream >= state::kStreamCount || BufferName(s.streams[e.stream].buffer) == 0) return D3DERR_INVALIDCALL;
        streamMask |= 1u << e.stream;
    }
    uint32_t enabled = 0;
    // Starts at all ones so the first binding binds its buffer. Later bindings rebind only when
    // their stream's buffer differs.
    GLuint boundBuffer = ~GLuint{0};
    for (int b = 0; b < bindingCount_; ++b) {
        const Binding& binding = bindings_[static_cast<size_t>(b)];
        if (binding.element < 0) {
            // A shader input no element feeds reads a constant.
            glVertexAttrib4f(binding.location, 0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }
        const InputElement& e = input.elements[static_cast<size_t>(binding.element)];
        const state::StreamSource& src = s.streams[e.stream];
        GlAttribFormat format;
        GlFormatOf(e.type, format);
        const GLuint name = BufferName(src.buffer);
        if (name != boundBuffer) {
            // glVertexAttribPointer uses the buffer bound to GL_ARRAY_BUFFER, so the bind must
            // come first.
            glBindBuffer(GL_ARRAY_BUFFER, name);
            boundBuffer = name;
        }
        // With a buffer bound, the pointer argument is a byte offset: stream offset 16 plus
        // element offset 12 reads from byte 28.
        const uintptr_t offset = static_cast<uintptr_t>(src.offset) + e.offset;
        glVertexAttribPointer(binding.location, format.size, format.type, format.normalized,
                              static_cast<GLsizei>(src.stride), reinterpret_cast<const void*>(offset));
        enabled |= 1u << binding.location;
    }
    // Only locations whose state changed are touched: enabled_ 0b0011 and enabled 0b0101 give
    // change 0b0110, so location 1 is disabled and location 2 enabled.
    for (uint32_t change = enabled ^ enabled_; change != 0; change &= change - 1) {
        const GLuint location = static_cast<GLuint>(__builtin_ctz(change));
        if (enabled & (1u << location))
            glEnableVertexAttribArray(location);
        else
            glDisableVertexAttribArray(location);
    }
    enabled_ = enabled;
    streamMask_ = streamMask;
    // Records what the new pointers read, for StreamsChanged.
    for (uint32_t mask = streamMask; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctz(mask);
        const state::StreamSource& src = s.streams[static_cast<size_t>(i)];
        streams_[static_cast<size_t>(i)] = {BufferName(src.buffer), src.offset, src.stride};
    }
    return S_OK;
}

void VertexArrays::BindIndices(void* buffer, bool refresh) {
    const GLuint name = buffer == nullptr ? 0 : static_cast<IndexBufferObject*>(buffer)->Storage().GlName();
    // The element buffer binding belongs to the VAO. refresh bypasses the name check.
    if (name == indexName_ && !refresh) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    indexName_ = name;
    ++calls_;
}

}  // namespace ossiant::d3d9::pipeline
