/*
 * Builds the capability tree as nested CapsNode values: the root, then each adapter with its
 * display modes and devices, then each device's sections from DeviceSections with their items and
 * shader groups. Visibility uses the same ItemShows and GroupShows rules and FormatCheck as the
 * report, but every device type and every display mode is included. Expanded flags are set on the
 * root, adapters, device lists, devices and shown groups. The text helpers at the end are also
 * used by the report.
 */
#include "caps_tree.h"

#include <cstdio>
#include <cstring>

namespace capscope {
namespace {

using ossiant::framework::AdapterInfo;
using ossiant::framework::DeviceInfo;

// Returns a reference into parent.children, valid only until parent gets another child. Each
// caller finishes with a node before it adds the next sibling.
CapsNode& Add(CapsNode& parent, std::string text, int image = kImageItem) {
    parent.children.push_back(CapsNode{std::move(text), image, false, {}});
    return parent.children.back();
}

// Adds the items that show; true when at least one did.
bool AddItems(CapsNode& parent, std::span<const CapsItem> items, const DeviceInfo& device, DWORD groupVersion,
              const FormatCheck& check) {
    bool added = false;
    for (const CapsItem& item : items) {
        // Items whose tree text is null get no tree line; the others must also pass ItemShows for
        // this device.
        if (item.tree == nullptr || !ItemShows(item, device.caps, groupVersion, check, device)) continue;
        Add(parent, TreeText(item, device.caps));
        added = true;
    }
    return added;
}

// Shown groups follow the section's own items, each with its version in its title and opened.
// Groups that do not show are then listed with the missing icon. The fallback line appears only
// when neither items nor groups added anything.
void AddSection(CapsNode& deviceNode, const CapsSection& section, const DeviceInfo& device, const FormatCheck& check) {
    CapsNode& node = Add(deviceNode, section.title, section.image);
    bool added = AddItems(node, section.items, device, 0, check);
    for (const ShaderGroup& group : section.groups) {
        if (!GroupShows(group, device.caps)) continue;
        CapsNode& groupNode = Add(node, Fill(group.tree, GroupVersionText(group, device.caps)), group.image);
        AddItems(groupNode, group.items, device, device.caps.*group.version, check);
        groupNode.expanded = true;
        added = true;
    }
    for (const ShaderGroup& group : section.groups) {
        if (!GroupShows(group, device.caps)) Add(node, group.missing, kImageMissing);
    }
    if (section.fallback != nullptr && !added) Add(node, section.fallback, kImageMissing);
}

void AddAdapter(CapsNode& root, const AdapterInfo& adapter, const FormatCheck& check) {
    CapsNode& adapterNode = Add(root, AdapterDescription(adapter.identifier), kImageAdapter);
    CapsNode& modes = Add(adapterNode, "Display Modes", kImageDisplayModes);
    for (const D3DDISPLAYMODE& mode : adapter.displayModes) Add(modes, DisplayModeText(mode), kImageDisplayMode);

    CapsNode& devices = Add(adapterNode, "3D Devices", kImageDevices);
    for (const DeviceInfo& device : adapter.devices) {
        CapsNode& deviceNode = Add(devices, DeviceTypeText(device.deviceType), kImageDevice);
        for (const CapsSection& section : DeviceSections()) AddSection(deviceNode, section, device, check);
        deviceNode.expanded = true;
    }
    devices.expanded = true;
    adapterNode.expanded = true;
}

}  // namespace

CapsNode BuildCapsTree(const ossiant::framework::D3DEnumeration& enumeration, const FormatCheck& check) {
    CapsNode root{"Direct3D 9.0 Graphics Adapters", kImageRoot, false, {}};
    for (const AdapterInfo& adapter : enumeration.adapters) AddAdapter(root, adapter, check);
    root.expanded = true;
    return root;
}

// Example: 1024x768 at 60 Hz in X8R8G8B8 gives "1024x768 (60Hz) (Pixel Format: X8R8G8B8)".
// snprintf truncates rather than overflow the 160-byte buffer.
std::string DisplayModeText(const D3DDISPLAYMODE& mode) {
    const char* format = nullptr;
    switch (mode.Format) {
        case D3DFMT_A8R8G8B8: format = "A8R8G8B8"; break;
        case D3DFMT_X8R8G8B8: format = "X8R8G8B8"; break;
        case D3DFMT_R5G6B5: format = "R5G6B5"; break;
        default: break;
    }
    char text[160];
    if (format != nullptr) {
        std::snprintf(text, sizeof text, "%ux%u (%uHz) (Pixel Format: %s)", mode.Width, mode.Height,
                      mode.RefreshRate, format);
    } else {
        // Formats without a name of their own show the refresh rate where the
        // name would be.
        std::snprintf(text, sizeof text, "%ux%u (Pixel Format: %uHz)", mode.Width, mode.Height, mode.RefreshRate);
    }
    return text;
}

const char* DeviceTypeText(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL: return "Hardware device";
        case D3DDEVTYPE_REF: return "Reference rasterizer";
        // Every type other than HAL and REF, including unknown values, shares this text.
        default: return "Software Device";
    }
}

std::string AdapterDescription(const D3DADAPTER_IDENTIFIER9& identifier) {
    // strnlen stops at the end of the array, so a description that fills the array without a
    // terminator is taken whole.
    return std::string(identifier.Description, strnlen(identifier.Description, sizeof identifier.Description));
}

}  // namespace capscope
