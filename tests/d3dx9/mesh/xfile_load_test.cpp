// Loading .x files: the cube fixture in text and binary, faces, normals,
// texture coordinates, frames, materials, and the statuses of bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "mesh_test_helpers.h"
#include "offscreen_device.h"
#include "x_text_to_binary.h"

namespace {

using mesh_test::Ref;
using namespace mesh_test;

// The value an adjacency entry holds for an edge with no neighbouring face; the shared-corner test
// checks that no entry is this.
constexpr DWORD kNone = 0xFFFFFFFFu;

// The cube's sides as the fixture lays them out: outward normal, the
// direction v decreases along (up) and the one u grows along (right).
struct Side {
    // normal is the side's outward axis; up and right lie in its plane, so a point p on the side
    // has u = (p·right + 1) / 2 and v = (1 - p·up) / 2.
    D3DXVECTOR3 normal, up, right;
};
// In the order -z, +z, -x, +x, +y, -y; the loops below look a side up by its normal, so the order
// itself is not checked. Example: the +y side has up along +z, so its vertices with z = 1 have v =
// 0.
const Side kSides[6] = {
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
};

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The committed text cube as bytes; empty when the file cannot be read, which the tests that need
// it assert against.
std::string CubeText() {
    return ReadWholeFile(CubeTextPath());
}

// A file with the given body after a text header.
std::string TextX(const std::string& body) {
    return "xof 0302txt 0032\n" + body;
}

// Each test gets its own 16 by 16 offscreen device; SetUp stops the test when it could not be
// made.
class MeshLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }
    d3dx_test::OffscreenDevice device_{16, 16};
};

// The three encodings of the one cube.
enum class Encoding { Text, Binary32, Binary64 };

// Runs each cube test once per Encoding, so the same checks cover the text file and its two binary
// twins.
class CubeLoadTest : public MeshLoadTest, public ::testing::WithParamInterface<Encoding> {
protected:
    // Reads the fixture on each call; for the binary encodings the text goes through
    // TextXToBinary, with 64-bit floats only for Binary64, and comes back empty when the converter
    // cannot handle it.
    std::string Bytes() const {
        const std::string text = CubeText();
        if (GetParam() == Encoding::Text) return text;
        return TextXToBinary(text, GetParam() == Encoding::Binary64);
    }
};

