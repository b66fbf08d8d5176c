// Making objects: resources, declarations, shaders and state blocks.
#include <memory>

#include "device/buffer_objects.h"
#include "device/device.h"
#include "device/shader_objects.h"
#include "device/state_block_object.h"
#include "device/texture_objects.h"
#include "device/vertex_declaration_object.h"

namespace ossiant::d3d9 {

namespace {

// Direct3D 9 on this platform shares no resources between devices.
template <typename T>
bool Refuse(T** out, HANDLE* shared) {
    // The output is nulled when present; the call is refused when there is no output or a shared
    // handle is supplied.
    if (out != nullptr) *out = nullptr;
    return out == nullptr || shared != nullptr;
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE* shared) {
    if (Refuse(texture, shared)) return D3DERR_INVALIDCALL;
    // The remaining checks on size, levels, usage, format and pool, and the object itself, come
    // from CreateTexture2DObject.
    return CreateTexture2DObject(*this, width, height, levels, usage, format, pool, texture);
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                    HANDLE* shared) {
    if (Refuse(texture, shared)) return D3DERR_INVALIDCALL;
    return CreateVolumeTextureObject(*this, width, height, depth, levels, usage, format, pool, texture);
}

HRESULT Device::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE* shared) {
    if (Refuse(texture, shared)) return D3DERR_INVALIDCALL;
    return CreateCubeTextureObject(*this, edge, levels, usage, format, pool, texture);
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE* shared) {
    if (Refuse(buffer, shared)) return D3DERR_INVALIDCALL;
    return CreateVertexBufferObject(*this, length, usage, fvf, pool, buffer);
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE* shared) {
    if (Refuse(buffer, shared)) return D3DERR_INVALIDCALL;
    return CreateIndexBufferObject(*this, length, usage, format, pool, buffer);
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
    // Passing null for the shared handle means only the output pointer is checked.
    if (Refuse(declaration, nullptr) || elements == nullptr) return D3DERR_INVALIDCALL;
    return CreateVertexDeclarationObject(*this, elements, declaration);
}

HRESULT Device::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    if (Refuse(shader, nullptr) || function == nullptr) return D3DERR_INVALIDCALL;
    // A shader is created only with the context current; otherwise the call reports
    // D3DERR_DEVICELOST before making anything.
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    return CreateVertexShaderObject(*this, function, shader);
}

HRESULT Device::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
    if (Refuse(shader, nullptr) || function == nullptr) return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    return CreatePixelShaderObject(*this, function, shader);
}

// Maps the block type to the tracker's kind and captures a snapshot of the current state; the
// output was already nulled by Refuse, so an unknown type leaves it null.
HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) {
    if (Refuse(block, nullptr)) return D3DERR_INVALIDCALL;
    state::BlockKind kind;
    switch (type) {
        case D3DSBT_ALL: kind = state::BlockKind::All; break;
        case D3DSBT_PIXELSTATE: kind = state::BlockKind::Pixel; break;
        case D3DSBT_VERTEXSTATE: kind = state::BlockKind::Vertex; break;
        default: return D3DERR_INVALIDCALL;
    }
    // Creating a block is refused while the tracker is recording.
    if (tracker_.Recording()) return D3DERR_INVALIDCALL;
    auto data = std::make_unique<state::StateBlockData>();
    state::InitStateBlock(*data, kind, tracker_.State());
    *block = new StateBlockObject(this, std::move(data));
    return D3D_OK;
}

// recording_ owns the block data while the tracker records into it through a raw pointer; Reset
// and ResetState drop it, ending any recording.
HRESULT Device::BeginStateBlock() {
    if (tracker_.Recording()) return D3DERR_INVALIDCALL;
    recording_ = std::make_unique<state::StateBlockData>();
    if (!tracker_.BeginRecording(recording_.get())) {
        // If the tracker refuses to start, the data is freed so no half-started recording remains.
        recording_.reset();
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device::EndStateBlock(IDirect3DStateBlock9** block) {
    if (block == nullptr) return D3DERR_INVALIDCALL;
    *block = nullptr;
    // Both must hold: the tracker is recording and the data is still owned here.
    if (!tracker_.Recording() || recording_ == nullptr) return D3DERR_INVALIDCALL;
    tracker_.EndRecording();
    *block = new StateBlockObject(this, std::move(recording_));
    return D3D_OK;
}

}  // namespace ossiant::d3d9
