#include "gl_test_support.h"

#include "gl/gl_program.h"

#include <string>

#include <epoxy/gl.h>


namespace ossiant::d3d9::gl::test {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
void main()
{
    // The device's conventions: Direct3D's top row lands in framebuffer
    // row 0, and depth 0..1 becomes OpenGL's -1..1.
    gl_Position = vec4(position.x, -position.y, position.z * 2.0 - 1.0, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 330 core
uniform vec4 colour;
out vec4 fragment;
void main() { fragment = colour; }
)";

}  // namespace

void GlContextTest::SetUp()
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    const HRESULT status = context_.Create();
    ASSERT_EQ(status, S_OK) << context_.LastError();
    ASSERT_TRUE(context_.IsCurrent());
}

void GlContextTest::TearDown()
{
    context_.Destroy();
}

QuadPainter::QuadPainter()
{
    std::string log;
    program_ = gl::BuildProgram(kVertexSource, kFragmentSource, log);
    EXPECT_NE(program_, 0u) << log;
    colourLocation_ = glGetUniformLocation(program_, "colour");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 12 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
}

QuadPainter::~QuadPainter()
{
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

void QuadPainter::Draw(float left, float top, float right, float bottom, float z, const Rgba& colour)
{
    const float corners[12] = {
        left, top, z, right, top, z, left, bottom, z, right, bottom, z,
    };
    glUseProgram(program_);
    glUniform4f(colourLocation_, colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f,
                colour[3] / 255.0f);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corners, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ClearColour(const Rgba& colour)
{
    glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace ossiant::d3d9::gl::test
