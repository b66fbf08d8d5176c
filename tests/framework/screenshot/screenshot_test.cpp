// The end-of-run screenshot on a real device with no window: the test's
// frame is drawn with the screenshot pending, copied from the render target
// or the front buffer, saved as BMP or DDS into a folder made on the way,
// and read back pixel by pixel.
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "d3dx9/d3dx9.h"
#include "host/paths.h"
#include "offscreen_device.h"
#include "screenshot/screenshot.h"

namespace {

using ossiant::framework::CaptureTime;
using ossiant::framework::DefaultScreenshotFolder;
using ossiant::framework::ScreenshotJob;
using ossiant::framework::TakeScreenshot;
using ossiant::framework::TestResults;

constexpr const char* kCaption = "D3D Ossiant: Hidden Surface Removal";
constexpr CaptureTime kCaptured{9, 5, 3};

// A background and boxes cleared over it; a later box covers an earlier one.
struct Picture {
    D3DCOLOR background;
    std::vector<std::pair<D3DRECT, D3DCOLOR>> boxes;

    HRESULT Draw(IDirect3DDevice9* device) const {
        HRESULT hr = device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
        for (const auto& [rect, colour] : boxes)
            if (SUCCEEDED(hr)) hr = device->Clear(1, &rect, D3DCLEAR_TARGET, colour, 1.0f, 0);
        return hr;
    }
    D3DCOLOR At(long x, long y) const {
        D3DCOLOR colour = background;
        for (const auto& [r, c] : boxes)
            if (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) colour = c;
        return colour;
    }
};

// Boxes in every corner region and one pixel at the origin, so a picture
// turned over, mirrored or shifted cannot pass.
const Picture kScene{0xFF204060u,
                     {{{2, 3, 12, 10}, 0xFFFF0000u},
                      {{20, 5, 38, 9}, 0xFF00FF00u},
                      {{5, 18, 30, 28}, 0xFF0000FFu},
                      {{0, 0, 1, 1}, 0xFFFFFFFFu},
                      {{39, 29, 40, 30}, 0xFFFFFF00u}}};
const Picture kOtherScene{0xFF808080u, {{{10, 10, 20, 20}, 0xFF00FFFFu}}};

// A saved file as the D3DX loader reads it back, in A8R8G8B8.
struct SavedPicture {
    D3DXIMAGE_INFO info{};
    std::vector<uint32_t> pixels;  // top row first
};

bool ReadSaved(IDirect3DDevice9* device, const std::string& path, SavedPicture& out) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                            0, &out.info, nullptr, &texture)))
        return false;
    IDirect3DSurface9* level = nullptr;
    if (SUCCEEDED(texture->GetSurfaceLevel(0, &level))) {
        out.pixels = d3dx_test::ReadSurface(device, level);
        level->Release();
    }
    texture->Release();
    return out.pixels.size() == static_cast<size_t>(out.info.Width) * out.info.Height;
}

// Pixels of the file whose colour differs from the picture at (x + left,
// y + top); alpha is left out, the formats saved may not keep it.
size_t Mismatches(const SavedPicture& saved, const Picture& drawn, long left = 0, long top = 0) {
    size_t wrong = 0;
    for (UINT y = 0; y < saved.info.Height; ++y)
        for (UINT x = 0; x < saved.info.Width; ++x) {
            const uint32_t got = saved.pixels[static_cast<size_t>(y) * saved.info.Width + x];
            wrong += (got & 0xFFFFFFu) != (drawn.At(x + left, y + top) & 0xFFFFFFu);
        }
    return wrong;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Records what the screenshot did through the job's hooks.
class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok()) << "no offscreen device";
        std::snprintf(results_.screenshotPath, sizeof results_.screenshotPath, "%s", "earlier/run.bmp");
    }

    // A render-target screenshot into a folder whose parents do not exist
    // yet, at 09:05:03, drawing `picture_`.
    ScreenshotJob Job(int32_t format) {
        ScreenshotJob job;
        job.device = device_.get();
        job.source = 1;
        job.format = format;
        job.filePrefix = "Occludra";
        job.folder = folder_;
        job.caption = kCaption;
        job.drawFrame = [this] {
            events_.push_back("draw pending " + std::to_string(results_.screenshotPending) + " path " +
                              results_.screenshotPath);
            return picture_->Draw(device_.get());
        };
        job.message = [this](const std::string& text, const std::string& caption) {
            messages_.emplace_back(text, caption);
        };
        job.now = [] { return kCaptured; };
        return job;
    }

    d3dx_test::OffscreenDevice device_{40, 30};
    d3dx_test::TempFolder temp_;
    const std::string folder_ = temp_.File("run/folder/Results/Screenshots");
    const Picture* picture_ = &kScene;
    TestResults results_;
    std::vector<std::string> events_;
    std::vector<std::pair<std::string, std::string>> messages_;
};

