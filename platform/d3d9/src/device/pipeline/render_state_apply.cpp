/*
 * Turns the Direct3D 9 render states held in the device state into GL state through the
 * GlStateCache. ApplyRenderStates sets depth, culling, fill mode, depth bias, colour mask and
 * scissor enable itself, then hands blending and stencil to ApplyBlend and ApplyStencil. The four
 * *ToGl functions map Direct3D enumerations to GL enums and fall back to a neutral GL value for
 * anything unknown. ApplyViewport and ApplyScissor are separate entry points that pass their
 * rectangles through without flipping.
 */
#include "device/pipeline/render_state_apply.h"

#include <algorithm>
#include <cstring>

namespace ossiant::d3d9::pipeline {

namespace {

// Float render states hold the float's bit pattern in a DWORD; memcpy reads those bits back
// without breaking strict aliasing.
float AsFloat(DWORD bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// D3DCOLOR packs ARGB with alpha in the top byte; the result is RGBA in 0..1. For example,
// 0x80FF0000 gives {1, 0, 0, about 0.502}.
std::array<float, 4> ColorToFloats(D3DCOLOR c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 24) & 0xFF) / 255.0f};
}

void ApplyBlend(const state::DeviceState& s, GlStateCache& gl) {
    const auto& rs = s.renderStates;
    const bool on = rs[D3DRS_ALPHABLENDENABLE] != 0;
    gl.Enable(Cap::Blend, on);
    // With blending off, nothing else is sent, so the GL factors and equations keep their last
    // values until blending is enabled again.
    if (!on) return;
    // BOTHSRCALPHA / BOTHINVSRCALPHA as the source factor set both.
    auto resolve = [](DWORD src, DWORD dst, GLenum& s, GLenum& d) {
        // In both BOTH* cases the destination argument is ignored, so DESTBLEND (or
        // DESTBLENDALPHA) has no effect.
        if (src == D3DBLEND_BOTHSRCALPHA) {
            s = GL_SRC_ALPHA;
            d = GL_ONE_MINUS_SRC_ALPHA;
        } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
            s = GL_ONE_MINUS_SRC_ALPHA;
            d = GL_SRC_ALPHA;
        } else {
            s = BlendToGl(src);
            d = BlendToGl(dst);
        }
    };
    GLenum src = GL_ONE, dst = GL_ZERO;
    resolve(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], src, dst);
    // Without separate alpha blending, alpha uses the same factors and equation as colour.
    GLenum srcA = src, dstA = dst;
    GLenum op = BlendOpToGl(rs[D3DRS_BLENDOP]);
    GLenum opA = op;
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0) {
        resolve(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], srcA, dstA);
        opA = BlendOpToGl(rs[D3DRS_BLENDOPALPHA]);
    }
    gl.BlendFunc(src, dst, srcA, dstA);
    gl.BlendEquation(op, opA);
    // The blend colour is sent only when a chosen factor reads it, so a change to BLENDFACTOR
    // alone costs nothing while no factor uses it.
    auto usesConstant = [](GLenum f) { return f == GL_CONSTANT_COLOR || f == GL_ONE_MINUS_CONSTANT_COLOR; };
    if (usesConstant(src) || usesConstant(dst) || usesConstant(srcA) || usesConstant(dstA))
        gl.BlendColor(ColorToFloats(rs[D3DRS_BLENDFACTOR]));
}

void ApplyStencil(const state::DeviceState& s, GlStateCache& gl) {
    const auto& rs = s.renderStates;
    const bool on = rs[D3DRS_STENCILENABLE] != 0;
    gl.Enable(Cap::StencilTest, on);
    if (!on) return;
    // The reference is cut to its low 8 bits, so 0x1FF is sent as 0xFF.
    const GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
    const GLuint mask = rs[D3DRS_STENCILMASK];
    // Direct3D's clockwise faces are GL's front faces here (see cull mode);
    // the CCW_ states apply to the others in two-sided mode.
    gl.StencilFunc(0, CompareToGl(rs[D3DRS_STENCILFUNC]), ref, mask);
    gl.StencilOp(0, StencilOpToGl(rs[D3DRS_STENCILFAIL]), StencilOpToGl(rs[D3DRS_STENCILZFAIL]),
                 StencilOpToGl(rs[D3DRS_STENCILPASS]));
    // Face index 1 is GL's back face, which is Direct3D's counter-clockwise face. In one-sided
    // mode it gets the clockwise states, so both faces test the same way.
    if (rs[D3DRS_TWOSIDEDSTENCILMODE] != 0) {
        gl.StencilFunc(1, CompareToGl(rs[D3DRS_CCW_STENCILFUNC]), ref, mask);
        gl.StencilOp(1, StencilOpToGl(rs[D3DRS_CCW_STENCILFAIL]), StencilOpToGl(rs[D3DRS_CCW_STENCILZFAIL]),
                     StencilOpToGl(rs[D3DRS_CCW_STENCILPASS]));
    } else {
        gl.StencilFunc(1, CompareToGl(rs[D3DRS_STENCILFUNC]), ref, mask);
        gl.StencilOp(1, StencilOpToGl(rs[D3DRS_STENCILFAIL]), StencilOpToGl(rs[D3DRS_STENCILZFAIL]),
                     StencilOpToGl(rs[D3DRS_STENCILPASS]));
    }
    gl.StencilWriteMask(rs[D3DRS_STENCILWRITEMASK]);
}

}  // namespace

