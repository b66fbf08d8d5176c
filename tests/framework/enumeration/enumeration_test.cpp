// The enumeration against scripted Direct3D objects: which modes, devices
// and combinations survive, and the order of every list.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enumeration/enumeration.h"
#include "fake_direct3d.h"

namespace ossiant::framework {
namespace {

using enumeration_test::CapsMarker;
using enumeration_test::FakeAdapter;
using enumeration_test::FakeDevice;
using enumeration_test::FakeDirect3D;
using enumeration_test::StandardAdapter;

using Formats = std::vector<D3DFORMAT>;
using Modes = std::vector<D3DDISPLAYMODE>;
using Intervals = std::vector<UINT>;
using VpTypes = std::vector<VertexProcessingType>;

// Short names for the present interval values used by the PresentIntervals expectations.
constexpr UINT kImmediate = D3DPRESENT_INTERVAL_IMMEDIATE;
constexpr UINT kDefault = D3DPRESENT_INTERVAL_DEFAULT;
constexpr UINT kOne = D3DPRESENT_INTERVAL_ONE;
constexpr UINT kTwo = D3DPRESENT_INTERVAL_TWO;
constexpr UINT kThree = D3DPRESENT_INTERVAL_THREE;
constexpr UINT kFour = D3DPRESENT_INTERVAL_FOUR;

// Runs a fresh enumeration over fake Direct3D objects built from the given adapters, with the
// thresholds and device callback set before Enumerate is called; the returned lists are read after
// the fake has gone out of scope.
D3DEnumeration Enumerate(std::vector<FakeAdapter> adapters, const EnumerationThresholds& thresholds = {},
                         AcceptDeviceFn accept = nullptr) {
    FakeDirect3D d3d(std::move(adapters));
    D3DEnumeration enumeration;
    enumeration.thresholds = thresholds;
    enumeration.acceptDevice = std::move(accept);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void; a failing result is recorded and the test goes on.
    EXPECT_EQ(enumeration.Enumerate(&d3d), S_OK);
    return enumeration;
}

// Flattens adapters, then devices, then combinations in list order, so a position in the result
// reflects the enumeration's own ordering; the pointers are only valid while the enumeration
// lives.
std::vector<const DeviceCombo*> AllCombos(const D3DEnumeration& enumeration) {
    std::vector<const DeviceCombo*> combos;
    for (const AdapterInfo& adapter : enumeration.adapters)
        for (const DeviceInfo& device : adapter.devices)
            for (const DeviceCombo& combo : device.combos) combos.push_back(&combo);
    return combos;
}

// The adapter formats of the combinations, each once, in the order met.
Formats AdapterFormatsOf(const D3DEnumeration& enumeration) {
    // A linear search keeps the first-met order, which is what the expectations compare against,
    // not numeric format order.
    Formats formats;
    for (const DeviceCombo* combo : AllCombos(enumeration))
        if (std::find(formats.begin(), formats.end(), combo->adapterFormat) == formats.end())
            formats.push_back(combo->adapterFormat);
    return formats;
}

std::vector<D3DDEVTYPE> DeviceTypesOf(const AdapterInfo& adapter) {
    std::vector<D3DDEVTYPE> types;
    for (const DeviceInfo& device : adapter.devices) types.push_back(device.deviceType);
    return types;
}

// True when any combination, on any adapter or device, has the asked windowed flag.
bool HasWindowed(const D3DEnumeration& enumeration, bool windowed) {
    const auto combos = AllCombos(enumeration);
    return std::any_of(combos.begin(), combos.end(), [&](const DeviceCombo* c) { return c->windowed == windowed; });
}

// Default thresholds except the minimum colour channel bits, which decides whether 16-bit formats
// such as R5G6B5 are admitted.
EnumerationThresholds WithColorBits(UINT bits) {
    EnumerationThresholds thresholds;
    thresholds.minColorChannelBits = bits;
    return thresholds;
}

// The prefilled two adapters show that a failed enumeration clears the lists rather than leaving
// old entries.
TEST(Enumerate, WithoutDirect3DFailsAndLeavesNothing) {
    D3DEnumeration enumeration;
    enumeration.adapters.resize(2);
    EXPECT_EQ(enumeration.Enumerate(nullptr), E_FAIL);
    EXPECT_TRUE(enumeration.adapters.empty());
}

// Enumerating twice gives two adapters, not four, and an empty fake leaves none, so every call
// discards the previous results.
TEST(Enumerate, StartsFromScratchEachTime) {
    D3DEnumeration enumeration;
    FakeDirect3D two({StandardAdapter(), StandardAdapter()});
    ASSERT_EQ(enumeration.Enumerate(&two), S_OK);
    ASSERT_EQ(enumeration.Enumerate(&two), S_OK);
    EXPECT_EQ(enumeration.adapters.size(), 2u);
    FakeDirect3D none({});
    ASSERT_EQ(enumeration.Enumerate(&none), S_OK);
    EXPECT_TRUE(enumeration.adapters.empty());
}

// Adapters without a usable device are dropped; those kept carry their own
// ordinal and identifier down to every combination. A missing identifier
// leaves the names blank but keeps the adapter.
TEST(Enumerate, AdaptersKeepTheirOrdinalsWhenOthersAreDropped) {
    // Adapter 1's hardware device offers only D16, which fails the default depth threshold, so it
    // has no combination and the adapter is dropped; adapter 3's identifier query fails, leaving
    // its description blank.
    std::vector<FakeAdapter> adapters(4, StandardAdapter());
    std::snprintf(adapters[0].identifier.Description, sizeof adapters[0].identifier.Description, "first");
    std::snprintf(adapters[1].identifier.Description, sizeof adapters[1].identifier.Description, "second");
    std::snprintf(adapters[2].identifier.Description, sizeof adapters[2].identifier.Description, "third");
    std::snprintf(adapters[3].identifier.Description, sizeof adapters[3].identifier.Description, "fourth");
    adapters[1].hal->depthFormats = {D3DFMT_D16};
    adapters[3].identifierFails = true;
    const D3DEnumeration enumeration = Enumerate(adapters);

    // The kept adapters shift to positions 0, 1 and 2 but keep ordinals 0, 2 and 3.
    const UINT ordinals[] = {0, 2, 3};
    const char* descriptions[] = {"first", "third", ""};
    ASSERT_EQ(enumeration.adapters.size(), std::size(ordinals));
    for (size_t i = 0; i < std::size(ordinals); ++i) {
        const AdapterInfo& adapter = enumeration.adapters[i];
        SCOPED_TRACE(testing::Message() << "adapter " << ordinals[i]);
        EXPECT_EQ(adapter.adapterOrdinal, ordinals[i]);
        EXPECT_STREQ(adapter.identifier.Description, descriptions[i]);
        ASSERT_EQ(adapter.devices.size(), 1u);
        const DeviceInfo& device = adapter.devices[0];
        EXPECT_EQ(device.adapterOrdinal, ordinals[i]);
        // CapsMarker ties the caps to an ordinal and device type, so a match proves the caps were
        // read from this adapter's own hardware device.
        EXPECT_EQ(device.caps.MaxTextureWidth, CapsMarker(ordinals[i], D3DDEVTYPE_HAL));
        ASSERT_FALSE(device.combos.empty());
        for (const DeviceCombo& combo : device.combos) {
            EXPECT_EQ(combo.adapterOrdinal, ordinals[i]);
            EXPECT_EQ(combo.deviceType, D3DDEVTYPE_HAL);
        }
    }
}

// Modes are reported out of order, with repeated widths at other heights,
// refresh rates and formats, and some below the size threshold.
TEST(DisplayModes, KeptBySizeAndColourBitsThenSorted) {
    // Under the defaults 320x240, 640x400 and 600x800 fall below 640x480 in width or height and
    // are dropped, while 800x480 is kept.
    FakeAdapter adapter = StandardAdapter();
    adapter.modes = {
        {1024, 768, 75, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_R5G6B5},   {640, 480, 60, D3DFMT_X8R8G8B8},
        {1280, 1024, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X1R5G5B5}, {1024, 768, 60, D3DFMT_X8R8G8B8},
        {800, 600, 85, D3DFMT_X8R8G8B8},  {320, 240, 60, D3DFMT_X8R8G8B8},  {640, 400, 70, D3DFMT_X8R8G8B8},
        {600, 800, 60, D3DFMT_X8R8G8B8},  {640, 480, 60, D3DFMT_R5G6B5},    {800, 600, 60, D3DFMT_X8R8G8B8},
        {800, 480, 60, D3DFMT_X8R8G8B8},
    };
    struct Case {
        const char* name;
        EnumerationThresholds thresholds;
        Modes modes;
        Formats adapterFormats;  // in the order met: candidate order, not numeric
    };
    // Admits 5-bit channels but needs at least 1024x768, so the only X1R5G5B5 mode, at 800x600,
    // never survives.
    EnumerationThresholds from1024 = WithColorBits(5);
    from1024.minFullscreenWidth = 1024;
    from1024.minFullscreenHeight = 768;
    // Keeps 8-bit channels, so only X8R8G8B8 modes pass, now from 800x600 up.
    EnumerationThresholds from800 = WithColorBits(8);
    from800.minFullscreenWidth = 800;
    from800.minFullscreenHeight = 600;
    // Kept modes sort by width, then height, then format, then refresh rate: at 800x600 the
    // X8R8G8B8 modes at 60 and 85 come before X1R5G5B5 at 60, and at 640x480 X8R8G8B8 comes before
    // R5G6B5.
    const Case cases[] = {
        {"defaults: X8R8G8B8 only, at least 640x480",
         {},
         {{640, 480, 60, D3DFMT_X8R8G8B8},
          {800, 480, 60, D3DFMT_X8R8G8B8},
          {800, 600, 60, D3DFMT_X8R8G8B8},
          {800, 600, 85, D3DFMT_X8R8G8B8},
          {1024, 768, 60, D3DFMT_X8R8G8B8},
          {1024, 768, 75, D3DFMT_X8R8G8B8},
          {1280, 1024, 60, D3DFMT_X8R8G8B8}},
         {D3DFMT_X8R8G8B8}},
        {"5-bit channels admitted: format sorts before refresh rate",
         WithColorBits(5),
         {{640, 480, 60, D3DFMT_X8R8G8B8},
          {640, 480, 60, D3DFMT_R5G6B5},
          {800, 480, 60, D3DFMT_X8R8G8B8},
          {800, 600, 60, D3DFMT_X8R8G8B8},
          {800, 600, 85, D3DFMT_X8R8G8B8},
          {800, 600, 60, D3DFMT_X1R5G5B5},
          {1024, 768, 60, D3DFMT_X8R8G8B8},
          {1024, 768, 75, D3DFMT_X8R8G8B8},
          {1024, 768, 60, D3DFMT_R5G6B5},
          {1280, 1024, 60, D3DFMT_X8R8G8B8}},
         {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5}},
        {"at least 800x600",
         from800,
         {{800, 600, 60, D3DFMT_X8R8G8B8},
          {800, 600, 85, D3DFMT_X8R8G8B8},
          {1024, 768, 60, D3DFMT_X8R8G8B8},
          {1024, 768, 75, D3DFMT_X8R8G8B8},
          {1280, 1024, 60, D3DFMT_X8R8G8B8}},
         {D3DFMT_X8R8G8B8}},
        {"at least 1024x768 with 5-bit channels: X1R5G5B5 never met",
         from1024,
         {{1024, 768, 60, D3DFMT_X8R8G8B8},
          {1024, 768, 75, D3DFMT_X8R8G8B8},
          {1024, 768, 60, D3DFMT_R5G6B5},
          {1280, 1024, 60, D3DFMT_X8R8G8B8}},
         {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}},
    };
    // Each case enumerates the same reported modes afresh, so only the thresholds differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const D3DEnumeration enumeration = Enumerate({adapter}, c.thresholds);
        ASSERT_EQ(enumeration.adapters.size(), 1u);
        EXPECT_EQ(enumeration.adapters[0].displayModes, c.modes);
        EXPECT_EQ(AdapterFormatsOf(enumeration), c.adapterFormats);
    }
}

// A 16-bit desktop: the 16-bit modes fail the colour threshold, so only
// X8R8G8B8 modes are kept, the desktop format is no adapter format and no
// windowed combination exists.
TEST(DisplayModes, SixteenBitDesktop) {
    struct Case {
        const char* name;
        D3DFORMAT desktop;
        Modes reported;
        bool adapterListed;
        bool windowed;
    };
    // Both 16-bit formats appear at both sizes, mixed with X8R8G8B8, in no sorted order.
    const Modes mixed = {{800, 600, 60, D3DFMT_R5G6B5},   {800, 600, 60, D3DFMT_X8R8G8B8},
                         {640, 480, 60, D3DFMT_X1R5G5B5}, {640, 480, 60, D3DFMT_X8R8G8B8},
                         {640, 480, 60, D3DFMT_R5G6B5}};
    // With only 16-bit modes reported nothing passes the default colour threshold, so the adapter
    // has no mode and is not listed.
    const Case cases[] = {
        {"R5G6B5 desktop", D3DFMT_R5G6B5, mixed, true, false},
        {"X1R5G5B5 desktop", D3DFMT_X1R5G5B5, mixed, true, false},
        {"X8R8G8B8 desktop", D3DFMT_X8R8G8B8, mixed, true, true},
        {"only 16-bit modes", D3DFMT_R5G6B5,
         {{800, 600, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X1R5G5B5}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdapter adapter = StandardAdapter();
        adapter.desktopFormat = c.desktop;
        adapter.modes = c.reported;
        const D3DEnumeration enumeration = Enumerate({adapter});
        ASSERT_EQ(enumeration.adapters.size(), c.adapterListed ? 1u : 0u);
        if (!c.adapterListed) continue;
        // The same two X8R8G8B8 modes survive whatever the desktop format, sorted 640 before 800.
        const Modes expected = {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}};
        EXPECT_EQ(enumeration.adapters[0].displayModes, expected);
        EXPECT_EQ(AdapterFormatsOf(enumeration), Formats{D3DFMT_X8R8G8B8});
        // Full-screen combinations exist in every listed case; a windowed one only when the
        // desktop format is itself X8R8G8B8, an adapter format.
        EXPECT_TRUE(HasWindowed(enumeration, false));
        EXPECT_EQ(HasWindowed(enumeration, true), c.windowed);
    }
}

TEST(Devices, HardwareThenSoftwareThenReference) {
    // A device offering only D16 fails the default 24-bit depth minimum, has no combination and is
    // therefore not listed.
    FakeDevice d16Only;
    d16Only.depthFormats = {D3DFMT_D16};
    struct Case {
        const char* name;
        // An empty optional is a device whose caps fail, as the case names say; that device type
        // is left out.
        std::optional<FakeDevice> hal, sw, ref;
        std::vector<D3DDEVTYPE> listed;  // empty: the adapter is dropped
    };
    const Case cases[] = {
        {"all three", FakeDevice{}, FakeDevice{}, FakeDevice{}, {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF}},
        {"software caps fail", FakeDevice{}, std::nullopt, FakeDevice{}, {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}},
        {"hardware caps fail", std::nullopt, FakeDevice{}, FakeDevice{}, {D3DDEVTYPE_SW, D3DDEVTYPE_REF}},
        {"hardware has only D16", d16Only, FakeDevice{}, FakeDevice{}, {D3DDEVTYPE_SW, D3DDEVTYPE_REF}},
        {"reference only", std::nullopt, std::nullopt, FakeDevice{}, {D3DDEVTYPE_REF}},
        {"every device has only D16", d16Only, d16Only, d16Only, {}},
        {"no caps at all", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdapter adapter = StandardAdapter();
        adapter.hal = c.hal;
        adapter.sw = c.sw;
        adapter.ref = c.ref;
        const D3DEnumeration enumeration = Enumerate({adapter});
        // No listed device means no usable device, so the adapter itself must be gone.
        if (c.listed.empty()) {
            EXPECT_TRUE(enumeration.adapters.empty());
            continue;
        }
        ASSERT_EQ(enumeration.adapters.size(), 1u);
        EXPECT_EQ(DeviceTypesOf(enumeration.adapters[0]), c.listed);
        for (const DeviceInfo& device : enumeration.adapters[0].devices) {
            // Each listed device carries the caps of its own type, and its combinations carry that
            // same type.
            EXPECT_EQ(device.caps.MaxTextureWidth, CapsMarker(0, device.deviceType));
            for (const DeviceCombo& combo : device.combos) EXPECT_EQ(combo.deviceType, device.deviceType);
        }
    }
}

// With the default minimum of 24 depth bits a device offering only D16 has
// no combination.
TEST(Combos, DepthStencilFormats) {
    struct Case {
        const char* name;
        Formats offered;
        EnumerationThresholds thresholds;
        std::function<bool(D3DFORMAT, D3DFORMAT, D3DFORMAT)> matches;
        bool listed;
        Formats expected;
    };
    // Offered in a scrambled order to show the kept list follows a fixed order of its own, not the
    // device's.
    const Formats all = {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24X4S4, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8};
    EnumerationThresholds stencil;
    stencil.minStencilBits = 1;
    EnumerationThresholds depth15;
    depth15.minDepthBits = 15;
    EnumerationThresholds noDepthBuffer;
    noDepthBuffer.usesDepthBuffer = false;
    // Kept formats come out as D16, D15S1, D24X8, D24S8, D24X4S4, D32 whatever the offered order;
    // asking for a stencil bit keeps D24S8 and D24X4S4, D15S1 failing the default 24 depth bits.
    const Case cases[] = {
        {"only D16", {D3DFMT_D16}, {}, nullptr, false, {}},
        {"D16 and D24S8", {D3DFMT_D16, D3DFMT_D24S8}, {}, nullptr, true, {D3DFMT_D24S8}},
        {"all, at least 24 bits", all, {}, nullptr, true, {D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32}},
        {"all, with stencil", all, stencil, nullptr, true, {D3DFMT_D24S8, D3DFMT_D24X4S4}},
        {"all, at least 15 bits",
         all,
         depth15,
         nullptr,
         true,
         {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32}},
        {"D24S8 does not match the back buffer",
         {D3DFMT_D24S8, D3DFMT_D32},
         {},
         [](D3DFORMAT, D3DFORMAT, D3DFORMAT ds) { return ds != D3DFMT_D24S8; },
         true,
         {D3DFMT_D32}},
        {"nothing matches", all, {}, [](D3DFORMAT, D3DFORMAT, D3DFORMAT) { return false; }, false, {}},
        {"no depth buffer wanted: an empty list is fine", {D3DFMT_D16}, noDepthBuffer, nullptr, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.depthFormats = c.offered;
        device.depthMatches = c.matches;
        const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)}, c.thresholds);
        // Dropped when no combination is left; with no combinations the loop below checks nothing.
        ASSERT_EQ(enumeration.adapters.size(), c.listed ? 1u : 0u);
        const auto combos = AllCombos(enumeration);
        if (c.listed) {
            EXPECT_FALSE(combos.empty());
        }
        for (const DeviceCombo* combo : combos) EXPECT_EQ(combo->depthStencilFormats, c.expected);
    }
    // The match is asked with the combination's back buffer format.
    FakeDevice device;
    // A single depth format, so whether any combination survives depends only on the match
    // callback.
    device.depthFormats = {D3DFMT_D24S8};
    // Only an X8R8G8B8 adapter with an A8R8G8B8 back buffer matches, so every surviving
    // combination having that back buffer shows the second argument is the combination's back
    // buffer format.
    device.depthMatches = [](D3DFORMAT adapterFormat, D3DFORMAT backBuffer, D3DFORMAT) {
        return adapterFormat == D3DFMT_X8R8G8B8 && backBuffer == D3DFMT_A8R8G8B8;
    };
    const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)});
    const auto combos = AllCombos(enumeration);
    ASSERT_FALSE(combos.empty());
    for (const DeviceCombo* combo : combos) EXPECT_EQ(combo->backBufferFormat, D3DFMT_A8R8G8B8);
}

