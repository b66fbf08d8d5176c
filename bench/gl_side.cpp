/*
 * Does the device side's work in plain OpenGL on a context of its own. Create makes the context;
 * Build then makes an offscreen framebuffer, two vertex buffers, two textures and three programs,
 * and sets value 0 of every kind with Restore. Run loops like the device side, calling Change and
 * Draw. Value 1 of the vertex or pixel shader kind is a separate program that shares its other
 * stage with program 0. GL errors are not counted per call; they surface later through
 * CheckErrors. CoveredPixels reads back the framebuffer.
 */
#include "gl_side.h"

#include <cstdint>
#include <vector>

#include "scene_data.h"

namespace bench {
namespace {

// GLSL for what the device's shaders do: the position dotted with c0..c3,
// the position passed on as texture coordinate, one texture read.
const char* const kVertexSources[2] = {
    R"(#version 330 core
layout(location = 0) in vec4 position;
uniform vec4 c[4];
out vec4 t0;
void main() {
    gl_Position = vec4(dot(position, c[0]), dot(position, c[1]), dot(position, c[2]), dot(position, c[3]));
    t0 = position;
})",
    R"(#version 330 core
layout(location = 0) in vec4 position;
uniform vec4 c[4];
out vec4 t0;
void main() {
    gl_Position = vec4(dot(position, c[0]), dot(position, c[1]), dot(position, c[2]), dot(position, c[3]));
    t0 = position.yxzw;
})",
};

// The second fragment shader doubles the texel, matching the device's add of t0 to itself.
const char* const kFragmentSources[2] = {
    R"(#version 330 core
uniform sampler2D s0;
in vec4 t0;
out vec4 colour;
void main() { colour = texture(s0, t0.xy); })",
    R"(#version 330 core
uniform sampler2D s0;
in vec4 t0;
out vec4 colour;
void main() { vec4 t = texture(s0, t0.xy); colour = t + t; })",
};

// On failure it returns 0, writes the log into `error` and deletes the shader. The log is cut to
// 1023 characters.
GLuint CompileShader(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("GLSL compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
}

// On success it leaves the new program bound and sets that program's uniforms. On failure it
// returns 0 with the link log in `error`.
GLuint LinkProgram(GLuint vertex, GLuint fragment, std::string& error) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("GLSL link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    // Each program keeps its own uniforms: give all of them the first set.
    glUseProgram(program);
    glUniform4fv(glGetUniformLocation(program, "c"), 4, kConstants[0]);
    // Sampler s0 reads texture unit 0, the unit Restore makes active.
    glUniform1i(glGetUniformLocation(program, "s0"), 0);
    return program;
}

void SetVertexLayout() {
    // Attribute 0 takes four floats per vertex from whatever buffer is bound to GL_ARRAY_BUFFER at
    // this call. That is why a stream change must call this again after glBindBuffer.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
}

}  // namespace

std::unique_ptr<GlSide> GlSide::Create(std::string& error) {
    std::unique_ptr<GlSide> side(new GlSide());
    // The context must exist before any GL call in Build.
    if (FAILED(side->context_.Create())) {
        error = "no OpenGL 3.3 core context: " + side->context_.LastError();
        return nullptr;
    }
    if (!side->Build(error)) return nullptr;
    return side;
}

GlSide::~GlSide() {
    // Deletion needs this side's context current; if it cannot be made current, the objects are
    // left as they are.
    if (!context_.IsCreated() || FAILED(context_.MakeCurrent())) return;
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteTextures(2, textures_);
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

bool GlSide::Build(std::string& error) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTargetSize, kTargetSize);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth 24 with stencil 8, like the device's D24S8.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kTargetSize, kTargetSize);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // An incomplete framebuffer cannot be drawn to, so Build stops here.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the GL framebuffer is incomplete";
        return false;
    }
    glViewport(0, 0, kTargetSize, kTargetSize);
    // The device's defaults: depth test LESSEQUAL, blending ONE/ZERO.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_ONE, GL_ZERO);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(2, buffers_);
    for (GLuint buffer : buffers_) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof kTriangle, kTriangle, GL_STATIC_DRAW);
    }
    // Enabling attribute 0 is recorded in the vertex array bound above.
    glEnableVertexAttribArray(0);

    glGenTextures(2, textures_);
    for (int i = 0; i < 2; ++i) {
        // Each texel is a 32-bit word uploaded as BGRA bytes. On a little-endian machine this lays
        // the bytes out as D3D's A8R8G8B8 does.
        std::vector<uint32_t> texels(kTextureSize * kTextureSize, kTexelColours[i]);
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // With only level 0 and nearest filtering, the texture is complete without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    if (!BuildPrograms(error)) return false;
    Restore();
    Clear();
    // Any GL error raised during setup makes Build fail with that message.
    error = CheckErrors();
    return error.empty();
}

