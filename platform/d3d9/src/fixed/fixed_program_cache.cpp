#include "fixed/fixed_program_cache.h"

#include <new>

#include "fixed/fixed_function_glsl.h"
#include "gl/gl_program.h"

namespace ossiant::d3d9::fixed {

HRESULT FixedProgramCache::Get(const FixedFunctionKey& key, GLuint& program) noexcept {
    try {
        lastError_.clear();
        if (auto it = programs_.find(key); it != programs_.end()) {
            program = it->second;
            return S_OK;
        }
        GLuint built = 0;
        const HRESULT hr = Build(key, built);
        if (FAILED(hr)) return hr;
        programs_.emplace(key, built);
        program = built;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT FixedProgramCache::Build(const FixedFunctionKey& key, GLuint& program) {
    FixedFunctionProgram code;
    HRESULT hr = GenerateFixedFunction(key, code);
    if (FAILED(hr)) {
        lastError_ = "fixed-function state the generator does not handle";
        return hr;
    }
    const GLuint linked = gl::BuildProgram(code.vertexSource, code.fragmentSource, lastError_);
    if (linked == 0) return E_FAIL;
    // Stage N samples texture unit N, for the program's whole life.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(linked);
    for (int n = 0; n < key.stageCount; ++n) {
        const GLint at = glGetUniformLocation(linked, ("s" + std::to_string(n)).c_str());
        if (at >= 0) glUniform1i(at, n);
    }
    glUseProgram(static_cast<GLuint>(previous));
    program = linked;
    return S_OK;
}

void FixedProgramCache::Clear() {
    for (auto& [key, program] : programs_) glDeleteProgram(program);
    programs_.clear();
}

}  // namespace ossiant::d3d9::fixed
