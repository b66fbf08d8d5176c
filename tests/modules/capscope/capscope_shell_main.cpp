// The module inside the shell's own application object, on a real display
// (the test command provides a virtual one).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "shell_app.h"

wxIMPLEMENT_APP_NO_MAIN(ossiant::CShellApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxInitAllImageHandlers();
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
