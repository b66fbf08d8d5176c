#include "upload_sampler.h"

#include "gl/gl_program.h"

#include <cstring>

#include <epoxy/gl.h>

#include "gl/egl_display.h"

namespace ossiant::d3d9::test {

namespace {

constexpr int kTargetSide = 4;  // the largest image sampled: one 4 x 4 block

const char* const kVertexSource = R"(#version 330 core
void main()
{
    // One triangle that covers the whole viewport.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// texelFetch goes through the texture's swizzle like any other lookup.
const char* const kFragmentSource = R"(#version 330 core
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

UploadSampler::~UploadSampler()
{
    if (context_.IsCreated() && context_.MakeCurrent() == S_OK) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &target_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteProgram(program_);
    }
    context_.Destroy();
}

std::string UploadSampler::Create()
{
    if (context_.Create() != S_OK)
        return "context: " + context_.LastError();
    std::string error;
    program_ = gl::BuildProgram(kVertexSource, kFragmentSource, error);
    if (program_ == 0)
        return "program: " + error;
    glGenVertexArrays(1, &vertexArray_);

    glGenTextures(1, &target_);
    glBindTexture(GL_TEXTURE_2D, target_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTargetSide, kTargetSide, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return "float framebuffer incomplete";
    return glGetError() == GL_NO_ERROR ? "" : "GL error while setting up";
}

bool UploadSampler::HasExtension(const char* name) const
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

std::vector<Rgba> UploadSampler::Sample(const GlUpload& upload, const void* texels, size_t bytes, int width,
                                        int height, std::string& error)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of Direct3D memory are packed (3-byte texels included).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (upload.compressed) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, upload.internalFormat, width, height, 0,
                               static_cast<GLsizei>(bytes), texels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.internalFormat), width, height, 0, upload.format,
                     upload.type, texels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, upload.swizzle.data());
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = "upload failed with GL error " + std::to_string(status);
        glDeleteTextures(1, &texture);
        return {};
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "image"), 0);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    std::vector<Rgba> sampled(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, sampled.data());
    glDeleteTextures(1, &texture);
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = "draw or read-back failed with GL error " + std::to_string(status);
        return {};
    }
    return sampled;
}

}  // namespace ossiant::d3d9::test
