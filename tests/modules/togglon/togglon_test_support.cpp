#include "togglon_test_support.h"

#include <wx/app.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/framework_message.h"
#include "media_items.h"
#include "offscreen_device.h"

namespace togtest {

void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

MessageRecorder::MessageRecorder() {
    ossiant::framework::SetFrameworkMessageHook(
        [this](const std::string& text, const std::string&) { texts.push_back(text); });
}

MessageRecorder::~MessageRecorder() { ossiant::framework::SetFrameworkMessageHook(nullptr); }

Picture ReadRenderTarget(IDirect3DDevice9* device) {
    Picture picture;
    IDirect3DSurface9* target = nullptr;
    if (device == nullptr || FAILED(device->GetRenderTarget(0, &target))) return picture;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    picture.pixels = d3dx_test::ReadSurface(device, target);
    target->Release();
    if (!picture.pixels.empty()) {
        picture.width = desc.Width;
        picture.height = desc.Height;
    }
    return picture;
}

size_t CountDiffering(const Picture& a, const Picture& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size()) + 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) {
                ++differ;
                break;
            }
        }
    }
    return differ;
}

size_t CountLit(const Picture& picture) {
    return static_cast<size_t>(
        std::count_if(picture.pixels.begin(), picture.pixels.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
}

void TogglonFixture::SetUp() {
    WriteMedia(folder_.path());
    test_ = std::make_unique<togglon::CTogglonTest>();
    test_->SetLogFolder(folder_.path());
    test_->SetScreenshotFolder(folder_.At("Results/Screenshots"));
    test_->SetModuleFolder(folder_.path());
    test_->SetRunClockSource([this] {
        const uint32_t now = clockMilliseconds_;
        clockMilliseconds_ += stepMilliseconds_;
        return now;
    });
}

void TogglonFixture::TearDown() {
    if (test_) {
        test_->Destroy();
        test_.reset();
    }
    Pump();
}

void TogglonFixture::WriteMedia(const std::string& folder) {
    for (const char* name : {"VertexShader1_PS11_ASM.vsh", "VertexShader2_PS11_ASM.vsh", "PixelShader1_PS11_ASM.psh",
                             "PixelShader2_PS11_ASM.psh"}) {
        std::filesystem::copy_file(std::filesystem::path(TOGGLON_TEXT_MEDIA) / name,
                                   std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::vector<uint8_t> texture = ossiant::media::MakeTogglonTexture();
    ASSERT_FALSE(texture.empty());
    ASSERT_TRUE(fixture::WriteTextFile(folder + "/" + togglon::kTextureFile, std::string(texture.begin(), texture.end())));
}

HRESULT TogglonFixture::RunToEnd(int limit) {
    for (int i = 0; i < limit; ++i) {
        const HRESULT status = test_->Step();
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace togtest
