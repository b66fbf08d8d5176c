// What the OpenGL implementation can do, read once per context: the
// device's caps and format answers are derived from this record.
#pragma once

#include <string>

namespace ossiant::d3d9::gl {

struct GlVersion {
    int major = 0;
    int minor = 0;
    // 33 for 3.3, comparable as a number.
    int Number() const { return major * 10 + minor; }
};

struct GlLimits {
    std::string renderer;      // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string vendor;        // GL_VENDOR
    std::string version;       // GL_VERSION as reported
    std::string glslVersion;   // GL_SHADING_LANGUAGE_VERSION as reported
    GlVersion gl;              // parsed from `version`
    int glsl = 0;              // parsed from `glslVersion`: 330 for "3.30"

    int maxTextureSize = 0;          // GL_MAX_TEXTURE_SIZE
    int max3DTextureSize = 0;        // GL_MAX_3D_TEXTURE_SIZE
    int maxCubeMapSize = 0;          // GL_MAX_CUBE_MAP_TEXTURE_SIZE
    int maxRenderbufferSize = 0;     // GL_MAX_RENDERBUFFER_SIZE
    int maxViewportWidth = 0;        // GL_MAX_VIEWPORT_DIMS
    int maxViewportHeight = 0;
    int maxVertexAttribs = 0;        // GL_MAX_VERTEX_ATTRIBS
    int maxTextureUnits = 0;         // GL_MAX_TEXTURE_IMAGE_UNITS (fragment stage)
    int maxVertexTextureUnits = 0;   // GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS
    int maxCombinedTextureUnits = 0; // GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS
    int maxVertexUniformComponents = 0;    // floats, GL_MAX_VERTEX_UNIFORM_COMPONENTS
    int maxFragmentUniformComponents = 0;  // floats, GL_MAX_FRAGMENT_UNIFORM_COMPONENTS
    int maxDrawBuffers = 0;          // GL_MAX_DRAW_BUFFERS (simultaneous render targets)
    int maxColorAttachments = 0;     // GL_MAX_COLOR_ATTACHMENTS
    int maxSamples = 0;              // GL_MAX_SAMPLES
    float maxPointSize = 0.0f;       // upper end of GL_POINT_SIZE_RANGE

    bool anisotropy = false;         // EXT_ or ARB_texture_filter_anisotropic
    float maxAnisotropy = 1.0f;      // GL_MAX_TEXTURE_MAX_ANISOTROPY, 1 without it
    bool s3tc = false;               // GL_EXT_texture_compression_s3tc (DXT1..5)
    bool debugOutput = false;        // KHR_debug
};

// "4.5 (Core Profile) Mesa 22.3.6" -> {4, 5}; {0, 0} when the text does not
// start with a version. OpenGL ES prefixes ("OpenGL ES 3.2 ...") are skipped.
GlVersion ParseGlVersion(const char* text);

// "3.30", "4.60 NVIDIA" -> 330, 460; "1.10" -> 110; 0 when unreadable.
int ParseGlslVersion(const char* text);

// Reads the record from the current context.
GlLimits QueryGlLimits();

}  // namespace ossiant::d3d9::gl
