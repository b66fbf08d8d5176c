// The device's hot paths allocate nothing once warm: set calls of every
// kind the benchmarks make, then draws, watched by a counting operator new.
#include <cstring>

#include "../allocation_counter.h"
#include "device_fixture.h"

using d3d9_test::AllocationCount;

namespace device_test {
namespace {

TEST_F(DeviceTest, StateChangesAndDrawsAllocateNothing) {
    IDirect3DVertexBuffer9* buffers[2] = {};
    IDirect3DTexture9* textures[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(device_->CreateVertexBuffer(3 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                              &buffers[i], nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffers[i]->Lock(0, 0, &data, 0), D3D_OK);
        const ScreenVertex v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu}, {2, 0, 0.5f, 1, 0xFFFFFFFFu},
                                   {0, 2, 0.5f, 1, 0xFFFFFFFFu}};
        std::memcpy(data, v, sizeof v);
        ASSERT_EQ(buffers[i]->Unlock(), D3D_OK);
        ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i], nullptr), D3D_OK);
    }
    ASSERT_EQ(device_->SetFVF(kScreenFvf), D3D_OK);
    auto frame = [&](int i) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, i & 1);
        device_->SetRenderState(D3DRS_CULLMODE, (i & 1) ? D3DCULL_CW : D3DCULL_NONE);
        device_->SetTexture(0, textures[i & 1]);
        device_->SetStreamSource(0, buffers[i & 1], 0, sizeof(ScreenVertex));
        const float constants[16] = {static_cast<float>(i)};
        device_->SetVertexShaderConstantF(0, constants, 4);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    };
    // Warm up: every program and binding the loop needs is made here.
    for (int i = 0; i < 8; ++i) frame(i);
    const long before = AllocationCount();
    for (int i = 0; i < 2000; ++i) frame(i);
    EXPECT_EQ(AllocationCount() - before, 0);
    for (int i = 0; i < 2; ++i) {
        device_->SetTexture(0, nullptr);
        device_->SetStreamSource(0, nullptr, 0, 0);
        EXPECT_EQ(buffers[i]->Release(), 0u);
        EXPECT_EQ(textures[i]->Release(), 0u);
    }
}

}  // namespace
}  // namespace device_test
