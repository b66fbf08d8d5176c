#include "splash_dialog.h"

#include <wx/app.h>
#include <wx/generic/statbmpg.h>

#include "artwork.h"
#include "dialog_units.h"

namespace ossiant {

CSplashDialog::CSplashDialog()
    : wxFrame(nullptr, wxID_ANY, "D3D Ossiant", wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW) {
    UseDialogFont(this);
    wxSize size = DluSize(this, 267, 185);
    SetClientSize(size);
    new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(IDB_SPLASH, size), wxPoint(0, 0), size);
    // The badge and the mark sit near the lower left corner, over the picture.
    wxSize badgeSize = DluSize(this, 40, 24);
    wxPoint badgeAt(DluPoint(this, 8, 0).x, size.y - badgeSize.y - DluPoint(this, 0, 8).y);
    new wxGenericStaticBitmap(this, IDC_SPLASH_BADGE, ShellBitmap(IDB_SPLASH_BADGE, badgeSize), badgeAt, badgeSize);
    new wxGenericStaticBitmap(this, IDC_SPLASH_MARK, ShellBitmap(IDI_MARK, wxSize(32, 32)),
                       wxPoint(badgeAt.x + badgeSize.x + 6, badgeAt.y + (badgeSize.y - 32) / 2), wxSize(32, 32));
    Centre();
}

void CSplashDialog::ShowNow() {
    Show();
    Raise();
    Update();
    // Start-up is not in the message loop yet: let the picture reach the screen.
    for (int pass = 0; pass < 5; ++pass) wxTheApp->Yield(true);
    Update();
}

}  // namespace ossiant
