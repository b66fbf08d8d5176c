/*
 * Each setter follows the same steps: compare with the cached value, store, call GL, count. A
 * repeated value costs no GL call, and only a changed one is sent and added to calls_. Texture
 * binding also tracks the active unit and the target each unit last held. Switching a unit between
 * 2D, cube and 3D textures, or emptying it, therefore touches only the target that needs it.
 */
#include "device/pipeline/gl_state_cache.h"

#include <limits>

namespace ossiant::d3d9::pipeline {

namespace {

// Invalidate stores these to mark an enum or object name as unknown, so the first set of each goes
// to GL.
constexpr GLenum kUnknownEnum = 0xFFFFFFFFu;
constexpr GLuint kUnknownName = 0xFFFFFFFFu;
// Indexed by Cap's numeric value, so this order must follow the Cap enumerators: Cap::Blend (2)
// enables GL_BLEND.
constexpr GLenum kCapNames[] = {GL_DEPTH_TEST,          GL_CULL_FACE,          GL_BLEND,
                                GL_SCISSOR_TEST,        GL_STENCIL_TEST,       GL_POLYGON_OFFSET_FILL,
                                GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT};
constexpr GLenum kFaces[] = {GL_FRONT, GL_BACK};

}  // namespace

void GlStateCache::Invalidate() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // -1 matches neither false (0) nor true (1), so each cap is sent on its next Enable whichever
    // way it is set.
    v_.caps.fill(-1);
    v_.depthFunc = kUnknownEnum;
    v_.depthMask = -1;
    v_.cullFace = kUnknownEnum;
    v_.polygonMode = kUnknownEnum;
    // NaN compares unequal even to itself, so the next PolygonOffset, BlendColor or DepthRange
    // call goes through whatever numbers it passes.
    v_.offsetFactor = v_.offsetUnits = nan;
    for (GLenum& b : v_.blend) b = kUnknownEnum;
    v_.equation[0] = v_.equation[1] = kUnknownEnum;
    v_.blendColor.fill(nan);
    // -1 lies outside the 0..255 a uint8_t mask can hold.
    v_.colorMask = -1;
    for (int f = 0; f < 2; ++f) {
        v_.stencilFunc[f] = kUnknownEnum;
        v_.stencilRef[f] = -1;
        v_.stencilMask[f] = 0;
        for (GLenum& op : v_.stencilOps[f]) op = kUnknownEnum;
    }
    v_.stencilWriteMask = kUnknownName;
    for (GLint& x : v_.scissor) x = -1;
    for (GLint& x : v_.viewport) x = -1;
    v_.depthRange[0] = v_.depthRange[1] = nan;
    v_.program = kUnknownName;
    v_.vao = kUnknownName;
    // With the active unit unknown, the next texture bind always issues glActiveTexture before
    // glBindTexture.
    v_.activeUnit = -1;
    v_.unitTarget.fill(kUnknownEnum);
    v_.unitTexture.fill(kUnknownName);
    v_.unitSampler.fill(kUnknownName);
}

void GlStateCache::Enable(Cap cap, bool on) {
    const int i = static_cast<int>(cap);
    if (v_.caps[static_cast<size_t>(i)] == static_cast<int8_t>(on)) return;
    v_.caps[static_cast<size_t>(i)] = static_cast<int8_t>(on);
    if (on)
        glEnable(kCapNames[i]);
    else
        glDisable(kCapNames[i]);
    ++calls_;
}

void GlStateCache::DepthFunc(GLenum func) {
    if (v_.depthFunc == func) return;
    v_.depthFunc = func;
    glDepthFunc(func);
    ++calls_;
}

void GlStateCache::DepthMask(bool on) {
    if (v_.depthMask == static_cast<int8_t>(on)) return;
    v_.depthMask = static_cast<int8_t>(on);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++calls_;
}

void GlStateCache::CullFace(GLenum face) {
    if (v_.cullFace == face) return;
    v_.cullFace = face;
    glCullFace(face);
    ++calls_;
}

void GlStateCache::PolygonMode(GLenum mode) {
    if (v_.polygonMode == mode) return;
    v_.polygonMode = mode;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    ++calls_;
}

void GlStateCache::PolygonOffset(float factor, float units) {
    if (v_.offsetFactor == factor && v_.offsetUnits == units) return;
    v_.offsetFactor = factor;
    v_.offsetUnits = units;
    glPolygonOffset(factor, units);
    ++calls_;
}

void GlStateCache::BlendFunc(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
    if (v_.blend[0] == src && v_.blend[1] == dst && v_.blend[2] == srcAlpha && v_.blend[3] == dstAlpha) return;
    v_.blend[0] = src;
    v_.blend[1] = dst;
    v_.blend[2] = srcAlpha;
    v_.blend[3] = dstAlpha;
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    ++calls_;
}

void GlStateCache::BlendEquation(GLenum rgb, GLenum alpha) {
    if (v_.equation[0] == rgb && v_.equation[1] == alpha) return;
    v_.equation[0] = rgb;
    v_.equation[1] = alpha;
    glBlendEquationSeparate(rgb, alpha);
    ++calls_;
}

void GlStateCache::BlendColor(const std::array<float, 4>& color) {
    if (v_.blendColor == color) return;
    v_.blendColor = color;
    glBlendColor(color[0], color[1], color[2], color[3]);
    ++calls_;
}

