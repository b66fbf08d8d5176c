// The picture shown while the test modules load.
#pragma once

#include <wx/frame.h>

namespace ossiant {

class CSplashDialog : public wxFrame {
public:
    enum : int { IDC_SPLASH_BADGE = 1041, IDC_SPLASH_MARK = 1042 };

    CSplashDialog();

    // Shows the splash and paints it before returning.
    void ShowNow();
};

}  // namespace ossiant
