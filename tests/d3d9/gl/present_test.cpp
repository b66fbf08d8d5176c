// Presentation into a window surface: the image arrives the right way up,
// stretched to the client area, swap intervals follow the Direct3D values,
// and failures of the window come back as status codes.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "gl/back_buffer.h"
#include "gl/gl_errors.h"
#include "gl/offscreen_surface.h"
#include "gl/present.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// A window whose answers the test chooses; its frames land in a back buffer.
class ScriptedSurface : public IWindowSurface {
public:
    bool MakeCurrent() override { return true; }
    bool SwapBuffers() override { ++swaps; return swapSucceeds; }
    void GetClientSize(int& w, int& h) const override { w = width; h = height; }
    bool SetSwapInterval(int interval) override
    {
        requested.push_back(interval);
        return acceptsInterval;
    }
    unsigned int FramebufferName() const override { return framebuffer; }

    int width = 0;
    int height = 0;
    unsigned int framebuffer = 0;
    bool swapSucceeds = true;
    bool acceptsInterval = true;
    int swaps = 0;
    std::vector<int> requested;
};

class PresentTest : public GlContextTest {
protected:
    void TearDown() override
    {
        if (context_.IsCreated()) {
            EXPECT_STREQ(GlErrorName(TakeGlError()), "GL_NO_ERROR");
            backBuffer_.Release();
        }
        GlContextTest::TearDown();
    }

    // A back buffer whose top `redRows` rows are red, the rest blue.
    void PaintBackBuffer(int width, int height, int samples)
    {
        BackBufferDesc desc;
        desc.width = width;
        desc.height = height;
        desc.samples = samples;
        ASSERT_EQ(backBuffer_.Create(desc), S_OK);
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_.DrawFramebuffer());
        glViewport(0, 0, width, height);
        ClearColour(kBlue);
        QuadPainter painter;
        painter.Draw(-1.0f, 1.0f, 1.0f, 0.0f, 0.5f, kRed);  // the top half
    }

    BackBuffer backBuffer_;
};

class PresentSizes : public PresentTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PresentSizes, ShowTheTopRowAtTheTopOfTheWindow)
{
    const auto [samples, scale] = GetParam();
    PaintBackBuffer(8, 6, samples);
    OffscreenSurface surface(context_);
    ASSERT_EQ(surface.Create(8 * scale, 6 * scale), S_OK);

    ASSERT_EQ(PresentBackBuffer(backBuffer_, surface), S_OK);
    EXPECT_EQ(surface.SwapCount(), 1u);

    std::vector<uint8_t> screen;
    ASSERT_EQ(surface.ReadFrontBuffer(screen), S_OK);
    const int width = 8 * scale;
    const int height = 6 * scale;
    ASSERT_EQ(screen.size(), static_cast<size_t>(width * height * 4));
    // Away from the seam, where stretching blends the two colours.
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(PixelAt(screen, width, x, 0), kRed) << x;
        EXPECT_EQ(PixelAt(screen, width, x, height / 2 - 2), kRed) << x;
        EXPECT_EQ(PixelAt(screen, width, x, height / 2 + 1), kBlue) << x;
        EXPECT_EQ(PixelAt(screen, width, x, height - 1), kBlue) << x;
    }

    // The window's own framebuffer keeps OpenGL's order: its row 0 is the
    // bottom of the window.
    GLint was = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &was);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.FramebufferName());
    uint8_t bottom[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(was));
    EXPECT_EQ((Rgba{bottom[0], bottom[1], bottom[2], bottom[3]}), kBlue);
}

// (samples, client size / back buffer size)
INSTANTIATE_TEST_SUITE_P(Table, PresentSizes,
                         ::testing::Values(std::make_tuple(0, 1), std::make_tuple(4, 1),
                                           std::make_tuple(0, 2), std::make_tuple(4, 3)));

TEST_F(PresentTest, KeepsTheDevicesStateAndCountsFrames)
{
    PaintBackBuffer(4, 4, 0);
    OffscreenSurface surface(context_);
    ASSERT_EQ(surface.Create(4, 4), S_OK);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_.DrawFramebuffer());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);  // would clip the copy if left on
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(PresentBackBuffer(backBuffer_, surface), S_OK);
    EXPECT_EQ(surface.SwapCount(), 3u);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), backBuffer_.DrawFramebuffer());
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> screen;
    ASSERT_EQ(surface.ReadFrontBuffer(screen), S_OK);
    EXPECT_EQ(PixelAt(screen, 4, 3, 0), kRed);  // far from the scissor box
}

