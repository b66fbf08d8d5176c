// The capability tree as plain nodes: adapters, their display modes, their
// devices and each device's capabilities. The settings window copies it
// into its tree control; tests read it directly.
#pragma once

#include <string>
#include <vector>

#include "caps_items.h"
#include "enumeration/enumeration.h"

namespace capscope {

struct CapsNode {
    std::string text;
    int image = kImageItem;
    bool expanded = false;
    std::vector<CapsNode> children;
};

// The root "Direct3D 9.0 Graphics Adapters" with everything below it.
CapsNode BuildCapsTree(const ossiant::framework::D3DEnumeration& enumeration, const FormatCheck& check);

// The item of one display mode.
std::string DisplayModeText(const D3DDISPLAYMODE& mode);
// The item of one device.
const char* DeviceTypeText(D3DDEVTYPE type);
// An adapter's description as the identifier holds it (not always ended).
std::string AdapterDescription(const D3DADAPTER_IDENTIFIER9& identifier);

}  // namespace capscope
