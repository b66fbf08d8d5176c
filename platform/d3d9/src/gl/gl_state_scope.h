// Saves the GL state a copy or read-back disturbs and puts it back at the
// end of the scope, so helpers can run between the device's draws without
// the device having to re-apply its own state.
#pragma once

#include <epoxy/gl.h>

namespace ossiant::d3d9::gl {

class TransferStateScope {
public:
    // Leaves the scissor test off (it clips blits) and packing tight from
    // buffer 0 until the scope ends.
    TransferStateScope();
    ~TransferStateScope();
    TransferStateScope(const TransferStateScope&) = delete;
    TransferStateScope& operator=(const TransferStateScope&) = delete;

private:
    GLint readFramebuffer_ = 0;
    GLint drawFramebuffer_ = 0;
    GLint packBuffer_ = 0;
    GLint packAlignment_ = 4;
    GLint packRowLength_ = 0;
    GLboolean scissor_ = GL_FALSE;
};

}  // namespace ossiant::d3d9::gl
