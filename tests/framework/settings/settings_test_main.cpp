// The settings window tests start the UI toolkit once, with an application
// object of their own, on a real display (the test command provides a
// virtual one).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/validate.h>

#include <cstdio>

namespace {

class SettingsTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A failed toolkit check (an index out of range, a bad window) is a fault
// of the code under test, not a message box to wait on.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    ADD_FAILURE() << "wx assertion \"" << condition << "\" (" << message << ") in " << function << " at " << file << ":"
                  << line;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SettingsTestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxInitAllImageHandlers();
    wxSetAssertHandler(FailOnAssert);
    wxValidator::SuppressBellOnError(true);
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
