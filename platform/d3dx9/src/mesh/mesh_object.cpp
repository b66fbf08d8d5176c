/*
 * Implements the ID3DXMesh object over a device vertex buffer, a device index buffer and an
 * in-memory list of one attribute per face. Create checks the counts and byte sizes, then builds
 * both buffers from the option bits. Most other methods go through ReadVertices and ReadIndices,
 * which copy buffer contents out under a read-only lock, and WriteVertices and WriteIndices, which
 * copy them back. Cloning and optimizing build a second mesh with Create, convert or reorder the
 * vertex bytes, and carry the attributes and attribute table across. DrawSubset draws from the
 * attribute table when one is set and otherwise scans the attribute list for runs.
 */
#include "mesh/mesh_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

#include "common/buffer_object.h"
#include "d3dx9/status.h"
#include "mesh/adjacency.h"
#include "mesh/optimization_plan.h"
#include "mesh/vertex_layout.h"

namespace ossiant::d3dx9 {
namespace {

// Runs a method's body so that running out of memory becomes a status.
template <typename Body>
HRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// System memory wins over managed; with neither bit set the buffer goes to D3DPOOL_DEFAULT.
D3DPOOL PoolFor(DWORD options, DWORD systemMem, DWORD managed) {
    if (options & systemMem) return D3DPOOL_SYSTEMMEM;
    if (options & managed) return D3DPOOL_MANAGED;
    return D3DPOOL_DEFAULT;
}

// The three per-buffer bits are passed in so one function serves both vertex and index buffers;
// the point and patch bits apply to both.
DWORD UsageFor(DWORD options, DWORD writeOnly, DWORD dynamic, DWORD software) {
    DWORD usage = 0;
    if (options & writeOnly) usage |= D3DUSAGE_WRITEONLY;
    if (options & dynamic) usage |= D3DUSAGE_DYNAMIC;
    if (options & software) usage |= D3DUSAGE_SOFTWAREPROCESSING;
    if (options & D3DXMESH_POINTS) usage |= D3DUSAGE_POINTS;
    if (options & D3DXMESH_RTPATCHES) usage |= D3DUSAGE_RTPATCHES;
    if (options & D3DXMESH_NPATCHES) usage |= D3DUSAGE_NPATCHES;
    return usage;
}

// Largest vertex count 16-bit indices can address in a mesh.
constexpr DWORD kMax16BitVertices = 0xFFFFu;

}  // namespace

HRESULT MeshObject::Create(IDirect3DDevice9* device, DWORD faces, DWORD vertices, DWORD options,
                           const std::vector<D3DVERTEXELEMENT9>& elements, MeshObject** mesh) {
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // Zero counts and layouts that IsMeshLayout refuses are rejected before anything is allocated.
    if (device == nullptr || faces == 0 || vertices == 0 || !IsMeshLayout(elements)) return D3DERR_INVALIDCALL;
    // 16-bit indices cannot reach beyond 0xFFFF, so e.g. 70000 vertices without D3DXMESH_32BIT
    // fails.
    if (!(options & D3DXMESH_32BIT) && vertices > kMax16BitVertices) return D3DERR_INVALIDCALL;
    const UINT stride = VertexSizeOf(elements);
    // Byte sizes are computed in 64 bits, so e.g. 0x10000000 vertices of 32 bytes (2^33 bytes) is
    // refused instead of wrapping the UINT passed to the device.
    const uint64_t vertexBytes = static_cast<uint64_t>(vertices) * stride;
    const uint64_t indexBytes = static_cast<uint64_t>(faces) * 3 * ((options & D3DXMESH_32BIT) ? 4 : 2);
    if (vertexBytes > std::numeric_limits<UINT>::max() || indexBytes > std::numeric_limits<UINT>::max())
        return D3DERR_INVALIDCALL;
    return Guarded([&]() -> HRESULT {
        // Option bits outside kMeshOptionMask are dropped.
        MeshObject* made = new MeshObject(device, options & kMeshOptionMask, elements);
        made->faces_ = faces;
        made->vertices_ = vertices;
        // Every face starts with attribute 0.
        made->attributes_.assign(faces, 0);
        HRESULT hr = made->MakeVertexBuffer(vertices, &made->vertexBuffer_);
        if (SUCCEEDED(hr)) hr = made->MakeIndexBuffer(faces, &made->indexBuffer_);
        // Releasing the half-built object runs its destructor, which skips whichever buffer is
        // still null.
        if (FAILED(hr)) {
            made->Release();
            return hr;
        }
        *mesh = made;
        return D3D_OK;
    });
}

MeshObject::MeshObject(IDirect3DDevice9* device, DWORD options, const std::vector<D3DVERTEXELEMENT9>& elements)
    : device_(device),
      options_(options),
      elements_(elements),
      fvf_(FVFFromElements(elements)),
      stride_(VertexSizeOf(elements)) {
    // The mesh holds its own device reference for its lifetime; the destructor drops it.
    device_->AddRef();
}

MeshObject::~MeshObject() {
    if (declarationObject_ != nullptr) declarationObject_->Release();
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
    device_->Release();
}

HRESULT MeshObject::MakeVertexBuffer(DWORD vertices, IDirect3DVertexBuffer9** buffer) {
    const DWORD usage = UsageFor(options_, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_SOFTWAREPROCESSING);
    const D3DPOOL pool = PoolFor(options_, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED);
    // vertices * stride_ fits in a UINT for the sizes Create checked; WriteVertices calls this
    // again with a new count.
    return device_->CreateVertexBuffer(vertices * stride_, usage, fvf_, pool, buffer, nullptr);
}

HRESULT MeshObject::MakeIndexBuffer(DWORD faces, IDirect3DIndexBuffer9** buffer) {
    const DWORD usage = UsageFor(options_, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_SOFTWAREPROCESSING);
    const D3DPOOL pool = PoolFor(options_, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED);
    // 3 indices per face, 4 or 2 bytes each.
    const UINT length = faces * 3 * (Uses32BitIndices() ? 4 : 2);
    const D3DFORMAT format = Uses32BitIndices() ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    return device_->CreateIndexBuffer(length, usage, format, pool, buffer, nullptr);
}

// Reports no interface for any IID.
HRESULT MeshObject::QueryInterface(REFIID, void** ppvObj) {
    if (ppvObj != nullptr) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG MeshObject::AddRef() {
    return ++references_;
}

// The object is deleted when the count reaches zero, so it must not be touched after a Release
// that returns 0.
ULONG MeshObject::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT MeshObject::DrawSubset(DWORD AttribId) {
    return Guarded([&]() -> HRESULT {
        // Stream 0 and the indices are bound on each call instead of relying on earlier device
        // state.
        HRESULT hr = device_->SetStreamSource(0, vertexBuffer_, 0, stride_);
        if (SUCCEEDED(hr)) hr = device_->SetIndices(indexBuffer_);
        if (FAILED(hr)) return hr;
        if (fvf_ != 0) {
            hr = device_->SetFVF(fvf_);
        } else {
            // The declaration object is made on first use and kept; UpdateSemantics drops it when
            // the layout changes.
            if (declarationObject_ == nullptr) {
                std::vector<D3DVERTEXELEMENT9> declaration = elements_;
                declaration.push_back(D3DVERTEXELEMENT9 D3DDECL_END());
                hr = device_->CreateVertexDeclaration(declaration.data(), &declarationObject_);
                if (FAILED(hr)) return hr;
            }
            hr = device_->SetVertexDeclaration(declarationObject_);
        }
        if (FAILED(hr)) return hr;
        // With a table, each range with this AttribId is drawn over only its own vertex span;
        // ranges with no faces are skipped, and other ranges are not looked at.
        if (!attributeTable_.empty()) {
            for (const D3DXATTRIBUTERANGE& range : attributeTable_) {
                if (range.AttribId != AttribId || range.FaceCount == 0) continue;
                hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                                   range.FaceStart * 3, range.FaceCount);
                if (FAILED(hr)) return hr;
            }
            return D3D_OK;
        }
        // No table: draw each run of faces with this attribute.
        for (DWORD start = 0; start < faces_;) {
            if (attributes_[start] != AttribId) {
                ++start;
                continue;
            }
            DWORD end = start;
            while (end < faces_ && attributes_[end] == AttribId) ++end;
            // Without a table, the whole vertex range is declared and a run [start, end) begins at
            // index start * 3; attributes 1, 1, 0, 1 with AttribId 1 draw faces 0 to 1, then face
            // 3.
            hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices_, start * 3, end - start);
            if (FAILED(hr)) return hr;
            start = end;
        }
        return D3D_OK;
    });
}