void GlStateCache::ColorMask(uint8_t mask) {
    if (v_.colorMask == mask) return;
    v_.colorMask = mask;
    // Mask 0x7 enables red, green and blue writes and disables alpha writes.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    ++calls_;
}

void GlStateCache::StencilFunc(int face, GLenum func, GLint ref, GLuint mask) {
    // face must be 0 or 1: it indexes the cached arrays and kFaces without a check.
    if (v_.stencilFunc[face] == func && v_.stencilRef[face] == ref && v_.stencilMask[face] == mask) return;
    v_.stencilFunc[face] = func;
    v_.stencilRef[face] = ref;
    v_.stencilMask[face] = mask;
    glStencilFuncSeparate(kFaces[face], func, ref, mask);
    ++calls_;
}

void GlStateCache::StencilOp(int face, GLenum fail, GLenum depthFail, GLenum pass) {
    GLenum* ops = v_.stencilOps[face];
    if (ops[0] == fail && ops[1] == depthFail && ops[2] == pass) return;
    ops[0] = fail;
    ops[1] = depthFail;
    ops[2] = pass;
    glStencilOpSeparate(kFaces[face], fail, depthFail, pass);
    ++calls_;
}

void GlStateCache::StencilWriteMask(GLuint mask) {
    if (v_.stencilWriteMask == mask) return;
    v_.stencilWriteMask = mask;
    glStencilMask(mask);
    ++calls_;
}

void GlStateCache::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (v_.scissor[0] == x && v_.scissor[1] == y && v_.scissor[2] == width && v_.scissor[3] == height) return;
    v_.scissor[0] = x;
    v_.scissor[1] = y;
    v_.scissor[2] = width;
    v_.scissor[3] = height;
    glScissor(x, y, width, height);
    ++calls_;
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (v_.viewport[0] == x && v_.viewport[1] == y && v_.viewport[2] == width && v_.viewport[3] == height) return;
    v_.viewport[0] = x;
    v_.viewport[1] = y;
    v_.viewport[2] = width;
    v_.viewport[3] = height;
    glViewport(x, y, width, height);
    ++calls_;
}

void GlStateCache::DepthRange(float nearZ, float farZ) {
    if (v_.depthRange[0] == nearZ && v_.depthRange[1] == farZ) return;
    v_.depthRange[0] = nearZ;
    v_.depthRange[1] = farZ;
    glDepthRange(nearZ, farZ);
    ++calls_;
}

void GlStateCache::UseProgram(GLuint program) {
    if (v_.program == program) return;
    v_.program = program;
    glUseProgram(program);
    ++calls_;
}

void GlStateCache::BindVertexArray(GLuint vao) {
    if (v_.vao == vao) return;
    v_.vao = vao;
    glBindVertexArray(vao);
    ++calls_;
}

// glBindTexture acts on the active unit, so BindTexture calls this first. BindSampler names its
// unit directly and never needs it.
void GlStateCache::Active(int unit) {
    if (v_.activeUnit == unit) return;
    v_.activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    ++calls_;
}

void GlStateCache::BindTexture(int unit, GLenum target, GLuint name, bool refresh) {
    // Units outside 0..kMaxUnits-1 are ignored without any GL call or change to the cache.
    if (unit < 0 || unit >= kMaxUnits) return;
    const size_t u = static_cast<size_t>(unit);
    if (name == 0) {
        // A unit already known to be empty is skipped unless refresh asks for the unbind anyway.
        if (v_.unitTexture[u] == 0 && !refresh) return;
        if (v_.unitTarget[u] != kUnknownEnum) {
            Active(unit);
            glBindTexture(v_.unitTarget[u], 0);
            ++calls_;
        } else {
            // Unknown target: clear all three kinds the pipeline binds.
            Active(unit);
            // After Invalidate, unbinding unit 3 lands here and costs four counted calls:
            // glActiveTexture plus these three.
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
            glBindTexture(GL_TEXTURE_3D, 0);
            calls_ += 3;
        }
        v_.unitTexture[u] = 0;
        return;
    }
    // The same name on the same target is a no-op. The same name on a different target still
    // rebinds.
    if (v_.unitTexture[u] == name && v_.unitTarget[u] == target && !refresh) return;
    Active(unit);
    if (v_.unitTarget[u] != target && v_.unitTarget[u] != kUnknownEnum && v_.unitTexture[u] != 0) {
        // A unit holds one texture per target: drop the old kind so a
        // deleted texture is never left reachable by name.
        glBindTexture(v_.unitTarget[u], 0);
        ++calls_;
    }
    glBindTexture(target, name);
    ++calls_;
    // Recorded only after GL was told, so unitTarget names the target that the unit's texture is
    // bound to.
    v_.unitTarget[u] = target;
    v_.unitTexture[u] = name;
}

void GlStateCache::BindSampler(int unit, GLuint sampler) {
    if (unit < 0 || unit >= kMaxUnits) return;
    const size_t u = static_cast<size_t>(unit);
    if (v_.unitSampler[u] == sampler) return;
    v_.unitSampler[u] = sampler;
    // Sampler objects attach to a unit number rather than to the active unit; sampler 0 detaches
    // whatever the unit had.
    glBindSampler(static_cast<GLuint>(unit), sampler);
    ++calls_;
}

}  // namespace ossiant::d3d9::pipeline
