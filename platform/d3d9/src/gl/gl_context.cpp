#include "gl/gl_context.h"

#include <epoxy/gl.h>

#include "gl/egl_display.h"
#include "gl/gl_debug.h"

namespace ossiant::d3d9::gl {

namespace {

constexpr int kRequiredMajor = 3;
constexpr int kRequiredMinor = 3;

HRESULT StatusFromEglError(EGLint error)
{
    return error == EGL_BAD_ALLOC ? E_OUTOFMEMORY : E_FAIL;
}

}  // namespace

HRESULT GlContext::Fail(HRESULT status, const char* what)
{
    lastError_ = what;
    const EGLint error = eglGetError();
    if (error != EGL_SUCCESS) {
        lastError_ += ": ";
        lastError_ += EglErrorName(error);
        if (status == E_FAIL)
            status = StatusFromEglError(error);
    }
    return status;
}

EGLContext GlContext::NewContext(EGLConfig config, bool debug)
{
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION_KHR, kRequiredMajor,
        EGL_CONTEXT_MINOR_VERSION_KHR, kRequiredMinor,
        EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR,
        EGL_CONTEXT_FLAGS_KHR, debug ? EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR : 0,
        EGL_NONE,
    };
    return eglCreateContext(display_, config, EGL_NO_CONTEXT, attributes);
}

HRESULT GlContext::CreateWithoutConfig(bool debug)
{
    context_ = NewContext(EGL_NO_CONFIG_KHR, debug);
    if (context_ == EGL_NO_CONTEXT)
        return Fail(E_NOTIMPL, "no OpenGL 3.3 core context without a config");
    kind_ = GlContextKind::NoConfig;
    return S_OK;
}

HRESULT GlContext::CreateWithPbuffer(bool debug)
{
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1)
        return Fail(E_NOTIMPL, "no pbuffer config for OpenGL");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE)
        return Fail(E_FAIL, "eglCreatePbufferSurface failed");
    context_ = NewContext(config, debug);
    if (context_ == EGL_NO_CONTEXT)
        return Fail(E_NOTIMPL, "no OpenGL 3.3 core context for the pbuffer config");
    kind_ = GlContextKind::Pbuffer;
    return S_OK;
}

HRESULT GlContext::Create(const GlContextOptions& options)
{
    if (display_ != EGL_NO_DISPLAY) {
        lastError_ = "the context exists already";
        return E_FAIL;
    }
    lastError_.clear();
    const HRESULT acquired = AcquireSurfacelessDisplay(display_);
    if (FAILED(acquired)) {
        lastError_ = acquired == E_NOTIMPL ? "EGL has no surfaceless platform"
                                           : "the surfaceless EGL display does not start";
        return acquired;
    }
    const bool debug = GlDebugRequested();
    HRESULT status = E_NOTIMPL;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        status = Fail(E_NOTIMPL, "EGL does not offer desktop OpenGL");
    } else {
        const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
        if (options.allowNoConfig && ExtensionListHas(extensions, "EGL_KHR_no_config_context"))
            status = CreateWithoutConfig(debug);
        if (FAILED(status))
            status = CreateWithPbuffer(debug);
    }
    NoteContextSwitch();
    if (SUCCEEDED(status) && !eglMakeCurrent(display_, surface_, surface_, context_))
        status = Fail(E_FAIL, "eglMakeCurrent failed");
    if (SUCCEEDED(status) && epoxy_gl_version() < kRequiredMajor * 10 + kRequiredMinor) {
        lastError_ = "the context is older than OpenGL 3.3";
        status = E_NOTIMPL;
    }
    if (FAILED(status)) {
        const std::string reason = lastError_;
        Destroy();
        lastError_ = reason;
        return status;
    }
    lastError_.clear();
    limits_ = QueryGlLimits();
    debugOutput_ = InstallGlDebugOutput();
    return S_OK;
}

namespace {

thread_local uint64_t contextGeneration = 1;

}  // namespace

uint64_t ContextGeneration()
{
    return contextGeneration;
}

void NoteContextSwitch()
{
    ++contextGeneration;
}

HRESULT GlContext::MakeCurrent()
{
    if (context_ == EGL_NO_CONTEXT) {
        lastError_ = "no context";
        return E_FAIL;
    }
    if (IsCurrent())
        return S_OK;
    // The bound client API is per thread; a new thread starts with OpenGL ES.
    NoteContextSwitch();
    if (!eglBindAPI(EGL_OPENGL_API) || !eglMakeCurrent(display_, surface_, surface_, context_))
        return Fail(E_FAIL, "eglMakeCurrent failed");
    lastError_.clear();
    return S_OK;
}

bool GlContext::IsCurrent() const
{
    return context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_;
}

void GlContext::ReleaseCurrent()
{
    if (IsCurrent()) {
        NoteContextSwitch();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

void GlContext::Destroy()
{
    if (display_ == EGL_NO_DISPLAY)
        return;
    ReleaseCurrent();
    if (context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
    display_ = EGL_NO_DISPLAY;
    kind_ = GlContextKind::None;
    debugOutput_ = false;
    limits_ = {};
    ReleaseSurfacelessDisplay();
}

}  // namespace ossiant::d3d9::gl
