#include "dialog_units.h"

namespace ossiant {

wxFont DialogFont() {
    return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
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
