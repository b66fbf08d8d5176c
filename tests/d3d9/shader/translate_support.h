// Parse + translate in one step for the tests, with the reason on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shader/glsl_translator.h"
#include "shader/shader_parser.h"

namespace shader_test {

struct Translated {
  HRESULT hr = E_FAIL;
  std::string error;
  ossiant::d3d9::shader::Program program;
  ossiant::d3d9::shader::GlslShader glsl;
};

inline Translated Translate(const std::vector<uint32_t>& words,
                            const ossiant::d3d9::shader::TranslateOptions& options = {}) {
  Translated t;
  t.hr = ossiant::d3d9::shader::ParseShader(words.data(), words.size(), t.program, &t.error);
  if (t.hr == S_OK) t.hr = ossiant::d3d9::shader::TranslateToGlsl(t.program, t.glsl, options, &t.error);
  return t;
}

}  // namespace shader_test
