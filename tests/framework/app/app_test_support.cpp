/*
 * Implements the shared test helpers. Pump drains the wx event queue. MessageRecorder routes the
 * framework's message boxes into two parallel vectors for as long as it lives. ProbeFixture builds
 * a probe that writes into its temporary folder and reads a fake run clock.
 */
#include "app_test_support.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <fstream>

#include "app/framework_message.h"

namespace apptest {

// Each pass handles pending events, yields, then idles, so work queued by one stage, such as a
// deferred Destroy, can finish in a later pass.
void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();  // also deletes windows whose Destroy was deferred
    }
}

MessageRecorder::MessageRecorder() {
    ossiant::framework::SetFrameworkMessageHook([this](const std::string& text, const std::string& caption) {
        texts.push_back(text);
        captions.push_back(caption);
    });
}

// Clearing the hook stops later framework messages from calling a lambda that captured a destroyed
// recorder.
MessageRecorder::~MessageRecorder() { ossiant::framework::SetFrameworkMessageHook(nullptr); }

void ProbeFixture::SetUp() {
    probe_ = std::make_unique<probe::CFrameworkProbeTest>();
    probe_->SetLogFolder(folder_.path());
    probe_->SetScreenshotFolder(folder_.At("Results/Screenshots"));
    probe_->SetModuleFolder(folder_.path());
    // Each call returns the current value, then adds the step, so with the defaults the probe
    // reads 5000, 5010, 5020 ms and so on.
    probe_->SetRunClockSource([this] {
        const uint32_t now = clockMilliseconds_;
        clockMilliseconds_ += stepMilliseconds_;
        return now;
    });
}

void ProbeFixture::TearDown() {
    if (probe_) {
        probe_->Destroy();
        probe_.reset();
    }
    Pump();
}

// The first nonzero Step status ends the loop and is returned; 0 after `limit` steps means the run
// never reported an end.
HRESULT ProbeFixture::RunToEnd(int limit) {
    for (int i = 0; i < limit; ++i) {
        const HRESULT status = probe_->Step();
        if (status != 0) return status;
    }
    return 0;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace apptest
