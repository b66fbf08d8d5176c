// The enumeration against the runtime the modules load, as a module sees it
// on this machine (display modes from X when DISPLAY is set, otherwise the
// runtime's fixed list).
#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "enumeration/enumeration.h"

namespace ossiant::framework {
namespace {

// Orders by width, height, format, then refresh rate, so 800x600@60 precedes 800x600@75 and any
// 640x480 mode precedes every 800x600 mode.
bool ModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return std::make_tuple(a.Width, a.Height, static_cast<int>(a.Format), a.RefreshRate) <
           std::make_tuple(b.Width, b.Height, static_cast<int>(b.Format), b.RefreshRate);
}

class RealRuntime : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh runtime and a fresh enumeration built in SetUp.
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr) << "the runtime found no OpenGL adapter";
        ASSERT_EQ(enumeration_.Enumerate(d3d_), S_OK);
    }
    void TearDown() override {
        // d3d_ stays null when creation failed, and TearDown runs even after SetUp's ASSERT.
        if (d3d_ != nullptr) {
            // A zero count shows the enumeration kept no references of its own on the runtime
            // object.
            EXPECT_EQ(d3d_->Release(), 0u);
        }
    }

    IDirect3D9* d3d_ = nullptr;
    D3DEnumeration enumeration_;
};

TEST_F(RealRuntime, OffersAHardwareDeviceWindowedAndFullScreen) {
    ASSERT_FALSE(enumeration_.adapters.empty());
    bool hal = false;
    bool windowed = false;
    bool fullscreen = false;
    for (const AdapterInfo& adapter : enumeration_.adapters) {
        for (const DeviceInfo& device : adapter.devices) {
            hal = hal || device.deviceType == D3DDEVTYPE_HAL;
            // Sets whichever flag matches the combination, so both flags together mean both modes
            // were found.
            for (const DeviceCombo& combo : device.combos) (combo.windowed ? windowed : fullscreen) = true;
        }
    }
    EXPECT_TRUE(hal);
    EXPECT_TRUE(windowed);
    EXPECT_TRUE(fullscreen);
}

TEST_F(RealRuntime, ModesAreLargeEnoughAndSorted) {
    for (const AdapterInfo& adapter : enumeration_.adapters) {
        SCOPED_TRACE(testing::Message() << "adapter " << adapter.adapterOrdinal);
        ASSERT_FALSE(adapter.displayModes.empty());
        for (const D3DDISPLAYMODE& mode : adapter.displayModes) {
            // Every listed mode must be at least 640x480 with at least 8 bits per color channel
            // under the default thresholds.
            EXPECT_GE(mode.Width, 640u);
            EXPECT_GE(mode.Height, 480u);
            EXPECT_GE(ColorChannelBits(mode.Format), 8u) << "format " << mode.Format;
        }
        // The display modes must come out in ModeLess order.
        EXPECT_TRUE(std::is_sorted(adapter.displayModes.begin(), adapter.displayModes.end(), ModeLess));
    }
}

// Every list of every combination is filled and obeys the thresholds; the
// windowed ones use the desktop format, the full-screen ones a format the
// adapter has modes in.
TEST_F(RealRuntime, EveryCombinationIsUsable) {
    for (const AdapterInfo& adapter : enumeration_.adapters) {
        D3DDISPLAYMODE desktop{};
        // The desktop format comes straight from the runtime, independent of the enumeration under
        // test.
        ASSERT_EQ(d3d_->GetAdapterDisplayMode(adapter.adapterOrdinal, &desktop), D3D_OK);
        ASSERT_FALSE(adapter.devices.empty());
        for (const DeviceInfo& device : adapter.devices) {
            ASSERT_FALSE(device.combos.empty());
            for (const DeviceCombo& combo : device.combos) {
                SCOPED_TRACE(testing::Message() << "device " << device.deviceType << ", adapter format "
                                                << combo.adapterFormat << ", back buffer " << combo.backBufferFormat
                                                << (combo.windowed ? ", windowed" : ", full screen"));
                EXPECT_EQ(combo.adapterOrdinal, adapter.adapterOrdinal);
                EXPECT_EQ(combo.deviceType, device.deviceType);
                if (combo.windowed) {
                    EXPECT_EQ(combo.adapterFormat, desktop.Format);
                } else {
                    EXPECT_TRUE(std::any_of(adapter.displayModes.begin(), adapter.displayModes.end(),
                                            [&](const D3DDISPLAYMODE& m) { return m.Format == combo.adapterFormat; }));
                }
                EXPECT_FALSE(combo.depthStencilFormats.empty());
                // Every depth format kept must have at least 24 depth bits.
                for (D3DFORMAT format : combo.depthStencilFormats) EXPECT_GE(DepthBits(format), 24u);
                EXPECT_FALSE(combo.multisampleTypes.empty());
                // Quality counts pair with multisample types by index, one nonzero count for each
                // type.
                EXPECT_EQ(combo.multisampleQualities.size(), combo.multisampleTypes.size());
                for (DWORD quality : combo.multisampleQualities) EXPECT_GT(quality, 0u);
                EXPECT_FALSE(combo.vertexProcessingTypes.empty());
                ASSERT_FALSE(combo.presentIntervals.empty());
                // When the device supports the immediate interval, it must be the first interval
                // listed.
                if (device.caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE) {
                    EXPECT_EQ(combo.presentIntervals.front(), D3DPRESENT_INTERVAL_IMMEDIATE);
                }
                // The default interval must appear in every combination.
                EXPECT_NE(std::find(combo.presentIntervals.begin(), combo.presentIntervals.end(),
                                    D3DPRESENT_INTERVAL_DEFAULT),
                          combo.presentIntervals.end());
            }
        }
    }
}

}  // namespace
}  // namespace ossiant::framework