// Example: D3DCMP_LESS (2) maps to GL_NEVER + 1, which is GL_LESS. A value of 0, or anything above
// ALWAYS, becomes GL_ALWAYS, so the test passes.
GLenum CompareToGl(DWORD func) {
    // D3DCMP_NEVER..ALWAYS (1..8) run in the same order as GL_NEVER..GL_ALWAYS.
    if (func < D3DCMP_NEVER || func > D3DCMP_ALWAYS) return GL_ALWAYS;
    return GL_NEVER + (func - D3DCMP_NEVER);
}

// BOTHSRCALPHA and BOTHINVSRCALPHA reach the default and become GL_ONE, so callers must resolve
// them first, as the lambda in ApplyBlend does.
GLenum BlendToGl(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
        default: return GL_ONE;
    }
}

// D3DBLENDOP_ADD and any unknown operation take the default, GL_FUNC_ADD.
GLenum BlendOpToGl(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

// Direct3D's saturating INCRSAT/DECRSAT are GL's clamping INCR/DECR, while its wrapping INCR/DECR
// are GL's *_WRAP. KEEP and unknown values become GL_KEEP.
GLenum StencilOpToGl(DWORD op) {
    switch (op) {
        case D3DSTENCILOP_ZERO: return GL_ZERO;
        case D3DSTENCILOP_REPLACE: return GL_REPLACE;
        case D3DSTENCILOP_INCRSAT: return GL_INCR;
        case D3DSTENCILOP_DECRSAT: return GL_DECR;
        case D3DSTENCILOP_INVERT: return GL_INVERT;
        case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
        case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

void ApplyRenderStates(const state::DeviceState& s, int depthBits, GlStateCache& gl) {
    const auto& rs = s.renderStates;
    // Any nonzero ZENABLE turns on the depth test, D3DZB_USEW included. With depth off, the depth
    // function and write mask are left as last sent.
    const bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    gl.Enable(Cap::DepthTest, depth);
    if (depth) {
        gl.DepthFunc(CompareToGl(rs[D3DRS_ZFUNC]));
        gl.DepthMask(rs[D3DRS_ZWRITEENABLE] != 0);
    }
    // Direct3D names the winding as seen on its screen (Y down). Our
    // framebuffers hold Direct3D's top row at GL row 0, which turns the
    // winding over: Direct3D's clockwise is GL's counter-clockwise, the
    // front face under GL's default glFrontFace(GL_CCW).
    const DWORD cull = rs[D3DRS_CULLMODE];
    // D3DCULL_NONE and unknown values disable culling.
    gl.Enable(Cap::CullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    if (cull == D3DCULL_CW)
        gl.CullFace(GL_FRONT);
    else if (cull == D3DCULL_CCW)
        gl.CullFace(GL_BACK);
    const DWORD fill = rs[D3DRS_FILLMODE];
    // D3DFILL_SOLID and unknown fill modes draw filled.
    const GLenum mode = fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
    gl.PolygonMode(mode);
    const float bias = AsFloat(rs[D3DRS_DEPTHBIAS]);
    const float slope = AsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    const bool offset = bias != 0.0f || slope != 0.0f;
    gl.Enable(Cap::PolygonOffsetFill, offset);
    gl.Enable(Cap::PolygonOffsetLine, offset);
    gl.Enable(Cap::PolygonOffsetPoint, offset);
    // GL multiplies units by the smallest resolvable depth step, so DEPTHBIAS is scaled by
    // 2^depthBits. For example, 0.0001 on a 24-bit buffer becomes about 1677.7 units. The clamp to
    // 1..24 keeps the shift valid for 0 or 32 bits. All three offset caps follow together because
    // the fill mode may draw points or lines.
    if (offset) gl.PolygonOffset(slope, bias * static_cast<float>(1u << std::clamp(depthBits, 1, 24)));
    ApplyBlend(s, gl);
    // Only the low four bits, the red, green, blue and alpha write flags, are passed on.
    gl.ColorMask(static_cast<uint8_t>(rs[D3DRS_COLORWRITEENABLE] & 0xF));
    // Only the enable is set here; the rectangle itself comes from ApplyScissor.
    gl.Enable(Cap::ScissorTest, rs[D3DRS_SCISSORTESTENABLE] != 0);
    ApplyStencil(s, gl);
}

void ApplyViewport(const D3DVIEWPORT9& vp, GlStateCache& gl) {
    gl.Viewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                static_cast<GLsizei>(vp.Height));
    // MinZ/MaxZ go straight to the depth range, with no clamping here.
    gl.DepthRange(vp.MinZ, vp.MaxZ);
}

void ApplyScissor(const RECT& r, GlStateCache& gl) {
    // Width and height are clamped at 0, so an inverted rectangle such as left 10, right 4 sends a
    // zero size rather than a negative one, which GL would reject.
    gl.Scissor(r.left, r.top, std::max<GLsizei>(0, r.right - r.left), std::max<GLsizei>(0, r.bottom - r.top));
}

}  // namespace ossiant::d3d9::pipeline
