/*
 * Implements the renderer page, which fills its lists from the enumeration and writes choices into
 * the settings. OnInitPage builds the controls and binds the lists and radio buttons to the
 * settings. It lists every adapter, but the devices and resolutions come only from the first
 * adapter, and the vertex-processing and multisample lists from that adapter's first device's
 * first combo. UpdateControls later reselects entries from the stored indexes. StoreSelectedMode
 * turns a chosen resolution into a width, a height and a refresh rate.
 */
#include "settings/renderer_page.h"

#include <cstring>

namespace ossiant::framework {
namespace {

// Adapter descriptions are 8-bit text of unknown encoding: UTF-8 when it is
// valid, else read byte for byte.
wxString DescriptionText(const D3DADAPTER_IDENTIFIER9& identifier) {
    // strnlen stops at the array's end, so a description that fills the whole array with no
    // terminator still has a length.
    size_t length = strnlen(identifier.Description, sizeof(identifier.Description));
    wxString text = wxString::FromUTF8(identifier.Description, length);
    // FromUTF8 gives an empty string for invalid UTF-8. Each byte is then taken as the code point
    // of the same value, so a non-empty description never shows blank.
    if (text.empty() && length > 0) text = wxString(identifier.Description, wxConvISO8859_1, length);
    return text;
}

bool SameSize(const D3DDISPLAYMODE& mode, int32_t width, int32_t height) {
    // Both sides are widened to 64 bits, so a negative setting cannot match a huge unsigned width
    // or height.
    return static_cast<int64_t>(mode.Width) == width && static_cast<int64_t>(mode.Height) == height;
}

}  // namespace

wxString DeviceTypeText(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL:
            return "Hardware";
        case D3DDEVTYPE_REF:
            return "Reference rasterizer";
        default:
            // Any type other than HAL or REF is listed as a software device.
            return "Software device";
    }
}

wxString DisplayModeText(const D3DDISPLAYMODE& mode) {
    return wxString::Format("%ldx%ld (%ldHz)", static_cast<long>(mode.Width), static_cast<long>(mode.Height),
                            static_cast<long>(mode.RefreshRate));
}

wxString VertexProcessingText(VertexProcessingType type) {
    switch (type) {
        case SOFTWARE_VP:
            return "Software Vertex Processing";
        case MIXED_VP:
            return "Mixed Vertex Processing";
        case HARDWARE_VP:
            return "Hardware Vertex Processing";
        case PURE_HARDWARE_VP:
            return "Pure Hardware Vertex Processing";
    }
    return wxString();
}

wxString MultisampleTypeText(D3DMULTISAMPLE_TYPE type) {
    if (type == D3DMULTISAMPLE_NONE) return "None";
    if (type == D3DMULTISAMPLE_NONMASKABLE) return "Non Maskable";
    // Other types are sample counts, e.g. D3DMULTISAMPLE_4_SAMPLES shows as "4 samples".
    return wxString::Format("%d samples", static_cast<int>(type));
}

int ChooseDisplayMode(const std::vector<D3DDISPLAYMODE>& modes, int32_t width, int32_t height, int32_t refreshRate) {
    if (modes.empty()) return -1;
    // Example: the request is 1024x768 at 75, and the modes of that size are 60, 70 and 85 in list
    // order. No rate is equal, and lower ends on the 70 entry, so it is chosen. At 50 none is
    // lower, so the last same-size entry, 85, wins.
    int lower = -1;
    int sameSize = -1;
    for (size_t i = 0; i < modes.size(); ++i) {
        const D3DDISPLAYMODE& mode = modes[i];
        if (!SameSize(mode, width, height)) continue;
        if (static_cast<int64_t>(mode.RefreshRate) == refreshRate) return static_cast<int>(i);
        if (static_cast<int64_t>(mode.RefreshRate) < refreshRate) lower = static_cast<int>(i);
        sameSize = static_cast<int>(i);
    }
    if (lower >= 0) return lower;
    if (sameSize >= 0) return sameSize;
    // With no mode of the asked size, the first mode is chosen rather than -1, so the list still
    // shows a resolution.
    return 0;
}

CDX9RendererPropertyPage::CDX9RendererPropertyPage(TestSettings* settings, const D3DEnumeration* enumeration)
    : CPropertyPageBase("DX9 Renderer", IDD), settings_(settings), enumeration_(enumeration) {
    // The page built last becomes current. The destructor clears the pointer only if it still
    // points here, so deleting an older page does not unregister a newer one.
    current_ = this;
}

CDX9RendererPropertyPage::~CDX9RendererPropertyPage() {
    if (current_ == this) current_ = nullptr;
}

const AdapterInfo* CDX9RendererPropertyPage::FirstAdapter() const {
    if (!enumeration_ || enumeration_->adapters.empty()) return nullptr;
    return &enumeration_->adapters.front();
}

const DeviceCombo* CDX9RendererPropertyPage::FirstCombo() const {
    const AdapterInfo* adapter = FirstAdapter();
    // Null unless the first adapter has a device and that device has a combo; the combo lists then
    // stay empty.
    if (!adapter || adapter->devices.empty() || adapter->devices.front().combos.empty()) return nullptr;
    return &adapter->devices.front().combos.front();
}

