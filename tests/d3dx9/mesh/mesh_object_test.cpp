// The mesh object: buffers per options, locks, attribute tables,
// adjacency, clones between layouts, UpdateSemantics and references.
#include <gtest/gtest.h>

#include <cstring>

#include "mesh_test_helpers.h"
#include "offscreen_device.h"
#include "x_text_to_binary.h"

namespace {

using namespace mesh_test;

// The adjacency entry for an edge that has no neighbouring face.
constexpr DWORD kNone = 0xFFFFFFFFu;

// Gives every test its own 16 x 16 offscreen device and stops the test at once if that device did
// not come up.
class MeshObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }

    // A mesh of the given FVF, filled from `vertices` (bytes) and indices.
    Ref<ID3DXMesh> Make(DWORD fvf, const void* vertices, DWORD vertexCount, const std::vector<uint32_t>& indices,
                        DWORD options = D3DXMESH_SYSTEMMEM) {
        ID3DXMesh* raw = nullptr;
        // Three indices make one face, so any trailing partial triangle is dropped.
        const DWORD faces = static_cast<DWORD>(indices.size() / 3);
        EXPECT_EQ(D3DXCreateMeshFVF(faces, vertexCount, options, fvf, device_.get(), &raw), D3D_OK);
        Ref<ID3DXMesh> mesh(raw);
        // If creation failed, the empty Ref is returned before any lock.
        if (!mesh) return mesh;
        void* data = nullptr;
        EXPECT_EQ(mesh->LockVertexBuffer(0, &data), D3D_OK);
        // Copies vertexCount whole vertices at the mesh's stride, so `vertices` must hold data in
        // the FVF's layout.
        std::memcpy(data, vertices, static_cast<size_t>(vertexCount) * mesh->GetNumBytesPerVertex());
        mesh->UnlockVertexBuffer();
        EXPECT_EQ(mesh->LockIndexBuffer(0, &data), D3D_OK);
        for (size_t i = 0; i < indices.size(); ++i) {
            // The index width must follow the options: 32-bit meshes take uint32 entries and the
            // rest take uint16, which cuts values above 65535.
            if (options & D3DXMESH_32BIT) {
                static_cast<uint32_t*>(data)[i] = indices[i];
            } else {
                static_cast<uint16_t*>(data)[i] = static_cast<uint16_t>(indices[i]);
            }
        }
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    // Initialised before SetUp runs, so SetUp can check it.
    d3dx_test::OffscreenDevice device_{16, 16};
};

// For one set of creation options, the pools, usages and index format that the two buffers must
// have.
struct Placement {
    DWORD options;
    D3DPOOL vertexPool;
    DWORD vertexUsage;
    D3DPOOL indexPool;
    DWORD indexUsage;
    D3DFORMAT indexFormat;
};

