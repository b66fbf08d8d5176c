#include "gl/gl_limits.h"

#include <cctype>
#include <cstring>

#include <epoxy/gl.h>

#include "gl/gl_debug.h"

namespace ossiant::d3d9::gl {

namespace {

// Skips any leading words ("OpenGL ES GLSL ES ") to the first digit.
const char* FirstDigit(const char* text)
{
    while (*text != '\0' && !std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

// Reads "<major>.<minor digits>"; the minor digits are returned as written.
bool ReadDotted(const char* text, int& major, int& minor, int& minorDigits)
{
    major = 0;
    minor = 0;
    minorDigits = 0;
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    while (std::isdigit(static_cast<unsigned char>(*text)))
        major = major * 10 + (*text++ - '0');
    if (*text++ != '.' || !std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    while (std::isdigit(static_cast<unsigned char>(*text)) && minorDigits < 2) {
        minor = minor * 10 + (*text++ - '0');
        ++minorDigits;
    }
    return true;
}

std::string StringOf(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

int IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

GlVersion ParseGlVersion(const char* text)
{
    if (text == nullptr)
        return {};
    int major = 0;
    int minor = 0;
    int digits = 0;
    if (!ReadDotted(FirstDigit(text), major, minor, digits))
        return {};
    // Minor versions of OpenGL have one digit; "3.30" means 3.3.
    return {major, digits == 2 ? minor / 10 : minor};
}

int ParseGlslVersion(const char* text)
{
    if (text == nullptr)
        return 0;
    int major = 0;
    int minor = 0;
    int digits = 0;
    if (!ReadDotted(FirstDigit(text), major, minor, digits))
        return 0;
    // "3.3" written with one digit still means 330.
    return major * 100 + (digits == 1 ? minor * 10 : minor);
}

GlLimits QueryGlLimits()
{
    GlLimits limits;
    limits.renderer = StringOf(GL_RENDERER);
    limits.vendor = StringOf(GL_VENDOR);
    limits.version = StringOf(GL_VERSION);
    limits.glslVersion = StringOf(GL_SHADING_LANGUAGE_VERSION);
    limits.gl = ParseGlVersion(limits.version.c_str());
    limits.glsl = ParseGlslVersion(limits.glslVersion.c_str());

    limits.maxTextureSize = IntegerOf(GL_MAX_TEXTURE_SIZE);
    limits.max3DTextureSize = IntegerOf(GL_MAX_3D_TEXTURE_SIZE);
    limits.maxCubeMapSize = IntegerOf(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    limits.maxRenderbufferSize = IntegerOf(GL_MAX_RENDERBUFFER_SIZE);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    limits.maxViewportWidth = viewport[0];
    limits.maxViewportHeight = viewport[1];
    limits.maxVertexAttribs = IntegerOf(GL_MAX_VERTEX_ATTRIBS);
    limits.maxTextureUnits = IntegerOf(GL_MAX_TEXTURE_IMAGE_UNITS);
    limits.maxVertexTextureUnits = IntegerOf(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    limits.maxCombinedTextureUnits = IntegerOf(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    limits.maxVertexUniformComponents = IntegerOf(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    limits.maxFragmentUniformComponents = IntegerOf(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS);
    limits.maxDrawBuffers = IntegerOf(GL_MAX_DRAW_BUFFERS);
    limits.maxColorAttachments = IntegerOf(GL_MAX_COLOR_ATTACHMENTS);
    limits.maxSamples = IntegerOf(GL_MAX_SAMPLES);
    GLfloat pointSizes[2] = {0.0f, 0.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
    limits.maxPointSize = pointSizes[1];

    limits.anisotropy = limits.gl.Number() >= 46 ||
                        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    if (limits.anisotropy) {
        // Same enum value for the EXT and ARB forms.
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limits.maxAnisotropy);
    }
    limits.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    limits.debugOutput = GlDebugOutputAvailable();
    return limits;
}

}  // namespace ossiant::d3d9::gl
