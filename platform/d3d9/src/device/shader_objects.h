// IDirect3DVertexShader9 and IDirect3DPixelShader9: the token words as
// given, the decoded program and its GLSL translation, made and checked
// (compiled once by GL) at creation so that a bad program fails there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/object_base.h"
#include "shader/glsl_translator.h"
#include "shader/shader_program.h"

namespace ossiant::d3d9 {

// Ids of shader objects that have been destroyed, so that a program cache
// can drop the programs it linked with them. Shared between the objects
// and the cache: either may go first.
struct ShaderGraveyard {
    std::vector<uint64_t> ids;
};

class ShaderData {
public:
    // A number no other shader object in the process has had.
    uint64_t Id() const { return id_; }
    const shader::Program& Parsed() const { return program_; }
    const shader::GlslShader& Glsl() const { return glsl_; }
    const std::vector<DWORD>& Words() const { return words_; }

    // A program cache that links this shader asks to hear of its end.
    void Watch(const std::shared_ptr<ShaderGraveyard>& graveyard) { graveyard_ = graveyard; }

protected:
    ShaderData();
    ~ShaderData();
    HRESULT CopyFunction(void* data, UINT* size) const;

    uint64_t id_;
    std::vector<DWORD> words_;
    shader::Program program_;
    shader::GlslShader glsl_;
    std::shared_ptr<ShaderGraveyard> graveyard_;

    friend HRESULT BuildShaderData(ShaderData& data, const DWORD* function, shader::ShaderType type);
};

class VertexShaderObject final : public ComObject<IDirect3DVertexShader9>, public ShaderData {
public:
    explicit VertexShaderObject(DeviceLink* device) : ComObject(device) {}
    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    // Null data asks for the size in bytes; a size too small is refused.
    HRESULT GetFunction(void* data, UINT* size) override { return CopyFunction(data, size); }

private:
    ~VertexShaderObject() override = default;
};

class PixelShaderObject final : public ComObject<IDirect3DPixelShader9>, public ShaderData {
public:
    explicit PixelShaderObject(DeviceLink* device) : ComObject(device) {}
    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT GetFunction(void* data, UINT* size) override { return CopyFunction(data, size); }

private:
    ~PixelShaderObject() override = default;
};

// D3DERR_INVALIDCALL for a null pointer, a stream the parser refuses, a
// program of the other kind, one the translator cannot handle or one GL
// does not compile. The link's context is made current to compile.
HRESULT CreateVertexShaderObject(DeviceLink& device, const DWORD* function, IDirect3DVertexShader9** out);
HRESULT CreatePixelShaderObject(DeviceLink& device, const DWORD* function, IDirect3DPixelShader9** out);

inline VertexShaderObject* ToObject(IDirect3DVertexShader9* shader) {
    return static_cast<VertexShaderObject*>(shader);
}
inline PixelShaderObject* ToObject(IDirect3DPixelShader9* shader) { return static_cast<PixelShaderObject*>(shader); }

}  // namespace ossiant::d3d9