TEST_P(CubeLoadTest, GivesTwentyFourVerticesOfTheRightSides) {
    const std::string bytes = Bytes();
    // Empty here means the fixture could not be read or converted, not that the loader failed.
    ASSERT_FALSE(bytes.empty());
    ID3DXMesh* raw = nullptr;
    ID3DXBuffer* adjacencyRaw = nullptr;
    ID3DXBuffer* materialsRaw = nullptr;
    DWORD materialCount = 0;
    // Asks for every output at once, so one load is checked for geometry, adjacency and materials.
    ASSERT_EQ(LoadFromMemory(device_.get(), bytes, D3DXMESH_SYSTEMMEM, &raw, &adjacencyRaw, &materialsRaw,
                             &materialCount),
              D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> adjacency(adjacencyRaw);
    Ref<ID3DXBuffer> materials(materialsRaw);
    ASSERT_EQ(materialCount, 1u);
    ASSERT_NE(materials, nullptr);
    const auto* material = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    ASSERT_NE(material->pTextureFilename, nullptr);
    EXPECT_STREQ(material->pTextureFilename, "cube.png");
    EXPECT_FLOAT_EQ(material->MatD3D.Diffuse.g, 0.6f);
    ASSERT_EQ(mesh->GetNumVertices(), 24u);
    ASSERT_EQ(mesh->GetNumFaces(), 12u);
    // Position, normal and one 2D texture coordinate: 12 + 12 + 8 = 32 bytes, the stride every
    // Vec3At and Vec2At call below uses.
    ASSERT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    ASSERT_EQ(mesh->GetNumBytesPerVertex(), 32u);

    // Every vertex lies on the side its normal names, with the texture
    // coordinates of its place on that side; no two vertices are alike.
    const std::vector<uint8_t> vertices = VertexBytes(mesh.get());
    // Keyed on position and normal only; 24 distinct keys means the loader neither merged nor
    // duplicated vertices, while each cube corner still appears three times, once per side.
    std::set<std::tuple<float, float, float, float, float, float>> seen;
    for (DWORD v = 0; v < 24; ++v) {
        const D3DXVECTOR3 p = Vec3At(vertices, 32, v, 0);
        const D3DXVECTOR3 n = Vec3At(vertices, 32, v, 12);
        const D3DXVECTOR2 uv = Vec2At(vertices, 32, v, 24);
        const Side* side = nullptr;
        // Exact comparison: the fixture's normals are whole unit axes, so a vertex whose normal is
        // off by any amount finds no side and fails the next assertion.
        for (const Side& s : kSides)
            if (s.normal == n) side = &s;
        ASSERT_NE(side, nullptr) << "vertex " << v;
        // A dot of 1 with the outward normal puts the vertex on its side's plane at distance 1.
        // Worked example on the -z side: p = (-1, 1, -1) gives u = (-1 + 1) / 2 = 0 and v = (1 -
        // 1) / 2 = 0.
        EXPECT_FLOAT_EQ(Dot(p, side->normal), 1.0f) << "vertex " << v;
        EXPECT_FLOAT_EQ(uv.x, (Dot(p, side->right) + 1.0f) / 2.0f) << "vertex " << v;
        EXPECT_FLOAT_EQ(uv.y, (1.0f - Dot(p, side->up)) / 2.0f) << "vertex " << v;
        seen.insert({p.x, p.y, p.z, n.x, n.y, n.z});
    }
    EXPECT_EQ(seen.size(), 24u);

    // Each triangle keeps to one side and faces out (clockwise seen from
    // outside: its left-handed normal is the side's).
    const std::vector<uint32_t> indices = Indices(mesh.get());
    // Face f's corners are indices 3f, 3f + 1 and 3f + 2; the cross product of its two edges from
    // the first corner is compared with that corner's normal.
    for (DWORD f = 0; f < 12; ++f) {
        const D3DXVECTOR3 a = Vec3At(vertices, 32, indices[3 * f], 0);
        const D3DXVECTOR3 b = Vec3At(vertices, 32, indices[3 * f + 1], 0);
        const D3DXVECTOR3 c = Vec3At(vertices, 32, indices[3 * f + 2], 0);
        D3DXVECTOR3 e1 = b - a, e2 = c - a, cross;
        D3DXVec3Cross(&cross, &e1, &e2);
        const D3DXVECTOR3 n = Vec3At(vertices, 32, indices[3 * f], 12);
        EXPECT_GT(Dot(cross, n), 0.0f) << "face " << f;
        // The other two corners carry the same normal, so no face straddles two sides.
        EXPECT_EQ(Vec3At(vertices, 32, indices[3 * f + 1], 12), n);
        EXPECT_EQ(Vec3At(vertices, 32, indices[3 * f + 2], 12), n);
    }

    // A closed surface: three neighbours a face, each sharing an edge's two
    // positions and naming the face back.
    ASSERT_NE(adjacency, nullptr);
    // Three DWORD neighbours per face: 12 * 3 * 4 = 144 bytes.
    ASSERT_EQ(adjacency->GetBufferSize(), 12u * 3 * sizeof(DWORD));
    const auto* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    for (DWORD f = 0; f < 12; ++f) {
        for (int e = 0; e < 3; ++e) {
            // g is the face across edge e, which runs from corner e to corner (e + 1) % 3; it must
            // be a real face, not f itself, and must list f among its own three neighbours.
            const DWORD g = adj[3 * f + e];
            ASSERT_LT(g, 12u) << "face " << f << " edge " << e;
            EXPECT_NE(g, f);
            EXPECT_TRUE(adj[3 * g] == f || adj[3 * g + 1] == f || adj[3 * g + 2] == f);
            const D3DXVECTOR3 p = Vec3At(vertices, 32, indices[3 * f + e], 0);
            const D3DXVECTOR3 q = Vec3At(vertices, 32, indices[3 * f + (e + 1) % 3], 0);
            int shared = 0;
            for (int k = 0; k < 3; ++k) {
                const D3DXVECTOR3 r = Vec3At(vertices, 32, indices[3 * g + k], 0);
                // Matches g's corners against the edge's ends by position, not by index, since
                // sides do not share vertices; a total of 2 means g holds both ends of the edge.
                shared += (r == p) + (r == q);
            }
            EXPECT_EQ(shared, 2) << "face " << f << " edge " << e;
        }
    }
}

// Names the three runs after the encodings.
INSTANTIATE_TEST_SUITE_P(Encodings, CubeLoadTest,
                         ::testing::Values(Encoding::Text, Encoding::Binary32, Encoding::Binary64));

// All three encodings must give identical meshes byte for byte: vertex data, index list and
// per-face attributes, for 32-bit and 64-bit floats alike.
TEST_F(MeshLoadTest, TextAndBinaryCubesHoldTheSameData) {
    const std::string text = CubeText();
    ID3DXMesh* raw = nullptr;
    ASSERT_EQ(LoadFromMemory(device_.get(), text, D3DXMESH_SYSTEMMEM, &raw), D3D_OK);
    Ref<ID3DXMesh> fromText(raw);
    for (bool doubles : {false, true}) {
        // Each pass converts the same text, with only the float width changing.
        ASSERT_EQ(LoadFromMemory(device_.get(), TextXToBinary(text, doubles), D3DXMESH_SYSTEMMEM, &raw), D3D_OK);
        Ref<ID3DXMesh> fromBinary(raw);
        EXPECT_EQ(VertexBytes(fromBinary.get()), VertexBytes(fromText.get()));
        EXPECT_EQ(Indices(fromBinary.get()), Indices(fromText.get()));
        EXPECT_EQ(Attributes(fromBinary.get()), Attributes(fromText.get()));
    }
}

// Loads by path through the public entry point with D3DXMESH_MANAGED, asking only for the
// materials and their count; adjacency and effect outputs are null.
TEST_F(MeshLoadTest, ReadsTheCubeFromItsFileWithMaterials) {
    ID3DXMesh* raw = nullptr;
    ID3DXBuffer* materialsRaw = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(CubeTextPath().c_str(), D3DXMESH_MANAGED, device_.get(), nullptr, &materialsRaw,
                                nullptr, &count, &raw),
              D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> materials(materialsRaw);
    // The options come back exactly as requested, with no other flags added.
    EXPECT_EQ(mesh->GetOptions(), D3DXMESH_MANAGED);
    ASSERT_EQ(count, 1u);
    ASSERT_NE(materials, nullptr);
    const auto* m = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.g, 0.6f);
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.b, 0.4f);
    EXPECT_FLOAT_EQ(m[0].MatD3D.Power, 12.0f);
    EXPECT_FLOAT_EQ(m[0].MatD3D.Specular.g, 1.0f);
    ASSERT_NE(m[0].pTextureFilename, nullptr);
    EXPECT_STREQ(m[0].pTextureFilename, "cube.png");
    // The name lives inside the buffer.
    const auto* begin = static_cast<const char*>(materials->GetBufferPointer());
    // The texture name points into the materials buffer itself, between its start and its end, so
    // it stays valid as long as that buffer is held.
    EXPECT_GE(m[0].pTextureFilename, begin);
    EXPECT_LT(m[0].pTextureFilename, begin + materials->GetBufferSize());
}

