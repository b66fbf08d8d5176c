// What a run leaves behind: log lines at the asked interval, and the
// end-of-run screenshot whose pixels are the frame the test drew.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "app_test_support.h"
#include "d3dx9/d3dx9.h"
#include "offscreen_device.h"

namespace apptest {
namespace {

using LogRunTest = ProbeFixture;

TEST_F(LogRunTest, IntervalOfTwoAndAHalfSecondsLogsStartRunningAndFinish) {
    stepMilliseconds_ = 100;
    probe_->settings.testingTime = 10.0f;
    probe_->settings.logInterval = 2.5f;
    ASSERT_EQ(probe_->Create(), 0);
    ASSERT_EQ(RunToEnd(), TEST_PASSED);

    std::vector<std::string> lines = ReadLines(folder_.At("D3DOssiant.log"));
    ASSERT_GE(lines.size(), 5u);
    const std::regex format(R"(Log: Framework Probe: \d\d/\d\d/\d\d \d\d:\d\d:\d\d : (.*))");
    std::vector<std::string> messages;
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, format)) << line;
        messages.push_back(match[1]);
    }
    EXPECT_EQ(messages.front(), "starting...");
    EXPECT_EQ(messages.back(), "finishing...");
    const size_t running = std::count(messages.begin(), messages.end(), "running...");
    EXPECT_EQ(running + 2, messages.size());
    // Every 2.5 s of a 10 s run: three, or four when the last falls just
    // before the frame that ends the run.
    EXPECT_GE(running, 3u);
    EXPECT_LE(running, 4u);
}

TEST_F(LogRunTest, NoIntervalWritesNoLogAtAll) {
    probe_->settings.testingTime = 0.2f;
    probe_->settings.logInterval = 0.0f;
    probe_->settings.screenshotEnabled = 1;
    ASSERT_EQ(probe_->Create(), 0);
    ASSERT_EQ(RunToEnd(), TEST_PASSED);
    EXPECT_FALSE(std::filesystem::exists(folder_.At("D3DOssiant.log")));
}

using ScreenshotRunTest = ProbeFixture;

// Reads a picture file back as 0xAARRGGBB words, at the file's own size.
std::vector<uint32_t> ReadPicture(const std::string& path, UINT* width, UINT* height) {
    d3dx_test::OffscreenDevice device(8, 8);
    if (!device.ok()) return {};
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device.get(), path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
                                            0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE,
                                            D3DX_FILTER_NONE, 0, &info, nullptr, &texture)))
        return {};
    std::vector<uint32_t> pixels;
    IDirect3DSurface9* level = nullptr;
    if (SUCCEEDED(texture->GetSurfaceLevel(0, &level))) {
        pixels = d3dx_test::ReadSurface(device.get(), level);
        level->Release();
    }
    texture->Release();
    *width = info.Width;
    *height = info.Height;
    return pixels;
}

TEST_F(ScreenshotRunTest, BmpAndDdsHoldTheFrameTheTestDrew) {
    struct Case {
        int32_t format;
        const char* extension;
        const char* name;  // BMP names pad to two digits, DDS names do not
    };
    const Case cases[] = {{0, ".bmp", R"(Probe\d\dx\d\dx\d\d\.bmp)"}, {1, ".dds", R"(Probe\d{1,2}x\d{1,2}x\d{1,2}\.dds)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        probe_->settings.testingTime = 0.05f;
        probe_->settings.screenshotEnabled = 1;
        probe_->settings.screenshotSource = 1;
        probe_->settings.screenshotFormat = c.format;
        ASSERT_EQ(probe_->Create(), 0);
        probe_->pendingFramesDrawn = 0;
        ASSERT_EQ(RunToEnd(), TEST_PASSED);
        const D3DSURFACE_DESC desc = probe_->backBufferDesc();
        ASSERT_EQ(probe_->Destroy(), 0);
        EXPECT_EQ(probe_->pendingFramesDrawn, 1);
        EXPECT_EQ(probe_->results.screenshotPending, 0);

        const std::string path = probe_->results.screenshotPath;
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder_.At("Results/Screenshots")));
        EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(), std::regex(c.name))) << path;

        // The result entry links to it.
        std::vector<TestParameter> list(15);
        int32_t count = 15;
        ASSERT_EQ(probe_->GetParameters(list.data(), &count), 0);
        EXPECT_EQ(std::string(list[12].text), "file://" + path);

        UINT width = 0;
        UINT height = 0;
        std::vector<uint32_t> pixels = ReadPicture(path, &width, &height);
        ASSERT_FALSE(pixels.empty()) << path;
        EXPECT_EQ(width, desc.Width);
        EXPECT_EQ(height, desc.Height);
        // Only the two colours the probe draws: no overlay text in a
        // screenshot frame, no filtering.
        size_t triangle = 0;
        for (uint32_t pixel : pixels) {
            const uint32_t rgb = pixel & 0xFFFFFF;
            ASSERT_TRUE(rgb == (probe::kBackground & 0xFFFFFF) || rgb == (probe::kTriangle & 0xFFFFFF))
                << std::hex << pixel;
            if (rgb == (probe::kTriangle & 0xFFFFFF)) ++triangle;
        }
        // Three triangles over 80% of the width and 60% of the height: half of that area.
        const double expected = 0.5 * 0.8 * width * 0.6 * height;
        EXPECT_NEAR(static_cast<double>(triangle), expected, expected * 0.02);
        EXPECT_EQ(pixels[(height * 6 / 10) * width + width / 2] & 0xFFFFFF, probe::kTriangle & 0xFFFFFF);
    }
}

TEST_F(ScreenshotRunTest, DisabledScreenshotReportsNoFileEvenAfterAnEarlierOne) {
    probe_->settings.testingTime = 0.05f;
    probe_->settings.screenshotEnabled = 1;
    ASSERT_EQ(probe_->Create(), 0);
    ASSERT_EQ(RunToEnd(), TEST_PASSED);
    ASSERT_EQ(probe_->Destroy(), 0);
    ASSERT_TRUE(std::filesystem::exists(probe_->results.screenshotPath));

    probe_->settings.screenshotEnabled = 0;
    std::vector<TestParameter> list(15);
    int32_t count = 15;
    ASSERT_EQ(probe_->GetParameters(list.data(), &count), 0);
    EXPECT_STREQ(list[12].text, "ScreenShot does not created");
}

}  // namespace
}  // namespace apptest