// Every back buffer format fits here, so the order and the alpha threshold
// show; each pair comes full-screen first, then windowed.
TEST(Combos, BackBufferFormatsInOrderFullScreenFirst) {
    struct Case {
        UINT minAlpha;
        Formats expected;  // empty: the adapter is dropped
    };
    // Alpha minimums of 1 keep the formats with any alpha; 4 also drops A1R5G5B5 and A2B10G10R10,
    // whose alpha is under 4 bits; 9 exceeds the 8-bit maximum here, so nothing is kept and the
    // adapter goes.
    const Case cases[] = {
        {0,
         {D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
          D3DFMT_R3G3B2, D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10}},
        {1, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A8R3G3B2, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10}},
        {4, {D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2, D3DFMT_A4R4G4B4}},
        {9, {}},
    };
    // Every back buffer fits the adapter format, so only the alpha threshold decides which
    // survive.
    FakeAdapter adapter = StandardAdapter();
    adapter.backBufferFits = [](D3DFORMAT, D3DFORMAT) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minimum alpha bits " << c.minAlpha);
        EnumerationThresholds thresholds;
        thresholds.minAlphaChannelBits = c.minAlpha;
        const D3DEnumeration enumeration = Enumerate({adapter}, thresholds);
        ASSERT_EQ(enumeration.adapters.size(), c.expected.empty() ? 0u : 1u);
        const auto combos = AllCombos(enumeration);
        // Each format yields a full-screen then a windowed combination, so combination i has
        // format expected[i / 2] and is windowed when i is odd; for example, i = 3 is expected[1],
        // windowed.
        ASSERT_EQ(combos.size(), 2 * c.expected.size());
        for (size_t i = 0; i < combos.size(); ++i) {
            EXPECT_EQ(combos[i]->adapterFormat, D3DFMT_X8R8G8B8);
            EXPECT_EQ(combos[i]->backBufferFormat, c.expected[i / 2]) << "combination " << i;
            EXPECT_EQ(combos[i]->windowed, i % 2 == 1) << "combination " << i;
        }
    }
}