const std::vector<std::string> kDrawnOnce{"draw pending 1 path FAILED"};

struct FormatCase {
    int32_t format;
    const char* fileName;
    D3DXIMAGE_FILEFORMAT fileFormat;
    D3DFORMAT pixelFormat;  // as the file stores it
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.fileName; }

class RenderTargetScreenshot : public ScreenshotTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(RenderTargetScreenshot, SavesTheDrawnFrameInAFolderMadeWhole) {
    const FormatCase& c = GetParam();
    ASSERT_FALSE(IsFolder(temp_.File("run")));
    TakeScreenshot(Job(c.format), results_);

    const std::string path = folder_ + "/" + c.fileName;
    EXPECT_STREQ(results_.screenshotPath, path.c_str());
    EXPECT_EQ(results_.screenshotPending, 0);
    EXPECT_EQ(events_, kDrawnOnce);
    EXPECT_TRUE(messages_.empty());

    SavedPicture saved;
    ASSERT_TRUE(ReadSaved(device_.get(), path, saved)) << path;
    EXPECT_EQ(saved.info.ImageFileFormat, c.fileFormat);
    EXPECT_EQ(saved.info.Format, c.pixelFormat);
    ASSERT_EQ(saved.info.Width, 40u);
    ASSERT_EQ(saved.info.Height, 30u);
    EXPECT_EQ(Mismatches(saved, kScene), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderTargetScreenshot,
                         testing::Values(FormatCase{0, "Occludra09x05x03.bmp", D3DXIFF_BMP, D3DFMT_R8G8B8},
                                         FormatCase{1, "Occludra9x5x3.dds", D3DXIFF_DDS, D3DFMT_X8R8G8B8}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.format == 0 ? "Bmp" : "Dds");
                         });

TEST_F(ScreenshotTest, LogsBeforeDrawingOnlyWhenAskedTo) {
    ScreenshotJob job = Job(0);
    job.log = [this](const char* line) { events_.push_back(std::string("log ") + line); };
    TakeScreenshot(job, results_);
    EXPECT_EQ(events_, (std::vector<std::string>{"log creating screenshot...", "draw pending 1 path FAILED"}));
    EXPECT_STREQ(results_.screenshotPath, (folder_ + "/Occludra09x05x03.bmp").c_str());
}

// Within one second the name repeats: the later picture replaces the file
// in the folder that now exists.
TEST_F(ScreenshotTest, SecondScreenshotInTheSameSecondOverwrites) {
    TakeScreenshot(Job(1), results_);
    picture_ = &kOtherScene;
    TakeScreenshot(Job(1), results_);
    const std::string path = folder_ + "/Occludra9x5x3.dds";
    EXPECT_STREQ(results_.screenshotPath, path.c_str());
    EXPECT_TRUE(messages_.empty());
    SavedPicture saved;
    ASSERT_TRUE(ReadSaved(device_.get(), path, saved));
    EXPECT_EQ(Mismatches(saved, kOtherScene), 0u);
}

