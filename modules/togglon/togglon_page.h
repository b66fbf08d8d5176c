// "State Profiler" (dialog 4005): the test's own page of the settings
// sheet. Lists write their selection into the test object at once; the
// check boxes invert the flag they stand for on every click, and
// UpdateControls sets every box from its flag, which keeps the two equal.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <cstdint>
#include <initializer_list>

#include "settings/property_page.h"

namespace togglon {

class CTogglonTest;

class CTogglonPropertyPage : public ossiant::framework::CPropertyPageBase {
public:
    enum : int {
        IDD = 4005,
        IDC_GEOMETRY_PROFILE = 4003,
        IDC_NUMBER_OF_CHANGES = 4004,
        IDC_SHADER_PROFILE = 4005,
        IDC_COMPILER_PROFILE = 4006,
        IDC_CHANGE_VERTEX_SHADERS = 4009,
        IDC_CHANGE_PIXEL_SHADERS = 4010,
        IDC_CHANGE_RENDER_STATES = 4011,
        IDC_CHANGE_TEXTURES = 4012,
        IDC_CHANGE_VERTEX_BUFFERS = 4013,
        kWidth = 248,  // dialog units
        kHeight = 172,
    };

    CTogglonPropertyPage();
    ~CTogglonPropertyPage() override;

    // The page while it exists (one per module), or null.
    static CTogglonPropertyPage* current() { return current_; }

    void UpdateControls() override;

    wxChoice* geometryList() const { return geometry_; }
    wxChoice* changesList() const { return changes_; }
    wxChoice* shaderList() const { return shader_; }
    wxChoice* compilerList() const { return compiler_; }
    wxCheckBox* vertexShadersBox() const { return vertexShaders_; }
    wxCheckBox* pixelShadersBox() const { return pixelShaders_; }
    wxCheckBox* renderStatesBox() const { return renderStates_; }
    wxCheckBox* texturesBox() const { return textures_; }
    wxCheckBox* vertexBuffersBox() const { return vertexBuffers_; }

protected:
    void OnInitPage() override;

private:
    wxChoice* AddProfileList(int id, int labelX, int labelY, int labelWidth, int listX, int listY, int listWidth,
                             const wxString& label, std::initializer_list<const char*> items);
    void AddSection(const wxString& text, int x, int y, int width, int lineX, int lineY, int lineWidth);
    wxCheckBox* AddSwitch(int id, int x, int y, int width, const wxString& label, int32_t CTogglonTest::*flag);
    void ShowValues();

    wxChoice* geometry_ = nullptr;
    wxChoice* changes_ = nullptr;
    wxChoice* shader_ = nullptr;
    wxChoice* compiler_ = nullptr;
    wxCheckBox* vertexShaders_ = nullptr;
    wxCheckBox* pixelShaders_ = nullptr;
    wxCheckBox* renderStates_ = nullptr;
    wxCheckBox* textures_ = nullptr;
    wxCheckBox* vertexBuffers_ = nullptr;

    static inline CTogglonPropertyPage* current_ = nullptr;
};

}  // namespace togglon
