// The runtime's headless OpenGL 3.3 core context, for compiling and running
// translated shaders in the tests.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "gl/gl_context.h"
#include "gl/gl_program.h"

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

using ossiant::d3d9::gl::CompileStage;
using ossiant::d3d9::gl::LinkProgram;

}  // namespace shader_test
