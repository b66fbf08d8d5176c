/*
 * Builds shader objects in one pass at creation. CreateShader checks the arguments and makes the
 * device's context current. BuildShaderData then parses the token stream, checks its kind,
 * translates it to GLSL and has GL compile it once as a test; only then does it keep the words, up
 * to the parsed length. Each object takes a process-wide id when constructed. If a program cache
 * watches the object, it leaves that id in the shared graveyard when destroyed.
 */
#include "device/shader_objects.h"

#include <cstring>
#include <new>
#include <string>

#include "gl/gl_program.h"
#include "shader/shader_parser.h"

namespace ossiant::d3d9 {

namespace {

// Direct3D passes no length: the parser stops at the end token, and this
// bound only keeps a stream without one from running on for ever.
constexpr size_t kMaxShaderWords = size_t{1} << 20;

uint64_t NextShaderId() {
    // The counter is incremented before it is returned, so the first id is 1 and 0 is never an id.
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

ShaderData::ShaderData() : id_(NextShaderId()) {}

ShaderData::~ShaderData() {
    if (graveyard_) {
        try {
            // A destructor must not throw, so a failed push is swallowed.
            graveyard_->ids.push_back(id_);
        } catch (const std::bad_alloc&) {
            // The cache keeps a program it cannot reach again; no harm.
        }
    }
}

HRESULT ShaderData::CopyFunction(void* data, UINT* size) const {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    // Four bytes a word: 100 words report 400.
    const UINT bytes = static_cast<UINT>(words_.size() * sizeof(DWORD));
    if (data == nullptr) {
        *size = bytes;
        return D3D_OK;
    }
    // A buffer that is too small is refused without writing anything or updating *size.
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, words_.data(), bytes);
    *size = bytes;
    return D3D_OK;
}

HRESULT BuildShaderData(ShaderData& data, const DWORD* function, shader::ShaderType type) {
    try {
        const HRESULT parsed = shader::ParseShader(reinterpret_cast<const uint32_t*>(function), kMaxShaderWords,
                                                   data.program_);
        if (parsed == E_OUTOFMEMORY) return E_OUTOFMEMORY;
        // A pixel shader passed to CreateVertexShader parses but fails here on its type.
        if (FAILED(parsed) || data.program_.type != type) return D3DERR_INVALIDCALL;
        const HRESULT translated = shader::TranslateToGlsl(data.program_, data.glsl_);
        if (translated == E_OUTOFMEMORY) return E_OUTOFMEMORY;
        if (FAILED(translated)) return D3DERR_INVALIDCALL;
        std::string log;
        const GLuint stage = gl::CompileStage(
            type == shader::ShaderType::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, data.glsl_.source, log);
        if (stage == 0) return D3DERR_INVALIDCALL;
        // The test stage is not kept.
        glDeleteShader(stage);
        // Copies only the words the parser consumed.
        data.words_.assign(function, function + data.program_.wordCount);
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

namespace {

template <class Object, class Interface>
HRESULT CreateShader(DeviceLink& device, const DWORD* function, Interface** out, shader::ShaderType type) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (function == nullptr) return D3DERR_INVALIDCALL;
    // The compile in BuildShaderData needs the device's context current.
    if (!device.MakeCurrent()) return D3DERR_INVALIDCALL;
    auto* object = new (std::nothrow) Object(&device);
    if (object == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = BuildShaderData(*object, function, type);
    if (FAILED(hr)) {
        // Released rather than deleted, because the destructors are private.
        object->Release();
        return hr;
    }
    *out = object;
    return D3D_OK;
}

}  // namespace

HRESULT CreateVertexShaderObject(DeviceLink& device, const DWORD* function, IDirect3DVertexShader9** out) {
    return CreateShader<VertexShaderObject>(device, function, out, shader::ShaderType::Vertex);
}

HRESULT CreatePixelShaderObject(DeviceLink& device, const DWORD* function, IDirect3DPixelShader9** out) {
    return CreateShader<PixelShaderObject>(device, function, out, shader::ShaderType::Pixel);
}

}  // namespace ossiant::d3d9