HRESULT MeshObject::GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
    if (Declaration == nullptr) return D3DERR_INVALIDCALL;
    // The caller's array must hold MAX_FVF_DECL_SIZE entries for the elements and the terminator.
    std::copy(elements_.begin(), elements_.end(), Declaration);
    Declaration[elements_.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
    return D3D_OK;
}

HRESULT MeshObject::GetDevice(LPDIRECT3DDEVICE9* ppDevice) {
    if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets its own device reference and must release it.
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT MeshObject::CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pDevice, LPD3DXMESH* ppCloneMesh) {
    if (ppCloneMesh == nullptr) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    return Guarded([&]() -> HRESULT {
        std::vector<D3DVERTEXELEMENT9> elements;
        if (!ElementsFromFVF(FVF, elements)) return D3DERR_INVALIDCALL;
        MeshObject* clone = nullptr;
        // CloneInto sets clone only on success, so *ppCloneMesh stays null on failure.
        const HRESULT hr = CloneInto(Options, elements, pDevice, &clone);
        *ppCloneMesh = clone;
        return hr;
    });
}

HRESULT MeshObject::CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration, LPDIRECT3DDEVICE9 pDevice,
                              LPD3DXMESH* ppCloneMesh) {
    if (ppCloneMesh == nullptr) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    return Guarded([&]() -> HRESULT {
        std::vector<D3DVERTEXELEMENT9> elements;
        if (!ElementsFromDeclaration(pDeclaration, elements)) return D3DERR_INVALIDCALL;
        MeshObject* clone = nullptr;
        const HRESULT hr = CloneInto(Options, elements, pDevice, &clone);
        *ppCloneMesh = clone;
        return hr;
    });
}

