// The runtime's headless OpenGL 3.3 core context, for compiling and running
// translated shaders in the tests.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "gl/gl_context.h"

namespace shader_test {

class GlTestContext {
 public:
  GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  ossiant::d3d9::gl::GlContext context_;
  std::string failure_;
};

// Compiles one stage; returns 0 and fills `log` on failure.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log);
// Links a vertex and a pixel stage; returns 0 and fills `log` on failure.
GLuint LinkProgram(GLuint vertex, GLuint fragment, std::string& log);

}  // namespace shader_test
