// The end-of-run screenshot: draws the test's frame once more without
// animation and overlay, copies the picture from the render target or from
// the screen's front buffer, and saves it as BMP or DDS in the results
// folder beside the host program. Errors are reported in a plain message box
// (except a failed draw or a refused front-buffer copy, which stay silent);
// the run's outcome never depends on the screenshot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/test_settings.h"
#include "d3d9/d3d9.h"
#include "screenshot/screenshot_names.h"

namespace ossiant::framework {

struct ScreenshotJob {
    IDirect3DDevice9* device = nullptr;
    int32_t source = 1;                  // 0 frame buffer surface, otherwise render target surface
    int32_t format = 0;                  // 0 BMP, otherwise DDS
    bool windowed = true;
    std::string filePrefix;              // "Occludra"
    std::string folder;                  // empty: DefaultScreenshotFolder()
    RECT windowRect{};                   // the test window in screen coordinates, frame included (frame buffer source)
    std::string caption;                 // "D3D Ossiant: <test name>" for messages
    std::function<HRESULT()> drawFrame;  // the test's DrawFrame, called with screenshotPending = 1
    std::function<void(const char*)> log;  // null: no log lines
    std::function<void(const std::string& text, const std::string& caption)> message;  // plain OK message box
    std::function<CaptureTime()> now;    // null: CurrentCaptureTime
};

// "<executable folder>/Results/Screenshots", or "" when the executable's
// folder cannot be told.
std::string DefaultScreenshotFolder();

// Sets results.screenshotPath to "FAILED" first and to the file's full path
// once the file is written; results.screenshotPending is 1 only while
// job.drawFrame runs. Creates the whole folder path when it is missing.
void TakeScreenshot(const ScreenshotJob& job, TestResults& results);

}  // namespace ossiant::framework