// Copies vertices converted to the new layout, then the indices, attributes and attribute table,
// into a new mesh with the same face and vertex counts.
HRESULT MeshObject::CloneInto(DWORD options, const std::vector<D3DVERTEXELEMENT9>& elements, IDirect3DDevice9* device,
                              MeshObject** clone) {
    MeshObject* made = nullptr;
    // Create refuses a null device, so the caller must name one.
    HRESULT hr = Create(device, faces_, vertices_, options, elements, &made);
    if (FAILED(hr)) return hr;
    std::vector<uint8_t> source;
    std::vector<uint32_t> indices;
    hr = ReadVertices(source);
    if (SUCCEEDED(hr)) hr = ReadIndices(indices);
    if (SUCCEEDED(hr)) {
        // Each element from the source element of the same usage and
        // index, converted when the types differ; zero when there is none.
        std::vector<uint8_t> target(static_cast<size_t>(vertices_) * made->stride_, 0);
        for (const D3DVERTEXELEMENT9& to : made->elements_) {
            const D3DVERTEXELEMENT9* from = FindElement(elements_, to.Usage, to.UsageIndex);
            // A target element with no source of the same usage and index stays zero.
            if (from == nullptr) continue;
            for (DWORD v = 0; v < vertices_; ++v) {
                const uint8_t* in = &source[static_cast<size_t>(v) * stride_];
                uint8_t* out = &target[static_cast<size_t>(v) * made->stride_];
                // The same type copies bytes; otherwise ReadElement turns the source into up to
                // four floats and WriteElement stores them in the target type.
                if (from->Type == to.Type) {
                    std::memcpy(out + to.Offset, in + from->Offset, DeclTypeSize(to.Type));
                } else {
                    float value[4];
                    ReadElement(in, *from, value);
                    WriteElement(out, to, value);
                }
            }
        }
        hr = made->WriteVertices(target);
    }
    // Create already refused 16-bit indices for more than 0xFFFF vertices, so narrowing in
    // WriteIndices keeps every index.
    if (SUCCEEDED(hr)) hr = made->WriteIndices(indices);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    // Attributes and table are copied only after both buffers were written.
    made->attributes_ = attributes_;
    made->attributeTable_ = attributeTable_;
    *clone = made;
    return D3D_OK;
}

