// D3DXLoadMeshFromX: a .x file read into a LoadedMesh, then made into a
// mesh on the device, with its adjacency and materials handed back.
#include <cstring>
#include <new>

#include "common/buffer_object.h"
#include "common/file_bytes.h"
#include "d3dx9/status.h"
#include "mesh/adjacency.h"
#include "mesh/loaded_mesh.h"
#include "mesh/mesh_object.h"
#include "mesh/vertex_layout.h"

namespace ossiant::d3dx9 {
namespace {

// The vertex layout is a position, then a normal and one texture coordinate when the file had
// them, matching the byte packing below.
HRESULT MakeMesh(IDirect3DDevice9* device, DWORD options, const LoadedMesh& loaded, MeshObject** mesh) {
    const DWORD fvf = D3DFVF_XYZ | (loaded.hasNormals ? D3DFVF_NORMAL : 0u) | (loaded.hasTexcoords ? D3DFVF_TEX1 : 0u);
    std::vector<D3DVERTEXELEMENT9> elements;
    ElementsFromFVF(fvf, elements);
    const DWORD vertices = static_cast<DWORD>(loaded.positions.size());
    const DWORD faces = static_cast<DWORD>(loaded.attributes.size());
    // More vertices than 16-bit indices reach: the mesh takes 32-bit ones.
    if (vertices > 0xFFFFu) options |= D3DXMESH_32BIT;
    MeshObject* made = nullptr;
    // Create refuses zero faces or zero vertices, so an empty loaded mesh fails here.
    HRESULT hr = MeshObject::Create(device, faces, vertices, options, elements, &made);
    if (FAILED(hr)) return hr;
    const UINT stride = VertexSizeOf(elements);
    // Each vertex is packed as 12 bytes of position, then 12 of normal and 8 of texture coordinate
    // when present, in the FVF's order of position, normal, texcoord.
    std::vector<uint8_t> bytes(static_cast<size_t>(vertices) * stride);
    for (DWORD v = 0; v < vertices; ++v) {
        uint8_t* at = &bytes[static_cast<size_t>(v) * stride];
        std::memcpy(at, &loaded.positions[v], 12);
        at += 12;
        if (loaded.hasNormals) {
            std::memcpy(at, &loaded.normals[v], 12);
            at += 12;
        }
        if (loaded.hasTexcoords) std::memcpy(at, &loaded.texcoords[v], 8);
    }
    // Vertices first, then indices; if either write fails the half-built mesh is released and
    // *mesh is left unset.
    hr = made->WriteVertices(bytes);
    if (SUCCEEDED(hr)) hr = made->WriteIndices(loaded.indices);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    // The file's per-face attributes replace the zeros Create put there.
    made->attributes() = loaded.attributes;
    *mesh = made;
    return D3D_OK;
}

// D3DXMATERIAL records followed by the texture names they point at.
ID3DXBuffer* MakeMaterialBuffer(const std::vector<LoadedMaterial>& materials) {
    // One allocation holds the records, then each texture name with its terminating zero; two
    // materials, one of them with a 5-character name, take 2 * sizeof(D3DXMATERIAL) + 6 bytes.
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const LoadedMaterial& m : materials)
        if (m.hasTexture) size += m.textureFile.size() + 1;
    ID3DXBuffer* buffer = MakeBuffer(size);
    if (buffer == nullptr) return nullptr;
    auto* base = static_cast<uint8_t*>(buffer->GetBufferPointer());
    auto* records = reinterpret_cast<D3DXMATERIAL*>(base);
    char* names = reinterpret_cast<char*>(base + materials.size() * sizeof(D3DXMATERIAL));
    for (size_t i = 0; i < materials.size(); ++i) {
        records[i].MatD3D = materials[i].material;
        // pTextureFilename points into the same buffer, so the names live exactly as long as the
        // buffer; materials without a texture keep nullptr.
        records[i].pTextureFilename = nullptr;
        if (materials[i].hasTexture) {
            std::memcpy(names, materials[i].textureFile.c_str(), materials[i].textureFile.size() + 1);
            records[i].pTextureFilename = names;
            names += materials[i].textureFile.size() + 1;
        }
    }
    return buffer;
}

// The optional adjacency and material buffers are built before the mesh, and each failure releases
// what was already made; the outputs are written only after every step succeeded.
HRESULT LoadFromBytes(const uint8_t* data, size_t size, DWORD options, IDirect3DDevice9* device,
                      ID3DXBuffer** adjacencyOut, ID3DXBuffer** materialsOut, ID3DXBuffer** effectsOut,
                      DWORD* materialCount, ID3DXMesh** meshOut) {
    LoadedMesh loaded;
    HRESULT hr = ReadXMesh(data, size, loaded);
    if (FAILED(hr)) return hr;
    ID3DXBuffer* adjacency = nullptr;
    if (adjacencyOut != nullptr) {
        // Adjacency comes from exact position matches (epsilon 0), so vertices that share a
        // position but differ in normal or texcoord still join their faces.
        const std::vector<DWORD> values = AdjacencyFromPointReps(
            loaded.indices.data(), static_cast<DWORD>(loaded.attributes.size()),
            PointRepsFromPositions(loaded.positions, 0.0f));
        adjacency = MakeBuffer(values.size() * sizeof(DWORD));
        if (adjacency == nullptr) return E_OUTOFMEMORY;
        std::memcpy(adjacency->GetBufferPointer(), values.data(), values.size() * sizeof(DWORD));
    }
    ID3DXBuffer* materials = nullptr;
    // No material buffer is made when the file has none.
    if (materialsOut != nullptr && !loaded.materials.empty()) {
        materials = MakeMaterialBuffer(loaded.materials);
        if (materials == nullptr) {
            if (adjacency != nullptr) adjacency->Release();
            return E_OUTOFMEMORY;
        }
    }
    MeshObject* mesh = nullptr;
    hr = MakeMesh(device, options, loaded, &mesh);
    if (FAILED(hr)) {
        if (adjacency != nullptr) adjacency->Release();
        if (materials != nullptr) materials->Release();
        return hr;
    }
    HandOver(adjacency, adjacencyOut);
    HandOver(materials, materialsOut);
    // Effect instances are not read from .x files here.
    if (effectsOut != nullptr) *effectsOut = nullptr;
    // The material count is reported even when no material buffer was asked for.
    if (materialCount != nullptr) *materialCount = static_cast<DWORD>(loaded.materials.size());
    *meshOut = mesh;
    return D3D_OK;
}

// Turns std::bad_alloc from any step into E_OUTOFMEMORY; other exceptions pass through.
template <typename Body>
HRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace
}  // namespace ossiant::d3dx9

