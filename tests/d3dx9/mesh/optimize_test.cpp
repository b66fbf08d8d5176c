// Optimize and OptimizeInplace: attribute sorting, compaction, vertex
// cache order, and the remaps and adjacency they hand back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>

#include <meshoptimizer.h>

#include "mesh_test_helpers.h"
#include "offscreen_device.h"

namespace {

using namespace mesh_test;

using Triple = std::array<float, 9>;  // a triangle's three positions

// The same triangle whichever corner it is read from (winding kept).
Triple Canonical(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    // Packs three corners into one flat key so the three rotations of a triangle can be compared
    // as plain arrays.
    auto pack = [](const D3DXVECTOR3& p, const D3DXVECTOR3& q, const D3DXVECTOR3& r) {
        return Triple{p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z};
    };
    // The smallest of the three rotations is the key, so a triangle read from any corner gives the
    // same triple, while a reversed winding yields different rotations and compares unequal.
    return std::min({pack(a, b, c), pack(b, c, a), pack(c, a, b)});
}

// Each test gets its own 16 by 16 offscreen device, and SetUp stops the test if that device failed
// to come up.
class OptimizeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.ok()); }

    // A mesh of XYZ vertices with the given faces and attributes.
    Ref<ID3DXMesh> Make(const std::vector<D3DXVECTOR3>& positions, const std::vector<uint32_t>& indices,
                        const std::vector<DWORD>& attributes) {
        ID3DXMesh* raw = nullptr;
        // One face per attribute and one vertex per position, so the caller must supply exactly
        // three indices per attribute; without D3DXMESH_32BIT the index buffer holds 16-bit
        // values.
        EXPECT_EQ(D3DXCreateMeshFVF(static_cast<DWORD>(attributes.size()), static_cast<DWORD>(positions.size()),
                                    D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device_.get(), &raw),
                  D3D_OK);
        Ref<ID3DXMesh> mesh(raw);
        void* data = nullptr;
        mesh->LockVertexBuffer(0, &data);
        // Twelve bytes per vertex are the three floats of a D3DFVF_XYZ vertex, copied straight
        // from the vector.
        std::memcpy(data, positions.data(), positions.size() * 12);
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &data);
        // Each index is narrowed to 16 bits to match the index buffer the mesh was created with.
        for (size_t i = 0; i < indices.size(); ++i) static_cast<uint16_t*>(data)[i] = static_cast<uint16_t>(indices[i]);
        mesh->UnlockIndexBuffer();
        DWORD* a = nullptr;
        mesh->LockAttributeBuffer(0, &a);
        std::copy(attributes.begin(), attributes.end(), a);
        mesh->UnlockAttributeBuffer();
        return mesh;
    }

    // Reads the packed vertex bytes back as positions, so it only suits meshes whose stride is the
    // 12 bytes of plain XYZ.
    static std::vector<D3DXVECTOR3> Positions(ID3DXMesh* mesh) {
        const std::vector<uint8_t> bytes = VertexBytes(mesh);
        std::vector<D3DXVECTOR3> out(mesh->GetNumVertices());
        std::memcpy(out.data(), bytes.data(), out.size() * 12);
        return out;
    }

    // Face f's corners come from indices 3f to 3f+2; canonicalising them makes the comparison
    // ignore vertex numbering and which corner a face starts at.
    static Triple FaceTriple(const std::vector<D3DXVECTOR3>& p, const std::vector<uint32_t>& i, DWORD f) {
        return Canonical(p[i[3 * f]], p[i[3 * f + 1]], p[i[3 * f + 2]]);
    }

    d3dx_test::OffscreenDevice device_{16, 16};
};

// A grid of n x n squares, two triangles each, faces shuffled with a fixed
// seed; the attribute of a face is its row's parity.
void Grid(int n, std::vector<D3DXVECTOR3>& positions, std::vector<uint32_t>& indices, std::vector<DWORD>& attributes) {
    // Row-major lattice of (n+1) squared points, with point (x, y) at index y*(n+1)+x.
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) positions.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    struct Face {
        uint32_t a, b, c;
        DWORD attribute;
    };
    std::vector<Face> faces;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint32_t v = static_cast<uint32_t>(y * (n + 1) + x);
            // v is the lower-left corner of square (x, y); for n = 10 and square (0, 0) the two
            // triangles are 0, 11, 1 and 1, 11, 12.
            faces.push_back({v, v + n + 1, v + 1, static_cast<DWORD>(y % 2)});
            faces.push_back({v + 1, v + n + 1, v + n + 2, static_cast<DWORD>(y % 2)});
        }
    }
    // A fixed seed makes the shuffled face order repeat from run to run, so any failure can be
    // reproduced.
    std::mt19937 random(1234);
    std::shuffle(faces.begin(), faces.end(), random);
    for (const Face& f : faces) {
        indices.insert(indices.end(), {f.a, f.b, f.c});
        attributes.push_back(f.attribute);
    }
}