TEST(Combos, WindowedAndFullScreenRequirements) {
    struct Case {
        const char* name;
        bool requiresWindowed;
        bool requiresFullscreen;
        std::vector<bool> windowed;  // of the combinations in order
    };
    // The standard adapter gives two back buffer formats, each full-screen then windowed; a
    // requirement keeps only the combinations with that windowed flag.
    const Case cases[] = {
        {"either", false, false, {false, true, false, true}},
        {"windowed only", true, false, {true, true}},
        {"full screen only", false, true, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnumerationThresholds thresholds;
        thresholds.requiresWindowed = c.requiresWindowed;
        thresholds.requiresFullscreen = c.requiresFullscreen;
        const D3DEnumeration enumeration = Enumerate({StandardAdapter()}, thresholds);
        std::vector<bool> windowed;
        for (const DeviceCombo* combo : AllCombos(enumeration)) windowed.push_back(combo->windowed);
        EXPECT_EQ(windowed, c.windowed);
    }
}

// Types come with their quality counts, asked per back buffer format and
// windowed flag; a back buffer without even "none" has no combination.
TEST(Combos, MultisampleTypesWithTheirQualities) {
    // Back buffers other than X8R8G8B8 report zero qualities even for no multisampling and are
    // dropped; windowed, only NONE and 4 samples have a non-zero count.
    FakeDevice device;
    device.qualities = [](D3DFORMAT backBuffer, bool windowed, D3DMULTISAMPLE_TYPE type) -> DWORD {
        if (backBuffer != D3DFMT_X8R8G8B8) return 0;
        switch (type) {
            case D3DMULTISAMPLE_NONE: return 1;
            case D3DMULTISAMPLE_NONMASKABLE: return windowed ? 0 : 4;
            case D3DMULTISAMPLE_2_SAMPLES: return windowed ? 0 : 3;
            case D3DMULTISAMPLE_4_SAMPLES: return 2;
            case D3DMULTISAMPLE_16_SAMPLES: return windowed ? 0 : 1;
            default: return 0;
        }
    };
    struct Case {
        bool windowed;
        std::vector<D3DMULTISAMPLE_TYPE> types;
        std::vector<DWORD> qualities;
    };
    const Case cases[] = {
        {false,
         {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_NONMASKABLE, D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES,
          D3DMULTISAMPLE_16_SAMPLES},
         {1, 4, 3, 2, 1}},
        {true, {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES}, {1, 2}},
    };
    // Two combinations remain: X8R8G8B8 full-screen, then windowed, matching the order of the
    // cases.
    const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)});
    const auto combos = AllCombos(enumeration);
    ASSERT_EQ(combos.size(), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].windowed ? "windowed" : "full screen");
        EXPECT_EQ(combos[i]->backBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(combos[i]->windowed, cases[i].windowed);
        EXPECT_EQ(combos[i]->multisampleTypes, cases[i].types);
        EXPECT_EQ(combos[i]->multisampleQualities, cases[i].qualities);
    }
}

