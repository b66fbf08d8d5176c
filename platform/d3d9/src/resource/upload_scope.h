// Saves the GL bindings and unpack settings a resource upload disturbs and
// puts them back when the scope ends, so uploads can happen between the
// device's draws without its cached state going stale.
#pragma once

#include <epoxy/gl.h>

namespace ossiant::d3d9 {

class UploadScope {
public:
    // `textureTarget` is the texture target whose binding on the active unit
    // the upload changes (GL_NONE when none). Leaves unpacking tight (byte
    // alignment, no row length or skips) from no pixel buffer.
    explicit UploadScope(GLenum textureTarget);
    ~UploadScope();
    UploadScope(const UploadScope&) = delete;
    UploadScope& operator=(const UploadScope&) = delete;

private:
    GLenum textureTarget_;
    GLint texture_ = 0;
    GLint copyWriteBuffer_ = 0;
    GLint unpackBuffer_ = 0;
    GLint alignment_ = 4;
    GLint rowLength_ = 0;
    GLint imageHeight_ = 0;
    GLint skipPixels_ = 0;
    GLint skipRows_ = 0;
    GLint skipImages_ = 0;
};

}  // namespace ossiant::d3d9
