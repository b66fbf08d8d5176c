// IDirect3DVertexDeclaration9: the elements as given, and the same list as
// the draw pipeline reads it.
#pragma once

#include <array>

#include "device/object_base.h"
#include "device/vertex_input.h"

namespace ossiant::d3d9 {

class VertexDeclarationObject final : public ComObject<IDirect3DVertexDeclaration9> {
public:
    VertexDeclarationObject(DeviceLink* device, const D3DVERTEXELEMENT9* elements, int count);

    const VertexInput& Input() const { return input_; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    // The count includes the end marker, as Direct3D's does; null elements
    // asks for the count only.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

private:
    ~VertexDeclarationObject() override = default;

    std::array<D3DVERTEXELEMENT9, kMaxInputElements + 1> elements_{};
    int count_ = 0;  // without the end marker
    VertexInput input_;
};

// D3DERR_INVALIDCALL for null pointers, a list longer than MAXD3DDECLLENGTH
// without its end marker, an unknown type, method or usage, a stream of 16
// or more, an offset not on a 4-byte boundary, or two elements with the
// same usage and usage index.
HRESULT CreateVertexDeclarationObject(DeviceLink& device, const D3DVERTEXELEMENT9* elements,
                                      IDirect3DVertexDeclaration9** out);

// Every IDirect3DVertexDeclaration9 is one of ours; null stays null.
inline VertexDeclarationObject* ToObject(IDirect3DVertexDeclaration9* declaration) {
    return static_cast<VertexDeclarationObject*>(declaration);
}

}  // namespace ossiant::d3d9
