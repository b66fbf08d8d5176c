#include "screenshot/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "d3dx9/d3dx9.h"
#include "host/paths.h"

namespace ossiant::framework {
namespace {

constexpr const char* kFailed = "FAILED";
constexpr const char* kPresentFailed = "ERROR: SCREENSHOT: pd3dDevice->Present() failed.";
constexpr const char* kGetRenderTargetFailed = "ERROR: SCREENSHOT: pd3dDevice->GetRenderTarget() failed.";
constexpr const char* kGetDescFailed = "ERROR: SCREENSHOT: pRenderTarget->GetDesc() failed.";
constexpr const char* kCreateSurfaceFailed = "ERROR: SCREENSHOT: pd3dDevice->CreateOffscreenPlainSurface() failed.";
constexpr const char* kGetRenderTargetDataFailed = "ERROR: SCREENSHOT: pd3dDevice->GetRenderTargetData() failed.";
constexpr const char* kCreateDirectoryFailed = "ERROR: SCREENSHOT: CreateDirectory";
constexpr const char* kSaveFailed = "ERROR: SCREENSHOT: D3DXSaveSurfaceToFile() failed.";

// Releases the surface it holds on every way out.
class SurfaceRef {
public:
    SurfaceRef() = default;
    ~SurfaceRef() { Reset(); }
    SurfaceRef(const SurfaceRef&) = delete;
    SurfaceRef& operator=(const SurfaceRef&) = delete;

    IDirect3DSurface9* get() const { return surface_; }
    IDirect3DSurface9** Receive() {
        Reset();
        return &surface_;
    }
    void Reset() {
        if (surface_ != nullptr) surface_->Release();
        surface_ = nullptr;
    }

private:
    IDirect3DSurface9* surface_ = nullptr;
};

void SetPath(TestResults& results, const char* text) {
    std::snprintf(results.screenshotPath, sizeof results.screenshotPath, "%s", text);
}

// A folder that exists after the call, with every missing level made.
bool EnsureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    return std::filesystem::is_directory(folder, error);
}

void Take(const ScreenshotJob& job, TestResults& results) {
    if (job.log) job.log("creating screenshot...");
    SetPath(results, kFailed);
    if (job.device == nullptr || !job.drawFrame) {
        results.screenshotPending = 0;
        return;
    }

    const auto fail = [&](const char* text) {
        results.screenshotPending = 0;
        if (job.message) job.message(text, job.caption);
    };

    results.screenshotPending = 1;
    if (FAILED(job.drawFrame())) {
        results.screenshotPending = 0;
        return;
    }

    IDirect3DDevice9* device = job.device;
    const bool frameBuffer = job.source == 0;
    // The front buffer shows the frame only once it has been presented.
    if (frameBuffer && FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) return fail(kPresentFailed);

    SurfaceRef renderTarget;
    if (FAILED(device->GetRenderTarget(0, renderTarget.Receive()))) return fail(kGetRenderTargetFailed);
    D3DSURFACE_DESC desc{};
    if (FAILED(renderTarget.get()->GetDesc(&desc))) return fail(kGetDescFailed);

    // The render target is copied as it is; the front buffer always arrives
    // as A8R8G8B8, of the whole screen when the test runs in a window.
    UINT width = desc.Width;
    UINT height = desc.Height;
    D3DFORMAT format = frameBuffer ? D3DFMT_A8R8G8B8 : desc.Format;
    if (frameBuffer && job.windowed) {
        D3DDISPLAYMODE screen{};
        if (FAILED(device->GetDisplayMode(0, &screen))) return fail(kCreateSurfaceFailed);
        width = screen.Width;
        height = screen.Height;
    }
    SurfaceRef copy;
    if (FAILED(device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, copy.Receive(), nullptr)))
        return fail(kCreateSurfaceFailed);

    if (frameBuffer) {
        renderTarget.Reset();
        // Drivers may refuse to hand out the screen; that is no error worth
        // a message.
        if (FAILED(device->GetFrontBufferData(0, copy.get()))) {
            results.screenshotPending = 0;
            return;
        }
    } else if (FAILED(device->GetRenderTargetData(renderTarget.get(), copy.get()))) {
        return fail(kGetRenderTargetDataFailed);
    }

    const CaptureTime time = job.now ? job.now() : CurrentCaptureTime();
    // Full paths instead of changing the current directory: the process's
    // current directory belongs to the host program.
    const std::string folder = job.folder.empty() ? DefaultScreenshotFolder() : job.folder;
    if (!EnsureFolder(folder)) return fail(kCreateDirectoryFailed);
    const std::string path = host::JoinPath(folder, ScreenshotFileName(job.filePrefix, job.format, time));
    // A cut path would link to a file that is not there.
    if (path.size() >= sizeof results.screenshotPath) return fail(kSaveFailed);

    // The window's screen area, frame and caption included; in full screen
    // the window is the whole surface.
    const RECT* region = frameBuffer && job.windowed ? &job.windowRect : nullptr;
    const D3DXIMAGE_FILEFORMAT fileFormat = job.format == 0 ? D3DXIFF_BMP : D3DXIFF_DDS;
    if (FAILED(D3DXSaveSurfaceToFileA(path.c_str(), fileFormat, copy.get(), nullptr, region)))
        return fail(kSaveFailed);

    SetPath(results, path.c_str());
    results.screenshotPending = 0;
}

}  // namespace

std::string DefaultScreenshotFolder() {
    const std::string executableFolder = host::ExecutableDirectory();
    if (executableFolder.empty()) return std::string();
    return host::JoinPath(executableFolder, "Results/Screenshots");
}

void TakeScreenshot(const ScreenshotJob& job, TestResults& results) {
    try {
        Take(job, results);
    } catch (...) {
        // Nothing escapes into the module's caller; the run goes on without
        // a screenshot.
        SetPath(results, kFailed);
        results.screenshotPending = 0;
    }
}

}  // namespace ossiant::framework
