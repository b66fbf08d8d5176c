// Asks the OpenGL implementation directly whether it can make an object of
// a format: a small texture, a framebuffer that is complete. Each probe
// needs a current context, leaves the bindings it touches as they were and
// clears any error flag its refusal raised.
#pragma once

#include <epoxy/gl.h>

#include "format/format_table.h"

namespace ossiant::d3d9 {

// A 4 x 4 texture of `target` (GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP with all
// six faces, or GL_TEXTURE_3D 4 x 4 x 4) with `upload`, raising no error.
// `blockBytes` is the size of one 4 x 4 block of a compressed upload.
bool ProbeTexture(GLenum target, const GlUpload& upload, GLsizei blockBytes = 0);

// A framebuffer with a 4 x 4 texture of `internalFormat` as its colour
// attachment is complete.
bool ProbeColorTarget(GLenum internalFormat);

// A framebuffer with an RGBA8 colour renderbuffer and a depth (and, when
// `stencil`, stencil) renderbuffer of `internalFormat` is complete.
bool ProbeDepthTarget(GLenum internalFormat, bool stencil);

}  // namespace ossiant::d3d9
