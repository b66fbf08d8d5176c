// The device state stores bound objects as untyped pointers, one concrete
// type per slot (see state/device_state.h); these turn them back into the
// objects whose holds the device and state blocks manage.
#pragma once

#include "device/buffer_objects.h"
#include "device/shader_objects.h"
#include "device/texture_objects.h"
#include "device/vertex_declaration_object.h"
#include "state/state_mask.h"

namespace ossiant::d3d9 {

inline ObjectBase* AsObject(TextureResource* texture) { return texture; }
inline ObjectBase* AsObject(VertexBufferObject* buffer) { return buffer; }
inline ObjectBase* AsObject(IndexBufferObject* buffer) { return buffer; }
inline ObjectBase* AsObject(VertexDeclarationObject* declaration) { return declaration; }
inline ObjectBase* AsObject(VertexShaderObject* shader) { return shader; }
inline ObjectBase* AsObject(PixelShaderObject* shader) { return shader; }

template <typename T>
ObjectBase* Bound(void* slot) {
    return slot == nullptr ? nullptr : AsObject(static_cast<T*>(slot));
}

// Calls `visit(ObjectBase*)` for every object `values` binds in a slot that
// `mask` names.
template <typename Visit>
void ForEachBoundObject(const state::StateMask& mask, const state::DeviceState& values, Visit visit) {
    for (int i = 0; i < state::kSamplerCount; ++i)
        if (mask.textures.test(i) && values.textures[i] != nullptr) visit(Bound<TextureResource>(values.textures[i]));
    for (int i = 0; i < state::kStreamCount; ++i)
        if (mask.streamSources.test(i) && values.streams[i].buffer != nullptr)
            visit(Bound<VertexBufferObject>(values.streams[i].buffer));
    if ((mask.flags & state::kMaskIndices) && values.indices != nullptr) visit(Bound<IndexBufferObject>(values.indices));
    if ((mask.flags & state::kMaskVertexDeclaration) && values.vertexDeclaration != nullptr)
        visit(Bound<VertexDeclarationObject>(values.vertexDeclaration));
    if ((mask.flags & state::kMaskVertexShader) && values.vertexShader != nullptr)
        visit(Bound<VertexShaderObject>(values.vertexShader));
    if ((mask.flags & state::kMaskPixelShader) && values.pixelShader != nullptr)
        visit(Bound<PixelShaderObject>(values.pixelShader));
}

}  // namespace ossiant::d3d9
