// Layout in dialog units, as the shell's dialogs are designed. Every
// dialog uses the same small sans-serif font, so one unit has the same
// size everywhere.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace ossiant {

// The font every dialog of the shell is laid out with.
wxFont DialogFont();

// Sets the dialog font on a window (before any child is made).
void UseDialogFont(wxWindow* window);

// Dialog units to pixels through wx's conversion for `window`'s font.
wxPoint DluPoint(wxWindow* window, int x, int y);
wxSize DluSize(wxWindow* window, int width, int height);

}  // namespace ossiant
