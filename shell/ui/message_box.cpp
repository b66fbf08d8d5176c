#include "message_box.h"

#include <wx/msgdlg.h>

#include <utility>

namespace ossiant {
namespace {

MessageBoxHook& CurrentHook() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner) {
    if (CurrentHook()) return CurrentHook()(text, caption, style);
    return wxMessageBox(text, caption, style, owner);
}

void SetMessageBoxHook(MessageBoxHook hook) {
    CurrentHook() = std::move(hook);
}

}  // namespace ossiant