HRESULT MeshObject::GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) {
    if (ppVB == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets its own reference and must release it.
    vertexBuffer_->AddRef();
    *ppVB = vertexBuffer_;
    return D3D_OK;
}

HRESULT MeshObject::GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) {
    if (ppIB == nullptr) return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *ppIB = indexBuffer_;
    return D3D_OK;
}

HRESULT MeshObject::LockVertexBuffer(DWORD Flags, LPVOID* ppData) {
    if (ppData == nullptr) return D3DERR_INVALIDCALL;
    // Offset and size 0 lock the whole buffer.
    return vertexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT MeshObject::UnlockVertexBuffer() {
    return vertexBuffer_->Unlock();
}

HRESULT MeshObject::LockIndexBuffer(DWORD Flags, LPVOID* ppData) {
    if (ppData == nullptr) return D3DERR_INVALIDCALL;
    return indexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT MeshObject::UnlockIndexBuffer() {
    return indexBuffer_->Unlock();
}

// Either pointer may be null, so the size can be read first and a large enough array passed on a
// second call.
HRESULT MeshObject::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) {
    if (pAttribTableSize != nullptr) *pAttribTableSize = static_cast<DWORD>(attributeTable_.size());
    if (pAttribTable != nullptr) std::copy(attributeTable_.begin(), attributeTable_.end(), pAttribTable);
    return D3D_OK;
}

HRESULT MeshObject::SetAttributeTable(const D3DXATTRIBUTERANGE* pAttribTable, DWORD cAttribTableSize) {
    // Every range must lie inside the mesh, checked in 64 bits so that start + count cannot wrap:
    // FaceStart 0xFFFFFFFF with FaceCount 2 is refused.
    if (pAttribTable == nullptr && cAttribTableSize != 0) return D3DERR_INVALIDCALL;
    for (DWORD i = 0; i < cAttribTableSize; ++i) {
        const D3DXATTRIBUTERANGE& r = pAttribTable[i];
        if (static_cast<uint64_t>(r.FaceStart) + r.FaceCount > faces_ ||
            static_cast<uint64_t>(r.VertexStart) + r.VertexCount > vertices_)
            return D3DERR_INVALIDCALL;
    }
    return Guarded([&]() -> HRESULT {
        // The table changes only after every range passed; a count of 0 clears it.
        attributeTable_.assign(pAttribTable, pAttribTable + cAttribTableSize);
        return D3D_OK;
    });
}

HRESULT MeshObject::LockAttributeBuffer(DWORD, DWORD** ppData) {
    if (ppData == nullptr) return D3DERR_INVALIDCALL;
    *ppData = attributes_.data();
    return D3D_OK;
}

HRESULT MeshObject::UnlockAttributeBuffer() {
    return D3D_OK;
}

HRESULT MeshObject::ReadPositions(std::vector<D3DXVECTOR3>& positions) {
    // The position element of usage index 0 is required; ReadElement converts whatever its type is
    // to floats.
    const D3DVERTEXELEMENT9* position = FindElement(elements_, D3DDECLUSAGE_POSITION, 0);
    if (position == nullptr) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    const HRESULT hr = ReadVertices(bytes);
    if (FAILED(hr)) return hr;
    positions.resize(vertices_);
    for (DWORD v = 0; v < vertices_; ++v) {
        float value[4];
        ReadElement(&bytes[static_cast<size_t>(v) * stride_], *position, value);
        positions[v] = D3DXVECTOR3(value[0], value[1], value[2]);
    }
    return D3D_OK;
}

HRESULT MeshObject::GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) {
    if (pAdjacency == nullptr) return D3DERR_INVALIDCALL;
    return Guarded([&]() -> HRESULT {
        std::vector<D3DXVECTOR3> positions;
        std::vector<uint32_t> indices;
        HRESULT hr = ReadPositions(positions);
        if (SUCCEEDED(hr)) hr = ReadIndices(indices);
        if (FAILED(hr)) return hr;
        // Epsilon goes through as given; a zero, negative or NaN epsilon means exact position
        // matching in PointRepsFromPositions.
        const std::vector<DWORD> adjacency =
            AdjacencyFromPointReps(indices.data(), faces_, PointRepsFromPositions(positions, Epsilon));
        // pAdjacency must hold three entries per face.
        std::copy(adjacency.begin(), adjacency.end(), pAdjacency);
        return D3D_OK;
    });
}