// A cube of 8 shared corners and 6 normals: corners split per normal.
// An open template and duplication indices are read past.
const char kSharedCornerCube[] = R"(
template Open { <12345678-1234-1234-1234-123456789012> [...] }
template Restricted { <12345678-1234-1234-1234-123456789013> DWORD n; [Mesh <3D82AB44-62DA-11cf-AB39-0020AF71E433>] }
Mesh {
 8;
 -1;-1;-1;, 1;-1;-1;, 1;1;-1;, -1;1;-1;, -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;;
 6;
 4;3,2,1,0;, 4;6,7,4,5;, 4;7,3,0,4;, 4;2,6,5,1;, 4;7,6,2,3;, 4;0,1,5,4;;
 MeshNormals {
  6;
  0.0;0.0;-1.0;, 0.0;0.0;1.0;, -1.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;-1.0;0.0;;
  6;
  4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
 }
 VertexDuplicationIndices { 8; 8; 0,1,2,3,4,5,6,7;; }
}
)";

// The file has 8 positions and 6 quads; splitting each quad gives 12 triangles, and each corner is
// used with three different normals, so 8 * 3 = 24 vertices. With no texture coordinates a vertex
// is position and normal only, 24 bytes.
TEST_F(MeshLoadTest, SplitsCornersUsedWithSeveralNormals) {
    ID3DXMesh* raw = nullptr;
    ID3DXBuffer* adjacencyRaw = nullptr;
    ASSERT_EQ(LoadFromMemory(device_.get(), TextX(kSharedCornerCube), D3DXMESH_SYSTEMMEM, &raw, &adjacencyRaw),
              D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> adjacency(adjacencyRaw);
    ASSERT_EQ(mesh->GetNumVertices(), 24u);
    ASSERT_EQ(mesh->GetNumFaces(), 12u);
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    const std::vector<uint8_t> vertices = VertexBytes(mesh.get());
    const std::vector<uint32_t> indices = Indices(mesh.get());
    // Each corner of a face carries that face's normal, and sits on it.
    for (DWORD f = 0; f < 12; ++f) {
        // Every normal is one of the unit axes, and each corner's position has a dot of 1 with it,
        // so the normal belongs to a side that corner lies on.
        const D3DXVECTOR3 n = Vec3At(vertices, 24, indices[3 * f], 12);
        EXPECT_FLOAT_EQ(Dot(n, n), 1.0f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Vec3At(vertices, 24, indices[3 * f + c], 12), n);
            EXPECT_FLOAT_EQ(Dot(Vec3At(vertices, 24, indices[3 * f + c], 0), n), 1.0f);
        }
    }
    // Neighbours are found through positions, across the split vertices.
    const auto* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    // 36 entries, three per face, and none is kNone: edges are matched by position even though the
    // corners were split into separate vertices.
    for (DWORD i = 0; i < 36; ++i) EXPECT_NE(adj[i], kNone) << i;
}

