// The headless context: both ways of making it, current on the thread that
// asks, several in one process, and its failures as status codes.
#include <thread>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "gl/back_buffer.h"
#include "gl/gl_context.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

// Renders a clear into a small back buffer and returns the first pixel.
Rgba ClearAndReadFirstPixel(const Rgba& colour)
{
    BackBuffer buffer;
    BackBufferDesc desc;
    desc.width = 4;
    desc.height = 4;
    if (buffer.Create(desc) != S_OK)
        return {0, 0, 0, 0};
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.DrawFramebuffer());
    ClearColour(colour);
    std::vector<uint8_t> pixels;
    if (buffer.ReadAll(PixelLayout::Rgba8, pixels) != S_OK)
        return {0, 0, 0, 0};
    return PixelAt(pixels, 4, 0, 0);
}

TEST(GlContext, SurfacelessPlatformIsThere)
{
    // The machines this suite runs on (Mesa) have it; without it no test
    // of the runtime can render.
    EXPECT_TRUE(SurfacelessPlatformAvailable());
}

struct CreationCase {
    const char* name;
    bool allowNoConfig;
    GlContextKind expected;
};

class GlContextCreation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(GlContextCreation, MakesACurrentCoreContextThatRenders)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    GlContext context;
    GlContextOptions options;
    options.allowNoConfig = GetParam().allowNoConfig;
    ASSERT_EQ(context.Create(options), S_OK) << context.LastError();
    EXPECT_EQ(context.Kind(), GetParam().expected);
    EXPECT_TRUE(context.IsCreated());
    EXPECT_TRUE(context.IsCurrent());
    EXPECT_TRUE(context.LastError().empty());
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(ClearAndReadFirstPixel({10, 20, 30, 40}), (Rgba{10, 20, 30, 40}));

    context.Destroy();
    EXPECT_FALSE(context.IsCreated());
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_EQ(context.Kind(), GlContextKind::None);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GlContextCreation,
    ::testing::Values(CreationCase{"WithoutConfig", true, GlContextKind::NoConfig},
                      CreationCase{"PbufferFallback", false, GlContextKind::Pbuffer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlContext, SecondCreateIsRefusedAndLeavesTheContextWorking)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    GlContext context;
    ASSERT_EQ(context.Create(), S_OK) << context.LastError();
    EXPECT_EQ(context.Create(), E_FAIL);
    EXPECT_FALSE(context.LastError().empty());
    ASSERT_EQ(context.MakeCurrent(), S_OK);
    EXPECT_EQ(ClearAndReadFirstPixel({1, 2, 3, 4}), (Rgba{1, 2, 3, 4}));
}

TEST(GlContext, MakeCurrentWithoutCreateFails)
{
    GlContext context;
    EXPECT_EQ(context.MakeCurrent(), E_FAIL);
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_FALSE(context.LastError().empty());
    context.Destroy();  // nothing to destroy: harmless
    EXPECT_FALSE(context.IsCreated());
}

TEST(GlContext, CanBeCreatedAgainAfterDestroy)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    GlContext context;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(context.Create(), S_OK) << "round " << round << ": " << context.LastError();
        const uint8_t value = static_cast<uint8_t>(50 * round);
        EXPECT_EQ(ClearAndReadFirstPixel({value, 0, 0, 255}), (Rgba{value, 0, 0, 255}));
        context.Destroy();
    }
}

TEST(GlContext, TwoContextsInOneProcessKeepTheirOwnObjects)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    GlContext first;
    GlContext second;
    ASSERT_EQ(first.Create(), S_OK) << first.LastError();
    BackBufferDesc desc;
    desc.width = 8;
    desc.height = 8;
    BackBuffer firstBuffer;
    ASSERT_EQ(firstBuffer.Create(desc), S_OK);
    glBindFramebuffer(GL_FRAMEBUFFER, firstBuffer.DrawFramebuffer());
    ClearColour({255, 0, 0, 255});

    ASSERT_EQ(second.Create(), S_OK) << second.LastError();
    EXPECT_TRUE(second.IsCurrent());
    EXPECT_FALSE(first.IsCurrent());
    BackBuffer secondBuffer;
    ASSERT_EQ(secondBuffer.Create(desc), S_OK);
    glBindFramebuffer(GL_FRAMEBUFFER, secondBuffer.DrawFramebuffer());
    ClearColour({0, 0, 255, 255});
    std::vector<uint8_t> pixels;
    ASSERT_EQ(secondBuffer.ReadAll(PixelLayout::Rgba8, pixels), S_OK);
    EXPECT_EQ(PixelAt(pixels, 8, 7, 7), (Rgba{0, 0, 255, 255}));
    secondBuffer.Release();

    // Destroying one must leave the shared display alive for the other.
    second.Destroy();
    ASSERT_EQ(first.MakeCurrent(), S_OK) << first.LastError();
    ASSERT_EQ(firstBuffer.ReadAll(PixelLayout::Rgba8, pixels), S_OK);
    EXPECT_EQ(PixelAt(pixels, 8, 0, 0), (Rgba{255, 0, 0, 255}));
    firstBuffer.Release();
}

TEST(GlContext, MovesToAnotherThread)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    GlContext context;
    ASSERT_EQ(context.Create(), S_OK) << context.LastError();
    context.ReleaseCurrent();
    EXPECT_FALSE(context.IsCurrent());

    HRESULT madeCurrent = E_FAIL;
    Rgba seen = {0, 0, 0, 0};
    std::thread worker([&] {
        madeCurrent = context.MakeCurrent();
        if (SUCCEEDED(madeCurrent))
            seen = ClearAndReadFirstPixel({7, 77, 177, 255});
        context.ReleaseCurrent();
    });
    worker.join();
    EXPECT_EQ(madeCurrent, S_OK);
    EXPECT_EQ(seen, (Rgba{7, 77, 177, 255}));
    ASSERT_EQ(context.MakeCurrent(), S_OK) << context.LastError();
    EXPECT_TRUE(context.IsCurrent());
}

}  // namespace
}  // namespace ossiant::d3d9::gl::test
