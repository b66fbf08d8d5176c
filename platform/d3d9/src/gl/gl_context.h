// An offscreen OpenGL 3.3 core context with no window system: EGL on Mesa's
// surfaceless platform. Devices created without a window render with it
// (into framebuffer objects; it has no default framebuffer), and so do the
// tests.
#pragma once

#include <cstdint>
#include <string>

#include <epoxy/egl.h>

#include "gl/gl_limits.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::gl {

struct GlContextOptions {
    // Create the context without a config (EGL_KHR_no_config_context) and
    // make it current with no surface. false forces the fallback: a config
    // with a 1 x 1 pbuffer, as used when the extension is missing.
    bool allowNoConfig = true;
};

enum class GlContextKind {
    None,      // not created
    NoConfig,  // EGL_NO_CONFIG_KHR, current with EGL_NO_SURFACE
    Pbuffer,   // a config and a 1 x 1 pbuffer surface
};

// Counts, per thread, the times a context was made current or released
// through GlContext (or announced with NoteContextSwitch). A caller that saw
// the same value when it last made its context current knows the context is
// still current without asking EGL, whose query costs a system call with
// some loaders.
uint64_t ContextGeneration();
// For contexts made current outside GlContext (a window system's).
void NoteContextSwitch();

class GlContext {
public:
    GlContext() = default;
    ~GlContext() { Destroy(); }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Creates the context, makes it current on the calling thread and reads
    // its limits. With OSSIANT_GL_DEBUG set it is a debug context whose
    // messages go to standard error (gl_debug.h).
    // E_NOTIMPL: no surfaceless EGL, or no OpenGL 3.3 core context;
    // E_OUTOFMEMORY: EGL_BAD_ALLOC; E_FAIL: created already, or another
    // EGL failure (LastError() says which).
    HRESULT Create(const GlContextOptions& options = {});

    // Makes the context current on the calling thread (nothing to do when
    // it already is). E_FAIL when not created or EGL refuses.
    HRESULT MakeCurrent();

    // Leaves the calling thread with no current context, if this one was.
    void ReleaseCurrent();

    // Destroys the context (releasing it from the calling thread first).
    // GL objects created in it die with it; delete wrappers of them
    // (BackBuffer, ...) before, while it is current. Safe to repeat.
    void Destroy();

    bool IsCreated() const { return context_ != EGL_NO_CONTEXT; }
    bool IsCurrent() const;
    GlContextKind Kind() const { return kind_; }
    bool DebugOutputInstalled() const { return debugOutput_; }

    // Valid after a successful Create.
    const GlLimits& Limits() const { return limits_; }

    // Why the last Create or MakeCurrent failed; empty after success.
    const std::string& LastError() const { return lastError_; }

private:
    HRESULT Fail(HRESULT status, const char* what);
    HRESULT CreateWithoutConfig(bool debug);
    HRESULT CreateWithPbuffer(bool debug);
    EGLContext NewContext(EGLConfig config, bool debug);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    GlContextKind kind_ = GlContextKind::None;
    bool debugOutput_ = false;
    GlLimits limits_;
    std::string lastError_;
};

}  // namespace ossiant::d3d9::gl
