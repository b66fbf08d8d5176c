// Vertex and index buffers: creation checks, descriptions, locks reaching
// GL, priorities and the default-pool count.
#include <cstring>

#include "device/buffer_objects.h"
#include "objects_support.h"

using namespace ossiant::d3d9;
using objects_test::Pattern;
using objects_test::ReadBuffer;

namespace {

class BufferObjectsTest : public objects_test::ObjectsFixture {};

TEST_F(BufferObjectsTest, LockedBytesReachTheGlBuffer)
{
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 72, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                       &vertices),
              D3D_OK);
    ASSERT_EQ(CreateIndexBufferObject(Link(), 24, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);

    const auto vertexBytes = Pattern(72, 1);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertexBytes.data(), vertexBytes.size());
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    EXPECT_EQ(ReadBuffer(ToObject(vertices)->Storage().GlName(), 72), vertexBytes);

    // A range lock points at its offset.
    const auto indexBytes = Pattern(8, 2);
    ASSERT_EQ(indices->Lock(16, 8, &data, 0), D3D_OK);
    std::memcpy(data, indexBytes.data(), indexBytes.size());
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    auto expected = std::vector<uint8_t>(16, 0);
    expected.insert(expected.end(), indexBytes.begin(), indexBytes.end());
    EXPECT_EQ(ReadBuffer(ToObject(indices)->Storage().GlName(), 24), expected);

    EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL) << "not locked";
    EXPECT_EQ(vertices->Release(), 0u);
    EXPECT_EQ(indices->Release(), 0u);
}

TEST_F(BufferObjectsTest, DescriptionsCarryTheCreationArguments)
{
    struct Case {
        UINT length;
        DWORD usage;
        D3DPOOL pool;
        DWORD fvf;
        D3DFORMAT indexFormat;
    };
    const Case cases[] = {
        {24, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFVF_XYZRHW, D3DFMT_INDEX16},
        {4096, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT, 0, D3DFMT_INDEX32},
        {33, 0, D3DPOOL_DEFAULT, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DFMT_INDEX16},
    };
    for (const Case& c : cases) {
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
        ASSERT_EQ(CreateVertexBufferObject(Link(), c.length, c.usage, c.fvf, c.pool, &vertices), D3D_OK);
        ASSERT_EQ(CreateIndexBufferObject(Link(), c.length, c.usage, c.indexFormat, c.pool, &indices), D3D_OK);

        D3DVERTEXBUFFER_DESC vertexDesc{};
        ASSERT_EQ(vertices->GetDesc(&vertexDesc), D3D_OK);
        EXPECT_EQ(vertexDesc.Format, D3DFMT_VERTEXDATA);
        EXPECT_EQ(vertexDesc.Type, D3DRTYPE_VERTEXBUFFER);
        EXPECT_EQ(vertexDesc.Usage, c.usage);
        EXPECT_EQ(vertexDesc.Pool, c.pool);
        EXPECT_EQ(vertexDesc.Size, c.length);
        EXPECT_EQ(vertexDesc.FVF, c.fvf);
        EXPECT_EQ(vertices->GetType(), D3DRTYPE_VERTEXBUFFER);

        D3DINDEXBUFFER_DESC indexDesc{};
        ASSERT_EQ(indices->GetDesc(&indexDesc), D3D_OK);
        EXPECT_EQ(indexDesc.Format, c.indexFormat);
        EXPECT_EQ(indexDesc.Type, D3DRTYPE_INDEXBUFFER);
        EXPECT_EQ(indexDesc.Usage, c.usage);
        EXPECT_EQ(indexDesc.Pool, c.pool);
        EXPECT_EQ(indexDesc.Size, c.length);
        EXPECT_EQ(ToObject(indices)->IndexSize(), c.indexFormat == D3DFMT_INDEX32 ? 4u : 2u);

        EXPECT_EQ(vertices->GetDesc(nullptr), D3DERR_INVALIDCALL);
        EXPECT_EQ(indices->GetDesc(nullptr), D3DERR_INVALIDCALL);
        vertices->Release();
        indices->Release();
    }
}

