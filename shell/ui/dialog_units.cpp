#include "dialog_units.h"

namespace ossiant {

wxFont DialogFont() {
    // 7.5 points of the desktop's sans-serif gives 6 x 13 pixel base units
    // at 96 dpi, the units the dialogs were designed in: a 275-unit wide
    // module settings window then fits the 430-pixel settings area.
    return wxFont(wxFontInfo(7.5).Family(wxFONTFAMILY_SWISS));
}

void UseDialogFont(wxWindow* window) {
    window->SetFont(DialogFont());
}

wxPoint DluPoint(wxWindow* window, int x, int y) {
    return window->ConvertDialogToPixels(wxPoint(x, y));
}

wxSize DluSize(wxWindow* window, int width, int height) {
    return window->ConvertDialogToPixels(wxSize(width, height));
}

}  // namespace ossiant