TEST_F(MeshLoadTest, TriangulatesLargerFacesAsFans) {
    // A pentagon and a triangle, no normals or coordinates.
    const std::string file = TextX(R"(
Mesh Pentagon {
 6;
 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;, 5;5;5;;
 2;
 5;0,1,2,3,4;,
 3;1,5,2;;
})");
    ID3DXMesh* raw = nullptr;
    ASSERT_EQ(LoadFromMemory(device_.get(), file, D3DXMESH_SYSTEMMEM, &raw), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    // No normals or texture coordinates in the file, so a vertex holds a position only.
    EXPECT_EQ(mesh->GetFVF(), static_cast<DWORD>(D3DFVF_XYZ));
    // Six vertices stay six: nothing is split, and (5, 5, 5), used only by the triangle, is kept.
    EXPECT_EQ(mesh->GetNumVertices(), 6u);
    // The pentagon 0,1,2,3,4 becomes a fan from its first corner, (0,1,2), (0,2,3), (0,3,4), and
    // the triangle follows as face 3: the file's 2 faces become 4.
    EXPECT_EQ(Indices(mesh.get()), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 1, 5, 2}));
    // Without a material list every face has attribute 0.
    EXPECT_EQ(Attributes(mesh.get()), (std::vector<DWORD>{0, 0, 0, 0}));
}

