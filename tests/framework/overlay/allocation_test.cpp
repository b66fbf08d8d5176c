// Drawing text allocates nothing: every operator new of the process is
// counted while a warmed-up DrawText runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "offscreen_device.h"
#include "overlay/overlay_font.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fw = ossiant::framework;

TEST(OverlayFontAllocation, DrawingTextAllocatesNothing) {
    d3dx_test::OffscreenDevice device(320, 240);
    ASSERT_TRUE(device.ok()) << "no device on this machine";
    {
        fw::OverlayFont font("Arial", 10, fw::OVERLAY_FONT_BOLD);
        ASSERT_EQ(font.InitDeviceObjects(device.get()), S_OK);
        ASSERT_EQ(font.RestoreDeviceObjects(), S_OK);
        // Long enough for several batches, with centring and a second line.
        const char* text =
            "FPS: 123.4 - the quick brown fox jumps over the lazy dog, THE QUICK BROWN FOX JUMPS\n"
            "over the lazy dog 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ and once more to fill";
        auto draw = [&] {
            ASSERT_EQ(device->BeginScene(), D3D_OK);
            EXPECT_EQ(font.DrawText(2.0f, 0.0f, 0xFFFFFFFF, text), S_OK);
            EXPECT_EQ(font.DrawText(0.0f, 0.0f, 0xFFFFFF00, text,
                                    fw::OVERLAY_CENTERED_X | fw::OVERLAY_CENTERED_Y | fw::OVERLAY_FILTERED),
                      S_OK);
            ASSERT_EQ(device->EndScene(), D3D_OK);
        };
        draw();  // the runtime builds its programs on first use
        draw();
        allocations = 0;
        counting = true;
        draw();
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
    }
    EXPECT_EQ(device.Release(), 0u);
}

}  // namespace
