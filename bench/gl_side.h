// The plain OpenGL side: the least GL that does what each device call does,
// on an offscreen OpenGL 3.3 core context made the way the runtime makes
// its own (EGL surfaceless), drawing into a 64 x 64 RGBA8 + D24S8 target.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "bench_case.h"
#include "gl/gl_context.h"

namespace bench {

class GlSide final : public Side {
public:
    // Null with `error` set when the context or an object cannot be made.
    static std::unique_ptr<GlSide> Create(std::string& error);
    ~GlSide() override;

    const char* Name() const override { return "gl"; }
    const char* CallName(Kind kind) const override { return GlCallName(kind); }
    void MakeCurrent() override;
    int Run(Kind kind, Variant variant, int count) override;
    void Finish() override;
    std::string CheckErrors() override;
    int CoveredPixels() override;
    void Clear() override;

private:
    GlSide() = default;
    bool Build(std::string& error);
    bool BuildPrograms(std::string& error);
    void Draw() { glDrawArrays(GL_TRIANGLES, 0, 3); }
    void Change(Kind kind, int which);
    void Restore();

    ossiant::d3d9::gl::GlContext context_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint vertexArray_ = 0;
    GLuint buffers_[2] = {};
    GLuint textures_[2] = {};
    // [0] the base program; [1] another vertex shader; [2] another fragment shader.
    GLuint programs_[3] = {};
    GLint constantLocation_ = -1;  // of the base program
};

}  // namespace bench