HRESULT MeshObject::ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) {
    if (pAdjacency == nullptr) return D3DERR_INVALIDCALL;
    return Guarded([&]() -> HRESULT {
        std::vector<DWORD> reps(vertices_);
        // Each given representative must be a vertex of this mesh; a null array makes every vertex
        // its own representative, so only faces sharing actual vertex indices become neighbours.
        if (pPRep != nullptr) {
            for (DWORD v = 0; v < vertices_; ++v) {
                if (pPRep[v] >= vertices_) return D3DERR_INVALIDCALL;
                reps[v] = pPRep[v];
            }
        } else {
            std::iota(reps.begin(), reps.end(), 0u);
        }
        std::vector<uint32_t> indices;
        const HRESULT hr = ReadIndices(indices);
        if (FAILED(hr)) return hr;
        const std::vector<DWORD> adjacency = AdjacencyFromPointReps(indices.data(), faces_, reps);
        std::copy(adjacency.begin(), adjacency.end(), pAdjacency);
        return D3D_OK;
    });
}

HRESULT MeshObject::ConvertAdjacencyToPointReps(const DWORD* pAdjacency, DWORD* pPRep) {
    if (pAdjacency == nullptr || pPRep == nullptr) return D3DERR_INVALIDCALL;
    return Guarded([&]() -> HRESULT {
        std::vector<uint32_t> indices;
        const HRESULT hr = ReadIndices(indices);
        if (FAILED(hr)) return hr;
        std::vector<DWORD> reps;
        // Fails when the adjacency names a face or an index names a vertex that the mesh does not
        // have.
        if (!PointRepsFromAdjacency(indices.data(), faces_, vertices_, pAdjacency, reps)) return D3DERR_INVALIDCALL;
        std::copy(reps.begin(), reps.end(), pPRep);
        return D3D_OK;
    });
}

HRESULT MeshObject::UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
    return Guarded([&]() -> HRESULT {
        std::vector<D3DVERTEXELEMENT9> elements;
        if (!ElementsFromDeclaration(Declaration, elements) || !IsMeshLayout(elements)) return D3DERR_INVALIDCALL;
        // The new layout may rename or retype elements but must keep the vertex size, since the
        // buffer's bytes are reinterpreted, not converted.
        if (VertexSizeOf(elements) != stride_) return D3DERR_INVALIDCALL;
        elements_ = std::move(elements);
        fvf_ = FVFFromElements(elements_);
        // Drops the cached declaration so DrawSubset builds one from the new elements.
        if (declarationObject_ != nullptr) {
            declarationObject_->Release();
            declarationObject_ = nullptr;
        }
        return D3D_OK;
    });
}

