// Tangent frames after the benchmark's preparation of the cube, wrapping
// texture coordinates, and D3DXComputeNormals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mesh_test_helpers.h"
#include "offscreen_device.h"
#include "x_text_to_binary.h"

namespace {

using namespace mesh_test;

// Plain three-component dot product; the tests use it for squared lengths (Dot(t, t)) and for
// right angles (a result of 0).
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Compares each component to within 1e-4 and labels a failure with what is checked and the vertex
// number, so a mismatch inside a 24-vertex loop points at its vertex.
void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, const char* what, DWORD v) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what << " of vertex " << v;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what << " of vertex " << v;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what << " of vertex " << v;
}

// Each test gets a fresh 16 by 16 offscreen device; SetUp stops the test at once when it could not
// be made, since every D3DX call below needs it.
class TangentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }
    d3dx_test::OffscreenDevice device_{16, 16};
};

TEST_F(TangentTest, CubeFramesAreOrthonormalAndFollowTheCoordinates) {
    ID3DXMesh* raw = nullptr;
    DWORD faces = 0;
    // PrepareBumpMesh reports the face count through its last argument; the cube has 6 sides of 2
    // triangles and 4 vertices each, so 12 faces and 24 vertices.
    ASSERT_EQ(PrepareBumpMesh(device_.get(), CubeTextPath().c_str(), &raw, &faces), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    ASSERT_EQ(faces, 12u);
    ASSERT_EQ(mesh->GetNumVertices(), 24u);
    // The 56-byte vertex is read at fixed offsets below: position at 0, normal at 12, texture
    // coordinates at 24, tangent at 32 and binormal at 44 (3 + 3 + 2 + 3 + 3 floats).
    ASSERT_EQ(mesh->GetNumBytesPerVertex(), 56u);
    const std::vector<uint8_t> bytes = VertexBytes(mesh.get());
    for (DWORD v = 0; v < 24; ++v) {
        const D3DXVECTOR3 p = Vec3At(bytes, 56, v, 0);
        const D3DXVECTOR3 n = Vec3At(bytes, 56, v, 12);
        const D3DXVECTOR3 t = Vec3At(bytes, 56, v, 32);
        const D3DXVECTOR3 b = Vec3At(bytes, 56, v, 44);
        // Unit tangent and binormal, each at right angles to the normal and to the other: squared
        // lengths of 1 and dot products of 0, within 1e-4.
        EXPECT_NEAR(Dot(t, t), 1.0f, 1e-4f) << v;
        EXPECT_NEAR(Dot(b, b), 1.0f, 1e-4f) << v;
        EXPECT_NEAR(Dot(t, n), 0.0f, 1e-4f) << v;
        EXPECT_NEAR(Dot(b, n), 0.0f, 1e-4f) << v;
        EXPECT_NEAR(Dot(b, t), 0.0f, 1e-4f) << v;
        // Worked out by hand from the fixture: on the side facing -z, u
        // grows along +x and v downwards, along -y; on the side facing +x,
        // u grows along +z.
        if (n == D3DXVECTOR3(0, 0, -1)) {
            ExpectNear(t, D3DXVECTOR3(1, 0, 0), "tangent", v);
            ExpectNear(b, D3DXVECTOR3(0, -1, 0), "binormal", v);
            const D3DXVECTOR2 uv = Vec2At(bytes, 56, v, 24);
            // u follows x across that side: x = -1 gives u = 0, x = 1 gives u = 1.
            EXPECT_FLOAT_EQ(uv.x, (p.x + 1) / 2);
        }
        // Exact equality works because the normals are whole unit axes; vertices of the other
        // sides match none of these tests and get only the orthonormal checks.
        if (n == D3DXVECTOR3(1, 0, 0)) ExpectNear(t, D3DXVECTOR3(0, 0, 1), "tangent", v);
        if (n == D3DXVECTOR3(0, 1, 0)) ExpectNear(b, D3DXVECTOR3(0, 0, -1), "binormal", v);
    }

    // The device copy made at each restore carries the same vertices.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(mesh->GetDeclaration(declaration), D3D_OK);
    // Cloning with the mesh's own declaration into a managed, write-only buffer must keep the
    // layout, so whole vertex byte arrays and index lists can be compared directly.
    ASSERT_EQ(mesh->CloneMesh(D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, declaration, device_.get(), &raw), D3D_OK);
    Ref<ID3DXMesh> deviceMesh(raw);
    EXPECT_EQ(deviceMesh->GetNumVertices(), 24u);
    EXPECT_EQ(VertexBytes(deviceMesh.get()), bytes);
    EXPECT_EQ(Indices(deviceMesh.get()), Indices(mesh.get()));
}

// One triangle whose u runs 0.9 -> 0.1 along +x: wrapping reads that as
// +0.2, not -0.8.
TEST_F(TangentTest, WrapTakesTheShortWayRound) {
    // Matches the declaration below: 44 bytes, position at 0, normal at 12, texture coordinates at
    // 24, tangent at 32, and no binormal.
    struct Vertex {
        float p[3], n[3], uv[2], t[3];
    };
    const D3DVERTEXELEMENT9 layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                        {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        {0, 32, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                        D3DDECL_END()};
    // All three vertices face -z; the second moves +1 in x while u goes 0.9 -> 0.1, the third
    // moves +1 in y and only v changes, so only the x direction decides the tangent's sign.
    const Vertex vertices[3] = {{{0, 0, 0}, {0, 0, -1}, {0.9f, 0.5f}, {}},
                                {{1, 0, 0}, {0, 0, -1}, {0.1f, 0.5f}, {}},
                                {{0, 1, 0}, {0, 0, -1}, {0.9f, 0.4f}, {}}};
    // Wrap 1 (wrapping the first texture coordinate) gives +x; wrap 0 takes du = -0.8 as it stands
    // and gives -x. Each pass builds a fresh mesh from the same data.
    for (DWORD wrap : {1u, 0u}) {
        ID3DXMesh* raw = nullptr;
        ASSERT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_SYSTEMMEM, layout, device_.get(), &raw), D3D_OK);
        Ref<ID3DXMesh> mesh(raw);
        void* data = nullptr;
        mesh->LockVertexBuffer(0, &data);
        std::memcpy(data, vertices, sizeof(vertices));
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &data);
        const uint16_t indices[3] = {0, 1, 2};
        std::memcpy(data, indices, sizeof(indices));
        mesh->UnlockIndexBuffer();
        // No binormal element: its index is D3DX_DEFAULT.
        ASSERT_EQ(D3DXComputeTangent(mesh.get(), 0, 0, 0xFFFFFFFFu, wrap, nullptr), D3D_OK);
        // Naming element 0 as the binormal is refused: the declaration has no binormal usage at
        // any index.
        EXPECT_EQ(D3DXComputeTangent(mesh.get(), 0, 0, 0, wrap, nullptr), D3DERR_INVALIDCALL);
        const std::vector<uint8_t> bytes = VertexBytes(mesh.get());
        // Tangents are read at offset 32 in 44-byte vertices; all three vertices of the single
        // face get the same direction.
        for (DWORD v = 0; v < 3; ++v)
            ExpectNear(Vec3At(bytes, 44, v, 32), D3DXVECTOR3(wrap ? 1.0f : -1.0f, 0, 0), "tangent", v);
    }
}