TEST(Combos, VertexProcessingFromTheCaps) {
    const DWORD hwtl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    const DWORD pure = D3DDEVCAPS_PUREDEVICE;
    struct Case {
        const char* name;
        DWORD devCaps;
        bool mixed;
        VpTypes expected;
    };
    // Hardware, pure and mixed types all need hardware T&L; pure also needs the pure device cap,
    // and mixed is listed only when asked for; the order is pure, hardware, mixed, software.
    const Case cases[] = {
        {"no hardware T&L", 0, false, {SOFTWARE_VP}},
        {"no hardware T&L, mixed wanted", 0, true, {SOFTWARE_VP}},
        {"pure without hardware T&L", pure, true, {SOFTWARE_VP}},
        {"hardware T&L", hwtl, false, {HARDWARE_VP, SOFTWARE_VP}},
        {"hardware T&L, mixed wanted", hwtl, true, {HARDWARE_VP, MIXED_VP, SOFTWARE_VP}},
        {"pure device", hwtl | pure, false, {PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}},
        {"pure device, mixed wanted", hwtl | pure, true, {PURE_HARDWARE_VP, HARDWARE_VP, MIXED_VP, SOFTWARE_VP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.devCaps = c.devCaps;
        EnumerationThresholds thresholds;
        thresholds.usesMixedVertexProcessing = c.mixed;
        const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)}, thresholds);
        const auto combos = AllCombos(enumeration);
        ASSERT_FALSE(combos.empty());
        for (const DeviceCombo* combo : combos) EXPECT_EQ(combo->vertexProcessingTypes, c.expected);
    }
}