TEST_F(MeshLoadTest, MovesMeshesByTheirFramesAndMergesThem) {
    // A triangle at the top, the same triangle (by reference) in a frame
    // moved by +10 x, and one in a child frame scaled by 2 within it.
    const std::string file = TextX(R"(
# meshes placed by frames
Mesh Tri {
 3; 0;0;0;, 1;0;0;, 0;1;0;;
 1; 3;0,1,2;;
}
Frame Outer {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 { Tri }
 Frame Inner {
  FrameTransformMatrix { 2.0,0,0,0, 0,2.0,0,0, 0,0,2.0,0, 0,0,0,1.0;; }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
 }
}
)");
    ID3DXMesh* raw = nullptr;
    ASSERT_EQ(LoadFromMemory(device_.get(), file, D3DXMESH_SYSTEMMEM, &raw), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    // Three placements of a 3-vertex triangle give 9 vertices and 3 faces; the reference { Tri }
    // becomes its own copy of the vertices.
    ASSERT_EQ(mesh->GetNumVertices(), 9u);
    ASSERT_EQ(mesh->GetNumFaces(), 3u);
    const std::vector<uint8_t> vertices = VertexBytes(mesh.get());
    const std::vector<uint32_t> indices = Indices(mesh.get());
    // The matrices hold the translation in the last row, as row-vector transforms. Worked example
    // for the inner copy: (1, 0, 0) scaled by 2 is (2, 0, 0), then moved by +10 x is (12, 0, 0).
    const D3DXVECTOR3 expected[3][3] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}},
        {{10, 0, 0}, {12, 0, 0}, {10, 2, 0}},  // scaled first, then moved
    };
    // Face f is checked against row f, so faces must come out in the order the meshes appear in
    // the file: top level, the copy referenced in Outer, then Inner.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Vec3At(vertices, 12, indices[3 * f + c], 0), expected[f][c]) << f;
}

TEST_F(MeshLoadTest, GivesEachFaceTheAttributeOfItsMaterial) {
    // Three quads (six triangles); the list names two faces and the last
    // index carries on. Materials come nested and by reference.
    const std::string file = TextX(R"(
Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Mesh {
 8; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;, 3;0;0;, 3;1;0;;
 3; 4;0,3,2,1;, 4;1,2,5,4;, 4;4,5,7,6;;
 MeshMaterialList {
  2; 2; 1, 0;;
  { Red }
  Material Blue { 0.0;0.0;1.0;0.5;; 1.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
 }
})");
    ID3DXMesh* raw = nullptr;
    ID3DXBuffer* materialsRaw = nullptr;
    DWORD count = 0;
    ASSERT_EQ(LoadFromMemory(device_.get(), file, D3DXMESH_SYSTEMMEM, &raw, nullptr, &materialsRaw, &count), D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    Ref<ID3DXBuffer> materials(materialsRaw);
    // The list names 2 materials and 2 face entries, 1 then 0, for 3 faces: quad 0 takes material
    // 1, quad 1 takes 0, and quad 2 carries on with the last entry, 0. Each quad splits into two
    // triangles, giving 1, 1, 0, 0, 0, 0.
    EXPECT_EQ(Attributes(mesh.get()), (std::vector<DWORD>{1, 1, 0, 0, 0, 0}));
    ASSERT_EQ(count, 2u);
    // Material 0 is Red, taken by reference, and material 1 is Blue, written inside the list with
    // its alpha of 0.5; Red names no texture, so its name pointer is null.
    const auto* m = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.a, 0.5f);
    EXPECT_EQ(m[0].pTextureFilename, nullptr);
}

TEST_F(MeshLoadTest, MissingFileIsNotFound) {
    d3dx_test::TempFolder folder;
    // The output starts as a non-null placeholder so the test can see the loader clear it on
    // failure.
    ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
    EXPECT_EQ(D3DXLoadMeshFromX(folder.File("absent.x").c_str(), D3DXMESH_SYSTEMMEM, device_.get(), nullptr, nullptr,
                                nullptr, nullptr, &mesh),
              D3DXERR_FILENOTFOUND);
    EXPECT_EQ(mesh, nullptr);
}

TEST_F(MeshLoadTest, AFileWithoutTrianglesHasNoData) {
    ID3DXMesh* mesh = nullptr;
    // A file holding only a Header object has no mesh at all, a different status from damaged
    // data.
    EXPECT_EQ(LoadFromMemory(device_.get(), TextX("Header { 1; 0; 1; }\n"), D3DXMESH_SYSTEMMEM, &mesh),
              D3DXERR_LOADEDMESHHASNODATA);
    EXPECT_EQ(mesh, nullptr);
}

// The binary counterpart of TextX's header, without a body; the binary cases append raw tokens to
// it.
std::string BinaryHeader() {
    return "xof 0302bin 0032";
}
// The raw bytes of w in the machine's byte order, as the binary cases lay them out.
std::string Word(uint16_t w) {
    return std::string(reinterpret_cast<const char*>(&w), 2);
}
std::string Dword(uint32_t d) {
    return std::string(reinterpret_cast<const char*>(&d), 4);
}
// A word of 1, the name's length as four bytes, then its characters: the form the binary cases use
// to open an object named Mesh.
std::string BinaryName(const std::string& name) {
    return Word(1) + Dword(static_cast<uint32_t>(name.size())) + name;
}

// what names the case in test output; bytes is the whole file given to the loader.
struct BadFile {
    const char* what;
    std::string bytes;
};

class BadFileTest : public MeshLoadTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsInvalidData) {
    // Both outputs start as non-null placeholders; on invalid data the mesh must come back null.
    ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
    ID3DXBuffer* adjacency = reinterpret_cast<ID3DXBuffer*>(1);
    EXPECT_EQ(LoadFromMemory(device_.get(), GetParam().bytes, D3DXMESH_SYSTEMMEM, &mesh, &adjacency),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(mesh, nullptr);
}

// depth Frame objects, each opened inside the last, then all closed: a file whose only fault is
// how deep it nests.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "Frame {\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return TextX(text);
}

