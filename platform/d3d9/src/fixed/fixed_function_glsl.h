// Generates the GLSL 3.30 vertex and fragment programs that stand in for
// Direct3D 9's fixed-function pipeline for one FixedFunctionKey.
//
// Binding conventions (the same as translated shaders where they overlap):
//  - Vertex attributes at fixed locations: 0 POSITION (xyz, or xyzrhw when
//    pre-transformed), 1 NORMAL, 2 COLOR0 (diffuse), 3 COLOR1 (specular),
//    4 + n TEXCOORDn. Colours arrive as normalized RGBA (the device sets
//    D3DCOLOR up as GL_BGRA, normalized). Absent colours are opaque white
//    (diffuse) and zero (specular), as Direct3D defines them.
//  - `ossiant_posFixup` is applied exactly as in translated shaders.
//  - Varyings ossiant_COLOR0/1, ossiant_TEXCOORD0-7 (per stage, holding the
//    stage's TEXCOORDINDEX set), ossiant_FOG0 (x: vertex fog factor or the
//    depth the pixel fog formula reads). COLOR0/1 are `flat` under
//    D3DSHADE_FLAT; the device must select GL_FIRST_VERTEX_CONVENTION.
//  - Samplers `sN` on texture unit N (stage N); pixel output
//    `layout(location = 0) out vec4 ossiant_oC0`.
//  - Matrices: the D3DMATRIX floats uploaded in memory order with
//    transpose GL_FALSE; the code multiplies `M * v`, which is Direct3D's
//    row-vector v * M.
//  - Pre-transformed positions are screen pixels; ossiant_viewport (x, y,
//    width, height) maps them back to clip space with w = 1 / rhw.
// Uniform names are listed in FixedFunctionProgram::uniforms; fixed_uniforms.h
// sets them from Direct3D records.
#pragma once

#include <string>
#include <vector>

#include "fixed/fixed_function_key.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::fixed {

struct FixedFunctionProgram {
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<std::string> uniforms;  // every uniform either stage declares
};

// S_OK fills `out`. E_NOTIMPL for a texture op outside
// kFixedFunctionTextureOps, an argument other than DIFFUSE, CURRENT,
// TEXTURE, TFACTOR, SPECULAR (with COMPLEMENT / ALPHAREPLICATE), or an
// unknown light type, fog mode or compare function.
HRESULT GenerateFixedFunction(const FixedFunctionKey& key, FixedFunctionProgram& out) noexcept;

}  // namespace ossiant::d3d9::fixed
