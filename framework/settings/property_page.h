// The base of every page of the settings sheet. Like a dialog-based
// property page, a page object exists from the sheet's construction, but
// its controls are made only when the page is first selected; then
// OnInitPage fills them from the settings. Until then there is nothing to
// update on it.
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/string.h>

namespace ossiant::framework {

class CPropertyPageBase : public wxPanel {
public:
    // The size every page is designed in, in dialog units; the sheet is as
    // large as its largest page.
    static constexpr int kPageWidth = 250;
    static constexpr int kPageHeight = 150;

    CPropertyPageBase(const wxString& caption, int dialogId, wxSize dialogUnits = wxSize(kPageWidth, kPageHeight));

    const wxString& caption() const { return caption_; }
    int dialogId() const { return dialogId_; }
    wxSize dialogUnits() const { return dialogUnits_; }
    bool initialised() const { return initialised_; }

    // Makes the page's window, still empty, inside the sheet.
    bool CreatePage(wxWindow* sheet);

    // Builds the controls and shows the current values the first time; does
    // nothing afterwards or while the page has no window.
    void EnsureInitialised();

    // What UpdateSettings does to this page. Called only on an initialised
    // page; the framework pages check it themselves as well.
    virtual void UpdateControls() {}

protected:
    // Creates the controls and shows the current values.
    virtual void OnInitPage() = 0;

    wxPoint Dlu(int x, int y) const;
    wxSize DluSize(int width, int height) const;

    // Controls placed in dialog units, the way the page resources lay them out.
    wxStaticText* AddLabel(const wxString& text, int x, int y);
    wxStaticBox* AddGroup(const wxString& text, int x, int y, int width, int height);
    // A drop-down list the user can only pick from.
    wxChoice* AddList(int id, int x, int y, int width);

private:
    wxString caption_;
    int dialogId_;
    wxSize dialogUnits_;
    bool initialised_ = false;
};

// Selects `index` in `list`, or clears the selection when there is no such
// entry, as a list box does for an index out of range.
void SelectEntry(wxChoice* list, int index);

}  // namespace ossiant::framework
