// The library's ID3DXMesh: one vertex buffer and one index buffer made on
// the device per the mesh options, an attribute id per face kept in memory,
// and the attribute table that DrawSubset follows.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "d3dx9/mesh.h"

namespace ossiant::d3dx9 {

class MeshObject final : public ID3DXMesh {
public:
    // A mesh of `faces` triangles over `vertices` vertices of the given
    // layout, its buffers made on `device` (which it holds a reference to).
    static HRESULT Create(IDirect3DDevice9* device, DWORD faces, DWORD vertices, DWORD options,
                          const std::vector<D3DVERTEXELEMENT9>& elements, MeshObject** mesh);

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // ID3DXBaseMesh
    HRESULT DrawSubset(DWORD AttribId) override;
    DWORD GetNumFaces() override { return faces_; }
    DWORD GetNumVertices() override { return vertices_; }
    DWORD GetFVF() override { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;
    DWORD GetNumBytesPerVertex() override { return stride_; }
    DWORD GetOptions() override { return options_; }
    HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pDevice, LPD3DXMESH* ppCloneMesh) override;
    HRESULT CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration, LPDIRECT3DDEVICE9 pDevice,
                      LPD3DXMESH* ppCloneMesh) override;
    HRESULT GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) override;
    HRESULT GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) override;
    HRESULT LockVertexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT UnlockVertexBuffer() override;
    HRESULT LockIndexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT UnlockIndexBuffer() override;
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override;
    HRESULT ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) override;
    HRESULT ConvertAdjacencyToPointReps(const DWORD* pAdjacency, DWORD* pPRep) override;
    HRESULT GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) override;
    HRESULT UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;

    // ID3DXMesh
    HRESULT LockAttributeBuffer(DWORD Flags, DWORD** ppData) override;
    HRESULT UnlockAttributeBuffer() override;
    HRESULT Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                     LPD3DXBUFFER* ppVertexRemap, LPD3DXMESH* ppOptMesh) override;
    HRESULT OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                            LPD3DXBUFFER* ppVertexRemap) override;
    HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* pAttribTable, DWORD cAttribTableSize) override;

    // Whole-buffer copies for the library's own passes.
    HRESULT ReadVertices(std::vector<uint8_t>& bytes);
    HRESULT WriteVertices(const std::vector<uint8_t>& bytes);  // size: a whole number of vertices
    HRESULT ReadIndices(std::vector<uint32_t>& indices);
    HRESULT WriteIndices(const std::vector<uint32_t>& indices);  // 3 x faces
    std::vector<DWORD>& attributes() { return attributes_; }
    const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }
    HRESULT ReadPositions(std::vector<D3DXVECTOR3>& positions);

private:
    MeshObject(IDirect3DDevice9* device, DWORD options, const std::vector<D3DVERTEXELEMENT9>& elements);
    ~MeshObject() override;

    HRESULT MakeVertexBuffer(DWORD vertices, IDirect3DVertexBuffer9** buffer);
    HRESULT MakeIndexBuffer(DWORD faces, IDirect3DIndexBuffer9** buffer);
    bool Uses32BitIndices() const { return (options_ & D3DXMESH_32BIT) != 0; }
    HRESULT CloneInto(DWORD options, const std::vector<D3DVERTEXELEMENT9>& elements, IDirect3DDevice9* device,
                      MeshObject** clone);
    HRESULT OptimizeChecked(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                            LPD3DXBUFFER* vertexRemap);

    std::atomic<ULONG> references_{1};
    IDirect3DDevice9* device_;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    IDirect3DVertexDeclaration9* declarationObject_ = nullptr;  // made when first drawn without an FVF
    DWORD options_;
    std::vector<D3DVERTEXELEMENT9> elements_;
    DWORD fvf_;
    DWORD stride_;
    DWORD faces_ = 0;
    DWORD vertices_ = 0;
    std::vector<DWORD> attributes_;
    std::vector<D3DXATTRIBUTERANGE> attributeTable_;
};

// The mesh options that say where and how buffers are made (not the
// optimisation flags that share their DWORD).
inline constexpr DWORD kMeshOptionMask = 0x0003FFFFu;

}  // namespace ossiant::d3dx9