// A refused behaviour flag drops that type only; refusing every type drops
// the combination, and with it the device and the adapter.
TEST(Combos, AcceptDeviceRefusesBehaviourFlags) {
    struct Case {
        const char* name;
        std::vector<DWORD> refused;
        VpTypes expected;  // empty: nothing is listed
    };
    // Each case refuses the listed behaviour flag values; refusing one value removes only the type
    // the case name gives, and the rest keep their order.
    const Case cases[] = {
        {"accept all", {}, {PURE_HARDWARE_VP, HARDWARE_VP, MIXED_VP, SOFTWARE_VP}},
        {"refuse pure", {0x50}, {HARDWARE_VP, MIXED_VP, SOFTWARE_VP}},
        {"refuse hardware", {0x40}, {PURE_HARDWARE_VP, MIXED_VP, SOFTWARE_VP}},
        {"refuse mixed", {0x80}, {PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}},
        {"refuse software", {0x20}, {PURE_HARDWARE_VP, HARDWARE_VP, MIXED_VP}},
        {"refuse all", {0x20, 0x40, 0x50, 0x80}, {}},
    };
    FakeDevice device;
    device.devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    EnumerationThresholds thresholds;
    thresholds.usesMixedVertexProcessing = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepts unless the behaviour flags are among the refused values; caps and formats are
        // ignored.
        const auto accept = [&](const D3DCAPS9&, DWORD flags, D3DFORMAT, D3DFORMAT) {
            return std::find(c.refused.begin(), c.refused.end(), flags) == c.refused.end();
        };
        const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)}, thresholds, accept);
        // With every type refused no combination is left, so the device and then the adapter are
        // dropped too.
        ASSERT_EQ(enumeration.adapters.size(), c.expected.empty() ? 0u : 1u);
        for (const DeviceCombo* combo : AllCombos(enumeration)) EXPECT_EQ(combo->vertexProcessingTypes, c.expected);
    }
}

