/*
 * Gives the settings pages their 7.5-point Swiss-family font and turns dialog-unit positions and
 * sizes into pixels through the window's own conversion.
 */
#include "settings/dialog_layout.h"

namespace ossiant::framework {

wxFont SettingsDialogFont() {
    return wxFont(wxFontInfo(7.5).Family(wxFONTFAMILY_SWISS));
}

wxPoint DialogPoint(const wxWindow* window, int x, int y) {
    return window->ConvertDialogToPixels(wxPoint(x, y));
}

wxSize DialogSize(const wxWindow* window, int width, int height) {
    return window->ConvertDialogToPixels(wxSize(width, height));
}

}  // namespace ossiant::framework
