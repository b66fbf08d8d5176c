// The shell's application object: start-up, and the program's one session.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

#include "core/directx_version.h"
#include "core/results.h"
#include "core/shell_session.h"

namespace ossiant {

class CMainDialog;

class CShellApp : public wxApp {
public:
    CShellApp();

    bool OnInit() override;
    int OnRun() override;

    // The start-up sequence for a command-line text, below the given
    // executable folder. Returns true if the main dialog is open.
    bool StartUp(const std::string& commandLineText, const std::string& executableDirectory);

    // Where the installed DirectX version comes from (replaceable for tests).
    void SetDirectXSource(std::unique_ptr<IDirectXVersionSource> source) { directXSource_ = std::move(source); }

    // One idle pass: one step of the runner, and the result browser (or,
    // for an unattended run, the result document) when a run ends.
    // Returns whether the runner wants the next pass at once.
    bool IdlePass();

    // The exit status an unattended run decided, or -1.
    int exitCode() const { return exitCode_; }

    ShellSession& session() { return session_; }
    CMainDialog* mainDialog() const { return mainDialog_; }

    static constexpr const char* kNoModulesText = "Sorry! We did not be able to find any of test modules!";
    static constexpr const char* kOldDirectXText =
        "Warning! DirectX 9.0 is not installed, some tests may not run on this system...";

private:
    void OnIdle(wxIdleEvent& event);
    void OpenResultBrowser();
    void FinishUnattended(const char* resultsPath, const ResultsDocument& results);
    void EndProgram(int exitCode);

    ShellSession session_;
    bool browserOpen_ = false;
    int exitCode_ = -1;
    std::unique_ptr<IDirectXVersionSource> directXSource_;
    CMainDialog* mainDialog_ = nullptr;
};

}  // namespace ossiant