class PlacementTest : public MeshObjectTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, MakesBuffersWhereTheOptionsSay) {
    const Placement& p = GetParam();
    ID3DXMesh* raw = nullptr;
    // Two faces and four vertices: with XYZ and NORMAL at 24 bytes each, the vertex buffer is 96
    // bytes and the index buffer holds six entries.
    ASSERT_EQ(D3DXCreateMeshFVF(2, 4, p.options, D3DFVF_XYZ | D3DFVF_NORMAL, device_.get(), &raw), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    EXPECT_EQ(mesh->GetOptions(), p.options);
    IDirect3DVertexBuffer9* vbRaw = nullptr;
    IDirect3DIndexBuffer9* ibRaw = nullptr;
    ASSERT_EQ(mesh->GetVertexBuffer(&vbRaw), D3D_OK);
    ASSERT_EQ(mesh->GetIndexBuffer(&ibRaw), D3D_OK);
    Ref<IDirect3DVertexBuffer9> vb(vbRaw);
    Ref<IDirect3DIndexBuffer9> ib(ibRaw);
    D3DVERTEXBUFFER_DESC vd{};
    D3DINDEXBUFFER_DESC id{};
    ASSERT_EQ(vb->GetDesc(&vd), D3D_OK);
    ASSERT_EQ(ib->GetDesc(&id), D3D_OK);
    EXPECT_EQ(vd.Pool, p.vertexPool);
    EXPECT_EQ(vd.Usage, p.vertexUsage);
    EXPECT_EQ(vd.Size, 4u * 24);
    EXPECT_EQ(id.Pool, p.indexPool);
    EXPECT_EQ(id.Usage, p.indexUsage);
    EXPECT_EQ(id.Format, p.indexFormat);
    EXPECT_EQ(id.Size, 6u * (p.indexFormat == D3DFMT_INDEX32 ? 4 : 2));
}

// The VB_ and IB_ flags each apply to one buffer, so the fourth case puts vertices in system
// memory and indices in the default pool as write-only.
INSTANTIATE_TEST_SUITE_P(
    Options, PlacementTest,
    ::testing::Values(
        Placement{D3DXMESH_SYSTEMMEM, D3DPOOL_SYSTEMMEM, 0, D3DPOOL_SYSTEMMEM, 0, D3DFMT_INDEX16},
        Placement{D3DXMESH_MANAGED | D3DXMESH_32BIT, D3DPOOL_MANAGED, 0, D3DPOOL_MANAGED, 0, D3DFMT_INDEX32},
        Placement{D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, 0,
                  D3DFMT_INDEX16},
        Placement{D3DXMESH_VB_SYSTEMMEM | D3DXMESH_IB_WRITEONLY, D3DPOOL_SYSTEMMEM, 0, D3DPOOL_DEFAULT,
                  D3DUSAGE_WRITEONLY, D3DFMT_INDEX16},
        Placement{D3DXMESH_DYNAMIC, D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC,
                  D3DFMT_INDEX16}));

TEST_F(MeshObjectTest, RefusesMeshesItCannotIndex) {
    ID3DXMesh* mesh = nullptr;
    // 70000 vertices cannot be addressed by 16-bit indices; the same count is accepted once
    // D3DXMESH_32BIT is set.
    EXPECT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device_.get(), &mesh), D3DERR_INVALIDCALL);
    // After the failure the output pointer is left null.
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(D3DXCreateMeshFVF(0, 3, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device_.get(), &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, nullptr, &mesh), D3DERR_INVALIDCALL);
    const D3DVERTEXELEMENT9 twoStreams[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                            {1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                            D3DDECL_END()};
    // The mesh keeps its vertices in one buffer, so a declaration that uses stream 1 is refused.
    EXPECT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_SYSTEMMEM, twoStreams, device_.get(), &mesh), D3DERR_INVALIDCALL);
    ASSERT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, D3DFVF_XYZ, device_.get(), &mesh),
              D3D_OK);
    mesh->Release();
}

TEST_F(MeshObjectTest, DescribesTheDeclarationItWasMadeWith) {
    const D3DVERTEXELEMENT9 declaration[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                             {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                             {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                             D3DDECL_END()};
    ID3DXMesh* raw = nullptr;
    ASSERT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_SYSTEMMEM, declaration, device_.get(), &raw), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    // The vertex is 12 + 12 + 4 = 28 bytes. With a tangent present the mesh has no FVF to report,
    // so it returns 0.
    EXPECT_EQ(mesh->GetFVF(), 0u);  // a tangent has no FVF code
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 28u);
    D3DVERTEXELEMENT9 got[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(mesh->GetDeclaration(got), D3D_OK);
    ASSERT_EQ(D3DXGetDeclLength(got), 3u);
    // The stored declaration comes back byte for byte, end marker included.
    EXPECT_EQ(std::memcmp(got, declaration, sizeof(declaration)), 0);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(mesh->GetDevice(&device), D3D_OK);
    EXPECT_EQ(device, device_.get());
    // GetDevice added a reference, which this drops.
    device->Release();
}

TEST_F(MeshObjectTest, KeepsTheAttributeTableItIsGiven) {
    const float v[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Ref<ID3DXMesh> mesh = Make(D3DFVF_XYZ, v, 4, {0, 1, 2, 0, 2, 3});
    // Set to 7 so the check shows that a mesh with no table writes 0 here.
    DWORD size = 7;
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 0u);
    // Fields in order: AttribId, FaceStart, FaceCount, VertexStart, VertexCount.
    const D3DXATTRIBUTERANGE table[2] = {{0, 0, 1, 0, 3}, {5, 1, 1, 0, 4}};
    ASSERT_EQ(mesh->SetAttributeTable(table, 2), D3D_OK);
    D3DXATTRIBUTERANGE got[2]{};
    ASSERT_EQ(mesh->GetAttributeTable(got, &size), D3D_OK);
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(got[1].AttribId, 5u);
    EXPECT_EQ(got[1].FaceStart, 1u);
    EXPECT_EQ(got[1].VertexCount, 4u);
    // This range would cover faces 1 and 2, but the mesh has only faces 0 and 1.
    const D3DXATTRIBUTERANGE pastTheFaces = {0, 1, 2, 0, 4};
    EXPECT_EQ(mesh->SetAttributeTable(&pastTheFaces, 1), D3DERR_INVALIDCALL);
    // The attribute buffer is the mesh's own memory.
    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), D3D_OK);
    attributes[1] = 9;
    mesh->UnlockAttributeBuffer();
    // The write at index 1 shows up through the helper, so the lock hands out the stored
    // attributes themselves.
    EXPECT_EQ(Attributes(mesh.get()), (std::vector<DWORD>{0, 9}));
}

