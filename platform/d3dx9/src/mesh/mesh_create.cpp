// D3DXCreateMesh and D3DXCreateMeshFVF: empty meshes of a given layout.
#include <new>

#include "mesh/mesh_object.h"
#include "mesh/vertex_layout.h"

using namespace ossiant::d3dx9;

HRESULT D3DXCreateMesh(DWORD NumFaces, DWORD NumVertices, DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                       LPDIRECT3DDEVICE9 pDevice, LPD3DXMESH* ppMesh) {
    if (ppMesh == nullptr) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    try {
        std::vector<D3DVERTEXELEMENT9> elements;
        // A declaration that ElementsFromDeclaration rejects fails with D3DERR_INVALIDCALL before
        // any device work.
        if (!ElementsFromDeclaration(pDeclaration, elements)) return D3DERR_INVALIDCALL;
        MeshObject* mesh = nullptr;
        const HRESULT hr = MeshObject::Create(pDevice, NumFaces, NumVertices, Options, elements, &mesh);
        *ppMesh = mesh;
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pDevice,
                          LPD3DXMESH* ppMesh) {
    if (ppMesh == nullptr) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    try {
        std::vector<D3DVERTEXELEMENT9> elements;
        // As D3DXCreateMesh, with the layout taken from FVF bits.
        if (!ElementsFromFVF(FVF, elements)) return D3DERR_INVALIDCALL;
        MeshObject* mesh = nullptr;
        const HRESULT hr = MeshObject::Create(pDevice, NumFaces, NumVertices, Options, elements, &mesh);
        *ppMesh = mesh;
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
