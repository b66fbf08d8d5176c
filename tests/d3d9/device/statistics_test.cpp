// The per-frame call counters that tests and benchmarks read.
#include "device/device.h"
#include "device_fixture.h"

namespace device_test {
namespace {

TEST_F(DeviceTest, FrameStatisticsCountCallsUntilPresent) {
    // Statistics and LastFrameStatistics belong to the implementation class, so the interface
    // pointer is cast to reach them.
    auto* device = static_cast<ossiant::d3d9::Device*>(device_);
    // Presenting first starts a fresh frame, so only the calls below are counted.
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);  // redundant, still counted
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2), D3D_OK);
    DrawScreenRect(0, 0, 4, 4, 0xFFFFFFFFu);
    DrawScreenRect(4, 4, 8, 8, 0xFFFFFFFFu);
    EXPECT_EQ(device->Statistics().drawCalls, 2u);
    // Two draws yielding 4 primitives means each DrawScreenRect counts one call and two
    // primitives.
    EXPECT_EQ(device->Statistics().primitives, 4u);
    EXPECT_EQ(device->Statistics().renderStateCalls, 3u);
    EXPECT_EQ(device->Statistics().stageStateCalls, 1u);
    // At least the repeated z-enable counts as redundant. EXPECT_GE leaves room for other calls
    // being counted as redundant too.
    EXPECT_GE(device->Statistics().redundantCalls, 1u);

    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Present moves the frame's counters into LastFrameStatistics and zeroes the running ones.
    EXPECT_EQ(device->LastFrameStatistics().drawCalls, 2u);
    EXPECT_EQ(device->LastFrameStatistics().renderStateCalls, 3u);
    EXPECT_EQ(device->Statistics().drawCalls, 0u);
    EXPECT_EQ(device->Statistics().StateCalls(), 0u);
}

}  // namespace
}  // namespace device_test
