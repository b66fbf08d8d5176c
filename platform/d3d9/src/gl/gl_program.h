// Compiling and linking GLSL programs, for every part of the runtime that
// makes them (translated shaders, the fixed-function programs) and their tests.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace ossiant::d3d9::gl {

// Compiles one stage; 0 and the compiler's log in `log` on failure.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log);

// Links two compiled stages (they stay owned by the caller); 0 and the
// linker's log in `log` on failure.
GLuint LinkProgram(GLuint vertex, GLuint fragment, std::string& log);

// Compiles both stages and links them; the stages are deleted either way.
// 0 and the log of the step that failed on failure.
GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);

}  // namespace ossiant::d3d9::gl
