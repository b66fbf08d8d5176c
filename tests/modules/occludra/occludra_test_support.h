// Helpers of the hidden surface removal test's runs: the test object with
// its media, log and screenshots in a temporary folder and a run clock that
// moves 10 ms per frame, message capture, event pumping and pictures read
// back from the device or from screenshot files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d9/d3d9.h"
#include "occludra_test.h"
#include "scene/scene_generator.h"
#include "temp_folder.h"

namespace occtest {

// Made once before any window exists (the runtime cannot make its adapter
// context while a test window's context is current).
void PrepareTexturePicture();
// A small JPEG picture with strong colours, the bytes of "HSR.jpg".
const std::vector<uint8_t>& TexturePicture();

// Lets pending window events (paint, size, close, deferred deletes) run.
void Pump(int passes = 10);

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
    uint32_t At(UINT x, UINT y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The device's render target now.
Picture ReadRenderTarget(IDirect3DDevice9* device);
// A BMP screenshot file, through the toolkit's image reader.
Picture LoadBmp(const std::string& path);

// Pixels whose channels differ by more than `tolerance` in any channel.
size_t CountDiffering(const Picture& a, const Picture& b, int tolerance);
// Pixels that are not black.
size_t CountLit(const Picture& picture);
size_t CountDistinctColours(const Picture& picture);

// The scene drawn on `device` by the test itself: `vertices` through the
// fixed-function pipeline with the camera of the test worked out here
// (eye (0, 0, -100), 45 degrees, the back buffer's aspect, planes 1 and
// 1000), untextured, at angle 0, depth test on, no culling.
Picture DrawReferencePicture(IDirect3DDevice9* device, const std::vector<occludra::SceneVertex>& vertices);

// The test object of one test, its files in a temporary folder that holds
// the three effect files and "HSR.jpg".
class OccludraFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the effect files from the source tree into `folder`.
    static void CopyEffects(const std::string& folder);
    void WriteTexture(const std::string& folder) const;

    // Steps until the run reports its end (or `limit` steps); the status.
    HRESULT RunToEnd(int limit = 10000);
    // A whole run of `seconds` with a render-target BMP screenshot at its
    // end; the screenshot's picture (empty when the run failed).
    Picture RunWithScreenshot(float seconds = 0.1f);

    fixture::TempFolder folder_;
    std::unique_ptr<occludra::COccludraTest> test_;
    MessageRecorder messages_;
    uint32_t clockMilliseconds_ = 1000;
    uint32_t stepMilliseconds_ = 10;
};

}  // namespace occtest
