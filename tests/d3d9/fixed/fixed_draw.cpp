#include "fixed_draw.h"

#include <cstdlib>

namespace fixed_test {

namespace gl = ossiant::d3d9::gl;

void FixedDraw::SetUp() {
    ASSERT_EQ(context_.Create(), S_OK) << context_.LastError();
    gl::BackBufferDesc desc;
    desc.width = kSize;
    desc.height = kSize;
    ASSERT_EQ(buffer_.Create(desc), S_OK);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
}

void FixedDraw::TearDown() {
    if (!context_.IsCreated()) return;
    cache_.Clear();
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    buffer_.Release();
}

FixedFunctionParams FixedDraw::Params() const {
    FixedFunctionParams p = DefaultParams();
    p.viewport = {0, 0, kSize, kSize, 0.0f, 1.0f};
    // Y flipped so GL row 0 is Direct3D's top row; the shift moves
    // Direct3D's integer pixel centres onto GL's half-integer ones.
    p.posFixup = {1.0f, -1.0f, 1.0f / kSize, 1.0f / kSize};
    return p;
}

HRESULT FixedDraw::Draw(const FixedFunctionInputs& inputs, const FixedFunctionParams& params,
                        const std::vector<float>& vertices, int count, Rgba clear) {
    const FixedFunctionKey key = MakeKey(inputs);
    GLuint program = 0;
    HRESULT hr = cache_.Get(key, program);
    if (FAILED(hr)) {
        ADD_FAILURE() << cache_.LastError();
        return hr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, buffer_.DrawFramebuffer());
    glViewport(0, 0, kSize, kSize);
    glClearColor(clear[0] / 255.0f, clear[1] / 255.0f, clear[2] / 255.0f, clear[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    ApplyFixedFunctionUniforms(program, params);

    const VertexLayout& layout = inputs.layout;
    struct Element {
        GLuint location;
        int size;
    };
    std::vector<Element> elements{{0, layout.preTransformed ? 4 : 3}};
    if (layout.hasNormal) elements.push_back({1, 3});
    if (layout.hasDiffuse) elements.push_back({2, 4});
    if (layout.hasSpecular) elements.push_back({3, 4});
    for (int n = 0; n < layout.texCoordCount; ++n) elements.push_back({4u + n, layout.texCoordSize[n]});
    int stride = 0;
    for (const Element& e : elements) stride += e.size;
    if (static_cast<size_t>(stride * count) != vertices.size()) {
        ADD_FAILURE() << "vertex data does not match the layout";
        return E_INVALIDARG;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    for (GLuint a = 0; a < 12; ++a) glDisableVertexAttribArray(a);
    int offset = 0;
    for (const Element& e : elements) {
        glEnableVertexAttribArray(e.location);
        glVertexAttribPointer(e.location, e.size, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * sizeof(float))));
        offset += e.size;
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    if (glGetError() != GL_NO_ERROR) {
        ADD_FAILURE() << "GL error while drawing";
        return E_FAIL;
    }
    return buffer_.ReadAll(gl::PixelLayout::Rgba8, pixels_);
}

Rgba FixedDraw::Pixel(int x, int y) {
    const size_t at = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
    if (at + 4 > pixels_.size()) return {-1, -1, -1, -1};
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void FixedDraw::BindTexel(int unit, Rgba texel) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    textures_.push_back(texture);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t bytes[4] = {static_cast<uint8_t>(texel[0]), static_cast<uint8_t>(texel[1]),
                              static_cast<uint8_t>(texel[2]), static_cast<uint8_t>(texel[3])};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
}

void ExpectRgba(const Rgba& got, const Rgba& want, int tolerance, const std::string& what) {
    for (int c = 0; c < 4; ++c) {
        EXPECT_LE(std::abs(got[c] - want[c]), tolerance)
            << what << ": channel " << c << " is " << got[c] << ", expected " << want[c];
    }
}

}  // namespace fixed_test
