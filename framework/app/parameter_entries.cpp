/*
 * Fills and reads back the fourteen framework entries of a test's parameter/result list, and
 * copies a test's description into its About record. Each entry's text comes from the settings
 * enumeration through bounds-checked lookups, so an index with no matching adapter, device or
 * vertex processing type reads as the not-available text. Entries are addressed by fixed position.
 * ReadFrameworkEntries takes values back from the same positions that WriteFrameworkEntries fills,
 * skipping the result entries 7 and 11.
 */
#include "app/parameter_entries.h"

#include <cstdio>
#include <cstring>

namespace ossiant::framework {
namespace {

// What an index that has no entry in this machine's lists reads as (a
// parameter set stored on another machine, or no Direct3D at all).
constexpr const char* kNotAvailable = "Not available";

// The sign test comes first, so a negative index returns null before the cast to size_t could turn
// it into a huge value.
const AdapterInfo* AdapterAt(const D3DEnumeration& enumeration, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= enumeration.adapters.size()) return nullptr;
    return &enumeration.adapters[static_cast<size_t>(index)];
}

// Also null when the adapter itself was not found, so the result of AdapterAt can be passed in
// unchecked.
const DeviceInfo* DeviceAt(const AdapterInfo* adapter, int32_t index) {
    if (adapter == nullptr || index < 0 || static_cast<size_t>(index) >= adapter->devices.size()) return nullptr;
    return &adapter->devices[static_cast<size_t>(index)];
}

// Any type other than HAL or REF reads as a software device.
const char* DeviceTypeText(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL: return "Hardware";
        case D3DDEVTYPE_REF: return "Reference Rasterizer";
        default: return "Software Device";
    }
}

// The types are read from the device's first combo only, so the index counts in that combo's list.
const char* VertexProcessingText(const DeviceInfo* device, int32_t index) {
    if (device == nullptr || device->combos.empty()) return kNotAvailable;
    const auto& types = device->combos.front().vertexProcessingTypes;
    if (index < 0 || static_cast<size_t>(index) >= types.size()) return kNotAvailable;
    switch (types[static_cast<size_t>(index)]) {
        case SOFTWARE_VP: return "Software Vertex Processing";
        case MIXED_VP: return "Mixed Vertex Processing";
        case HARDWARE_VP: return "Hardware Vertex Processing";
        case PURE_HARDWARE_VP: return "Pure Hardware Vertex Processing";
    }
    return kNotAvailable;
}

// Always marks the entry a PARAMETER; SetFloat takes the kind as an argument because FPS is a
// result.
void SetInt(TestParameter& entry, const char* name, const char* caption, int32_t value, const char* text) {
    SetEntry(entry, ParameterKind::PARAMETER, ParameterType::INT, name, caption, text);
    entry.intValue = value;
}

void SetFloat(TestParameter& entry, ParameterKind kind, const char* name, const char* caption, float value,
              const char* text) {
    SetEntry(entry, kind, ParameterType::FLOAT, name, caption, text);
    entry.floatValue = value;
}

}  // namespace

// At most OSSIANT_TEXT_SIZE-1 characters plus the terminator are written, so longer text is cut; a
// null text becomes an empty one.
void SetEntryText(char (&field)[OSSIANT_TEXT_SIZE], const char* text) {
    std::snprintf(field, sizeof field, "%s", text ? text : "");
}

void FillTestAbout(TestAbout& about, const TestDescription& d) {
    SetEntryText(about.categoryName, d.categoryName);
    SetEntryText(about.categoryDescription, d.categoryDescription);
    SetEntryText(about.subcategoryName, d.subcategoryName);
    SetEntryText(about.subcategoryDescription, d.subcategoryDescription);
    SetEntryText(about.testName, d.testName);
    SetEntryText(about.testDescription, d.testDescription);
    SetEntryText(about.testGuid, d.testGuid);
    about.version1 = d.version1;
    about.version2 = d.version2;
}

void SetEntry(TestParameter& entry, ParameterKind kind, ParameterType type, const char* name, const char* caption,
              const char* text) {
    entry.kind = kind;
    entry.type = type;
    SetEntryText(entry.name, name);
    SetEntryText(entry.caption, caption);
    SetEntryText(entry.text, text);
}

