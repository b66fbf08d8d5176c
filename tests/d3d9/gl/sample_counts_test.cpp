// The multisample counts offered are exactly the ones the driver renders.
#include <algorithm>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "gl/back_buffer.h"
#include "gl/gl_errors.h"
#include "gl/sample_counts.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

struct Combination {
    const char* name;
    ColorFormat color;
    DepthFormat depth;
};

class SampleCounts : public GlContextTest, public ::testing::WithParamInterface<Combination> {};

TEST_P(SampleCounts, AreThoseABackBufferGetsExactly)
{
    const Combination& c = GetParam();
    const std::vector<int> counts = ExactSampleCounts(c.color, c.depth);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // Every OpenGL 3.3 driver renders 4 samples for these formats.
    EXPECT_NE(std::find(counts.begin(), counts.end(), 4), counts.end());

    for (int samples = 2; samples <= 16; ++samples) {
        const bool listed = std::find(counts.begin(), counts.end(), samples) != counts.end();
        BackBuffer buffer;
        BackBufferDesc desc;
        desc.width = 4;
        desc.height = 4;
        desc.color = c.color;
        desc.depth = c.depth;
        desc.samples = samples;
        const bool exact = SUCCEEDED(buffer.Create(desc)) && buffer.Samples() == samples;
        EXPECT_EQ(listed, exact) << samples << " samples";
    }
    TakeGlError();
    GLint bound = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleCounts,
    ::testing::Values(Combination{"Rgba8", ColorFormat::Rgba8, DepthFormat::None},
                      Combination{"Rgba8D24S8", ColorFormat::Rgba8, DepthFormat::D24S8},
                      Combination{"Rgb565D16", ColorFormat::Rgb565, DepthFormat::D16}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ossiant::d3d9::gl::test