TEST_F(BufferObjectsTest, BadArgumentsAreRefusedAndLeaveNothingBehind)
{
    struct Case {
        const char* what;
        UINT length;
        DWORD usage;
        D3DPOOL pool;
        D3DFORMAT indexFormat;
    };
    const Case cases[] = {
        {"zero length", 0, 0, D3DPOOL_MANAGED, D3DFMT_INDEX16},
        {"scratch pool", 64, 0, D3DPOOL_SCRATCH, D3DFMT_INDEX16},
        {"dynamic and managed", 64, D3DUSAGE_DYNAMIC, D3DPOOL_MANAGED, D3DFMT_INDEX16},
        {"render-target usage", 64, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DFMT_INDEX16},
        {"unknown pool", 64, 0, static_cast<D3DPOOL>(9), D3DFMT_INDEX32},
    };
    for (const Case& c : cases) {
        IDirect3DVertexBuffer9* vertices = reinterpret_cast<IDirect3DVertexBuffer9*>(0x1);
        IDirect3DIndexBuffer9* indices = reinterpret_cast<IDirect3DIndexBuffer9*>(0x1);
        EXPECT_EQ(CreateVertexBufferObject(Link(), c.length, c.usage, 0, c.pool, &vertices), D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(CreateIndexBufferObject(Link(), c.length, c.usage, c.indexFormat, c.pool, &indices),
                  D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(vertices, nullptr) << c.what;
        EXPECT_EQ(indices, nullptr) << c.what;
    }
    IDirect3DIndexBuffer9* indices = nullptr;
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_VERTEXDATA, D3DFMT_UNKNOWN})
        EXPECT_EQ(CreateIndexBufferObject(Link(), 64, 0, format, D3DPOOL_MANAGED, &indices), D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(Link().deviceReferences, 0);
    EXPECT_EQ(Link().defaultPoolResources, 0);
}

TEST_F(BufferObjectsTest, FvfBuffersHoldAtLeastOneVertex)
{
    struct Case {
        DWORD fvf;
        UINT vertexSize;
    };
    const Case cases[] = {
        {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
        {D3DFVF_XYZB1 | D3DFVF_NORMAL, 28},
        {D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4, 32},
        {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_SPECULAR, 24},
        // Position, normal, a 2D set and two 3D sets: the 56-byte mesh vertex.
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2), 56},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1), 32},
    };
    for (const Case& c : cases) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(CreateVertexBufferObject(Link(), c.vertexSize - 1, 0, c.fvf, D3DPOOL_MANAGED, &buffer),
                  D3DERR_INVALIDCALL)
            << std::hex << c.fvf;
        ASSERT_EQ(CreateVertexBufferObject(Link(), c.vertexSize, 0, c.fvf, D3DPOOL_MANAGED, &buffer), D3D_OK)
            << std::hex << c.fvf;
        buffer->Release();
    }
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 3, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK) << "no FVF, no minimum";
    buffer->Release();
}

TEST_F(BufferObjectsTest, NoContextMeansNoBufferAndNoLock)
{
    IDirect3DVertexBuffer9* vertices = nullptr;
    Link().refuseMakeCurrent = true;
    EXPECT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_DEFAULT, &vertices), D3DERR_INVALIDCALL);
    EXPECT_EQ(vertices, nullptr);
    Link().refuseMakeCurrent = false;

    ASSERT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_DEFAULT, &vertices), D3D_OK);
    Link().refuseMakeCurrent = true;
    void* data = nullptr;
    EXPECT_EQ(vertices->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    Link().refuseMakeCurrent = false;
    vertices->Release();
}

TEST_F(BufferObjectsTest, DefaultPoolBuffersAreCountedWhileTheyLive)
{
    IDirect3DVertexBuffer9* managed = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_MANAGED, &managed), D3D_OK);
    EXPECT_EQ(Link().defaultPoolResources, 0);
    ASSERT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_DEFAULT, &vertices), D3D_OK);
    ASSERT_EQ(CreateIndexBufferObject(Link(), 64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);
    EXPECT_EQ(Link().defaultPoolResources, 2);
    vertices->Release();
    EXPECT_EQ(Link().defaultPoolResources, 1);
    indices->Release();
    managed->Release();
    EXPECT_EQ(Link().defaultPoolResources, 0);
}

TEST_F(BufferObjectsTest, OnlyManagedBuffersKeepAPriority)
{
    IDirect3DVertexBuffer9* managed = nullptr;
    IDirect3DIndexBuffer9* unmanaged = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(CreateIndexBufferObject(Link(), 64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &unmanaged), D3D_OK);
    EXPECT_EQ(managed->SetPriority(5), 0u);
    EXPECT_EQ(managed->SetPriority(9), 5u) << "the previous priority comes back";
    EXPECT_EQ(managed->GetPriority(), 9u);
    EXPECT_EQ(unmanaged->SetPriority(5), 0u);
    EXPECT_EQ(unmanaged->GetPriority(), 0u);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(managed->GetDevice(&device), D3DERR_INVALIDCALL) << "the fake link stands for no device";
    managed->Release();
    unmanaged->Release();
}

}  // namespace
