// Small helpers the mesh tests share: owning pointers for COM-style
// objects and whole copies of a mesh's buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "d3dx9/d3dx9.h"

namespace mesh_test {

struct Releaser {
    void operator()(IUnknown* object) const {
        if (object != nullptr) object->Release();
    }
};
template <typename T>
using Ref = std::unique_ptr<T, Releaser>;

inline std::vector<uint8_t> VertexBytes(ID3DXBaseMesh* mesh) {
    void* data = nullptr;
    if (mesh->LockVertexBuffer(D3DLOCK_READONLY, &data) != D3D_OK) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + static_cast<size_t>(mesh->GetNumVertices()) * mesh->GetNumBytesPerVertex());
    mesh->UnlockVertexBuffer();
    return copy;
}

inline std::vector<uint32_t> Indices(ID3DXBaseMesh* mesh) {
    void* data = nullptr;
    if (mesh->LockIndexBuffer(D3DLOCK_READONLY, &data) != D3D_OK) return {};
    std::vector<uint32_t> indices(static_cast<size_t>(mesh->GetNumFaces()) * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = (mesh->GetOptions() & D3DXMESH_32BIT) ? static_cast<const uint32_t*>(data)[i]
                                                          : static_cast<const uint16_t*>(data)[i];
    mesh->UnlockIndexBuffer();
    return indices;
}

inline std::vector<DWORD> Attributes(ID3DXMesh* mesh) {
    DWORD* data = nullptr;
    if (mesh->LockAttributeBuffer(D3DLOCK_READONLY, &data) != D3D_OK) return {};
    std::vector<DWORD> copy(data, data + mesh->GetNumFaces());
    mesh->UnlockAttributeBuffer();
    return copy;
}

// Three floats at `offset` of vertex `v`.
inline D3DXVECTOR3 Vec3At(const std::vector<uint8_t>& bytes, DWORD stride, DWORD v, DWORD offset) {
    D3DXVECTOR3 out;
    std::memcpy(&out, &bytes[static_cast<size_t>(v) * stride + offset], 12);
    return out;
}

inline D3DXVECTOR2 Vec2At(const std::vector<uint8_t>& bytes, DWORD stride, DWORD v, DWORD offset) {
    D3DXVECTOR2 out;
    std::memcpy(&out, &bytes[static_cast<size_t>(v) * stride + offset], 8);
    return out;
}

// Loads .x bytes held in memory.
inline HRESULT LoadFromMemory(IDirect3DDevice9* device, const std::string& bytes, DWORD options, ID3DXMesh** mesh,
                              ID3DXBuffer** adjacency = nullptr, ID3DXBuffer** materials = nullptr,
                              DWORD* materialCount = nullptr) {
    return D3DXLoadMeshFromXInMemory(bytes.data(), static_cast<DWORD>(bytes.size()), options, device, adjacency,
                                     materials, nullptr, materialCount, mesh);
}

}  // namespace mesh_test

namespace mesh_test {

// The layout the bump-mapping benchmark draws with: FVF XYZ | NORMAL | TEX3
// (set 0 two floats, sets 1 and 2 three), read as tangent and binormal.
inline constexpr DWORD kBumpFVF = 0x140312;

// The benchmark's steps from file to tangent-space mesh: load with
// adjacency, optimise twice, clone to kBumpFVF, rename sets 1 and 2 as
// tangent and binormal, and compute them with wrapping coordinates.
// Returns the first failing status.
inline HRESULT PrepareBumpMesh(IDirect3DDevice9* device, const char* path, ID3DXMesh** result, DWORD* faceCount) {
    *result = nullptr;
    ID3DXBuffer* adjacencyRaw = nullptr;
    ID3DXMesh* raw = nullptr;
    HRESULT hr = D3DXLoadMeshFromX(path, D3DXMESH_SYSTEMMEM, device, &adjacencyRaw, nullptr, nullptr, nullptr, &raw);
    if (FAILED(hr)) return hr;
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> adjacency(adjacencyRaw);
    const DWORD faces = mesh->GetNumFaces();
    std::vector<DWORD> array(3 * static_cast<size_t>(faces));
    hr = mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT,
                               static_cast<const DWORD*>(adjacency->GetBufferPointer()), array.data(), nullptr,
                               nullptr);
    if (FAILED(hr)) return hr;
    hr = mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, array.data(),
                               nullptr, nullptr, nullptr);
    if (FAILED(hr)) return hr;
    ID3DXMesh* cloneRaw = nullptr;
    hr = mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kBumpFVF, device, &cloneRaw);
    if (FAILED(hr)) return hr;
    Ref<ID3DXMesh> clone(cloneRaw);
    D3DVERTEXELEMENT9 declaration[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                       {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                       {0, 32, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                       {0, 44, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BINORMAL, 0},
                                       D3DDECL_END()};
    hr = clone->UpdateSemantics(declaration);
    if (FAILED(hr)) return hr;
    hr = D3DXComputeTangent(clone.get(), 0, 0, 0, 1, nullptr);
    if (FAILED(hr)) return hr;
    *faceCount = faces;
    *result = clone.release();
    return D3D_OK;
}

}  // namespace mesh_test
