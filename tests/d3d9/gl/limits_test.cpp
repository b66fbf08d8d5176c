// The limits the caps are derived from: read from the driver, plausible for
// an OpenGL 3.3 core context, and the version texts parsed right.
#include <gtest/gtest.h>

#include "gl/egl_display.h"
#include "gl/gl_limits.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

using GlLimitsTest = GlContextTest;

TEST_F(GlLimitsTest, AreThoseOfAnOpenGl33CoreContext)
{
    const GlLimits& limits = context_.Limits();
    EXPECT_FALSE(limits.renderer.empty());
    EXPECT_FALSE(limits.vendor.empty());
    EXPECT_FALSE(limits.version.empty());
    EXPECT_FALSE(limits.glslVersion.empty());
    EXPECT_GE(limits.gl.Number(), 33) << limits.version;
    EXPECT_GE(limits.glsl, 330) << limits.glslVersion;

    // Minimums OpenGL 3.3 guarantees, and what the benchmarks' textures need.
    EXPECT_GE(limits.maxTextureSize, 2048);
    EXPECT_GE(limits.max3DTextureSize, 256);
    EXPECT_GE(limits.maxCubeMapSize, 1024);
    EXPECT_GE(limits.maxRenderbufferSize, 1024);
    EXPECT_GE(limits.maxViewportWidth, limits.maxRenderbufferSize);
    EXPECT_GE(limits.maxViewportHeight, limits.maxRenderbufferSize);
    EXPECT_GE(limits.maxVertexAttribs, 16);
    EXPECT_GE(limits.maxTextureUnits, 16);
    EXPECT_GE(limits.maxVertexTextureUnits, 16);
    EXPECT_GE(limits.maxCombinedTextureUnits, 48);
    EXPECT_GE(limits.maxVertexUniformComponents, 1024);
    EXPECT_GE(limits.maxFragmentUniformComponents, 1024);
    EXPECT_GE(limits.maxDrawBuffers, 8);
    EXPECT_GE(limits.maxColorAttachments, 8);
    EXPECT_GE(limits.maxSamples, 4);
    EXPECT_GE(limits.maxPointSize, 1.0f);
    if (limits.anisotropy)
        EXPECT_GE(limits.maxAnisotropy, 2.0f);
    else
        EXPECT_EQ(limits.maxAnisotropy, 1.0f);
}

TEST_F(GlLimitsTest, MatchTheDriversOwnAnswers)
{
    const GlLimits limits = QueryGlLimits();
    EXPECT_EQ(limits.renderer, context_.Limits().renderer);
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    EXPECT_EQ(limits.maxTextureSize, value);
    glGetIntegerv(GL_MAX_SAMPLES, &value);
    EXPECT_EQ(limits.maxSamples, value);
    EXPECT_EQ(limits.anisotropy, epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                     epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
                                     epoxy_gl_version() >= 46);
    EXPECT_EQ(limits.s3tc, epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"));
}

struct VersionCase {
    const char* text;
    int glNumber;  // ParseGlVersion(...).Number()
    int glsl;      // ParseGlslVersion
};

class VersionTexts : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTexts, AreParsed)
{
    EXPECT_EQ(ParseGlVersion(GetParam().text).Number(), GetParam().glNumber) << GetParam().text;
    EXPECT_EQ(ParseGlslVersion(GetParam().text), GetParam().glsl) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionTexts,
    ::testing::Values(VersionCase{"4.5 (Core Profile) Mesa 22.3.6", 45, 450},
                      VersionCase{"3.3.0 NVIDIA 535.54", 33, 330},
                      VersionCase{"3.30", 33, 330},
                      VersionCase{"4.60 NVIDIA", 46, 460},
                      VersionCase{"1.10 Mesa", 11, 110},
                      VersionCase{"OpenGL ES 3.2 Mesa 22.3.6", 32, 320},
                      VersionCase{"OpenGL ES GLSL ES 3.20", 32, 320},
                      VersionCase{"", 0, 0},
                      VersionCase{"Mesa", 0, 0},
                      VersionCase{"4", 0, 0},
                      VersionCase{"4.", 0, 0},
                      VersionCase{"4.x", 0, 0}));

TEST(VersionTexts, NullIsUnreadable)
{
    EXPECT_EQ(ParseGlVersion(nullptr).Number(), 0);
    EXPECT_EQ(ParseGlslVersion(nullptr), 0);
}

struct ExtensionCase {
    const char* list;
    const char* name;
    bool found;
};

class ExtensionLists : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionLists, MatchWholeNamesOnly)
{
    EXPECT_EQ(ExtensionListHas(GetParam().list, GetParam().name), GetParam().found)
        << "'" << (GetParam().list ? GetParam().list : "(null)") << "' / " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtensionLists,
    ::testing::Values(ExtensionCase{"EGL_A EGL_B EGL_C", "EGL_B", true},
                      ExtensionCase{"EGL_A EGL_B EGL_C", "EGL_A", true},
                      ExtensionCase{"EGL_A EGL_B EGL_C", "EGL_C", true},
                      ExtensionCase{"EGL_A EGL_B ", "EGL_B", true},
                      ExtensionCase{"EGL_KHR_no_config_context_x", "EGL_KHR_no_config_context", false},
                      ExtensionCase{"x_EGL_KHR_no_config_context", "EGL_KHR_no_config_context", false},
                      ExtensionCase{"EGL_AB EGL_A", "EGL_A", true},
                      ExtensionCase{"EGL_AB", "EGL_A", false},
                      ExtensionCase{"", "EGL_A", false},
                      ExtensionCase{nullptr, "EGL_A", false},
                      ExtensionCase{"EGL_A", "", false}));

}  // namespace
}  // namespace ossiant::d3d9::gl::test