TEST_F(PresentTest, FollowsTheWindowWhenItIsResized)
{
    PaintBackBuffer(8, 8, 0);
    OffscreenSurface surface(context_);
    ASSERT_EQ(surface.Create(8, 8), S_OK);
    ASSERT_EQ(surface.Resize(16, 4), S_OK);
    int width = 0;
    int height = 0;
    surface.GetClientSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 4);
    ASSERT_EQ(backBuffer_.Resize(16, 4), S_OK);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_.DrawFramebuffer());
    glViewport(0, 0, 16, 4);
    ClearColour(kBlue);
    QuadPainter painter;
    painter.Draw(-1.0f, 1.0f, 1.0f, 0.0f, 0.5f, kRed);
    ASSERT_EQ(PresentBackBuffer(backBuffer_, surface), S_OK);
    std::vector<uint8_t> screen;
    ASSERT_EQ(surface.ReadFrontBuffer(screen), S_OK);
    ASSERT_EQ(screen.size(), 16u * 4u * 4u);
    EXPECT_EQ(PixelAt(screen, 16, 15, 0), kRed);
    EXPECT_EQ(PixelAt(screen, 16, 15, 3), kBlue);
}

TEST_F(PresentTest, AnEmptyClientAreaShowsNothingButStillSwaps)
{
    PaintBackBuffer(4, 4, 0);
    BackBuffer target;
    BackBufferDesc desc;
    desc.width = 4;
    desc.height = 4;
    ASSERT_EQ(target.Create(desc), S_OK);
    glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
    ClearColour({1, 2, 3, 4});

    ScriptedSurface minimised;
    minimised.framebuffer = target.DrawFramebuffer();
    EXPECT_EQ(PresentBackBuffer(backBuffer_, minimised), S_OK);
    EXPECT_EQ(minimised.swaps, 1);
    std::vector<uint8_t> pixels;
    ASSERT_EQ(target.ReadAll(PixelLayout::Rgba8, pixels), S_OK);
    EXPECT_EQ(PixelAt(pixels, 4, 0, 0), (Rgba{1, 2, 3, 4}));
    target.Release();
}

TEST_F(PresentTest, FailuresAreReported)
{
    ScriptedSurface failing;
    failing.width = 4;
    failing.height = 4;
    BackBuffer missing;
    EXPECT_EQ(PresentBackBuffer(missing, failing), E_FAIL);
    EXPECT_EQ(failing.swaps, 0);

    PaintBackBuffer(4, 4, 0);
    OffscreenSurface surface(context_);
    ASSERT_EQ(surface.Create(4, 4), S_OK);
    failing.framebuffer = surface.FramebufferName();
    failing.swapSucceeds = false;
    EXPECT_EQ(PresentBackBuffer(backBuffer_, failing), E_FAIL);
    EXPECT_EQ(failing.swaps, 1);
}

struct IntervalCase {
    uint32_t presentationInterval;
    int swapInterval;
};

class PresentationIntervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(PresentationIntervals, MapToSwapIntervals)
{
    const IntervalCase& c = GetParam();
    EXPECT_EQ(SwapIntervalFor(c.presentationInterval), c.swapInterval);
    ScriptedSurface surface;
    const HRESULT status = ApplyPresentationInterval(surface, c.presentationInterval);
    if (c.swapInterval < 0) {
        EXPECT_EQ(status, E_INVALIDARG);
        EXPECT_TRUE(surface.requested.empty());
    } else {
        EXPECT_EQ(status, S_OK);
        EXPECT_EQ(surface.requested, std::vector<int>{c.swapInterval});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PresentationIntervals,
                         ::testing::Values(IntervalCase{0x80000000u, 0},  // immediate
                                           IntervalCase{0x0u, 1},         // default
                                           IntervalCase{0x1u, 1}, IntervalCase{0x2u, 2},
                                           IntervalCase{0x4u, 3}, IntervalCase{0x8u, 4},
                                           IntervalCase{0x3u, -1}, IntervalCase{0x10u, -1},
                                           IntervalCase{0x80000001u, -1}));

TEST(PresentationIntervalsRefused, ByTheWindowSystemGiveSFalse)
{
    ScriptedSurface surface;
    surface.acceptsInterval = false;
    EXPECT_EQ(ApplyPresentationInterval(surface, 0x80000000u), S_FALSE);
    EXPECT_EQ(surface.requested, std::vector<int>{0});
}

TEST_F(PresentTest, OffscreenSurfaceRecordsTheInterval)
{
    OffscreenSurface surface(context_);
    ASSERT_EQ(surface.Create(2, 2), S_OK);
    EXPECT_EQ(surface.SwapInterval(), 1);
    EXPECT_EQ(ApplyPresentationInterval(surface, 0x80000000u), S_OK);
    EXPECT_EQ(surface.SwapInterval(), 0);
    EXPECT_FALSE(surface.SetSwapInterval(-1));
    EXPECT_EQ(surface.SwapInterval(), 0);
}

TEST_F(PresentTest, OffscreenSurfaceNeedsACreatedContext)
{
    GlContext never;
    OffscreenSurface surface(never);
    EXPECT_EQ(surface.Create(4, 4), E_FAIL);
    EXPECT_FALSE(surface.MakeCurrent());
    EXPECT_FALSE(surface.SwapBuffers());
    std::vector<uint8_t> pixels;
    EXPECT_EQ(surface.ReadFrontBuffer(pixels), E_FAIL);
    ASSERT_EQ(context_.MakeCurrent(), S_OK);
}

}  // namespace
}  // namespace ossiant::d3d9::gl::test
