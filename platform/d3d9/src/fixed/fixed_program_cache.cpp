#include "fixed/fixed_program_cache.h"

#include <new>

#include "fixed/fixed_function_glsl.h"

namespace ossiant::d3d9::fixed {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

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
    const GLuint vs = Compile(GL_VERTEX_SHADER, code.vertexSource, lastError_);
    if (vs == 0) return E_FAIL;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, code.fragmentSource, lastError_);
    if (fs == 0) {
        glDeleteShader(vs);
        return E_FAIL;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        lastError_ = ProgramLog(linked);
        glDeleteProgram(linked);
        return E_FAIL;
    }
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
