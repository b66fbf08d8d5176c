#include "gl/gl_program.h"

namespace ossiant::d3d9::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

}  // namespace

GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        log = "glCreateShader failed";
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

GLuint LinkProgram(GLuint vertex, GLuint fragment, std::string& log) {
    const GLuint program = glCreateProgram();
    if (program == 0) {
        log = "glCreateProgram failed";
        return 0;
    }
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    log = InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log) {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, log);
    if (vertex == 0) return 0;
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = LinkProgram(vertex, fragment, log);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace ossiant::d3d9::gl
