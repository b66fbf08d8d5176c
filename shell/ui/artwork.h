// The shell's pictures: icons, header strips, the banner and the splash.
// None is stored as a file; each is drawn on request at the size asked for,
// so it stays sharp at any size and needs no window to exist.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>

namespace ossiant {

// Resource numbers of the shell's pictures.
enum ShellPicture : int {
    IDI_MAIN = 131,          // application icon (window icons, 32x32 and 16x16)
    IDI_TEST = 149,          // catalogue: a test
    IDI_SYSTEM_TEST = 150,   // catalogue: a "System" test such as the capability viewer
    IDI_FOLDER = 151,        // category or subcategory; batch subsets; rename dialog
    IDI_BATCH_FOLDER = 152,  // batch tree: category or subcategory
    IDI_BATCH_TEST = 153,    // batch tree: a test
    IDI_MARK = 154,          // the emblem: catalogue image and splash decoration
    IDB_CATALOGUE_HEADER = 138,  // strip above the catalogue tree
    IDB_BATCH_HEADER = 139,      // strip above the batch tree
    IDB_SETTINGS_HEADER = 140,   // strip above the settings area
    IDB_PANEL_BANNER = 143,      // banner at the top of the information panel
    IDB_RESULTS_HEADER = 145,    // strip of the result browser
    IDB_SPLASH = 147,            // the whole start-up splash
    IDB_SPLASH_BADGE = 155,      // badge near the splash's lower left corner
    IDB_MESSAGE_HEADER = 156,    // strip of the message dialog
    IDB_OPTIONS_HEADER = 159,    // strip of the options dialog
};

// An icon picture (an IDI_ number), size x size pixels with a transparent
// background. Anything else, or a size below 1, gives wxNullIcon.
wxIcon ShellIcon(int id, int size = 16);

// Any picture of ShellPicture drawn at exactly `size`; an icon picture is
// centred on a transparent background when `size` is not square. An unknown
// number or an empty size gives wxNullBitmap.
wxBitmap ShellBitmap(int id, const wxSize& size);

// Whether `id` is one of ShellPicture, and whether it is an icon picture.
bool IsShellPicture(int id);
bool IsShellIcon(int id);

}  // namespace ossiant
