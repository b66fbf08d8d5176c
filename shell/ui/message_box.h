// Message boxes of the shell, through one door so that tests can answer
// them instead of a person.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <functional>

namespace ossiant {

// Shows a message box (wxOK plus icon flags in `style`); returns its answer.
int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner = nullptr);

// While set, message boxes are not shown: the hook receives them and its
// answer is returned.
using MessageBoxHook = std::function<int(const wxString& text, const wxString& caption, long style)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace ossiant
