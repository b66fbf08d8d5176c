// The parameter/result list: the framework's fourteen entries after the
// test's own, written from the settings and read back by position.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/parameter_entries.h"
#include "app_test_support.h"

namespace apptest {
namespace {

using ossiant::framework::D3DEnumeration;
using ossiant::framework::TestResults;
using ossiant::framework::TestSettings;

// GetParameters reports this count as the full list length in the length query below.
constexpr int kProbeLength = 15;  // one entry of its own + the framework's

// Zeroes the list first, so any field GetParameters leaves alone reads as 0 or an empty text.
// EXPECT rather than ASSERT lets the caller still get the list after a failed call.
std::vector<TestParameter> List(probe::CFrameworkProbeTest& test) {
    std::vector<TestParameter> list(kProbeLength);
    std::memset(list.data(), 0, list.size() * sizeof(TestParameter));
    int32_t count = kProbeLength;
    EXPECT_EQ(test.GetParameters(list.data(), &count), 0);
    return list;
}

// Finds an entry by name, so checks do not depend on position. A missing name records a failure
// and returns a static zeroed entry, so the caller can keep reading fields.
const TestParameter& Entry(const std::vector<TestParameter>& list, const char* name) {
    for (const TestParameter& entry : list)
        if (std::strcmp(entry.name, name) == 0) return entry;
    static TestParameter missing{};
    ADD_FAILURE() << "no entry " << name;
    return missing;
}

TEST(FrameworkEntries, FreshObjectReportsTheDefaults) {
    probe::CFrameworkProbeTest test;
    std::vector<TestParameter> list = List(test);

    struct Expected {
        const char* name;
        const char* caption;
        ParameterKind kind;
        ParameterType type;
        const char* text;  // null: not checked here
    };
    // Texts left null depend on this machine's adapter and vertex-processing lists and are checked
    // against the enumeration at the end.
    const Expected expected[] = {
        {"Adapter", "Adapter", ParameterKind::PARAMETER, ParameterType::INT, nullptr},
        {"Device", "Device", ParameterKind::PARAMETER, ParameterType::INT, "Hardware"},
        {"Window Mode", "Window Mode", ParameterKind::PARAMETER, ParameterType::INT, "Windowed"},
        {"Display Width", "Display Width", ParameterKind::PARAMETER, ParameterType::INT, "640"},
        {"Display Height", "Display Height", ParameterKind::PARAMETER, ParameterType::INT, "480"},
        {"Refresh Rate", "Refresh Rate", ParameterKind::PARAMETER, ParameterType::INT, "60 Hz"},
        {"Vertex Processing", "Vertex Processing", ParameterKind::PARAMETER, ParameterType::INT, nullptr},
        {"FPS", "FPS", ParameterKind::RESULT, ParameterType::FLOAT, "0.00 frames / second"},
        {"Screenshot", "Create Screenshot", ParameterKind::PARAMETER, ParameterType::INT, "Disabled"},
        {"Screenshot Format", "Screenshot File Format", ParameterKind::PARAMETER, ParameterType::INT, "BMP"},
        {"Screenshot Source", "Screenshot Source", ParameterKind::PARAMETER, ParameterType::INT,
         "Render Target Surface"},
        {"Screenshot File", "Screenshot File Name", ParameterKind::RESULT, ParameterType::URL,
         "ScreenShot does not created"},
        {"Testing Time (sec.)", "Testing Time (sec.)", ParameterKind::PARAMETER, ParameterType::FLOAT, "10.00"},
        {"Logging (sec.)", "Logging (sec.)", ParameterKind::PARAMETER, ParameterType::FLOAT, "0 (Disabled)"},
    };
    EXPECT_STREQ(list[0].name, "Triangles");
    // The framework's fourteen entries start after the probe's single own entry, hence the offset
    // of one.
    for (int i = 0; i < 14; ++i) {
        const TestParameter& entry = list[static_cast<size_t>(i + 1)];
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(entry.name, expected[i].name);
        EXPECT_STREQ(entry.caption, expected[i].caption);
        EXPECT_EQ(entry.kind, expected[i].kind);
        EXPECT_EQ(entry.type, expected[i].type);
        if (expected[i].text) {
            EXPECT_STREQ(entry.text, expected[i].text);
        }
    }
    EXPECT_EQ(Entry(list, "FPS").floatValue, 0.0f);
    EXPECT_EQ(Entry(list, "Refresh Rate").intValue, 60);
    EXPECT_FLOAT_EQ(Entry(list, "Testing Time (sec.)").floatValue, 10.0f);
    // A source value of 1 reads as "Render Target Surface"; the by-position test shows 0 reading
    // as "Frame Buffer Surface".
    EXPECT_EQ(Entry(list, "Screenshot Source").intValue, 1);

    // The adapter and vertex processing texts come from this machine's lists.
    const D3DEnumeration& enumeration = test.settingsEnumeration();
    ASSERT_FALSE(enumeration.adapters.empty());
    EXPECT_STREQ(Entry(list, "Adapter").text, enumeration.adapters[0].identifier.Description);
    EXPECT_NE(std::strstr(Entry(list, "Vertex Processing").text, "Vertex Processing"), nullptr);
}

TEST(FrameworkEntries, LengthQueriesAndWrongLengths) {
    probe::CFrameworkProbeTest test;
    // A null count is refused outright. A null list with a count acts as a length query and writes
    // 15 whatever the count held, here -1.
    EXPECT_EQ(test.GetParameters(nullptr, nullptr), E_INVALIDARG);
    int32_t count = -1;
    EXPECT_EQ(test.GetParameters(nullptr, &count), 0);
    EXPECT_EQ(count, kProbeLength);

    // One short: nothing is written.
    std::vector<TestParameter> list(kProbeLength);
    // Filling with 0x5A bytes makes any write visible: each kind field reads back 0x5A5A5A5A only
    // if the call left it untouched.
    std::memset(list.data(), 0x5A, list.size() * sizeof(TestParameter));
    count = kProbeLength - 1;
    EXPECT_EQ(test.GetParameters(list.data(), &count), E_INVALIDARG);
    for (const TestParameter& entry : list) EXPECT_EQ(static_cast<int>(entry.kind), 0x5A5A5A5A);
    // A real list with a null count is refused as well.
    EXPECT_EQ(test.GetParameters(list.data(), nullptr), E_INVALIDARG);
}

TEST(FrameworkEntries, SetParametersTakesValuesByPosition) {
    probe::CFrameworkProbeTest test;
    std::vector<TestParameter> list = List(test);
    // Index 0 is the probe's own Triangles entry. The framework's entries follow from 1 (Adapter),
    // so Window Mode is 3 and Logging is 14.
    list[0].intValue = 5;
    list[3].intValue = 1;      // Window Mode
    list[4].intValue = 1024;   // Display Width
    list[5].intValue = 768;
    list[6].intValue = 75;
    list[9].intValue = 1;      // Screenshot
    list[10].intValue = 1;     // DDS
    list[11].intValue = 0;     // frame buffer
    list[13].floatValue = 7.5f;
    list[14].floatValue = 2.5f;
    // Results and texts are ignored.
    list[8].floatValue = 999.0f;
    // FPS at 8 and Screenshot File at 12 are results, and texts are never read back, so none of
    // these writes may reach the settings or results.
    std::strcpy(list[12].text, "file:///elsewhere");
    std::strcpy(list[1].text, "Another adapter");
    EXPECT_EQ(test.SetParameters(list.data(), kProbeLength), 0);

    EXPECT_EQ(test.triangleCount, 5);
    EXPECT_TRUE(test.settings.fullscreen);
    EXPECT_EQ(test.settings.displayWidth, 1024);
    EXPECT_EQ(test.settings.refreshRate, 75);
    EXPECT_EQ(test.settings.screenshotEnabled, 1);
    EXPECT_EQ(test.settings.screenshotFormat, 1);
    EXPECT_EQ(test.settings.screenshotSource, 0);
    EXPECT_FLOAT_EQ(test.settings.testingTime, 7.5f);
    EXPECT_FLOAT_EQ(test.settings.logInterval, 2.5f);
    // The 999 written into the FPS entry left results.fps at its initial 0.
    EXPECT_EQ(test.results.fps, 0.0f);

    std::vector<TestParameter> back = List(test);
    EXPECT_STREQ(Entry(back, "Window Mode").text, "Fullscreen");
    EXPECT_STREQ(Entry(back, "Display Width").text, "1024");
    EXPECT_STREQ(Entry(back, "Display Height").text, "768");
    EXPECT_STREQ(Entry(back, "Refresh Rate").text, "75 Hz");
    EXPECT_STREQ(Entry(back, "Screenshot").text, "Enabled");
    EXPECT_STREQ(Entry(back, "Screenshot Format").text, "DDS");
    EXPECT_STREQ(Entry(back, "Screenshot Source").text, "Frame Buffer Surface");
    EXPECT_STREQ(Entry(back, "Testing Time (sec.)").text, "7.50");
    EXPECT_STREQ(Entry(back, "Logging (sec.)").text, "2.50");
    // Enabled with no run yet: a link to the empty path.
    EXPECT_STREQ(Entry(back, "Screenshot File").text, "file://");

    // Windowed again: the texts show the window's size, the values keep the mode.
    back[3].intValue = 0;
    // With the window mode back at 0, the size texts report the window's 640x480 while the width
    // intValue still holds 1024.
    EXPECT_EQ(test.SetParameters(back.data(), kProbeLength), 0);
    std::vector<TestParameter> windowed = List(test);
    EXPECT_STREQ(Entry(windowed, "Display Width").text, "640");
    EXPECT_EQ(Entry(windowed, "Display Width").intValue, 1024);
    EXPECT_STREQ(Entry(windowed, "Display Height").text, "480");
}

TEST(FrameworkEntries, AListOfAnotherLengthIsRefusedAndChangesNothing) {
    probe::CFrameworkProbeTest test;
    std::vector<TestParameter> list = List(test);
    for (TestParameter& entry : list) entry.intValue = 3;
    // Lengths one short, one long, 14 (the framework's entries alone) and 0 are each refused.
    // `other` holds length+1 elements, so no call can read past the vector.
    for (int32_t length : {kProbeLength - 1, kProbeLength + 1, 14, 0}) {
        SCOPED_TRACE(length);
        std::vector<TestParameter> other(static_cast<size_t>(length) + 1, list[0]);
        EXPECT_EQ(test.SetParameters(other.data(), length), E_INVALIDARG);
    }
    // A null list is refused even with the right length.
    EXPECT_EQ(test.SetParameters(nullptr, kProbeLength), E_INVALIDARG);
    // triangleCount's default is also 3, so the adapter index and window mode are what prove
    // nothing was read: both would otherwise have taken the value 3.
    EXPECT_EQ(test.triangleCount, 3);  // the probe's default, untouched
    EXPECT_EQ(test.settings.adapterIndex, 0);
    EXPECT_FALSE(test.settings.fullscreen);
}

// WriteFrameworkEntries fills only the fourteen framework entries, with no own-entry offset, so 0
// is Adapter, 1 Device and 6 Vertex Processing.
TEST(FrameworkEntries, IndicesWithoutAnEntryReadAsNotAvailable) {
    TestSettings settings;
    settings.adapterIndex = 7;
    settings.vertexProcessingIndex = 9;
    // An empty enumeration has no adapter 7 and no vertex-processing list, so those texts fall
    // back to "Not available", while intValue still carries the index as given.
    D3DEnumeration empty;
    TestParameter entries[14];
    std::memset(entries, 0, sizeof entries);
    ossiant::framework::WriteFrameworkEntries(entries, settings, TestResults{}, empty);
    EXPECT_STREQ(entries[0].text, "Not available");
    EXPECT_STREQ(entries[1].text, "Not available");
    EXPECT_STREQ(entries[6].text, "Not available");
    EXPECT_EQ(entries[0].intValue, 7);
}

TEST(FrameworkEntries, DeviceAndVertexProcessingTextsFollowTheLists) {
    D3DEnumeration enumeration;
    enumeration.adapters.resize(1);
    // The ampersand and angle brackets must come back unchanged in the Adapter text, with no
    // escaping.
    std::strcpy(enumeration.adapters[0].identifier.Description, "Adapter & Co <1>");
    auto& devices = enumeration.adapters[0].devices;
    devices.resize(3);
    devices[0].deviceType = D3DDEVTYPE_HAL;
    devices[1].deviceType = D3DDEVTYPE_REF;
    devices[2].deviceType = D3DDEVTYPE_SW;
    for (auto& device : devices) {
        device.combos.resize(1);
        device.combos[0].vertexProcessingTypes = {ossiant::framework::PURE_HARDWARE_VP,
                                                  ossiant::framework::HARDWARE_VP, ossiant::framework::MIXED_VP,
                                                  ossiant::framework::SOFTWARE_VP};
    }
    struct Case {
        int device;
        int vertexProcessing;
        const char* deviceText;
        const char* vertexText;
    };
    // The device index picks by position from the adapter's device list (HAL, REF, SW). The
    // vertex-processing index picks from the four listed types; the last case shows it varies
    // independently of the device index.
    const Case cases[] = {
        {0, 0, "Hardware", "Pure Hardware Vertex Processing"},
        {1, 1, "Reference Rasterizer", "Hardware Vertex Processing"},
        {2, 2, "Software Device", "Mixed Vertex Processing"},
        {0, 3, "Hardware", "Software Vertex Processing"},
    };
    for (const Case& c : cases) {
        TestSettings settings;
        settings.deviceIndex = c.device;
        settings.vertexProcessingIndex = c.vertexProcessing;
        TestParameter entries[14];
        ossiant::framework::WriteFrameworkEntries(entries, settings, TestResults{}, enumeration);
        EXPECT_STREQ(entries[0].text, "Adapter & Co <1>");
        EXPECT_STREQ(entries[1].text, c.deviceText);
        EXPECT_STREQ(entries[6].text, c.vertexText);
    }
}

}  // namespace
}  // namespace apptest
