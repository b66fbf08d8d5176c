/*
 * Builds the hidden surface removal page and keeps its lists in step with the current test object.
 * OnInitPage creates the controls and binds four lists so that a choice is written straight to the
 * matching test field, then shows the current values. UpdateControls shows them again once the
 * page is initialised. Without a current COccludraTest, changes are ignored and only the compiler
 * list is set.
 */
#include "occludra_page.h"

#include <wx/statline.h>
#include <wx/stattext.h>

#include "occludra_test.h"

namespace occludra {
namespace {

// Null when no test is current or when it is another kind of test, so every caller checks it.
COccludraTest* Test() { return dynamic_cast<COccludraTest*>(ossiant::framework::CurrentTest()); }

// A list change goes straight into the setting it stands for.
void BindSetting(wxChoice* list, int32_t COccludraTest::*setting) {
    // The selection index is stored as it is, so list order must match the setting's values:
    // choosing "Back to Front" stores 1.
    list->Bind(wxEVT_CHOICE, [setting](wxCommandEvent& event) {
        if (COccludraTest* test = Test()) test->*setting = event.GetSelection();
    });
}

}  // namespace

COccludraPropertyPage::COccludraPropertyPage()
    : CPropertyPageBase("Hidden Surface Removal", IDD, wxSize(kWidth, kHeight)) {
    // The newest page becomes current, and the destructor clears it only if no later page has
    // taken its place.
    current_ = this;
}

COccludraPropertyPage::~COccludraPropertyPage() {
    if (current_ == this) current_ = nullptr;
}

void COccludraPropertyPage::AddSection(const wxString& text, int x, int y, int width, int lineX, int lineY,
                                       int lineWidth) {
    new wxStaticText(this, wxID_ANY, text, Dlu(x, y), DluSize(width, 8), wxST_NO_AUTORESIZE);
    // The line's width follows dialog units, while its height stays 2 pixels.
    new wxStaticLine(this, wxID_ANY, Dlu(lineX, lineY), wxSize(DluSize(lineWidth, 1).x, 2), wxLI_HORIZONTAL);
}

wxChoice* COccludraPropertyPage::AddProfileList(int id, int labelY, int listY, const wxString& label,
                                                std::initializer_list<const char*> items) {
    new wxStaticText(this, wxID_ANY, label, Dlu(7, labelY), DluSize(53, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    wxChoice* list = new wxChoice(this, id, Dlu(69, listY), DluSize(162, 14));
    for (const char* item : items) list->Append(item);
    return list;
}

void COccludraPropertyPage::OnInitPage() {
    AddSection("Geometry, shading and sorting", 7, 7, 99, 110, 12, 131);
    geometry_ = AddProfileList(IDC_GEOMETRY_PROFILE, 22, 21, "Geometry Profile:", {"Low", "Medium", "High"});
    sorting_ = AddProfileList(IDC_SORTING_PROFILE, 41, 40, "Sorting Profile:",
                              {"Unsorted", "Back to Front", "Front to Back"});
    shading_ =
        AddProfileList(IDC_SHADING_PROFILE, 61, 59, "Shading Profile:", {"Fixed Color", "Fixed Color + Texture"});
    AddSection("Shaders", 7, 80, 30, 41, 85, 200);
    shader_ = AddProfileList(IDC_SHADER_PROFILE, 97, 94, "Shader Profile:",
                             {"Fixed-Function Pipeline", "Vertex Shaders 1.1", "Vertex Shaders 2.0"});
    compiler_ = AddProfileList(IDC_COMPILER_PROFILE, 115, 113, "Compiler Profile:",
                               {"Microsoft Shader Compiler (Shader Assembler)"});

    BindSetting(geometry_, &COccludraTest::geometryLevel);
    BindSetting(sorting_, &COccludraTest::sortingProfile);
    BindSetting(shading_, &COccludraTest::shadingProfile);
    BindSetting(shader_, &COccludraTest::shaderProfile);

    ShowValues();
}

void COccludraPropertyPage::UpdateControls() {
    // Before OnInitPage the list pointers are still null, so nothing is shown.
    if (initialised()) ShowValues();
}

void COccludraPropertyPage::ShowValues() {
    using ossiant::framework::SelectEntry;
    // Set before the test lookup, so the single compiler entry shows even without a test. This
    // list is not bound, so it writes nothing back.
    SelectEntry(compiler_, 0);
    const COccludraTest* test = Test();
    if (test == nullptr) return;
    SelectEntry(geometry_, test->geometryLevel);
    SelectEntry(sorting_, test->sortingProfile);
    SelectEntry(shading_, test->shadingProfile);
    SelectEntry(shader_, test->shaderProfile);
}

}  // namespace occludra
