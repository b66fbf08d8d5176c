#include "togglon_page.h"

#include <wx/statline.h>
#include <wx/stattext.h>

#include "togglon_test.h"

namespace togglon {
namespace {

CTogglonTest* Test() { return dynamic_cast<CTogglonTest*>(ossiant::framework::CurrentTest()); }

constexpr int32_t kChangesOfItem[3] = {100, 1000, 10000};

int ItemOfChanges(int32_t changes) {
    for (int i = 0; i < 3; ++i)
        if (kChangesOfItem[i] == changes) return i;
    return -1;
}

void Tick(wxCheckBox* box, int32_t flag) {
    if (box != nullptr) box->SetValue(flag != 0);
}

}  // namespace

CTogglonPropertyPage::CTogglonPropertyPage() : CPropertyPageBase("State Profiler", IDD, wxSize(kWidth, kHeight)) {
    current_ = this;
}

CTogglonPropertyPage::~CTogglonPropertyPage() {
    if (current_ == this) current_ = nullptr;
}

void CTogglonPropertyPage::AddSection(const wxString& text, int x, int y, int width, int lineX, int lineY,
                                      int lineWidth) {
    new wxStaticText(this, wxID_ANY, text, Dlu(x, y), DluSize(width, 8), wxST_NO_AUTORESIZE);
    new wxStaticLine(this, wxID_ANY, Dlu(lineX, lineY), wxSize(DluSize(lineWidth, 1).x, 2), wxLI_HORIZONTAL);
}

wxChoice* CTogglonPropertyPage::AddProfileList(int id, int labelX, int labelY, int labelWidth, int listX, int listY,
                                               int listWidth, const wxString& label,
                                               std::initializer_list<const char*> items) {
    new wxStaticText(this, wxID_ANY, label, Dlu(labelX, labelY), DluSize(labelWidth, 8),
                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    wxChoice* list = new wxChoice(this, id, Dlu(listX, listY), DluSize(listWidth, 14));
    for (const char* item : items) list->Append(item);
    return list;
}

wxCheckBox* CTogglonPropertyPage::AddSwitch(int id, int x, int y, int width, const wxString& label,
                                            int32_t CTogglonTest::*flag) {
    wxCheckBox* box = new wxCheckBox(this, id, label, Dlu(x, y), DluSize(width, 10));
    // The click inverts the stored flag rather than reading the box.
    box->Bind(wxEVT_CHECKBOX, [flag](wxCommandEvent&) {
        if (CTogglonTest* test = Test()) test->*flag = !(test->*flag);
    });
    return box;
}

void CTogglonPropertyPage::OnInitPage() {
    AddSection("Geometry and number of changes", 7, 7, 111, 123, 12, 118);
    geometry_ = AddProfileList(IDC_GEOMETRY_PROFILE, 7, 22, 65, 81, 21, 150, "Geometry Profile:",
                               {"Low", "Medium", "High"});
    changes_ = AddProfileList(IDC_NUMBER_OF_CHANGES, 7, 41, 65, 81, 40, 150, "Number of Changes:",
                              {"100", "1000", "10000"});
    AddSection("Profiling parameters", 7, 59, 62, 81, 64, 160);
    vertexShaders_ =
        AddSwitch(IDC_CHANGE_VERTEX_SHADERS, 20, 75, 91, "Change Vertex Shaders", &CTogglonTest::changeVertexShaders);
    pixelShaders_ =
        AddSwitch(IDC_CHANGE_PIXEL_SHADERS, 20, 91, 95, "Change Pixel Shaders", &CTogglonTest::changePixelShaders);
    renderStates_ =
        AddSwitch(IDC_CHANGE_RENDER_STATES, 136, 75, 95, "Change Render States", &CTogglonTest::changeRenderStates);
    textures_ = AddSwitch(IDC_CHANGE_TEXTURES, 136, 91, 95, "Change Textures", &CTogglonTest::changeTextures);
    vertexBuffers_ = AddSwitch(IDC_CHANGE_VERTEX_BUFFERS, 136, 107, 95, "Change Vertex Buffers",
                               &CTogglonTest::changeVertexBuffers);
    AddSection("Shaders", 7, 119, 30, 41, 124, 200);
    shader_ = AddProfileList(IDC_SHADER_PROFILE, 7, 136, 55, 72, 133, 159, "Shader Profile:",
                             {"Vertex Shaders 1.1, Pixel Shaders 1.1"});
    compiler_ = AddProfileList(IDC_COMPILER_PROFILE, 7, 154, 55, 72, 152, 159, "Compiler Profile:",
                               {"Microsoft Shader Compiler (Shader Assembler)"});

    shader_->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        if (CTogglonTest* test = Test()) test->shaderProfile = event.GetSelection();
    });
    geometry_->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        if (CTogglonTest* test = Test()) test->geometryLevel = event.GetSelection();
    });
    changes_->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        const int item = event.GetSelection();
        if (item < 0 || item > 2) return;
        if (CTogglonTest* test = Test()) test->numberOfChanges = kChangesOfItem[item];
    });

    ShowValues();
}

void CTogglonPropertyPage::UpdateControls() {
    if (initialised()) ShowValues();
}

void CTogglonPropertyPage::ShowValues() {
    using ossiant::framework::SelectEntry;
    const CTogglonTest* test = Test();
    if (test == nullptr) {
        SelectEntry(compiler_, 0);
        return;
    }
    SelectEntry(geometry_, test->geometryLevel);
    // A count the list does not offer leaves its selection as it was.
    const int changesItem = ItemOfChanges(test->numberOfChanges);
    if (changesItem >= 0) SelectEntry(changes_, changesItem);
    Tick(vertexShaders_, test->changeVertexShaders);
    Tick(pixelShaders_, test->changePixelShaders);
    Tick(vertexBuffers_, test->changeVertexBuffers);
    Tick(textures_, test->changeTextures);
    Tick(renderStates_, test->changeRenderStates);
    SelectEntry(shader_, test->shaderProfile);
    SelectEntry(compiler_, 0);
}

}  // namespace togglon