bool GlSide::BuildPrograms(std::string& error) {
    GLuint vertex[2] = {};
    GLuint fragment[2] = {};
    bool ok = true;
    // Stops at the first shader that fails, leaving its log in `error`. Names still 0 are ignored
    // by glDeleteShader below.
    for (int i = 0; i < 2 && ok; ++i) {
        ok = (vertex[i] = CompileShader(GL_VERTEX_SHADER, kVertexSources[i], error)) != 0 &&
             (fragment[i] = CompileShader(GL_FRAGMENT_SHADER, kFragmentSources[i], error)) != 0;
    }
    // Program 0 is vs0+fs0, program 1 is vs1+fs0 and program 2 is vs0+fs1. Each switch away from
    // program 0 therefore changes a single stage.
    if (ok) ok = (programs_[0] = LinkProgram(vertex[0], fragment[0], error)) != 0;
    if (ok) ok = (programs_[1] = LinkProgram(vertex[1], fragment[0], error)) != 0;
    if (ok) ok = (programs_[2] = LinkProgram(vertex[0], fragment[1], error)) != 0;
    // The shaders are deleted after linking; the GL keeps attached shaders alive until their
    // programs are deleted.
    for (int i = 0; i < 2; ++i) {
        glDeleteShader(vertex[i]);
        glDeleteShader(fragment[i]);
    }
    // The location is taken from program 0 only. VertexConstants batches run with program 0, which
    // Restore binds.
    if (ok) constantLocation_ = glGetUniformLocation(programs_[0], "c");
    return ok;
}

// The state every batch starts from and ends in (value 0 of each kind).
void GlSide::Restore() {
    // Rebinds everything, including the framebuffer and vertex array, so no batch depends on
    // bindings left by an earlier one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindVertexArray(vertexArray_);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    SetVertexLayout();
    glUseProgram(programs_[0]);
    glUniform4fv(constantLocation_, 4, kConstants[0]);
}

void GlSide::MakeCurrent() { context_.MakeCurrent(); }

// Value `which` (0 or 1) of one kind, with the least GL that sets it.
inline void GlSide::Change(Kind kind, int which) {
    switch (kind) {
        case Kind::RenderState:
            if (which) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            break;
        case Kind::Texture: glBindTexture(GL_TEXTURE_2D, textures_[which]); break;
        case Kind::StreamSource:
            glBindBuffer(GL_ARRAY_BUFFER, buffers_[which]);
            SetVertexLayout();
            break;
        case Kind::VertexShader: glUseProgram(programs_[which ? 1 : 0]); break;
        case Kind::PixelShader: glUseProgram(programs_[which ? 2 : 0]); break;
        case Kind::VertexConstants: glUniform4fv(constantLocation_, 4, kConstants[which]); break;
    }
}

// Always returns 0, since plain GL calls report no failure per call.
int GlSide::Run(Kind kind, Variant variant, int count) {
    // One loop per variant, with the kind's switch inside it: the branch is
    // the same every call and predicted, as on the device side.
    switch (variant) {
        case Variant::ChangeDraw:
            for (int i = 0; i < count; ++i) {
                Change(kind, (i + 1) & 1);
                Draw();
            }
            break;
        case Variant::RedundantDraw:
            for (int i = 0; i < count; ++i) {
                Change(kind, 0);
                Draw();
            }
            break;
        case Variant::ChangeOnly:
            for (int i = 0; i < count; ++i) Change(kind, (i + 1) & 1);
            break;
        case Variant::RedundantOnly:
            for (int i = 0; i < count; ++i) Change(kind, 0);
            break;
        case Variant::DrawOnly:
            for (int i = 0; i < count; ++i) Draw();
            break;
    }
    return 0;
}

void GlSide::Finish() { glFinish(); }

// Drains the queued errors so the next check starts empty, and reports the first one.
std::string GlSide::CheckErrors() {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return std::string();
    while (glGetError() != GL_NO_ERROR) {
    }
    return "GL error " + std::to_string(first);
}

// Reads framebuffer_, which Restore binds. A pixel counts when any of its R, G or B bytes is
// nonzero; alpha is ignored, because Clear sets it to 1.
int GlSide::CoveredPixels() {
    std::vector<uint8_t> pixels(kTargetSize * kTargetSize * 4);
    glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] | pixels[i + 1] | pixels[i + 2]) ++covered;
    }
    return covered;
}

// Black with alpha 1 and depth 1.0, like D3dSide::Clear, so untouched pixels count as uncovered on
// both sides.
void GlSide::Clear() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace bench
