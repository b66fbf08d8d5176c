#include "shell_app.h"


#include <cstdio>
#include <vector>

#include "core/command_line.h"
#include "core/runtime_directx_source.h"
#include "host/clock.h"
#include "host/options_store.h"
#include "host/paths.h"
#include "main_dialog.h"
#include "message_box.h"
#include "message_dialog.h"
#include "result_browser_dialog.h"
#include "splash_dialog.h"

namespace ossiant {
namespace {

// True when the batch ran at least one subset and every subset passed.
bool EverySubsetPassed(const ResultsDocument& results) {
    bool any = false;
    for (const ResultsCategory& category : results.categories) {
        for (const ResultsSubcategory& subcategory : category.subcategories) {
            for (const ResultsTest& test : subcategory.tests) {
                for (const ResultsSubset& subset : test.subsets) {
                    if (subset.status != TEST_PASSED) return false;
                    any = true;
                }
            }
        }
    }
    return any;
}

}  // namespace

CShellApp::CShellApp()
    : directXSource_(std::make_unique<RuntimeDirectXSource>(RuntimeLibraryPath(host::ExecutableDirectory()))) {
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
    mainDialog_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mainDialog_) mainDialog_ = nullptr;
        event.Skip();
    });
    SetTopWindow(mainDialog_);
    Bind(wxEVT_IDLE, &CShellApp::OnIdle, this);
    return true;
}

int CShellApp::OnRun() {
    int code = wxApp::OnRun();
    return exitCode_ >= 0 ? exitCode_ : code;
}

void CShellApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Only a run asks for passes back to back; an idle shell sleeps until
    // the next event, and the "-runbatch" search happens on that pass.
    if (IdlePass()) event.RequestMore();
}

bool CShellApp::IdlePass() {
    // The result browser is modal: while it is open no run step happens.
    if (browserOpen_ || !mainDialog_ || exitCode_ >= 0) return false;
    BatchRunner& runner = session_.runner;
    const char* resultsPath = ResultsFileArgument(session_.commandLine);
    bool searching = runner.runBatchPending();

    if (runner.IdleStep(session_.batch, session_.commandLine)) {
        ResultsDocument results = runner.browserMode() == kBrowserSingle
                                      ? ResultsFromSingleRun(runner.runTest(), runner.singleStatus())
                                      : ResultsFromBatch(session_.batch);
        if (resultsPath && runner.startedByRunBatch()) {
            FinishUnattended(resultsPath, results);
            return false;
        }
        browserOpen_ = true;
        CResultBrowserDialog browser(mainDialog_, std::move(results), session_.options, session_.optionsPath,
                                     session_.executableDirectory);
        browser.ShowModal();
        browserOpen_ = false;
        return false;
    }
    if (resultsPath && searching && !runner.runBatchPending() && runner.runState() == kRunIdle) {
        // "-runbatch" found nothing to run: an unattended caller must not wait forever.
        fprintf(stderr, "D3DOssiant: the batch to run is empty; no results written.\n");
        EndProgram(1);
        return false;
    }
    return runner.runState() != kRunIdle;
}

void CShellApp::FinishUnattended(const char* resultsPath, const ResultsDocument& results) {
    std::string path = resultsPath;
    bool excel = path.size() >= 4 && wxString(path.substr(path.size() - 4)).Lower() == ".xls";
    bool written = excel ? WriteExcelResults(path, results) : WriteHtmlResults(path, results);
    bool allPassed = EverySubsetPassed(results);
    if (written) {
        printf("D3DOssiant: results written to %s (%s)\n", path.c_str(), allPassed ? "every subset passed" : "not every subset passed");
    } else {
        fprintf(stderr, "D3DOssiant: cannot write the results to %s\n", path.c_str());
    }
    fflush(stdout);
    EndProgram(written && allPassed ? 0 : 1);
}

void CShellApp::EndProgram(int exitCode) {
    exitCode_ = exitCode;
    if (mainDialog_) mainDialog_->Destroy();
    ExitMainLoop();
}

}  // namespace ossiant
