// The process's headless EGL display: Mesa's surfaceless platform, which
// renders with no window system at all (no X server, no Wayland).
#pragma once

#include <epoxy/egl.h>

#include "ossiant/hresult.h"

namespace ossiant::d3d9::gl {

// Whether EGL offers the surfaceless platform (client extensions
// EGL_EXT_platform_base and EGL_MESA_platform_surfaceless).
bool SurfacelessPlatformAvailable();

// Whether a space-separated extension list (as EGL and GL report them)
// names `name` exactly; a prefix of a longer name does not count.
bool ExtensionListHas(const char* list, const char* name);

// Initialised on first acquire, terminated on the last release: EGL keeps
// one display per platform, so every context of the process shares it and
// terminating it early would pull it from under the others. Thread-safe.
// E_NOTIMPL when the platform is missing, E_FAIL when it cannot start.
HRESULT AcquireSurfacelessDisplay(EGLDisplay& display);
void ReleaseSurfacelessDisplay();

// Text for an eglGetError value ("EGL_BAD_MATCH", ...).
const char* EglErrorName(EGLint error);

}  // namespace ossiant::d3d9::gl
