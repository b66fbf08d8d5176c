// The shell's application object: start-up, and the program's one session.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

#include "core/directx_version.h"
#include "core/shell_session.h"

namespace ossiant {

class CMainDialog;

class CShellApp : public wxApp {
public:
    CShellApp();

    bool OnInit() override;

    // The start-up sequence for a command-line text, below the given
    // executable folder. Returns true if the main dialog is open.
    bool StartUp(const std::string& commandLineText, const std::string& executableDirectory);

    // Where the installed DirectX version comes from (replaceable for tests).
    void SetDirectXSource(std::unique_ptr<IDirectXVersionSource> source) { directXSource_ = std::move(source); }

    ShellSession& session() { return session_; }
    CMainDialog* mainDialog() const { return mainDialog_; }

    static constexpr const char* kNoModulesText = "Sorry! We did not be able to find any of test modules!";
    static constexpr const char* kOldDirectXText =
        "Warning! DirectX 9.0 is not installed, some tests may not run on this system...";

private:
    ShellSession session_;
    std::unique_ptr<IDirectXVersionSource> directXSource_;
    CMainDialog* mainDialog_ = nullptr;
};

}  // namespace ossiant
