#include "resource/upload_scope.h"

namespace ossiant::d3d9 {

namespace {

GLenum BindingQuery(GLenum target)
{
    switch (target) {
    case GL_TEXTURE_2D: return GL_TEXTURE_BINDING_2D;
    case GL_TEXTURE_CUBE_MAP: return GL_TEXTURE_BINDING_CUBE_MAP;
    case GL_TEXTURE_3D: return GL_TEXTURE_BINDING_3D;
    default: return GL_NONE;
    }
}

}  // namespace

UploadScope::UploadScope(GLenum textureTarget) : textureTarget_(BindingQuery(textureTarget) != GL_NONE ? textureTarget : GL_NONE)
{
    if (textureTarget_ != GL_NONE)
        glGetIntegerv(BindingQuery(textureTarget_), &texture_);
    glGetIntegerv(GL_COPY_WRITE_BUFFER_BINDING, &copyWriteBuffer_);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength_);
    glGetIntegerv(GL_UNPACK_IMAGE_HEIGHT, &imageHeight_);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels_);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows_);
    glGetIntegerv(GL_UNPACK_SKIP_IMAGES, &skipImages_);

    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_IMAGES, 0);
}

UploadScope::~UploadScope()
{
    if (textureTarget_ != GL_NONE)
        glBindTexture(textureTarget_, static_cast<GLuint>(texture_));
    glBindBuffer(GL_COPY_WRITE_BUFFER, static_cast<GLuint>(copyWriteBuffer_));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength_);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, imageHeight_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels_);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows_);
    glPixelStorei(GL_UNPACK_SKIP_IMAGES, skipImages_);
}

}  // namespace ossiant::d3d9
