#include "shell_app.h"


#include <vector>

#include "core/command_line.h"
#include "host/clock.h"
#include "host/options_store.h"
#include "host/paths.h"
#include "main_dialog.h"
#include "message_box.h"
#include "message_dialog.h"
#include "splash_dialog.h"

namespace ossiant {

CShellApp::CShellApp() : directXSource_(std::make_unique<UndeterminedDirectXSource>()) {
    SetAppName("Ossiant");
    SetVendorName("Ossiant Gathering");
}

bool CShellApp::OnInit() {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    std::string text = CommandLineText(static_cast<int>(pointers.size()), pointers.data());
    return StartUp(text, host::ExecutableDirectory());
}

bool CShellApp::StartUp(const std::string& commandLineText, const std::string& executableDirectory) {
    session_ = ShellSession{};
    session_.executableDirectory = executableDirectory;
    SplitCommandLine(commandLineText.c_str(), session_.commandLine);

    session_.optionsPath = host::OptionsFilePath();
    session_.options = ReadOptions(host::OptionsStore(session_.optionsPath));

    CSplashDialog* splash = nullptr;
    if (session_.options.ShowSplashScreen) {
        splash = new CSplashDialog();
        splash->ShowNow();
    }

    DiscoverModules(host::JoinPath(executableDirectory, "Modules"), session_.modules, [](const TestModule&) {
        ShowMessageBox("ERROR: pTest->About() failed", "D3D Ossiant", wxOK);
    });
    GroupTests(session_.modules, session_.categories);

    host::SleepMilliseconds(200);
    if (splash) splash->Destroy();

    DirectXVersion version = DetectDirectXVersion(*directXSource_);
    if (DirectXWarningNeeded(version)) {
        CMessageDialog warning(true, kOldDirectXText);
        if (warning.ShowModal() != wxID_OK) return false;
    }

    if (session_.modules.empty()) {
        CMessageDialog sorry(false, kNoModulesText);
        sorry.ShowModal();
        return false;
    }

    mainDialog_ = new CMainDialog(session_);
    mainDialog_->Show();
    mainDialog_->Update();
    SetTopWindow(mainDialog_);
    return true;
}

}  // namespace ossiant