void CDX9RendererPropertyPage::OnInitPage() {
    AddLabel("Adapter:", 10, 12);
    adapter_ = AddList(IDC_ADAPTER, 85, 10, 155);
    AddLabel("Device:", 10, 30);
    device_ = AddList(IDC_DEVICE, 85, 28, 155);
    AddLabel("Window Mode:", 10, 48);
    windowed_ = new wxRadioButton(this, IDC_WINDOWED, "Windowed", Dlu(85, 47), wxDefaultSize, wxRB_GROUP);
    fullscreen_ = new wxRadioButton(this, IDC_FULLSCREEN, "Fullscreen", Dlu(160, 47));
    AddLabel("Display Resolution:", 10, 66);
    resolution_ = AddList(IDC_DISPLAY_RESOLUTION, 85, 64, 155);
    resolution_->Disable();
    AddLabel("Vertex Processing:", 10, 84);
    vertexProcessing_ = AddList(IDC_VERTEX_PROCESSING, 85, 82, 155);
    AddLabel("Multisample Type:", 10, 102);
    multisampleType_ = AddList(IDC_MULTISAMPLE_TYPE, 85, 100, 155);
    AddLabel("Multisample Quality:", 10, 120);
    multisampleQuality_ = AddList(IDC_MULTISAMPLE_QUALITY, 85, 118, 155);
    multisampleQuality_->Disable();

    adapter_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // With nothing picked, GetSelection returns wxNOT_FOUND, and that is stored as it is.
        if (settings_) settings_->adapterIndex = adapter_->GetSelection();
    });
    device_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->deviceIndex = device_->GetSelection();
    });
    vertexProcessing_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->vertexProcessingIndex = vertexProcessing_->GetSelection();
    });
    multisampleType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (settings_) settings_->multisampleTypeIndex = multisampleType_->GetSelection();
    });
    resolution_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { StoreSelectedMode(); });
    windowed_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!settings_) return;
        settings_->fullscreen = false;
        resolution_->Disable();
    });
    fullscreen_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!settings_) return;
        settings_->fullscreen = true;
        resolution_->Enable();
        // Switching to full screen records the shown resolution at once, even if the user never
        // touches the list.
        StoreSelectedMode();
    });

    // Without settings the controls are made but stay empty.
    if (!settings_) return;
    if (enumeration_) {
        for (const AdapterInfo& adapter : enumeration_->adapters) adapter_->Append(DescriptionText(adapter.identifier));
    }
    // SelectEntry clears the selection when a stored index is out of range, e.g. adapterIndex 2
    // with only one adapter listed.
    SelectEntry(adapter_, settings_->adapterIndex);

    const AdapterInfo* first = FirstAdapter();
    if (first) {
        for (const DeviceInfo& device : first->devices) device_->Append(DeviceTypeText(device.deviceType));
        for (const D3DDISPLAYMODE& mode : first->displayModes) resolution_->Append(DisplayModeText(mode));
    }
    SelectEntry(device_, settings_->deviceIndex);
    if (first) {
        // The first fill matches the resolution by width, height and rate, not by
        // displayModeIndex, which UpdateControls uses instead.
        SelectEntry(resolution_, ChooseDisplayMode(first->displayModes, settings_->displayWidth,
                                                   settings_->displayHeight, settings_->refreshRate));
    }
    resolution_->Enable(settings_->fullscreen);

    if (const DeviceCombo* combo = FirstCombo()) {
        for (VertexProcessingType type : combo->vertexProcessingTypes) vertexProcessing_->Append(VertexProcessingText(type));
        for (D3DMULTISAMPLE_TYPE type : combo->multisampleTypes) multisampleType_->Append(MultisampleTypeText(type));
        for (DWORD quality : combo->multisampleQualities) {
            multisampleQuality_->Append(wxString::Format("%ld", static_cast<long>(quality)));
        }
    }
    SelectEntry(vertexProcessing_, settings_->vertexProcessingIndex);
    SelectEntry(multisampleType_, settings_->multisampleTypeIndex);
    SelectEntry(multisampleQuality_, settings_->multisampleQualityIndex);

    (settings_->fullscreen ? fullscreen_ : windowed_)->SetValue(true);
}

void CDX9RendererPropertyPage::StoreSelectedMode() {
    if (!settings_) return;
    const AdapterInfo* first = FirstAdapter();
    int selection = resolution_->GetSelection();
    // No mode selected (no modes at all): the asked-for mode stays as it was.
    if (!first || selection < 0 || static_cast<size_t>(selection) >= first->displayModes.size()) return;
    const D3DDISPLAYMODE& mode = first->displayModes[selection];
    // The index and the mode's values are stored together, so reselecting by index in
    // UpdateControls shows the same entry.
    settings_->displayModeIndex = selection;
    settings_->displayWidth = static_cast<int32_t>(mode.Width);
    settings_->displayHeight = static_cast<int32_t>(mode.Height);
    settings_->refreshRate = static_cast<int32_t>(mode.RefreshRate);
}

void CDX9RendererPropertyPage::UpdateControls() {
    // Before OnInitPage the control pointers are still null, so an uninitialised page is not
    // touched.
    if (!initialised() || !settings_) return;
    SelectEntry(adapter_, settings_->adapterIndex);
    SelectEntry(device_, settings_->deviceIndex);
    SelectEntry(resolution_, settings_->displayModeIndex);
    resolution_->Enable(settings_->fullscreen);
    SelectEntry(vertexProcessing_, settings_->vertexProcessingIndex);
    SelectEntry(multisampleType_, settings_->multisampleTypeIndex);
    (settings_->fullscreen ? fullscreen_ : windowed_)->SetValue(true);
}

}  // namespace ossiant::framework
