// Layout helpers shared by the settings window and its pages: the font they
// are drawn in and dialog units to pixels.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace ossiant::framework {

// The small sans-serif the shell lays out its own dialogs in, so that the
// 275-unit settings window fits the shell's settings area.
wxFont SettingsDialogFont();

// Dialog units to pixels. wx takes the unit size from the font of the
// window's top-level parent, so the embedded window measures in the host's
// units, as a child dialog does.
wxPoint DialogPoint(const wxWindow* window, int x, int y);
wxSize DialogSize(const wxWindow* window, int width, int height);

}  // namespace ossiant::framework
