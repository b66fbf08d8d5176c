#include "gl/gl_debug.h"

#include <cstdlib>
#include <cstring>

namespace ossiant::d3d9::gl {

namespace {

const char* SourceName(GLenum source)
{
    switch (source) {
    case GL_DEBUG_SOURCE_API: return "api";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "window system";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: return "shader compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "third party";
    case GL_DEBUG_SOURCE_APPLICATION: return "application";
    default: return "other";
    }
}

const char* TypeName(GLenum type)
{
    switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    case GL_DEBUG_TYPE_MARKER: return "marker";
    default: return "other";
    }
}

const char* SeverityName(GLenum severity)
{
    switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return "high";
    case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
    case GL_DEBUG_SEVERITY_LOW: return "low";
    case GL_DEBUG_SEVERITY_NOTIFICATION: return "notification";
    default: return "unknown";
    }
}

void GLAPIENTRY WriteDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                  GLsizei /*length*/, const GLchar* message, const void* user)
{
    auto* sink = static_cast<std::FILE*>(const_cast<void*>(user));
    const std::string line = FormatGlDebugMessage(source, type, id, severity, message);
    std::fprintf(sink, "%s\n", line.c_str());
    std::fflush(sink);
}

}  // namespace

bool GlDebugRequested()
{
    const char* value = std::getenv("OSSIANT_GL_DEBUG");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool GlDebugOutputAvailable()
{
    return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
}

bool InstallGlDebugOutput(std::FILE* sink)
{
    if (sink == nullptr || !GlDebugRequested() || !GlDebugOutputAvailable())
        return false;
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous, so a message arrives inside the call that caused it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(WriteDebugMessage, sink);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    return true;
}

std::string FormatGlDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                 const char* message)
{
    std::string line = "ossiant GL debug: ";
    line += TypeName(type);
    line += " (";
    line += SourceName(source);
    line += ", ";
    line += SeverityName(severity);
    line += ", id ";
    line += std::to_string(id);
    line += "): ";
    line += message ? message : "";
    // Drivers sometimes end their text with a newline of their own.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

}  // namespace ossiant::d3d9::gl
