#include "adapter/gl_format_probe.h"

#include "gl/gl_errors.h"

namespace ossiant::d3d9 {
namespace {

constexpr GLsizei kSize = 4;

// Puts back the bindings the probes change.
class ProbeBindings {
public:
    ProbeBindings() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2D_);
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &textureCube_);
        glGetIntegerv(GL_TEXTURE_BINDING_3D, &texture3D_);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer_);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
        // Null data must mean "no data", not an offset into a buffer.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        gl::TakeGlError();
    }
    ~ProbeBindings() {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture2D_));
        glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(textureCube_));
        glBindTexture(GL_TEXTURE_3D, static_cast<GLuint>(texture3D_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer_));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    }
    ProbeBindings(const ProbeBindings&) = delete;
    ProbeBindings& operator=(const ProbeBindings&) = delete;

private:
    GLint activeTexture_ = GL_TEXTURE0;
    GLint texture2D_ = 0;
    GLint textureCube_ = 0;
    GLint texture3D_ = 0;
    GLint framebuffer_ = 0;
    GLint renderbuffer_ = 0;
    GLint unpackBuffer_ = 0;
};

void Specify(GLenum target, const GlUpload& upload, GLsizei blockBytes) {
    const auto internal = static_cast<GLint>(upload.internalFormat);
    if (target == GL_TEXTURE_3D) {
        if (upload.compressed)
            glCompressedTexImage3D(target, 0, upload.internalFormat, kSize, kSize, kSize, 0, blockBytes * kSize,
                                   nullptr);
        else
            glTexImage3D(target, 0, internal, kSize, kSize, kSize, 0, upload.format, upload.type, nullptr);
        return;
    }
    const bool cube = target == GL_TEXTURE_CUBE_MAP;
    for (int face = 0; face < (cube ? 6 : 1); ++face) {
        const GLenum image = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face) : target;
        if (upload.compressed)
            glCompressedTexImage2D(image, 0, upload.internalFormat, kSize, kSize, 0, blockBytes, nullptr);
        else
            glTexImage2D(image, 0, internal, kSize, kSize, 0, upload.format, upload.type, nullptr);
    }
}

}  // namespace

bool ProbeTexture(GLenum target, const GlUpload& upload, GLsizei blockBytes) {
    if (upload.internalFormat == GL_NONE) return false;
    ProbeBindings bindings;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    Specify(target, upload, blockBytes);
    if (!upload.compressed) glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, upload.swizzle.data());
    const bool ok = gl::TakeGlError() == GL_NO_ERROR;
    glDeleteTextures(1, &texture);
    return ok;
}

bool ProbeColorTarget(GLenum internalFormat) {
    ProbeBindings bindings;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sized storage through glTexImage2D needs a matching client format only
    // for validation; no data is sent.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), kSize, kSize, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool ok = gl::TakeGlError() == GL_NO_ERROR &&
                    glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    gl::TakeGlError();
    return ok;
}

bool ProbeDepthTarget(GLenum internalFormat, bool stencil) {
    ProbeBindings bindings;
    GLuint renderbuffers[2] = {0, 0};
    GLuint framebuffer = 0;
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, kSize, kSize);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, renderbuffers[1]);
    const bool ok = gl::TakeGlError() == GL_NO_ERROR &&
                    glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    gl::TakeGlError();
    return ok;
}

}  // namespace ossiant::d3d9