void WriteFrameworkEntries(TestParameter* e, const TestSettings& s, const TestResults& r,
                           const D3DEnumeration& enumeration) {
    // One scratch buffer is reused for each formatted text; SetEntry copies it into the entry
    // before the next snprintf overwrites it.
    char text[OSSIANT_TEXT_SIZE];
    const AdapterInfo* adapter = AdapterAt(enumeration, s.adapterIndex);
    const DeviceInfo* device = DeviceAt(adapter, s.deviceIndex);

    SetInt(e[0], "Adapter", "Adapter", s.adapterIndex, adapter ? adapter->identifier.Description : kNotAvailable);
    SetInt(e[1], "Device", "Device", s.deviceIndex, device ? DeviceTypeText(device->deviceType) : kNotAvailable);
    SetInt(e[2], "Window Mode", "Window Mode", s.fullscreen ? 1 : 0, s.fullscreen ? "Fullscreen" : "Windowed");
    // A windowed run shows 640 x 480 in the texts while the stored values stay the settings' size;
    // for example, windowed with 1024 x 768 stored shows "640" but keeps 1024.
    std::snprintf(text, sizeof text, "%i", s.fullscreen ? s.displayWidth : 640);
    SetInt(e[3], "Display Width", "Display Width", s.displayWidth, text);
    std::snprintf(text, sizeof text, "%i", s.fullscreen ? s.displayHeight : 480);
    SetInt(e[4], "Display Height", "Display Height", s.displayHeight, text);
    std::snprintf(text, sizeof text, "%i Hz", s.refreshRate);
    SetInt(e[5], "Refresh Rate", "Refresh Rate", s.refreshRate, text);
    SetInt(e[6], "Vertex Processing", "Vertex Processing", s.vertexProcessingIndex,
           VertexProcessingText(device, s.vertexProcessingIndex));
    std::snprintf(text, sizeof text, "%.02f frames / second", r.fps);
    SetFloat(e[7], ParameterKind::RESULT, "FPS", "FPS", r.fps, text);
    // Only the value 1 counts as enabled, here and for the file entry below; any other value reads
    // as Disabled.
    SetInt(e[8], "Screenshot", "Create Screenshot", s.screenshotEnabled,
           s.screenshotEnabled == 1 ? "Enabled" : "Disabled");
    // Any non-zero format reads as DDS and zero as BMP; the source entry below follows the same
    // rule.
    SetInt(e[9], "Screenshot Format", "Screenshot File Format", s.screenshotFormat,
           s.screenshotFormat != 0 ? "DDS" : "BMP");
    SetInt(e[10], "Screenshot Source", "Screenshot Source", s.screenshotSource,
           s.screenshotSource != 0 ? "Render Target Surface" : "Frame Buffer Surface");
    if (s.screenshotEnabled == 1)
        std::snprintf(text, sizeof text, "file://%s", r.screenshotPath);
    else
        std::snprintf(text, sizeof text, "ScreenShot does not created");
    SetEntry(e[11], ParameterKind::RESULT, ParameterType::URL, "Screenshot File", "Screenshot File Name", text);
    std::snprintf(text, sizeof text, "%.2f", s.testingTime);
    SetFloat(e[12], ParameterKind::PARAMETER, "Testing Time (sec.)", "Testing Time (sec.)", s.testingTime, text);
    // A zero or negative interval is shown as disabled, while the stored value is kept as it is.
    if (s.logInterval > 0)
        std::snprintf(text, sizeof text, "%.2f", s.logInterval);
    else
        std::snprintf(text, sizeof text, "0 (Disabled)");
    SetFloat(e[13], ParameterKind::PARAMETER, "Logging (sec.)", "Logging (sec.)", s.logInterval, text);
}

// Entries 7 (FPS) and 11 (screenshot file) are results and are not read. The list must keep the
// order WriteFrameworkEntries writes.
void ReadFrameworkEntries(const TestParameter* e, TestSettings& s) {
    s.adapterIndex = e[0].intValue;
    s.deviceIndex = e[1].intValue;
    s.fullscreen = e[2].intValue != 0;
    s.displayWidth = e[3].intValue;
    s.displayHeight = e[4].intValue;
    s.refreshRate = e[5].intValue;
    s.vertexProcessingIndex = e[6].intValue;
    s.screenshotEnabled = e[8].intValue;
    s.screenshotFormat = e[9].intValue;
    s.screenshotSource = e[10].intValue;
    s.testingTime = e[12].floatValue;
    s.logInterval = e[13].floatValue;
}

}  // namespace ossiant::framework