// Two triangles of a square whose shared edge is stored twice (vertices 4
// and 5 repeat 0 and 2, moved by 0.01 in x).
TEST_F(MeshObjectTest, FindsNeighboursByPositionWithinEpsilon) {
    const float v[6][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.01f, 0, 0}, {1.01f, 1, 0}};
    // Face 0 uses vertices 0, 2, 1 and face 1 uses 4, 3, 5, so no index is shared and only
    // positions can join the faces.
    Ref<ID3DXMesh> mesh = Make(D3DFVF_XYZ, v, 6, {0, 2, 1, 4, 3, 5});
    DWORD adjacency[6];
    // Vertices 4 and 5 lie 0.01 from 0 and 2, which is beyond this epsilon, so every edge stays
    // open.
    ASSERT_EQ(mesh->GenerateAdjacency(0.001f, adjacency), D3D_OK);
    for (DWORD a : adjacency) EXPECT_EQ(a, kNone);
    // Adjacency holds three entries per face, one per edge in vertex order, so entry 3k+e belongs
    // to face k's edge e.
    ASSERT_EQ(mesh->GenerateAdjacency(0.02f, adjacency), D3D_OK);
    // Face 0's edge 0 (0->2) meets face 1's edge 2 (5->4).
    EXPECT_EQ(adjacency[0], 1u);
    EXPECT_EQ(adjacency[1], kNone);
    EXPECT_EQ(adjacency[2], kNone);
    EXPECT_EQ(adjacency[5], 0u);

    DWORD reps[6];
    ASSERT_EQ(mesh->ConvertAdjacencyToPointReps(adjacency, reps), D3D_OK);
    // Vertices 4 and 5 take vertices 0 and 2 as their representatives; every other vertex
    // represents itself.
    EXPECT_EQ(std::vector<DWORD>(reps, reps + 6), (std::vector<DWORD>{0, 1, 2, 3, 0, 2}));
    DWORD back[6];
    ASSERT_EQ(mesh->ConvertPointRepsToAdjacency(reps, back), D3D_OK);
    // The representatives encode the same shared edge, so converting back gives the adjacency
    // unchanged.
    EXPECT_EQ(std::vector<DWORD>(back, back + 6), std::vector<DWORD>(adjacency, adjacency + 6));
    // Without representatives every vertex is its own point.
    ASSERT_EQ(mesh->ConvertPointRepsToAdjacency(nullptr, back), D3D_OK);
    for (DWORD a : back) EXPECT_EQ(a, kNone);
    const DWORD badAdjacency[6] = {7, kNone, kNone, kNone, kNone, kNone};
    // Face 7 does not exist in a two-face mesh.
    EXPECT_EQ(mesh->ConvertAdjacencyToPointReps(badAdjacency, reps), D3DERR_INVALIDCALL);
}

