// "Hidden Surface Removal" (dialog 4005): the test's own page of the
// settings sheet. Each list writes its selection into the test object at
// once; the compiler list has a single entry and is shown only.
#pragma once

#include <wx/choice.h>

#include <initializer_list>

#include "settings/property_page.h"

namespace occludra {

class COccludraPropertyPage : public ossiant::framework::CPropertyPageBase {
public:
    enum : int {
        IDD = 4005,
        IDC_GEOMETRY_PROFILE = 4003,
        IDC_SORTING_PROFILE = 4004,
        IDC_SHADER_PROFILE = 4005,
        IDC_COMPILER_PROFILE = 4006,
        IDC_SHADING_PROFILE = 4007,
        kWidth = 248,  // dialog units
        kHeight = 139,
    };

    COccludraPropertyPage();
    ~COccludraPropertyPage() override;

    // The page while it exists (one per module), or null.
    static COccludraPropertyPage* current() { return current_; }

    void UpdateControls() override;

    wxChoice* geometryList() const { return geometry_; }
    wxChoice* sortingList() const { return sorting_; }
    wxChoice* shadingList() const { return shading_; }
    wxChoice* shaderList() const { return shader_; }
    wxChoice* compilerList() const { return compiler_; }

protected:
    void OnInitPage() override;

private:
    wxChoice* AddProfileList(int id, int labelY, int listY, const wxString& label,
                             std::initializer_list<const char*> items);
    void AddSection(const wxString& text, int x, int y, int width, int lineX, int lineY, int lineWidth);
    void ShowValues();

    wxChoice* geometry_ = nullptr;
    wxChoice* sorting_ = nullptr;
    wxChoice* shading_ = nullptr;
    wxChoice* shader_ = nullptr;
    wxChoice* compiler_ = nullptr;

    static inline COccludraPropertyPage* current_ = nullptr;
};

}  // namespace occludra
