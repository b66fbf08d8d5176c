#include "gl_test_context.h"

namespace shader_test {

GlTestContext::GlTestContext() {
  HRESULT hr = context_.Create();
  if (FAILED(hr)) failure_ = "no headless OpenGL 3.3 core context: " + context_.LastError();
}

}  // namespace shader_test
