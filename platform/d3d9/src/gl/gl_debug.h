// OpenGL debug output, for developers: with the environment variable
// OSSIANT_GL_DEBUG set (to anything but "" or "0"), contexts are created
// with the debug flag and the driver's messages go to standard error.
// Without it nothing is installed and nothing is written.
#pragma once

#include <cstdio>
#include <string>

#include <epoxy/gl.h>

namespace ossiant::d3d9::gl {

// Read from the environment on every call, so tests can switch it.
bool GlDebugRequested();

// Whether the current context offers KHR_debug (core in 4.3, or the
// extension).
bool GlDebugOutputAvailable();

// When GlDebugRequested() and the current context has KHR_debug: enables
// synchronous debug output whose messages are written, one line each, to
// `sink` (standard error unless a test passes its own), and returns true.
// Otherwise changes nothing and returns false. The sink must outlive the
// context.
bool InstallGlDebugOutput(std::FILE* sink = stderr);

// One line for a debug message, e.g.
// "ossiant GL debug: error (api, high, id 1280): GL_INVALID_ENUM in ...".
std::string FormatGlDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                 const char* message);

}  // namespace ossiant::d3d9::gl
