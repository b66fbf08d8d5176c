// Shared pieces of the GL tests: a fixture with a current headless context
// and a painter that draws flat quads the way the device will (Y turned
// over, so Direct3D's top is framebuffer row 0).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gl/egl_display.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9::gl::test {

using Rgba = std::array<uint8_t, 4>;

// Skips only when EGL has no surfaceless platform at all; any other
// failure to make the context fails the test.
class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GlContext context_;
};

// Skips the calling test when the surfaceless platform is missing.
#define SKIP_WITHOUT_SURFACELESS_EGL()                                         \
    do {                                                                      \
        if (!::ossiant::d3d9::gl::SurfacelessPlatformAvailable())             \
            GTEST_SKIP() << "EGL has no surfaceless platform";                \
    } while (0)

// Draws axis-aligned quads of one colour in Direct3D clip space
// (x right, y up, z 0 near .. 1 far), converted as the device converts:
// y negated, z mapped to OpenGL's -1..1.
class QuadPainter {
public:
    QuadPainter();
    ~QuadPainter();
    QuadPainter(const QuadPainter&) = delete;
    QuadPainter& operator=(const QuadPainter&) = delete;

    void Draw(float left, float top, float right, float bottom, float z, const Rgba& colour);

private:
    unsigned int program_ = 0;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    int colourLocation_ = -1;
};

// Clears the bound draw framebuffer's colour to `colour` (bytes / 255).
void ClearColour(const Rgba& colour);

// The RGBA pixel at (x, y) of a packed RGBA image `width` pixels wide.
Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);

}  // namespace ossiant::d3d9::gl::test