// The callback is handed the device's own caps and the combination's
// formats, so a refusal on any of them removes exactly those combinations.
TEST(Combos, AcceptDeviceSeesCapsAndFormats) {
    // The extra X1R5G5B5 mode gives a second adapter format under 5-bit thresholds, and the
    // reference device gives a second device type, so each refusal removes only part of the
    // combinations.
    FakeAdapter adapter = StandardAdapter();
    adapter.modes.push_back({800, 600, 60, D3DFMT_X1R5G5B5});
    adapter.ref = FakeDevice{};
    struct Case {
        const char* name;
        AcceptDeviceFn accept;
        std::function<bool(const DeviceCombo&)> expectedGone;
    };
    const Case cases[] = {
        {"refuse the A8R8G8B8 back buffer",
         [](const D3DCAPS9&, DWORD, D3DFORMAT, D3DFORMAT bb) { return bb != D3DFMT_A8R8G8B8; },
         [](const DeviceCombo& c) { return c.backBufferFormat == D3DFMT_A8R8G8B8; }},
        {"refuse the X1R5G5B5 adapter format",
         [](const D3DCAPS9&, DWORD, D3DFORMAT af, D3DFORMAT) { return af != D3DFMT_X1R5G5B5; },
         [](const DeviceCombo& c) { return c.adapterFormat == D3DFMT_X1R5G5B5; }},
        {"refuse the reference device by its caps",
         [](const D3DCAPS9& caps, DWORD, D3DFORMAT, D3DFORMAT) { return caps.DeviceType != D3DDEVTYPE_REF; },
         [](const DeviceCombo& c) { return c.deviceType == D3DDEVTYPE_REF; }},
        {"refuse the hardware device by its caps",
         [](const D3DCAPS9& caps, DWORD, D3DFORMAT, D3DFORMAT) {
             // The HAL marker for ordinal 0 is what the standard adapter's hardware device
             // reports, so this refuses only that device.
             return caps.MaxTextureWidth != CapsMarker(0, D3DDEVTYPE_HAL);
         },
         [](const DeviceCombo& c) { return c.deviceType == D3DDEVTYPE_HAL; }},
    };
    // The baseline without a callback; each case expects the baseline minus exactly the
    // combinations it refuses, in the same order.
    const D3DEnumeration all = Enumerate({adapter}, WithColorBits(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const D3DEnumeration enumeration = Enumerate({adapter}, WithColorBits(5), c.accept);
        std::vector<const DeviceCombo*> expected;
        for (const DeviceCombo* combo : AllCombos(all))
            if (!c.expectedGone(*combo)) expected.push_back(combo);
        const auto combos = AllCombos(enumeration);
        // Guards that a refusal leaves something to compare, so the order check below is
        // meaningful.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(combos.size(), expected.size());
        for (size_t i = 0; i < combos.size(); ++i) {
            EXPECT_EQ(combos[i]->deviceType, expected[i]->deviceType);
            EXPECT_EQ(combos[i]->adapterFormat, expected[i]->adapterFormat);
            EXPECT_EQ(combos[i]->backBufferFormat, expected[i]->backBufferFormat);
            EXPECT_EQ(combos[i]->windowed, expected[i]->windowed);
        }
    }
}

TEST(Combos, PresentIntervals) {
    struct Case {
        const char* name;
        DWORD caps;
        Intervals fullscreen;
        Intervals windowed;
    };
    // Default is always listed, immediate before it when supported; full-screen also gets any of
    // one to four in the caps, windowed only one, so "two and four only" gives default alone when
    // windowed.
    const Case cases[] = {
        {"immediate and one", kImmediate | kOne, {kImmediate, kDefault, kOne}, {kImmediate, kDefault, kOne}},
        {"every interval",
         kImmediate | kOne | kTwo | kThree | kFour,
         {kImmediate, kDefault, kOne, kTwo, kThree, kFour},
         {kImmediate, kDefault, kOne}},
        {"none listed", 0, {kDefault}, {kDefault}},
        {"two and four only", kTwo | kFour, {kDefault, kTwo, kFour}, {kDefault}},
        {"one only", kOne, {kDefault, kOne}, {kDefault, kOne}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.presentationIntervals = c.caps;
        const D3DEnumeration enumeration = Enumerate({StandardAdapter(device)});
        const auto combos = AllCombos(enumeration);
        ASSERT_FALSE(combos.empty());
        // Full-screen and windowed combinations of the same device get different lists from the
        // same caps.
        for (const DeviceCombo* combo : combos)
            EXPECT_EQ(combo->presentIntervals, combo->windowed ? c.windowed : c.fullscreen);
    }
}

}  // namespace
}  // namespace ossiant::framework
