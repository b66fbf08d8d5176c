// The public FVF and declaration helpers.
#include <algorithm>

#include "mesh/vertex_layout.h"

using namespace ossiant::d3dx9;

HRESULT D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]) {
    if (pDeclarator == nullptr) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> elements;
    try {
        // An FVF that ElementsFromFVF cannot express fails; only an allocation failure becomes
        // E_OUTOFMEMORY.
        if (!ElementsFromFVF(FVF, elements)) return D3DERR_INVALIDCALL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The caller's array must hold MAX_FVF_DECL_SIZE entries: the elements and the D3DDECL_END
    // terminator written after them.
    std::copy(elements.begin(), elements.end(), pDeclarator);
    pDeclarator[elements.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
    return D3D_OK;
}

HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* pDeclarator, DWORD* pFVF) {
    if (pDeclarator == nullptr || pFVF == nullptr) return D3DERR_INVALIDCALL;
    try {
        std::vector<D3DVERTEXELEMENT9> elements;
        if (!ElementsFromDeclaration(pDeclarator, elements)) return D3DERR_INVALIDCALL;
        // An empty declaration maps to FVF 0; a non-empty one for which FVFFromElements gives 0
        // has no FVF form and fails.
        const DWORD fvf = elements.empty() ? 0 : FVFFromElements(elements);
        if (fvf == 0 && !elements.empty()) return D3DERR_INVALIDCALL;
        *pFVF = fvf;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

UINT D3DXGetFVFVertexSize(DWORD FVF) {
    try {
        std::vector<D3DVERTEXELEMENT9> elements;
        // 0 stands both for an invalid FVF and for an allocation failure.
        if (!ElementsFromFVF(FVF, elements)) return 0;
        return VertexSizeOf(elements);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDecl, DWORD Stream) {
    if (pDecl == nullptr) return 0;
    UINT size = 0;
    // The scan stops at the end marker (Stream 0xFF) or after MAXD3DDECLLENGTH entries. The size
    // is the furthest end of any element in that stream, so unordered offsets are covered: a
    // 12-byte element at offset 12 gives 24.
    for (UINT i = 0; i < MAXD3DDECLLENGTH && pDecl[i].Stream != 0xFF; ++i)
        if (pDecl[i].Stream == Stream) size = std::max(size, static_cast<UINT>(pDecl[i].Offset) + DeclTypeSize(pDecl[i].Type));
    return size;
}

UINT D3DXGetDeclLength(const D3DVERTEXELEMENT9* pDecl) {
    if (pDecl == nullptr) return 0;
    UINT length = 0;
    while (length < MAXD3DDECLLENGTH && pDecl[length].Stream != 0xFF) ++length;
    return length;
}