HRESULT MeshObject::Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                             LPD3DXBUFFER* ppVertexRemap, LPD3DXMESH* ppOptMesh) {
    if (ppOptMesh == nullptr) return D3DERR_INVALIDCALL;
    *ppOptMesh = nullptr;
    return Guarded([&]() -> HRESULT {
        // The new mesh takes the placement options given, and this mesh's
        // index size.
        const DWORD options = (Flags & kMeshOptionMask & ~D3DXMESH_32BIT) | (options_ & D3DXMESH_32BIT);
        MeshObject* clone = nullptr;
        // The work is done on a copy, leaving this mesh untouched; OptimizeChecked gets only the
        // flags outside kMeshOptionMask.
        HRESULT hr = CloneInto(options, elements_, device_, &clone);
        if (FAILED(hr)) return hr;
        hr = clone->OptimizeChecked(Flags & ~kMeshOptionMask, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap);
        if (FAILED(hr)) {
            clone->Release();
            return hr;
        }
        *ppOptMesh = clone;
        return D3D_OK;
    });
}

HRESULT MeshObject::OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                    LPD3DXBUFFER* ppVertexRemap) {
    // In place: on success this mesh's buffers, attributes and table are replaced.
    return Guarded([&]() { return OptimizeChecked(Flags, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap); });
}

HRESULT MeshObject::OptimizeChecked(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                                    LPD3DXBUFFER* vertexRemap) {
    // The output buffer is cleared first so a failure never leaves an old value there.
    if (vertexRemap != nullptr) *vertexRemap = nullptr;
    std::vector<uint32_t> indices;
    HRESULT hr = ReadIndices(indices);
    if (FAILED(hr)) return hr;
    OptimizationPlan plan;
    hr = PlanOptimization(flags, indices, attributes_, vertices_, plan);
    if (FAILED(hr)) return hr;
    // A plan with an empty vertex remap counts as an invalid mesh.
    if (plan.vertexRemap.empty()) return D3DXERR_INVALIDMESH;

    std::vector<DWORD> newAdjacency;
    if (adjacencyOut != nullptr) {
        std::vector<DWORD> generated;
        if (adjacencyIn == nullptr) {
            generated.resize(static_cast<size_t>(faces_) * 3);
            // Generated from the buffers before they are rewritten, so it describes the current
            // face order.
            hr = GenerateAdjacency(0.0f, generated.data());
            if (FAILED(hr)) return hr;
            adjacencyIn = generated.data();
        }
        newAdjacency = RemapAdjacency(plan.faceRemap, adjacencyIn);
    }
    ID3DXBuffer* remapBuffer = nullptr;
    if (vertexRemap != nullptr) {
        // The remap buffer is made before any write, so an allocation failure leaves the mesh
        // unchanged.
        remapBuffer = MakeBuffer(plan.vertexRemap.size() * sizeof(DWORD));
        if (remapBuffer == nullptr) return E_OUTOFMEMORY;
        std::memcpy(remapBuffer->GetBufferPointer(), plan.vertexRemap.data(), plan.vertexRemap.size() * sizeof(DWORD));
    }

    // Vertices move only when the order or the count changes.
    bool identity = plan.vertexRemap.size() == vertices_;
    // The remap counts as identity when it keeps the count and maps each vertex v to v; then the
    // vertex buffer is left alone.
    for (size_t v = 0; identity && v < plan.vertexRemap.size(); ++v) identity = plan.vertexRemap[v] == v;
    if (!identity) {
        std::vector<uint8_t> bytes;
        hr = ReadVertices(bytes);
        if (SUCCEEDED(hr)) {
            // New vertex v takes old vertex plan.vertexRemap[v]; a shorter remap drops vertices,
            // and WriteVertices then makes a smaller buffer.
            std::vector<uint8_t> moved(plan.vertexRemap.size() * stride_);
            for (size_t v = 0; v < plan.vertexRemap.size(); ++v)
                std::memcpy(&moved[v * stride_], &bytes[static_cast<size_t>(plan.vertexRemap[v]) * stride_], stride_);
            hr = WriteVertices(moved);
        }
    }
    // The face count does not change, so plan.indices must hold three indices per face.
    if (SUCCEEDED(hr)) hr = WriteIndices(plan.indices);
    if (FAILED(hr)) {
        if (remapBuffer != nullptr) remapBuffer->Release();
        return hr;
    }
    attributes_ = plan.attributes;
    // The table is kept only when the plan sorted faces by attribute; otherwise DrawSubset scans
    // for runs.
    if (plan.sorted) {
        attributeTable_ = plan.table;
    } else {
        attributeTable_.clear();
    }
    if (faceRemap != nullptr) std::copy(plan.faceRemap.begin(), plan.faceRemap.end(), faceRemap);
    if (adjacencyOut != nullptr) std::copy(newAdjacency.begin(), newAdjacency.end(), adjacencyOut);
    // The caller now owns the remap buffer.
    if (vertexRemap != nullptr) *vertexRemap = remapBuffer;
    return D3D_OK;
}

