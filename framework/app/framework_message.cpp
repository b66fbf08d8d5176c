/*
 * Sends each framework message to the installed hook or, when none is set, shows it in a modal
 * toolkit message box.
 */
#include "app/framework_message.h"

#include <wx/msgdlg.h>

#include <utility>

namespace ossiant::framework {
namespace {

FrameworkMessageHook& Hook() {
    // A function-local static built on first use; it starts empty, so it tests false until a hook
    // is set.
    static FrameworkMessageHook hook;
    return hook;
}

}  // namespace

void ShowFrameworkMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    if (Hook()) {
        Hook()(text, caption);
        return;
    }
    long style = wxOK | (icon == MessageIcon::Error ? wxICON_ERROR : 0);
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
}

void SetFrameworkMessageHook(FrameworkMessageHook hook) { Hook() = std::move(hook); }

}  // namespace ossiant::framework
