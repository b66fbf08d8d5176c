// D3DXComputeTangent and D3DXComputeNormals: per-vertex frames from the
// triangles around each vertex, through the mesh's public interface.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "d3dx9/status.h"
#include "mesh/vertex_layout.h"

using namespace ossiant::d3dx9;

namespace {

// Passing this as the tangent or binormal index means that vector is left unwritten. Any other
// value must name an element the declaration has.
constexpr DWORD kNoElement = 0xFFFFFFFFu;  // D3DX_DEFAULT: that element is not written

// Goes through ReadElement, so any element type comes back as floats. A two-component element
// yields z = 0, because missing components default to zero.
D3DXVECTOR3 Read3(const uint8_t* vertex, const D3DVERTEXELEMENT9& element) {
    float v[4];
    ReadElement(vertex, element, v);
    return D3DXVECTOR3(v[0], v[1], v[2]);
}

// Packed types are clamped by WriteElement, e.g. components outside -1..1 for DEC3N. The fourth
// component 1 only matters for four-component types.
void Write3(uint8_t* vertex, const D3DVERTEXELEMENT9& element, const D3DXVECTOR3& value) {
    const float v[4] = {value.x, value.y, value.z, 1.0f};
    WriteElement(vertex, element, v);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// `v` with its part along unit `axis` removed, made unit length; false when
// nothing is left.
bool OrthonormalTo(D3DXVECTOR3& v, const D3DXVECTOR3& axis) {
    // The projection is removed before the length is taken. With the zero axis that Normalize
    // passes, the vector is only normalised.
    v = v - axis * Dot(v, axis);
    const float length = std::sqrt(Dot(v, v));
    // The negated test also rejects a NaN length, so NaN input makes the caller take its fallback
    // instead of storing NaN.
    if (!(length > 1e-12f)) return false;
    v = v * (1.0f / length);
    return true;
}

bool Normalize(D3DXVECTOR3& v) {
    return OrthonormalTo(v, D3DXVECTOR3(0, 0, 0));
}

// Some unit vector perpendicular to unit `n`.
D3DXVECTOR3 AnyPerpendicular(const D3DXVECTOR3& n) {
    // Crossing with an axis far from n keeps the result long: the x axis when |n.x| < 0.9,
    // otherwise y. For example, n = (1,0,0) gives Cross((0,1,0), n) = (0,0,-1).
    const D3DXVECTOR3 axis = std::fabs(n.x) < 0.9f ? D3DXVECTOR3(1, 0, 0) : D3DXVECTOR3(0, 1, 0);
    D3DXVECTOR3 t = Cross(axis, n);
    OrthonormalTo(t, n);
    return t;
}

// The whole vertex and index buffers of a mesh, locked for the pass.
class LockedMesh {
public:
    // Holds the mesh without adding a reference, so the mesh must outlive this object.
    explicit LockedMesh(ID3DXBaseMesh* mesh) : mesh_(mesh) {}
    // Unlocks only what Lock actually locked, index buffer first. Every early return or exception
    // in the passes below therefore leaves both buffers unlocked.
    ~LockedMesh() {
        if (indices_ != nullptr) mesh_->UnlockIndexBuffer();
        if (vertices_ != nullptr) mesh_->UnlockVertexBuffer();
    }
    // The vertex buffer is locked writable because results are stored in place; the index buffer
    // is only read. A failed lock leaves its pointer null so the destructor skips it.
    HRESULT Lock() {
        HRESULT hr = mesh_->LockVertexBuffer(0, &vertices_);
        if (FAILED(hr)) {
            vertices_ = nullptr;
            return hr;
        }
        hr = mesh_->LockIndexBuffer(D3DLOCK_READONLY, &indices_);
        if (FAILED(hr)) indices_ = nullptr;
        return hr;
    }
    // Valid only after a successful Lock. v is not range-checked here; callers check indices
    // against the vertex count first.
    uint8_t* Vertex(DWORD v) const { return static_cast<uint8_t*>(vertices_) + static_cast<size_t>(v) * stride(); }
    DWORD stride() const { return mesh_->GetNumBytesPerVertex(); }
    // The index width follows D3DXMESH_32BIT and is re-read on each call. i counts indices, so
    // face f's corners are at 3f, 3f+1 and 3f+2.
    uint32_t Index(size_t i) const {
        if (mesh_->GetOptions() & D3DXMESH_32BIT) return static_cast<const uint32_t*>(indices_)[i];
        return static_cast<const uint16_t*>(indices_)[i];
    }

private:
    ID3DXBaseMesh* mesh_;
    void* vertices_ = nullptr;
    void* indices_ = nullptr;
};

// The array has MAX_FVF_DECL_SIZE entries, which leaves room for the end marker
// ElementsFromDeclaration looks for.
HRESULT ElementsOf(ID3DXBaseMesh* mesh, std::vector<D3DVERTEXELEMENT9>& elements) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = mesh->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    return ElementsFromDeclaration(declaration, elements) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Works in two passes. Per face, the texture-space derivatives are added to each corner. Per
// vertex, the sums become an orthonormal frame around the vertex normal and are written.
HRESULT ComputeTangent(ID3DXMesh* mesh, DWORD texStage, DWORD tangentIndex, DWORD binormIndex, DWORD wrap) {
    std::vector<D3DVERTEXELEMENT9> elements;
    HRESULT hr = ElementsOf(mesh, elements);
    if (FAILED(hr)) return hr;
    const D3DVERTEXELEMENT9* position = FindElement(elements, D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* normal = FindElement(elements, D3DDECLUSAGE_NORMAL, 0);
    // A stage beyond the largest usage index cannot name an element, so it counts as missing.
    const D3DVERTEXELEMENT9* texcoord =
        texStage <= MAXD3DDECLUSAGEINDEX ? FindElement(elements, D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(texStage)) : nullptr;
    const D3DVERTEXELEMENT9* tangent = nullptr;
    const D3DVERTEXELEMENT9* binormal = nullptr;
    if (tangentIndex != kNoElement) {
        if (tangentIndex > MAXD3DDECLUSAGEINDEX) return D3DERR_INVALIDCALL;
        tangent = FindElement(elements, D3DDECLUSAGE_TANGENT, static_cast<BYTE>(tangentIndex));
        if (tangent == nullptr) return D3DERR_INVALIDCALL;
    }
    if (binormIndex != kNoElement) {
        if (binormIndex > MAXD3DDECLUSAGEINDEX) return D3DERR_INVALIDCALL;
        binormal = FindElement(elements, D3DDECLUSAGE_BINORMAL, static_cast<BYTE>(binormIndex));
        if (binormal == nullptr) return D3DERR_INVALIDCALL;
    }
    if (position == nullptr || normal == nullptr || texcoord == nullptr) return D3DERR_INVALIDCALL;

    const DWORD vertices = mesh->GetNumVertices();
    const DWORD faces = mesh->GetNumFaces();
    LockedMesh locked(mesh);
    if (FAILED(hr = locked.Lock())) return hr;
    std::vector<D3DXVECTOR3> tangents(vertices, D3DXVECTOR3(0, 0, 0));
    std::vector<D3DXVECTOR3> binormals(vertices, D3DXVECTOR3(0, 0, 0));
    // A corner past the vertex count stops the call with D3DXERR_INVALIDMESH. No vertex has been
    // written yet, since writes happen only in the second pass.
    for (DWORD f = 0; f < faces; ++f) {
        uint32_t corner[3];
        bool valid = true;
        for (int c = 0; c < 3; ++c) {
            corner[c] = locked.Index(3 * static_cast<size_t>(f) + c);
            valid = valid && corner[c] < vertices;
        }
        if (!valid) return D3DXERR_INVALIDMESH;
        D3DXVECTOR3 p[3];
        float uv[3][4];
        for (int c = 0; c < 3; ++c) {
            p[c] = Read3(locked.Vertex(corner[c]), *position);
            ReadElement(locked.Vertex(corner[c]), *texcoord, uv[c]);
        }
        const D3DXVECTOR3 e1 = p[1] - p[0];
        const D3DXVECTOR3 e2 = p[2] - p[0];
        float du1 = uv[1][0] - uv[0][0], dv1 = uv[1][1] - uv[0][1];
        float du2 = uv[2][0] - uv[0][0], dv2 = uv[2][1] - uv[0][1];
        if (wrap) {
            // Coordinates that wrap: an edge crossing the seam is read the
            // shorter way round. An edge of a whole texture (0 to 1) spans
            // it rather than crossing a seam, and is kept.
            for (float* d : {&du1, &dv1, &du2, &dv2}) {
                // For example, du = 0.9 gives wrapped = -0.1, so the edge is read as -0.1. du =
                // 1.0 gives wrapped = 0, which the 1e-6 test rejects, so 1.0 stays.
                const float wrapped = *d - std::round(*d);
                if (std::fabs(*d) > 0.5f && std::fabs(wrapped) > 1e-6f) *d = wrapped;
            }
        }
        const float det = du1 * dv2 - du2 * dv1;
        // A face whose texture coordinates are collinear or repeated has no u/v frame and adds
        // nothing. The negated test also drops a NaN determinant.
        if (!(std::fabs(det) > 1e-20f)) continue;
        const float r = 1.0f / det;
        // Solves e1 = du1 T + dv1 B, e2 = du2 T + dv2 B: T = dP/du, B = dP/dv.
        const D3DXVECTOR3 t = (e1 * dv2 - e2 * dv1) * r;
        // Example: e1 = (1,0,0) with (du1,dv1) = (1,0) and e2 = (0,1,0) with (du2,dv2) = (0,1)
        // give det = 1, t = (1,0,0) and b = (0,1,0). Each face adds its raw, unnormalised
        // derivatives, so faces weigh in by their position-to-texture scale.
        const D3DXVECTOR3 b = (e2 * du1 - e1 * du2) * r;
        for (uint32_t v : corner) {
            tangents[v] = tangents[v] + t;
            binormals[v] = binormals[v] + b;
        }
    }
    // Every vertex is written, including ones no face uses; those get a tangent from
    // AnyPerpendicular.
    for (DWORD v = 0; v < vertices; ++v) {
        D3DXVECTOR3 n = Read3(locked.Vertex(v), *normal);
        const float length = std::sqrt(Dot(n, n));
        // A zero-length stored normal is replaced by +z so the frame stays defined.
        n = length > 1e-12f ? n * (1.0f / length) : D3DXVECTOR3(0, 0, 1);
        D3DXVECTOR3 t = tangents[v];
        // A tangent sum that is zero or lies along the normal falls back to an arbitrary
        // perpendicular.
        if (!OrthonormalTo(t, n)) t = AnyPerpendicular(n);
        // Gram-Schmidt: the binormal loses its parts along the normal and
        // the tangent; when nothing is left it completes the frame.
        D3DXVECTOR3 b = binormals[v] - n * Dot(binormals[v], n);
        // n and t are unit and perpendicular, so Cross(n, t) is unit too. In that case the
        // binormal's direction follows n and t rather than the texture.
        if (!OrthonormalTo(b, t)) b = Cross(n, t);
        if (tangent != nullptr) Write3(locked.Vertex(v), *tangent, t);
        if (binormal != nullptr) Write3(locked.Vertex(v), *binormal, b);
    }
    return D3D_OK;
}

// Angle-weighted vertex normals: each face's unit normal is added at its corners, weighted by the
// corner angle, with sums kept per representative point.
HRESULT ComputeNormals(ID3DXBaseMesh* mesh, const DWORD* adjacency) {
    std::vector<D3DVERTEXELEMENT9> elements;
    HRESULT hr = ElementsOf(mesh, elements);
    if (FAILED(hr)) return hr;
    const D3DVERTEXELEMENT9* position = FindElement(elements, D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* normal = FindElement(elements, D3DDECLUSAGE_NORMAL, 0);
    if (position == nullptr || normal == nullptr) return D3DERR_INVALIDCALL;
    const DWORD vertices = mesh->GetNumVertices();
    const DWORD faces = mesh->GetNumFaces();
    // With an adjacency, corners that neighbouring faces share are one
    // point and get one normal; without, each vertex stands alone.
    std::vector<DWORD> reps(vertices);
    for (DWORD v = 0; v < vertices; ++v) reps[v] = v;
    // With an adjacency, the mesh fills reps. Every vertex sharing a representative adds into one
    // slot and later reads that same slot.
    if (adjacency != nullptr && FAILED(hr = mesh->ConvertAdjacencyToPointReps(adjacency, reps.data()))) return hr;
    LockedMesh locked(mesh);
    if (FAILED(hr = locked.Lock())) return hr;
    std::vector<D3DXVECTOR3> sums(vertices, D3DXVECTOR3(0, 0, 0));
    for (DWORD f = 0; f < faces; ++f) {
        uint32_t corner[3];
        for (int c = 0; c < 3; ++c) {
            corner[c] = locked.Index(3 * static_cast<size_t>(f) + c);
            // Checked before any position is read, so the loop stops before reading at an index
            // past the vertex count. Nothing has been written at that point.
            if (corner[c] >= vertices) return D3DXERR_INVALIDMESH;
        }
        D3DXVECTOR3 p[3];
        for (int c = 0; c < 3; ++c) p[c] = Read3(locked.Vertex(corner[c]), *position);
        D3DXVECTOR3 faceNormal = Cross(p[1] - p[0], p[2] - p[0]);
        // Zero-area faces (collinear or repeated corners) contribute nothing.
        if (!Normalize(faceNormal)) continue;
        // Each corner weighs the face by its angle there.
        for (int c = 0; c < 3; ++c) {
            D3DXVECTOR3 a = p[(c + 1) % 3] - p[c];
            D3DXVECTOR3 b = p[(c + 2) % 3] - p[c];
            const float la = std::sqrt(Dot(a, a));
            const float lb = std::sqrt(Dot(b, b));
            if (!(la > 0.0f && lb > 0.0f)) continue;
            // Clamping keeps acos defined when rounding pushes the ratio just past ±1. For
            // example, a right-angled corner adds the face normal times π/2 ≈ 1.571.
            const float cosine = std::fmax(-1.0f, std::fmin(1.0f, Dot(a, b) / (la * lb)));
            const DWORD rep = reps[corner[c]];
            sums[rep] = sums[rep] + faceNormal * std::acos(cosine);
        }
    }
    for (DWORD v = 0; v < vertices; ++v) {
        D3DXVECTOR3 n = sums[reps[v]];
        // A vertex no face touches, or whose sums cancel, gets a zero normal rather than an
        // arbitrary one.
        if (!Normalize(n)) n = D3DXVECTOR3(0, 0, 0);
        Write3(locked.Vertex(v), *normal, n);
    }
    return D3D_OK;
}

}  // namespace

// Only Mesh is checked here; the other arguments are checked inside. Allocation failure becomes
// E_OUTOFMEMORY, and unwinding unlocks the buffers.
HRESULT D3DXComputeTangent(LPD3DXMESH Mesh, DWORD TexStageIndex, DWORD TangentIndex, DWORD BinormIndex, DWORD Wrap,
                           const DWORD* pAdjacency) {
    // Tangents are summed per vertex; the adjacency is not needed for that.
    (void)pAdjacency;
    if (Mesh == nullptr) return D3DERR_INVALIDCALL;
    try {
        return ComputeTangent(Mesh, TexStageIndex, TangentIndex, BinormIndex, Wrap);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Same guards as D3DXComputeTangent: a null mesh gives D3DERR_INVALIDCALL and allocation failure
// gives E_OUTOFMEMORY.
HRESULT D3DXComputeNormals(ID3DXBaseMesh* pMesh, const DWORD* pAdjacency) {
    if (pMesh == nullptr) return D3DERR_INVALIDCALL;
    try {
        return ComputeNormals(pMesh, pAdjacency);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