HRESULT MeshObject::ReadVertices(std::vector<uint8_t>& bytes) {
    void* data = nullptr;
    // The whole buffer is locked read-only; on an allocation failure it is still unlocked before
    // returning.
    HRESULT hr = vertexBuffer_->Lock(0, 0, &data, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    const size_t size = static_cast<size_t>(vertices_) * stride_;
    try {
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    } catch (const std::bad_alloc&) {
        vertexBuffer_->Unlock();
        return E_OUTOFMEMORY;
    }
    return vertexBuffer_->Unlock();
}

HRESULT MeshObject::WriteVertices(const std::vector<uint8_t>& bytes) {
    const DWORD count = static_cast<DWORD>(bytes.size() / stride_);
    // bytes must hold a whole number of vertices, at least one: 100 bytes with stride 32 fails.
    if (count == 0 || static_cast<size_t>(count) * stride_ != bytes.size()) return D3DERR_INVALIDCALL;
    IDirect3DVertexBuffer9* target = vertexBuffer_;
    // A different count needs a new buffer of that size; the old one is swapped out only after the
    // copy succeeded, so a failure leaves the mesh as it was.
    if (count != vertices_) {
        target = nullptr;
        const HRESULT hr = MakeVertexBuffer(count, &target);
        if (FAILED(hr)) return hr;
    }
    void* data = nullptr;
    HRESULT hr = target->Lock(0, 0, &data, 0);
    if (SUCCEEDED(hr)) {
        std::memcpy(data, bytes.data(), bytes.size());
        hr = target->Unlock();
    }
    if (target != vertexBuffer_) {
        if (FAILED(hr)) {
            target->Release();
            return hr;
        }
        vertexBuffer_->Release();
        vertexBuffer_ = target;
        vertices_ = count;
    }
    return hr;
}

HRESULT MeshObject::ReadIndices(std::vector<uint32_t>& indices) {
    void* data = nullptr;
    HRESULT hr = indexBuffer_->Lock(0, 0, &data, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    const size_t count = static_cast<size_t>(faces_) * 3;
    try {
        indices.resize(count);
    } catch (const std::bad_alloc&) {
        indexBuffer_->Unlock();
        return E_OUTOFMEMORY;
    }
    if (Uses32BitIndices()) {
        // 32-bit indices are copied as they are; 16-bit ones are widened one by one below.
        std::memcpy(indices.data(), data, count * 4);
    } else {
        const auto* in = static_cast<const uint16_t*>(data);
        for (size_t i = 0; i < count; ++i) indices[i] = in[i];
    }
    return indexBuffer_->Unlock();
}

HRESULT MeshObject::WriteIndices(const std::vector<uint32_t>& indices) {
    // The count must match the mesh's faces exactly, 3 per face.
    if (indices.size() != static_cast<size_t>(faces_) * 3) return D3DERR_INVALIDCALL;
    void* data = nullptr;
    HRESULT hr = indexBuffer_->Lock(0, 0, &data, 0);
    if (FAILED(hr)) return hr;
    if (Uses32BitIndices()) {
        std::memcpy(data, indices.data(), indices.size() * 4);
    } else {
        auto* out = static_cast<uint16_t*>(data);
        // Indices are narrowed to 16 bits, which keeps them whole only below 0x10000.
        for (size_t i = 0; i < indices.size(); ++i) out[i] = static_cast<uint16_t>(indices[i]);
    }
    return indexBuffer_->Unlock();
}

}  // namespace ossiant::d3dx9
