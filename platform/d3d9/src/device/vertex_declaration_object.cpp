/*
 * Validates a caller's vertex element list, then builds a VertexDeclarationObject that keeps a
 * copy of the list ending in its end marker, plus the same list converted to a VertexInput for
 * drawing. CreateVertexDeclarationObject walks up to the end marker, rejecting bad elements, and
 * passes the counted length to the constructor. GetDeclaration later hands the stored copy back.
 */
#include "device/vertex_declaration_object.h"

#include <new>

namespace ossiant::d3d9 {

namespace {

bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF && e.Type == D3DDECLTYPE_UNUSED; }

}  // namespace

VertexDeclarationObject::VertexDeclarationObject(DeviceLink* device, const D3DVERTEXELEMENT9* elements, int count)
    : ComObject(device), count_(count) {
    for (int i = 0; i < count; ++i) elements_[static_cast<size_t>(i)] = elements[i];
    // The end marker goes at index count, after the copied elements, so the stored copy ends the
    // way the caller's list did.
    elements_[static_cast<size_t>(count)] = D3DVERTEXELEMENT9 D3DDECL_END();
    InputFromElements(elements, count, input_);
}

HRESULT VertexDeclarationObject::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (count == nullptr) return D3DERR_INVALIDCALL;
    // The +1 counts the end marker: two elements report a total of 3.
    const UINT total = static_cast<UINT>(count_ + 1);
    if (elements != nullptr) {
        for (UINT i = 0; i < total; ++i) elements[i] = elements_[i];
    }
    *count = total;
    return D3D_OK;
}

HRESULT CreateVertexDeclarationObject(DeviceLink& device, const D3DVERTEXELEMENT9* elements,
                                      IDirect3DVertexDeclaration9** out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (elements == nullptr) return D3DERR_INVALIDCALL;
    int count = 0;
    // The walk stops at the first element with stream 0xFF and type UNUSED; the count check below
    // ends it after MAXD3DDECLLENGTH elements even without a marker.
    while (!IsEnd(elements[count])) {
        const D3DVERTEXELEMENT9& e = elements[count];
        if (count >= MAXD3DDECLLENGTH || e.Stream >= 16 || e.Type >= D3DDECLTYPE_UNUSED ||
            e.Method > MAXD3DDECLMETHOD || e.Usage > MAXD3DDECLUSAGE || e.UsageIndex > MAXD3DDECLUSAGEINDEX ||
            (e.Offset & 3) != 0)
            return D3DERR_INVALIDCALL;
        for (int j = 0; j < count; ++j) {
            // Each element is compared only with the earlier ones, so two TEXCOORD 0 entries fail
            // when the second is reached.
            if (elements[j].Usage == e.Usage && elements[j].UsageIndex == e.UsageIndex) return D3DERR_INVALIDCALL;
        }
        ++count;
    }
    auto* object = new (std::nothrow) VertexDeclarationObject(&device, elements, count);
    if (object == nullptr) return E_OUTOFMEMORY;
    *out = object;
    return D3D_OK;
}

}  // namespace ossiant::d3d9
