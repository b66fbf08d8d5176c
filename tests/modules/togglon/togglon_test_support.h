// Helpers of the state profiler test's runs: the test object with its
// shaders, texture, log and screenshots in a temporary folder and a run
// clock that moves 10 ms per frame, message capture, event pumping and
// pictures read back from the device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d9/d3d9.h"
#include "temp_folder.h"
#include "togglon_test.h"

namespace togtest {

// Lets pending window events (paint, size, close, deferred deletes) run.
void Pump(int passes = 10);

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::string> texts;
};

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// The device's render target now.
Picture ReadRenderTarget(IDirect3DDevice9* device);
// Pixels whose colour channels differ by more than `tolerance`.
size_t CountDiffering(const Picture& a, const Picture& b, int tolerance);
// Pixels that are not black.
size_t CountLit(const Picture& picture);

// The test object of one test, its files in a temporary folder that holds
// the four shader files and "Togglon.jpg".
class TogglonFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the shader files and writes the texture into `folder`.
    static void WriteMedia(const std::string& folder);

    // Steps until the run reports its end (or `limit` steps); the status.
    HRESULT RunToEnd(int limit = 10000);

    fixture::TempFolder folder_;
    std::unique_ptr<togglon::CTogglonTest> test_;
    MessageRecorder messages_;
    uint32_t clockMilliseconds_ = 1000;
    uint32_t stepMilliseconds_ = 10;
};

}  // namespace togtest
