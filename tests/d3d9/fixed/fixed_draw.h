// A headless context, an 8 x 8 back buffer and a program cache, for drawing
// with fixed-function programs and reading pixels back (Direct3D row order).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixed/fixed_function_key.h"
#include "fixed/fixed_program_cache.h"
#include "fixed/fixed_uniforms.h"
#include "gl/back_buffer.h"
#include "gl/gl_context.h"

namespace fixed_test {

using namespace ossiant::d3d9::fixed;

inline constexpr int kSize = 8;

using Rgba = std::array<int, 4>;

class FixedDraw : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Params with the viewport of the whole buffer and the position fix-up
    // for a target read top-down.
    FixedFunctionParams Params() const;

    // Clears to `clear` (0..255 RGBA), then draws `count` vertices as a
    // triangle strip. Each vertex is floats in layout order: position (3,
    // or 4 when pre-transformed), normal (3), diffuse (4), specular (4),
    // then each texture coordinate set at its size. S_OK or the failure.
    HRESULT Draw(const FixedFunctionInputs& inputs, const FixedFunctionParams& params,
                 const std::vector<float>& vertices, int count, Rgba clear = {0, 0, 0, 0});

    Rgba Pixel(int x, int y);

    // A 1 x 1 RGBA texture on unit `unit` (0..255 values).
    void BindTexel(int unit, Rgba texel);

    ossiant::d3d9::gl::GlContext context_;
    ossiant::d3d9::gl::BackBuffer buffer_;
    FixedProgramCache cache_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<GLuint> textures_;
    std::vector<uint8_t> pixels_;
};

// Expects each channel within `tolerance` of `want`.
void ExpectRgba(const Rgba& got, const Rgba& want, int tolerance, const std::string& what);

}  // namespace fixed_test