using namespace ossiant::d3dx9;

HRESULT D3DXLoadMeshFromXA(LPCSTR pFilename, DWORD Options, LPDIRECT3DDEVICE9 pDevice, LPD3DXBUFFER* ppAdjacency,
                           LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances, DWORD* pNumMaterials,
                           LPD3DXMESH* ppMesh) {
    // *ppMesh is cleared before any work, so every failure leaves it null.
    if (ppMesh == nullptr || pDevice == nullptr || pFilename == nullptr) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    // The whole file is read into memory and then parsed by the same path as in-memory loading.
    return Guarded([&]() -> HRESULT {
        std::vector<uint8_t> bytes;
        const HRESULT hr = ReadFileBytes(pFilename, bytes);
        if (FAILED(hr)) return hr;
        return LoadFromBytes(bytes.data(), bytes.size(), Options, pDevice, ppAdjacency, ppMaterials,
                             ppEffectInstances, pNumMaterials, ppMesh);
    });
}

HRESULT D3DXLoadMeshFromXInMemory(LPCVOID Memory, DWORD SizeOfMemory, DWORD Options, LPDIRECT3DDEVICE9 pDevice,
                                  LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials,
                                  LPD3DXBUFFER* ppEffectInstances, DWORD* pNumMaterials, LPD3DXMESH* ppMesh) {
    if (ppMesh == nullptr || pDevice == nullptr || Memory == nullptr) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    return Guarded([&]() {
        return LoadFromBytes(static_cast<const uint8_t*>(Memory), SizeOfMemory, Options, pDevice, ppAdjacency,
                             ppMaterials, ppEffectInstances, pNumMaterials, ppMesh);
    });
}
