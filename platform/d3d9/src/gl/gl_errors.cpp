#include "gl/gl_errors.h"

#include <cstdio>

#include "gl/gl_debug.h"

namespace ossiant::d3d9::gl {

const char* GlErrorName(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    default: return "unknown GL error";
    }
}

GLenum TakeGlError()
{
    GLenum first = GL_NO_ERROR;
    // A lost context can report GL_CONTEXT_LOST forever; bound the loop.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first == GL_NO_ERROR)
            first = error;
    }
    return first;
}

HRESULT StatusFromGlError(GLenum error)
{
    if (error == GL_NO_ERROR)
        return S_OK;
    return error == GL_OUT_OF_MEMORY ? E_OUTOFMEMORY : E_FAIL;
}

HRESULT CheckGl(const char* where)
{
    const GLenum error = TakeGlError();
    if (error != GL_NO_ERROR && GlDebugRequested())
        std::fprintf(stderr, "ossiant GL: %s in %s\n", GlErrorName(error), where ? where : "?");
    return StatusFromGlError(error);
}

}  // namespace ossiant::d3d9::gl
