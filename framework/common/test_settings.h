// The settings every Direct3D test shares, with their defaults, and the
// results every run reports. Plain records: the test object holds one of
// each, the settings pages and the run write into them directly.
#pragma once

#include <cstdint>

namespace ossiant::framework {

struct TestSettings {
    int32_t adapterIndex = 0;             // into the settings enumeration's adapters
    int32_t deviceIndex = 0;              // into that adapter's devices
    int32_t displayModeIndex = 0;         // selection of the renderer page's resolution list
    int32_t vertexProcessingIndex = 0;    // into the first combination's vertex processing types
    int32_t multisampleTypeIndex = 0;
    int32_t multisampleQualityIndex = 0;
    bool fullscreen = false;
    int32_t displayWidth = 640;           // full-screen mode asked for
    int32_t displayHeight = 480;
    int32_t refreshRate = 60;             // every Create stores the desktop's rate here
    float testingTime = 10.0f;            // seconds
    float logInterval = 0.0f;             // seconds; 0 or less: no log at all
    int32_t screenshotEnabled = 0;        // 1: screenshot at the end of a run
    int32_t screenshotSource = 1;         // 0 frame buffer surface, 1 render target surface
    int32_t screenshotFormat = 0;         // 0 BMP, 1 DDS
};

constexpr int kScreenshotPathSize = 260;

struct TestResults {
    float fps = 0.0f;                          // of the last finished run
    char screenshotPath[kScreenshotPathSize] = {};  // file written by the last run, or "FAILED"
    int32_t screenshotPending = 0;             // 1 while the screenshot frame is drawn
};

}  // namespace ossiant::framework
