#include "gl/egl_display.h"

#include <cstring>
#include <mutex>

namespace ossiant::d3d9::gl {

namespace {

std::mutex g_displayMutex;
EGLDisplay g_display = EGL_NO_DISPLAY;
int g_displayUsers = 0;

}  // namespace

bool ExtensionListHas(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0')
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool SurfacelessPlatformAvailable()
{
    // Client extensions: queried on no display. NULL when EGL lacks them.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return ExtensionListHas(client, "EGL_EXT_platform_base") &&
           ExtensionListHas(client, "EGL_MESA_platform_surfaceless");
}

HRESULT AcquireSurfacelessDisplay(EGLDisplay& display)
{
    display = EGL_NO_DISPLAY;
    std::lock_guard lock(g_displayMutex);
    if (g_displayUsers == 0) {
        if (!SurfacelessPlatformAvailable())
            return E_NOTIMPL;
        EGLDisplay candidate =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (candidate == EGL_NO_DISPLAY)
            return E_FAIL;
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(candidate, &major, &minor))
            return E_FAIL;
        g_display = candidate;
    }
    ++g_displayUsers;
    display = g_display;
    return S_OK;
}

void ReleaseSurfacelessDisplay()
{
    std::lock_guard lock(g_displayMutex);
    if (g_displayUsers == 0)
        return;
    if (--g_displayUsers == 0) {
        eglTerminate(g_display);
        g_display = EGL_NO_DISPLAY;
    }
}

const char* EglErrorName(EGLint error)
{
    switch (error) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: return "unknown EGL error";
    }
}

}  // namespace ossiant::d3d9::gl
