// "DX9 Renderer" (dialog 4004): the adapter, device, window mode, full-screen
// resolution, vertex processing and multisample settings, from the settings
// enumeration. Every change is written into the settings at once.
#pragma once

#include <wx/choice.h>
#include <wx/radiobut.h>

#include <vector>

#include "common/test_settings.h"
#include "enumeration/enumeration.h"
#include "settings/property_page.h"

namespace ossiant::framework {

class CDX9RendererPropertyPage : public CPropertyPageBase {
public:
    enum : int {
        IDD = 4004,
        IDC_ADAPTER = 4006,
        IDC_DEVICE = 4007,
        IDC_WINDOWED = 4008,
        IDC_FULLSCREEN = 4009,
        IDC_DISPLAY_RESOLUTION = 4010,
        IDC_VERTEX_PROCESSING = 4011,
        IDC_MULTISAMPLE_TYPE = 4012,
        IDC_MULTISAMPLE_QUALITY = 4013,
    };

    // Either pointer may be null: no settings leaves the page empty, no
    // enumeration leaves the lists empty.
    CDX9RendererPropertyPage(TestSettings* settings, const D3DEnumeration* enumeration);
    ~CDX9RendererPropertyPage() override;

    // The page while it exists (one settings window per module).
    static CDX9RendererPropertyPage* current() { return current_; }

    void UpdateControls() override;

    wxChoice* adapterList() const { return adapter_; }
    wxChoice* deviceList() const { return device_; }
    wxRadioButton* windowedButton() const { return windowed_; }
    wxRadioButton* fullscreenButton() const { return fullscreen_; }
    wxChoice* resolutionList() const { return resolution_; }
    wxChoice* vertexProcessingList() const { return vertexProcessing_; }
    wxChoice* multisampleTypeList() const { return multisampleType_; }
    wxChoice* multisampleQualityList() const { return multisampleQuality_; }

protected:
    void OnInitPage() override;

private:
    // The lists other than the adapters always describe the first adapter.
    const AdapterInfo* FirstAdapter() const;
    const DeviceCombo* FirstCombo() const;
    // Copies the selected resolution into the settings.
    void StoreSelectedMode();

    TestSettings* settings_;
    const D3DEnumeration* enumeration_;
    wxChoice* adapter_ = nullptr;
    wxChoice* device_ = nullptr;
    wxRadioButton* windowed_ = nullptr;
    wxRadioButton* fullscreen_ = nullptr;
    wxChoice* resolution_ = nullptr;
    wxChoice* vertexProcessing_ = nullptr;
    wxChoice* multisampleType_ = nullptr;
    wxChoice* multisampleQuality_ = nullptr;

    static inline CDX9RendererPropertyPage* current_ = nullptr;
};

// The texts of the page's lists.
wxString DeviceTypeText(D3DDEVTYPE type);
wxString DisplayModeText(const D3DDISPLAYMODE& mode);
wxString VertexProcessingText(VertexProcessingType type);
wxString MultisampleTypeText(D3DMULTISAMPLE_TYPE type);

// The resolution entry shown for the asked-for full-screen mode: the equal
// mode; else the last of that size with a lower refresh rate; else the last
// of that size; else the first. -1 for no modes.
int ChooseDisplayMode(const std::vector<D3DDISPLAYMODE>& modes, int32_t width, int32_t height, int32_t refreshRate);

}  // namespace ossiant::framework
