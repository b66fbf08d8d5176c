// Drawing from vertex and index buffers: dynamic buffers refilled with
// D3DLOCK_DISCARD between draws, 16- and 32-bit indices, base vertices.
#include <cstring>

#include "device_fixture.h"

namespace device_test {
namespace {

class BufferDrawTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
        ASSERT_EQ(device_->SetFVF(kScreenFvf), D3D_OK);
    }

    // A quad's four corners over pixels [x0, x1) x [y0, y1).
    static void Quad(ScreenVertex* v, float x0, float y0, float x1, float y1, D3DCOLOR color) {
        v[0] = {x0, y0, 0.5f, 1, color};
        v[1] = {x1, y0, 0.5f, 1, color};
        v[2] = {x0, y1, 0.5f, 1, color};
        v[3] = {x1, y1, 0.5f, 1, color};
    }
};

TEST_F(BufferDrawTest, DiscardingLocksRefillADynamicBufferBetweenDraws) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenFvf,
                                          D3DPOOL_DEFAULT, &buffer, nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex)), D3D_OK);
    ClearTo(0xFF000000u);
    const D3DCOLOR colors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int i = 0; i < 3; ++i) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        Quad(static_cast<ScreenVertex*>(data), 8.0f * i, 0, 8.0f * i + 8, 8, colors[i]);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    }
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(pixels, 8 * i + 4, 4), colors[i]) << "quad " << i;
    EXPECT_EQ(Pixel(pixels, 28, 4), 0xFF000000u);
    ASSERT_EQ(device_->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(BufferDrawTest, IndexedDrawsReadTheirIndicesFromStartAndBase) {
    // Two quads in one buffer; the indices name the first quad's corners,
    // and the base vertex moves them onto the second.
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(8 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, kScreenFvf, D3DPOOL_MANAGED,
                                          &vertices, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    Quad(static_cast<ScreenVertex*>(data), 0, 0, 8, 8, 0xFFFF0000u);
    Quad(static_cast<ScreenVertex*>(data) + 4, 16, 16, 24, 24, 0xFF00FF00u);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex)), D3D_OK);

    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        SCOPED_TRACE(format == D3DFMT_INDEX16 ? "16-bit" : "32-bit");
        const UINT size = format == D3DFMT_INDEX16 ? 2 : 4;
        IDirect3DIndexBuffer9* indices = nullptr;
        ASSERT_EQ(device_->CreateIndexBuffer(9 * size, D3DUSAGE_WRITEONLY, format, D3DPOOL_MANAGED, &indices, nullptr),
                  D3D_OK);
        // Three unused indices first, then two triangles.
        const uint32_t list[9] = {7, 7, 7, 0, 1, 2, 1, 3, 2};
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
        for (int i = 0; i < 9; ++i) {
            if (size == 2) {
                const uint16_t v = static_cast<uint16_t>(list[i]);
                std::memcpy(static_cast<uint8_t*>(data) + 2 * i, &v, 2);
            } else {
                std::memcpy(static_cast<uint8_t*>(data) + 4 * i, &list[i], 4);
            }
        }
        ASSERT_EQ(indices->Unlock(), D3D_OK);
        ASSERT_EQ(device_->SetIndices(indices), D3D_OK);
        EXPECT_EQ(indices->Release(), 0u) << "the binding keeps it";

        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3D_OK);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 3, 2), D3D_OK);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(Pixel(pixels, 4, 4), 0xFFFF0000u);
        EXPECT_EQ(Pixel(pixels, 20, 20), 0xFF00FF00u);
        EXPECT_EQ(Pixel(pixels, 12, 12), 0xFF000000u);

        // Indices past the end of the buffer are refused, not read.
        EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 6, 2), D3DERR_INVALIDCALL);
    }
    ASSERT_EQ(device_->SetIndices(nullptr), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
    EXPECT_EQ(vertices->Release(), 0u);
}

TEST_F(BufferDrawTest, SystemMemoryBuffersDrawLikeTheOtherPools) {
    // Meshes loaded into system memory are drawn from directly.
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, kScreenFvf, D3DPOOL_SYSTEMMEM, &vertices,
                                          nullptr),
              D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &indices, nullptr), D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(vertices->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    Quad(static_cast<ScreenVertex*>(data), 8, 8, 16, 16, 0xFF0000FFu);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list, sizeof(list));
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device_->SetIndices(indices), D3D_OK);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(Pixel(pixels, 12, 12), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF000000u);
    ASSERT_EQ(device_->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
    ASSERT_EQ(device_->SetIndices(nullptr), D3D_OK);
    EXPECT_EQ(vertices->Release(), 0u);
    EXPECT_EQ(indices->Release(), 0u);
}

TEST_F(BufferDrawTest, UserPointerDrawsLeaveNoStreamBound) {
    ScreenVertex v[4];
    Quad(v, 0, 0, 8, 8, 0xFF00FF00u);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
    IDirect3DVertexBuffer9* stream = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    UINT offset = 0;
    UINT stride = 0;
    ASSERT_EQ(device_->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    Quad(v, 8, 8, 16, 16, 0xFF0000FFu);
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, v,
                                              sizeof(ScreenVertex)),
              D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(pixels, 12, 12), 0xFF0000FFu);
    IDirect3DIndexBuffer9* bound = reinterpret_cast<IDirect3DIndexBuffer9*>(1);
    ASSERT_EQ(device_->GetIndices(&bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    // With no stream bound, a plain draw has nothing to read.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace device_test