TEST_F(MeshObjectTest, ClonesConvertMatchingElementsAndZeroTheRest) {
    // 28 bytes with no padding, matching the FVF stride, so the array can be copied in and
    // compared as raw bytes.
    struct Vertex {
        float p[3];
        float n[3];
        DWORD diffuse;
    };
    const Vertex v[3] = {{{1, 2, 3}, {0, 0, -1}, 0xFF336699u},
                         {{4, 5, 6}, {0, 1, 0}, 0x80FF0000u},
                         {{7, 8, 9}, {0.5f, -0.25f, 2}, 0x00000000u}};
    Ref<ID3DXMesh> source = Make(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, v, 3, {0, 1, 2}, D3DXMESH_SYSTEMMEM);
    DWORD* attributes = nullptr;
    source->LockAttributeBuffer(0, &attributes);
    // Face 0's attribute, set here so it can be checked in the clone.
    attributes[0] = 4;
    source->UnlockAttributeBuffer();

    // Colour as four floats, normal as halves, and a texture coordinate
    // and tangent the source lacks.
    const D3DVERTEXELEMENT9 layout[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_COLOR, 0},
                                        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        {0, 24, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 36, D3DDECLTYPE_FLOAT16_4, 0, D3DDECLUSAGE_NORMAL, 0},
                                        {0, 44, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                        D3DDECL_END()};
    ID3DXMesh* raw = nullptr;
    // The layout is 16 + 8 + 12 + 8 + 12 = 56 bytes, with elements in a different order from the
    // source's.
    ASSERT_EQ(source->CloneMesh(D3DXMESH_MANAGED | D3DXMESH_32BIT, layout, device_.get(), &raw), D3D_OK);
    Ref<ID3DXMesh> clone(raw);
    ASSERT_EQ(clone->GetNumBytesPerVertex(), 56u);
    EXPECT_EQ(clone->GetOptions(), D3DXMESH_MANAGED | D3DXMESH_32BIT);
    // The clone also switches to 32-bit indices, keeping the same values.
    EXPECT_EQ(Indices(clone.get()), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Attributes(clone.get()), (std::vector<DWORD>{4}));
    const std::vector<uint8_t> bytes = VertexBytes(clone.get());
    for (DWORD i = 0; i < 3; ++i) {
        const uint8_t* at = &bytes[i * 56];
        float colour[4], tex[2], position[3], tangent[3];
        uint16_t normal[4];
        std::memcpy(colour, at, 16);
        std::memcpy(tex, at + 16, 8);
        std::memcpy(position, at + 24, 12);
        std::memcpy(normal, at + 36, 8);
        std::memcpy(tangent, at + 44, 12);
        // D3DCOLOR is packed ARGB, so red is bits 16 to 23, and each byte becomes byte / 255.
        EXPECT_FLOAT_EQ(colour[0], ((v[i].diffuse >> 16) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(colour[1], ((v[i].diffuse >> 8) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(colour[2], (v[i].diffuse & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(colour[3], (v[i].diffuse >> 24) / 255.0f);
        // Elements the source lacks come out as zero.
        EXPECT_EQ(tex[0], 0.0f);
        EXPECT_EQ(tex[1], 0.0f);
        EXPECT_EQ(std::memcmp(position, v[i].p, 12), 0);
        EXPECT_EQ(tangent[0], 0.0f);
        EXPECT_EQ(tangent[1], 0.0f);
        EXPECT_EQ(tangent[2], 0.0f);
        // Halves of the normal's values (all exact in half precision);
        // the fourth takes the default w of 1.
        const uint16_t halves[3][4] = {{0x0000, 0x0000, 0xBC00, 0x3C00},
                                       {0x0000, 0x3C00, 0x0000, 0x3C00},
                                       {0x3800, 0xB400, 0x4000, 0x3C00}};
        // For the third normal, 0.5 is 0x3800, -0.25 is 0xB400 and 2 is 0x4000, with w 1 stored as
        // 0x3C00.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(normal[k], halves[i][k]) << i << "," << k;
    }

    // And back into the FVF layout: the values survive the round trip.
    ASSERT_EQ(clone->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, device_.get(), &raw),
              D3D_OK);
    Ref<ID3DXMesh> back(raw);
    // Cloning back turns the colour floats into the same bytes and the halves into the same
    // normals, so all 84 bytes match.
    EXPECT_EQ(std::memcmp(VertexBytes(back.get()).data(), v, sizeof(v)), 0);
    // Five blend weights with no indices have no declaration, so cloning to that FVF fails.
    EXPECT_EQ(source->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZB5, device_.get(), &raw), D3DERR_INVALIDCALL);
}

TEST_F(MeshObjectTest, UpdateSemanticsKeepsTheVertexSize) {
    const float v[3][6] = {{0, 0, 0, 1, 2, 3}, {1, 0, 0, 4, 5, 6}, {0, 1, 0, 7, 8, 9}};
    Ref<ID3DXMesh> mesh = Make(D3DFVF_XYZ | D3DFVF_NORMAL, v, 3, {0, 1, 2});
    D3DVERTEXELEMENT9 larger[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                  {0, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TANGENT, 0},
                                  D3DDECL_END()};
    // 12 + 16 = 28 bytes would exceed the 24-byte stride, so the call is refused and the mesh
    // keeps its FVF.
    EXPECT_EQ(mesh->UpdateSemantics(larger), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    D3DVERTEXELEMENT9 same[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                D3DDECL_END()};
    // This declaration has the same 24 bytes, so it is accepted, and the tangent now labels the
    // bytes that held the normal.
    ASSERT_EQ(mesh->UpdateSemantics(same), D3D_OK);
    EXPECT_EQ(mesh->GetFVF(), 0u);
    D3DVERTEXELEMENT9 got[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(mesh->GetDeclaration(got), D3D_OK);
    EXPECT_EQ(got[1].Usage, D3DDECLUSAGE_TANGENT);
    // The data stays where it was.
    EXPECT_EQ(std::memcmp(VertexBytes(mesh.get()).data(), v, sizeof(v)), 0);
}

TEST(MeshReferencesTest, TheDeviceGoesWhenItsMeshesGo) {
    d3dx_test::OffscreenDevice device(16, 16);
    ASSERT_TRUE(device.ok());
    ID3DXMesh* mesh = nullptr;
    // Loads the cube from its text .x file into system memory.
    ASSERT_EQ(D3DXLoadMeshFromX(CubeTextPath().c_str(), D3DXMESH_SYSTEMMEM, device.get(), nullptr,
                                nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    ID3DXMesh* clone = nullptr;
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE, device.get(),
                                 &clone),
              D3D_OK);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(clone->GetVertexBuffer(&vb), D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(clone->GetIndexBuffer(&ib), D3D_OK);
    // The device's stream and index slots take their own references, so the local ones can be
    // released next.
    ASSERT_EQ(device->SetStreamSource(0, vb, 0, clone->GetNumBytesPerVertex()), D3D_OK);
    ASSERT_EQ(device->SetIndices(ib), D3D_OK);
    vb->Release();
    ib->Release();
    // A mesh drawn without an FVF makes a declaration object of its own.
    D3DVERTEXELEMENT9 declaration[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 3},
                                       D3DDECL_END()};
    // A colour with usage index 3 has no FVF code, which is what makes the draw need a declaration
    // object.
    ASSERT_EQ(clone->UpdateSemantics(declaration), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(clone->DrawSubset(0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Unbinding the stream, indices and declaration drops the device's hold on the clone's buffers
    // and on the declaration the draw made; without this, the counts below would stay above zero.
    ASSERT_EQ(device->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
    ASSERT_EQ(device->SetIndices(nullptr), D3D_OK);
    ASSERT_EQ(device->SetVertexDeclaration(nullptr), D3D_OK);
    // Each Release returning 0 shows that nothing is left holding the clone, then the loaded mesh,
    // and finally the device.
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(mesh->Release(), 0u);
    EXPECT_EQ(device.Release(), 0u);
}

}  // namespace
