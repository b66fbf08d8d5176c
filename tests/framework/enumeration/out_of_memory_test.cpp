// Allocation failures during enumeration: every allocation in turn is made
// to fail. The answer is E_OUTOFMEMORY with the adapters finished before
// the failure intact, or S_OK with the full result; nothing throws.
//
// This executable replaces the global operator new, so it stays apart from
// the other enumeration tests.
#include <cstdio>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "enumeration/enumeration.h"
#include "fake_direct3d.h"

namespace {

// Allocations left before the next one fails; negative: no limit.
thread_local long g_allocationsLeft = -1;

// Counts down per allocation: with 2 left, two allocations succeed and the third throws; -1 never
// decrements, so nothing fails. Size 0 is raised to 1 so malloc returns a distinct pointer.
void* Allocate(std::size_t size) {
    if (g_allocationsLeft == 0) throw std::bad_alloc();
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Both throwing forms share the counter, so array allocations also fail in turn.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The standard library asks for temporary buffers without exceptions
// (stable_sort); those count and fail too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form turns the injected bad_alloc into a null return as the standard requires.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every delete form uses free to match the malloc in Allocate; the size and nothrow arguments are
// ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ossiant::framework {
namespace {

using enumeration_test::FakeAdapter;
using enumeration_test::FakeDevice;
using enumeration_test::FakeDirect3D;
using enumeration_test::StandardAdapter;

void ExpectSameCombo(const DeviceCombo& a, const DeviceCombo& b) {
    EXPECT_EQ(a.adapterOrdinal, b.adapterOrdinal);
    EXPECT_EQ(a.deviceType, b.deviceType);
    EXPECT_EQ(a.adapterFormat, b.adapterFormat);
    EXPECT_EQ(a.backBufferFormat, b.backBufferFormat);
    EXPECT_EQ(a.windowed, b.windowed);
    EXPECT_EQ(a.depthStencilFormats, b.depthStencilFormats);
    EXPECT_EQ(a.multisampleTypes, b.multisampleTypes);
    EXPECT_EQ(a.multisampleQualities, b.multisampleQualities);
    EXPECT_EQ(a.vertexProcessingTypes, b.vertexProcessingTypes);
    EXPECT_EQ(a.presentIntervals, b.presentIntervals);
}

void ExpectSameAdapter(const AdapterInfo& a, const AdapterInfo& b) {
    EXPECT_EQ(a.adapterOrdinal, b.adapterOrdinal);
    EXPECT_STREQ(a.identifier.Description, b.identifier.Description);
    EXPECT_EQ(a.displayModes, b.displayModes);
    // ASSERT stops the helper before the index loops read past the shorter vector.
    ASSERT_EQ(a.devices.size(), b.devices.size());
    for (size_t d = 0; d < a.devices.size(); ++d) {
        const DeviceInfo& x = a.devices[d];
        const DeviceInfo& y = b.devices[d];
        EXPECT_EQ(x.deviceType, y.deviceType);
        EXPECT_EQ(x.adapterOrdinal, y.adapterOrdinal);
        // Caps are compared only through the marker, which tells which adapter and device they
        // came from.
        EXPECT_EQ(x.caps.MaxTextureWidth, y.caps.MaxTextureWidth);
        ASSERT_EQ(x.combos.size(), y.combos.size());
        for (size_t c = 0; c < x.combos.size(); ++c) ExpectSameCombo(x.combos[c], y.combos[c]);
    }
}

TEST(OutOfMemory, KeepsTheAdaptersBuiltBeforeTheFailure) {
    // Three adapters, each with extra modes and a reference device, so a failure can land inside
    // one adapter or between adapters; distinct descriptions catch adapters kept in the wrong
    // order.
    std::vector<FakeAdapter> adapters(3, StandardAdapter());
    for (size_t i = 0; i < adapters.size(); ++i) {
        std::snprintf(adapters[i].identifier.Description, sizeof adapters[i].identifier.Description, "adapter %zu",
                      i);
        adapters[i].modes.push_back({1024, 768, 60, D3DFMT_R5G6B5});
        adapters[i].modes.push_back({640, 480, 75, D3DFMT_X8R8G8B8});
        adapters[i].ref = FakeDevice{};
    }
    FakeDirect3D d3d(adapters);
    D3DEnumeration reference;
    reference.thresholds.minColorChannelBits = 5;
    ASSERT_EQ(reference.Enumerate(&d3d), S_OK);
    ASSERT_EQ(reference.adapters.size(), 3u);

    bool failedWithNone = false;
    bool failedWithSome = false;
    // failAt allocations are allowed before the failure; it grows until Enumerate needs no more
    // than that and returns S_OK, which ends the loop.
    for (long failAt = 0;; ++failAt) {
        ASSERT_LT(failAt, 1000000) << "enumeration never finished";
        D3DEnumeration enumeration;
        enumeration.thresholds = reference.thresholds;
        // Armed only now, so constructing the enumeration and copying thresholds are not counted.
        g_allocationsLeft = failAt;
        HRESULT hr = E_FAIL;
        try {
            hr = enumeration.Enumerate(&d3d);
        } catch (...) {
            // Disarmed before FAIL so gtest's own message allocations succeed.
            g_allocationsLeft = -1;
            FAIL() << "an exception escaped Enumerate at allocation " << failAt;
        }
        g_allocationsLeft = -1;
        SCOPED_TRACE(testing::Message() << "allocation " << failAt << " fails");
        if (hr == S_OK) {
            ASSERT_EQ(enumeration.adapters.size(), reference.adapters.size());
            for (size_t i = 0; i < reference.adapters.size(); ++i)
                ExpectSameAdapter(enumeration.adapters[i], reference.adapters[i]);
            break;
        }
        ASSERT_EQ(hr, E_OUTOFMEMORY);
        // A failed run must keep a strict prefix of the reference adapters, each identical to its
        // reference.
        ASSERT_LT(enumeration.adapters.size(), reference.adapters.size());
        for (size_t i = 0; i < enumeration.adapters.size(); ++i)
            ExpectSameAdapter(enumeration.adapters[i], reference.adapters[i]);
        (enumeration.adapters.empty() ? failedWithNone : failedWithSome) = true;
        // ASSERTs inside ExpectSameAdapter return only from that helper, so the loop stops here on
        // them.
        if (HasFatalFailure()) return;
    }
    // Both outcomes must occur: a failure before the first adapter is finished and one after.
    EXPECT_TRUE(failedWithNone);
    EXPECT_TRUE(failedWithSome);
}

}  // namespace
}  // namespace ossiant::framework
