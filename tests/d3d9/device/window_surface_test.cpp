// A device on a window's surface: it renders with the window's context,
// presents into the window, follows the window's size through Reset, and
// reports loss while the window cannot give it a context.
#include <memory>

#include "d3d9/window_surface.h"
#include "device_fixture.h"
#include "gl/gl_context.h"
#include "gl/offscreen_surface.h"

namespace device_test {
namespace {

using ossiant::d3d9::IWindowSurface;
using ossiant::d3d9::WindowHandleOf;
namespace gl = ossiant::d3d9::gl;

// A window made of an offscreen surface, whose context can be refused.
class TestWindow final : public IWindowSurface {
public:
    TestWindow() : surface_(context_) {}
    HRESULT Create(int width, int height) {
        const HRESULT hr = context_.Create();
        return FAILED(hr) ? hr : surface_.Create(width, height);
    }
    bool MakeCurrent() override { return available_ && surface_.MakeCurrent(); }
    bool IsCurrent() const override { return available_ && surface_.IsCurrent(); }
    bool SwapBuffers() override { return surface_.SwapBuffers(); }
    void GetClientSize(int& width, int& height) const override { surface_.GetClientSize(width, height); }
    bool SetSwapInterval(int interval) override { return surface_.SetSwapInterval(interval); }
    unsigned int FramebufferName() const override { return surface_.FramebufferName(); }
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return surface_.ReadScreen(rgba, width, height);
    }

    gl::GlContext context_;
    gl::OffscreenSurface surface_;
    bool available_ = true;
};

class WindowDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(window_.Create(64, 48), S_OK);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        // Windowed with no size: the back buffer takes the client area.
        D3DPRESENT_PARAMETERS p{};
        p.Windowed = TRUE;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.BackBufferFormat = D3DFMT_UNKNOWN;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, WindowHandleOf(&window_), D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &p, &device_),
                  D3D_OK);
        EXPECT_EQ(p.BackBufferWidth, 64u);
        EXPECT_EQ(p.BackBufferHeight, 48u);
        EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
        parameters_ = p;
    }
    void TearDown() override {
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
        if (d3d_ != nullptr) {
            EXPECT_EQ(d3d_->Release(), 0u);
        }
    }

    // The window's picture, top row first, as 0xAARRGGBB.
    uint32_t WindowPixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        if (!window_.ReadScreen(rgba, width, height)) return 0;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return (static_cast<uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }

    TestWindow window_;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_{};
};

TEST_F(WindowDeviceTest, PresentShowsTheFrameTheRightWayUp) {
    ASSERT_EQ(window_.surface_.SwapInterval(), 0) << "immediate presentation";
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    const D3DRECT top{0, 0, 64, 8};
    ASSERT_EQ(device_->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    const uint32_t swaps = window_.surface_.SwapCount();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(window_.surface_.SwapCount(), swaps + 1);
    EXPECT_EQ(WindowPixel(10, 2), 0xFFFF0000u) << "the top band stays at the top";
    EXPECT_EQ(WindowPixel(10, 40), 0xFF0000FFu);
}

TEST_F(WindowDeviceTest, AResizedWindowGoesThroughReset) {
    ASSERT_EQ(window_.surface_.Resize(80, 40), S_OK);
    D3DPRESENT_PARAMETERS p = parameters_;
    p.BackBufferWidth = 0;
    p.BackBufferHeight = 0;
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    EXPECT_EQ(p.BackBufferWidth, 80u);
    EXPECT_EQ(p.BackBufferHeight, 40u);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(79, 39), 0xFF00FF00u);
}

TEST_F(WindowDeviceTest, ALostWindowContextMeansWaitThenReset) {
    window_.available_ = false;
    // Make another context current, as another window would.
    gl::GlContext other;
    ASSERT_EQ(other.Create(), S_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    window_.available_ = true;
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS p = parameters_;
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(1, 1), 0xFF123456u);
}

}  // namespace
}  // namespace device_test