TEST_F(TangentTest, ComputeNormalsSharesThemOnlyAcrossAdjacentFaces) {
    ID3DXMesh* raw = nullptr;
    ID3DXBuffer* adjacencyRaw = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(CubeTextPath().c_str(), D3DXMESH_SYSTEMMEM, device_.get(), &adjacencyRaw, nullptr,
                                nullptr, nullptr, &raw),
              D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> adjacency(adjacencyRaw);
    // The loaded normals are kept as the reference for the first call.
    const std::vector<uint8_t> loaded = VertexBytes(mesh.get());

    // Alone, each vertex gets the normal of the side it is on.
    ASSERT_EQ(D3DXComputeNormals(mesh.get(), nullptr), D3D_OK);
    std::vector<uint8_t> bytes = VertexBytes(mesh.get());
    // Without adjacency no face shares with another, so each vertex's recomputed normal matches
    // the one loaded from the file, its side's normal.
    for (DWORD v = 0; v < 24; ++v) ExpectNear(Vec3At(bytes, 32, v, 12), Vec3At(loaded, 32, v, 12), "normal", v);

    // Joined through the adjacency, the three sides at a corner weigh
    // alike: the normal points out of the corner.
    ASSERT_EQ(D3DXComputeNormals(mesh.get(), static_cast<const DWORD*>(adjacency->GetBufferPointer())), D3D_OK);
    bytes = VertexBytes(mesh.get());
    // Cube corners sit at +-1 on each axis, so p / sqrt(3) is the unit vector out of the corner: p
    // = (1, 1, 1) gives (0.577, 0.577, 0.577).
    const float third = 1.0f / std::sqrt(3.0f);
    for (DWORD v = 0; v < 24; ++v) {
        const D3DXVECTOR3 p = Vec3At(bytes, 32, v, 0);
        ExpectNear(Vec3At(bytes, 32, v, 12), p * third, "normal", v);
    }
}

}  // namespace
