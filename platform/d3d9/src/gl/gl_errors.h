// Turning OpenGL's error flags into status codes.
#pragma once

#include <epoxy/gl.h>

#include "ossiant/hresult.h"

namespace ossiant::d3d9::gl {

// The symbolic name of a glGetError value ("GL_INVALID_ENUM", ...), or
// "unknown GL error" for a value OpenGL does not define.
const char* GlErrorName(GLenum error);

// Reads every pending error flag (OpenGL keeps one per kind) and returns
// the first, GL_NO_ERROR when there was none. Needs a current context.
GLenum TakeGlError();

// S_OK for GL_NO_ERROR, E_OUTOFMEMORY for GL_OUT_OF_MEMORY, E_FAIL for any
// other error.
HRESULT StatusFromGlError(GLenum error);

// TakeGlError as a status; when OSSIANT_GL_DEBUG is set, an error is also
// written to standard error with `where` naming the operation.
HRESULT CheckGl(const char* where);

}  // namespace ossiant::d3d9::gl
