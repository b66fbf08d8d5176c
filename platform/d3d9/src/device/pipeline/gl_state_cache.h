// The GL state the draw pipeline owns, remembered so that a value equal to
// the one GL already holds is never sent again. Every call that does reach
// GL is counted, which lets tests check that a draw with nothing changed
// touches no state. Needs the context current for every setter.
#pragma once

#include <array>
#include <cstdint>

#include <epoxy/gl.h>

namespace ossiant::d3d9::pipeline {

enum class Cap : uint8_t {
    DepthTest,
    CullFace,
    Blend,
    ScissorTest,
    StencilTest,
    PolygonOffsetFill,
    PolygonOffsetLine,
    PolygonOffsetPoint,
    Count
};

inline constexpr int kMaxUnits = 32;

class GlStateCache {
public:
    GlStateCache() { Invalidate(); }

    // Forgets every value: the next set of each goes to GL.
    void Invalidate();

    uint64_t GlCalls() const { return calls_; }

    void Enable(Cap cap, bool on);
    void DepthFunc(GLenum func);
    void DepthMask(bool on);
    void CullFace(GLenum face);
    void PolygonMode(GLenum mode);
    void PolygonOffset(float factor, float units);
    void BlendFunc(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);
    void BlendEquation(GLenum rgb, GLenum alpha);
    void BlendColor(const std::array<float, 4>& color);
    void ColorMask(uint8_t mask);  // bit 0 red .. bit 3 alpha
    // face 0 GL_FRONT, 1 GL_BACK.
    void StencilFunc(int face, GLenum func, GLint ref, GLuint mask);
    void StencilOp(int face, GLenum fail, GLenum depthFail, GLenum pass);
    void StencilWriteMask(GLuint mask);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void DepthRange(float nearZ, float farZ);
    void UseProgram(GLuint program);
    // The program binding changed outside the cache (a program was built
    // or deleted): the next UseProgram goes to GL.
    void ForgetProgram() { v_.program = 0xFFFFFFFFu; }
    void BindVertexArray(GLuint vao);
    // Binds `name` to `target` on `unit`; name 0 unbinds what the unit held.
    // `refresh` sends it even when the cache holds that name: GL unbinds a
    // deleted texture and may hand its name to a new one.
    void BindTexture(int unit, GLenum target, GLuint name, bool refresh = false);
    void BindSampler(int unit, GLuint sampler);

private:
    void Active(int unit);

    uint64_t calls_ = 0;
    // Values GL holds; Invalidate() fills them with values no setter
    // passes (NaN for floats), so the next set of each goes through.
    struct Values {
        std::array<int8_t, static_cast<int>(Cap::Count)> caps;
        GLenum depthFunc;
        int8_t depthMask;
        GLenum cullFace;
        GLenum polygonMode;
        float offsetFactor, offsetUnits;
        GLenum blend[4];
        GLenum equation[2];
        std::array<float, 4> blendColor;
        int colorMask;
        GLenum stencilFunc[2];
        GLint stencilRef[2];
        GLuint stencilMask[2];
        GLenum stencilOps[2][3];
        GLuint stencilWriteMask;
        GLint scissor[4];
        GLint viewport[4];
        float depthRange[2];
        GLuint program;
        GLuint vao;
        int activeUnit;
        std::array<GLenum, kMaxUnits> unitTarget;
        std::array<GLuint, kMaxUnits> unitTexture;
        std::array<GLuint, kMaxUnits> unitSampler;
    };
    Values v_{};
};

}  // namespace ossiant::d3d9::pipeline