// Each failure leaves "FAILED", clears the pending flag and shows the one
// message it calls for (or none).
TEST_F(ScreenshotTest, FailuresLeaveFailedAndTheirMessage) {
    ASSERT_TRUE(d3dx_test::WriteFile(temp_.File("plain-file"), "x"));
    struct Case {
        const char* name;
        std::function<void(ScreenshotJob&)> arrange;
        std::vector<std::string> events;
        const char* message;  // null: no message
    };
    const std::vector<Case> cases{
        {"draw fails",
         [](ScreenshotJob& job) {
             auto draw = job.drawFrame;
             job.drawFrame = [draw] {
                 draw();
                 return E_FAIL;
             };
         },
         kDrawnOnce, nullptr},
        {"no device", [](ScreenshotJob& job) { job.device = nullptr; }, {}, nullptr},
        {"folder below a file",
         [this](ScreenshotJob& job) { job.folder = temp_.File("plain-file/Results/Screenshots"); }, kDrawnOnce,
         "ERROR: SCREENSHOT: CreateDirectory"},
        {"folder is a file", [this](ScreenshotJob& job) { job.folder = temp_.File("plain-file"); }, kDrawnOnce,
         "ERROR: SCREENSHOT: CreateDirectory"},
        {"file name taken by a folder",
         [this](ScreenshotJob& job) {
             job.folder = temp_.File("taken");
             std::filesystem::create_directories(temp_.File("taken/Occludra09x05x03.bmp"));
         },
         kDrawnOnce, "ERROR: SCREENSHOT: D3DXSaveSurfaceToFile() failed."},
        // The result field holds 260 characters; a cut path would name
        // another file.
        {"path longer than the result field",
         [this](ScreenshotJob& job) { job.folder = temp_.File(std::string(250, 'd')); }, kDrawnOnce,
         "ERROR: SCREENSHOT: D3DXSaveSurfaceToFile() failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        messages_.clear();
        std::snprintf(results_.screenshotPath, sizeof results_.screenshotPath, "%s", "earlier/run.bmp");
        ScreenshotJob job = Job(0);
        c.arrange(job);
        TakeScreenshot(job, results_);
        EXPECT_STREQ(results_.screenshotPath, "FAILED");
        EXPECT_EQ(results_.screenshotPending, 0);
        EXPECT_EQ(events_, c.events);
        if (c.message == nullptr) {
            EXPECT_TRUE(messages_.empty());
        } else {
            EXPECT_EQ(messages_, (std::vector<std::pair<std::string, std::string>>{{c.message, kCaption}}));
        }
    }
    // Nothing got as far as making the default folder of the first cases.
    EXPECT_FALSE(IsFolder(temp_.File("run")));
}

// Without a folder of its own the screenshot goes to Results/Screenshots
// beside the running program.
TEST_F(ScreenshotTest, DefaultFolderIsBesideTheProgram) {
    const std::string results = host::JoinPath(host::ExecutableDirectory(), "Results");
    const bool resultsExisted = IsFolder(results);
    ScreenshotJob job = Job(0);
    job.folder.clear();
    job.filePrefix = "DefaultFolderProbe";
    TakeScreenshot(job, results_);

    const std::string expected = results + "/Screenshots/DefaultFolderProbe09x05x03.bmp";
    EXPECT_EQ(DefaultScreenshotFolder(), results + "/Screenshots");
    EXPECT_STREQ(results_.screenshotPath, expected.c_str());
    EXPECT_TRUE(host::FileReadable(expected));
    std::error_code ignored;
    std::filesystem::remove(expected, ignored);
    // Only empty folders go: another test may be using them by now.
    if (!resultsExisted) {
        std::filesystem::remove(results + "/Screenshots", ignored);
        std::filesystem::remove(results, ignored);
    }
}

// The front buffer of the runtime's device with no window stands for the
// screen, of the back buffer's size.
class FrameBufferScreenshot : public testing::Test {
protected:
    static D3DDISPLAYMODE ScreenMode() {
        D3DDISPLAYMODE mode{};
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (d3d != nullptr) {
            d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
            d3d->Release();
        }
        return mode;
    }

    ScreenshotJob Job(IDirect3DDevice9* device, const Picture& picture, int32_t format) {
        ScreenshotJob job;
        job.device = device;
        job.source = 0;
        job.format = format;
        job.filePrefix = "Togglon";
        job.folder = temp_.File("Results/Screenshots");
        job.caption = kCaption;
        job.drawFrame = [this, device, &picture] {
            ++draws_;
            return picture.Draw(device);
        };
        job.message = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
        job.now = [] { return kCaptured; };
        return job;
    }

    d3dx_test::TempFolder temp_;
    TestResults results_;
    int draws_ = 0;
    std::vector<std::string> messages_;
};

// In a window: a screen-sized copy, cut to the window's rectangle. The
// device is as large as the screen, so its front buffer is the screen.
TEST_F(FrameBufferScreenshot, WindowedSavesTheWindowAreaOfTheScreen) {
    const D3DDISPLAYMODE screen = ScreenMode();
    ASSERT_GE(screen.Width, 200u);
    ASSERT_GE(screen.Height, 120u);
    d3dx_test::OffscreenDevice device(screen.Width, screen.Height);
    ASSERT_TRUE(device.ok());
    // The window at (100, 50), 64 x 48 with its frame; boxes inside it,
    // across its edges and outside it.
    const RECT window{100, 50, 164, 98};
    const Picture screenPicture{0xFF102030u,
                                {{{90, 40, 110, 60}, 0xFFFF0000u},
                                 {{130, 70, 170, 90}, 0xFF00FF00u},
                                 {{100, 50, 101, 51}, 0xFFFFFFFFu},
                                 {{163, 97, 164, 98}, 0xFFFFFF00u},
                                 {{0, 0, 100, 50}, 0xFF0000FFu}}};
    for (const int32_t format : {0, 1}) {
        SCOPED_TRACE(format);
        ScreenshotJob job = Job(device.get(), screenPicture, format);
        job.windowRect = window;
        TakeScreenshot(job, results_);
        const std::string path = temp_.File(format == 0 ? "Results/Screenshots/Togglon09x05x03.bmp"
                                                        : "Results/Screenshots/Togglon9x5x3.dds");
        EXPECT_STREQ(results_.screenshotPath, path.c_str());
        EXPECT_EQ(results_.screenshotPending, 0);
        EXPECT_TRUE(messages_.empty());
        SavedPicture saved;
        ASSERT_TRUE(ReadSaved(device.get(), path, saved));
        ASSERT_EQ(saved.info.Width, 64u);
        ASSERT_EQ(saved.info.Height, 48u);
        EXPECT_EQ(Mismatches(saved, screenPicture, window.left, window.top), 0u);
    }
    EXPECT_EQ(draws_, 2);
}

// Full screen: the copy has the render target's size and is saved whole.
TEST_F(FrameBufferScreenshot, FullScreenSavesTheWholeFrontBuffer) {
    d3dx_test::OffscreenDevice device(40, 30);
    ASSERT_TRUE(device.ok());
    ScreenshotJob job = Job(device.get(), kScene, 1);
    job.windowed = false;
    job.windowRect = RECT{5, 5, 10, 10};  // not used in full screen
    TakeScreenshot(job, results_);
    const std::string path = temp_.File("Results/Screenshots/Togglon9x5x3.dds");
    EXPECT_STREQ(results_.screenshotPath, path.c_str());
    EXPECT_TRUE(messages_.empty());
    SavedPicture saved;
    ASSERT_TRUE(ReadSaved(device.get(), path, saved));
    EXPECT_EQ(saved.info.Format, D3DFMT_A8R8G8B8);
    ASSERT_EQ(saved.info.Width, 40u);
    ASSERT_EQ(saved.info.Height, 30u);
    EXPECT_EQ(Mismatches(saved, kScene), 0u);
}

// A device smaller than the screen: its front buffer cannot fill the
// screen-sized copy, and the runtime refuses. That ends the screenshot
// quietly, before any folder is made.
TEST_F(FrameBufferScreenshot, RefusedFrontBufferCopyFailsWithoutMessage) {
    const D3DDISPLAYMODE screen = ScreenMode();
    ASSERT_NE(screen.Width, 40u);
    d3dx_test::OffscreenDevice device(40, 30);
    ASSERT_TRUE(device.ok());
    ScreenshotJob job = Job(device.get(), kScene, 0);
    job.windowRect = RECT{0, 0, 40, 30};
    TakeScreenshot(job, results_);
    EXPECT_STREQ(results_.screenshotPath, "FAILED");
    EXPECT_EQ(results_.screenshotPending, 0);
    EXPECT_EQ(draws_, 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(IsFolder(temp_.File("Results")));
}

}  // namespace