// One valid triangle, the healthy part of cases that add a single fault around it.
const char kTriangle[] = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";

// Every case must make the loader return D3DXERR_INVALIDDATA. Example: binary_name_past_end
// declares a 1000-byte name but supplies only the four bytes of Mesh, and huge_vertex_count claims
// 4294967295 vertices with one present. The lambda turns what into the test name, so each must be
// unique and usable as a name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"empty", ""}, BadFile{"short_header", "xof 0302txt"},
        BadFile{"not_x", "<?xml version=\"1.0\"?><mesh/>"},
        BadFile{"compressed", "xof 0302tzip0032" + std::string(40, '\x01')},
        BadFile{"bad_float_size", "xof 0302txt 0016" + std::string(kTriangle)},
        BadFile{"unclosed_mesh", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;")},
        BadFile{"stray_brace", TextX(std::string(kTriangle) + "}")},
        BadFile{"index_past_vertices", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }")},
        BadFile{"two_corner_face", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }")},
        BadFile{"huge_vertex_count", TextX("Mesh { 4294967295; 0;0;0;; 1; 3;0,1,2;; }")},
        BadFile{"huge_face_count", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2147483647; 3;0,1,2;; }")},
        BadFile{"huge_corner_count", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 4000000000;0,1,2;; }")},
        BadFile{"negative_count", TextX("Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }")},
        BadFile{"string_for_number", TextX("Mesh { \"3\"; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }")},
        BadFile{"float_too_big", TextX("Mesh { 3; 1e300;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }")},
        BadFile{"unterminated_string", TextX("Material M { \"abc")},
        BadFile{"garbage_character", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; @ }")},
        BadFile{"normal_faces_differ",
                TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                      " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }")},
        BadFile{"normal_index_past_normals",
                TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                      " MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }")},
        BadFile{"too_few_texcoords",
                TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;0;; } }")},
        BadFile{"material_index_past_list",
                TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; } }")},
        BadFile{"material_count_past_faces",
                TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 2147483647; 1; 0;; } }")},
        BadFile{"reference_to_nothing", TextX("Frame { { Nowhere } }")},
        BadFile{"frame_inside_itself", TextX(std::string(kTriangle) + "Frame Loop { { Loop } }")},
        BadFile{"too_deep", Nested(200)},
        BadFile{"binary_name_past_end", BinaryHeader() + Word(1) + Dword(1000) + "Mesh"},
        BadFile{"binary_huge_float_list", BinaryHeader() + BinaryName("Mesh") + Word(10) + Word(6) + Dword(1) +
                                              Dword(3) + Word(7) + Dword(0x40000000) + Dword(0)},
        BadFile{"binary_huge_integer_list", BinaryHeader() + BinaryName("Mesh") + Word(10) + Word(6) +
                                                Dword(0xFFFFFFFF) + Dword(3)},
        BadFile{"binary_unknown_token", BinaryHeader() + BinaryName("Mesh") + Word(10) + Word(99)},
        BadFile{"binary_cut_token", BinaryHeader() + BinaryName("Mesh") + Word(10) + "\x03"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

}  // namespace