TEST_F(OptimizeTest, AttributeSortOrdersFacesAndBuildsTheTable) {
    // Six triangles along a strip, attributes mixed.
    std::vector<D3DXVECTOR3> positions;
    for (int x = 0; x <= 3; ++x) {
        positions.emplace_back(static_cast<float>(x), 0.0f, 0.0f);
        positions.emplace_back(static_cast<float>(x), 1.0f, 0.0f);
    }
    // Eight vertices in two rows of four; each face shares an edge with the next.
    const std::vector<uint32_t> indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
    const std::vector<DWORD> attributes = {2, 0, 1, 0, 2, 1};
    Ref<ID3DXMesh> mesh = Make(positions, indices, attributes);

    DWORD adjacencyOut[18];
    DWORD faceRemap[6];
    ID3DXBuffer* remapRaw = nullptr;
    // No input adjacency is passed, yet adjacency for the new order, the face remap and a vertex
    // remap are all requested.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, adjacencyOut, faceRemap, &remapRaw), D3D_OK);
    Ref<ID3DXBuffer> vertexRemap(remapRaw);

    // Faces with attribute 0 were 1 and 3, attribute 1 were 2 and 5, attribute 2 were 0 and 4,
    // which gives the expected remap; faceRemap[f] is the old index of new face f.
    EXPECT_EQ(Attributes(mesh.get()), (std::vector<DWORD>{0, 0, 1, 1, 2, 2}));
    // Stable: equal attributes keep their order.
    EXPECT_EQ(std::vector<DWORD>(faceRemap, faceRemap + 6), (std::vector<DWORD>{1, 3, 2, 5, 0, 4}));
    const std::vector<D3DXVECTOR3> now = Positions(mesh.get());
    const std::vector<uint32_t> newIndices = Indices(mesh.get());
    for (DWORD f = 0; f < 6; ++f)
        EXPECT_EQ(FaceTriple(now, newIndices, f), FaceTriple(positions, indices, faceRemap[f])) << f;
    ASSERT_NE(vertexRemap, nullptr);
    // One entry for each of the eight vertices.
    EXPECT_EQ(vertexRemap->GetBufferSize(), 8u * sizeof(DWORD));

    DWORD size = 0;
    // A null table asks only for the number of ranges.
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    ASSERT_EQ(size, 3u);
    D3DXATTRIBUTERANGE table[3];
    ASSERT_EQ(mesh->GetAttributeTable(table, &size), D3D_OK);
    for (DWORD r = 0; r < 3; ++r) {
        EXPECT_EQ(table[r].AttribId, r);
        EXPECT_EQ(table[r].FaceStart, 2 * r);
        EXPECT_EQ(table[r].FaceCount, 2u);
        // The span of vertices the range's faces use.
        const auto first = newIndices.begin() + 6 * r;
        const uint32_t low = *std::min_element(first, first + 6);
        const uint32_t high = *std::max_element(first, first + 6);
        EXPECT_EQ(table[r].VertexStart, low);
        EXPECT_EQ(table[r].VertexCount, high - low + 1);
    }
    // The adjacency handed back is that of the new order.
    DWORD regenerated[18];
    // Adjacency rebuilt from the optimised mesh with zero epsilon must equal what OptimizeInplace
    // returned.
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, regenerated), D3D_OK);
    EXPECT_EQ(std::vector<DWORD>(adjacencyOut, adjacencyOut + 18), std::vector<DWORD>(regenerated, regenerated + 18));
}

