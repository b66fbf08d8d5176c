// A headless OpenGL 3.3 core context (EGL surfaceless on Mesa) for compiling
// and running translated shaders in the tests.
#pragma once

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string>

namespace shader_test {

class EglTestContext {
 public:
  EglTestContext();
  ~EglTestContext();
  EglTestContext(const EglTestContext&) = delete;
  EglTestContext& operator=(const EglTestContext&) = delete;

  bool ok() const { return context_ != EGL_NO_CONTEXT; }
  const std::string& failure() const { return failure_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string failure_;
};

// Compiles one stage; returns 0 and fills `log` on failure.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log);
// Links a vertex and a pixel stage; returns 0 and fills `log` on failure.
GLuint LinkProgram(GLuint vertex, GLuint fragment, std::string& log);

}  // namespace shader_test