TEST_F(OptimizeTest, VertexCacheOrderKeepsTheTriangles) {
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    std::vector<DWORD> attributes;
    // n = 10 gives 121 vertices and 200 faces, every vertex used by some face.
    Grid(10, positions, indices, attributes);
    Ref<ID3DXMesh> mesh = Make(positions, indices, attributes);
    const DWORD faces = mesh->GetNumFaces();
    const DWORD vertices = mesh->GetNumVertices();

    std::vector<DWORD> adjacency(3 * faces), adjacencyOut(3 * faces), faceRemap(faces);
    // Adjacency of the shuffled mesh is the input the optimiser reorders.
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), D3D_OK);
    ID3DXBuffer* remapRaw = nullptr;
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE,
                                    adjacency.data(), adjacencyOut.data(), faceRemap.data(), &remapRaw),
              D3D_OK);
    Ref<ID3DXBuffer> vertexRemap(remapRaw);
    // Nothing in the grid is unused, so compaction must keep both counts.
    ASSERT_EQ(mesh->GetNumFaces(), faces);
    ASSERT_EQ(mesh->GetNumVertices(), vertices);

    // The same triangles, attribute by attribute, each where the face remap
    // says it came from.
    const std::vector<D3DXVECTOR3> now = Positions(mesh.get());
    const std::vector<uint32_t> newIndices = Indices(mesh.get());
    const std::vector<DWORD> newAttributes = Attributes(mesh.get());
    // Pairs of attribute and triangle, kept as multisets so the comparison ignores order but not
    // duplicates.
    std::multiset<std::pair<DWORD, Triple>> before, after;
    for (DWORD f = 0; f < faces; ++f) {
        before.insert({attributes[f], FaceTriple(positions, indices, f)});
        after.insert({newAttributes[f], FaceTriple(now, newIndices, f)});
        EXPECT_EQ(FaceTriple(now, newIndices, f), FaceTriple(positions, indices, faceRemap[f])) << f;
        EXPECT_EQ(newAttributes[f], attributes[faceRemap[f]]);
    }
    EXPECT_EQ(before, after);
    EXPECT_TRUE(std::is_sorted(newAttributes.begin(), newAttributes.end()));

    // Vertices in the order the faces first use them, and the vertex remap
    // names where each came from.
    uint32_t next = 0;
    // Every index is at most the next number not yet seen, so vertices are numbered by first use:
    // 0, 1, 2, 1, 3 passes, 0, 2 fails.
    for (uint32_t index : newIndices) {
        ASSERT_LE(index, next);
        if (index == next) ++next;
    }
    ASSERT_EQ(vertexRemap->GetBufferSize(), vertices * sizeof(DWORD));
    const auto* remap = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
    // remap[v] is the old index of new vertex v.
    for (DWORD v = 0; v < vertices; ++v) EXPECT_EQ(now[v], positions[remap[v]]) << v;

    // Fewer cache misses than the shuffled order had.
    const meshopt_VertexCacheStatistics was =
        meshopt_analyzeVertexCache(indices.data(), indices.size(), vertices, 16, 0, 0);
    const meshopt_VertexCacheStatistics is =
        meshopt_analyzeVertexCache(newIndices.data(), newIndices.size(), vertices, 16, 0, 0);
    // The new order must cut the shuffled order's miss ratio by more than a quarter.
    EXPECT_LT(is.acmr, was.acmr * 0.75f);

    // The adjacency follows the faces.
    std::vector<DWORD> regenerated(3 * faces);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, regenerated.data()), D3D_OK);
    EXPECT_EQ(adjacencyOut, regenerated);
}

TEST_F(OptimizeTest, CompactDropsUnusedVertices) {
    // Vertex 1 is used by no face.
    const std::vector<D3DXVECTOR3> positions = {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    Ref<ID3DXMesh> mesh = Make(positions, {0, 3, 2, 2, 3, 4}, {0, 0});
    ID3DXBuffer* remapRaw = nullptr;
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT, nullptr, nullptr, nullptr, &remapRaw), D3D_OK);
    Ref<ID3DXBuffer> vertexRemap(remapRaw);
    ASSERT_EQ(mesh->GetNumVertices(), 4u);
    const auto* remap = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
    // Vertices 0, 2, 3 and 4 survive and become 0 to 3, so old indices 0, 3, 2, 2, 3, 4 read 0, 2,
    // 1, 1, 2, 3.
    EXPECT_EQ(std::vector<DWORD>(remap, remap + 4), (std::vector<DWORD>{0, 2, 3, 4}));
    EXPECT_EQ(Indices(mesh.get()), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(Positions(mesh.get()), (std::vector<D3DXVECTOR3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    // IGNOREVERTS keeps even unused vertices.
    Ref<ID3DXMesh> kept = Make(positions, {0, 3, 2, 2, 3, 4}, {0, 0});
    // With IGNOREVERTS all five vertices remain, and no remap is asked for.
    ASSERT_EQ(kept->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_IGNOREVERTS, nullptr, nullptr, nullptr, nullptr),
              D3D_OK);
    EXPECT_EQ(kept->GetNumVertices(), 5u);
}

TEST_F(OptimizeTest, OptimizeMakesANewMeshAndLeavesTheSource) {
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    std::vector<DWORD> attributes;
    // n = 3 gives 16 vertices and 18 faces, rows alternating attribute 0 and 1.
    Grid(3, positions, indices, attributes);
    Ref<ID3DXMesh> mesh = Make(positions, indices, attributes);
    ID3DXMesh* raw = nullptr;
    // The mesh option in the flags sets the new mesh's options; the source must keep its
    // attributes, indices and empty attribute table.
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, &raw),
              D3D_OK);
    Ref<ID3DXMesh> optimized(raw);
    EXPECT_EQ(optimized->GetOptions(), D3DXMESH_MANAGED);
    EXPECT_EQ(Attributes(mesh.get()), attributes);
    EXPECT_EQ(Indices(mesh.get()), indices);
    const std::vector<DWORD> sorted = Attributes(optimized.get());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    DWORD size = 0;
    optimized->GetAttributeTable(nullptr, &size);
    // Two attribute values give two ranges.
    EXPECT_EQ(size, 2u);
    mesh->GetAttributeTable(nullptr, &size);
    EXPECT_EQ(size, 0u);
    // Vertex cache and strip reordering together are rejected.
    EXPECT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER, nullptr, nullptr, nullptr,
                                    nullptr),
              D3DERR_INVALIDCALL);
}

}  // namespace
