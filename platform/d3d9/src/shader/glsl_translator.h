// Translates a parsed Direct3D 9 shader into GLSL 3.30 core.
//
// Interface the device binds against:
//  - Vertex inputs: input register vN is `layout(location = N) in vec4 vN`;
//    `attributes` lists each declared (usage, index) with its location, so the
//    device matches vertex declaration elements by usage and index.
//  - Vertex constants: `uniform vec4 c[N]`, `uniform ivec4 i[16]`,
//    `uniform bool b[16]`; pixel constants: `ps_c`, `ps_i`, `ps_b` (Direct3D
//    keeps separate banks, GL needs distinct names in one program).
//    Constants the shader defines with def are literals and override these.
//  - `uniform vec4 ossiant_posFixup` turns a Direct3D clip position p into
//    GL's: gl_Position = (p.x * f.x + f.z * p.w, p.y * f.y + f.w * p.w,
//    2 * p.z - p.w, p.w). f.x is 1; f.y is -1 to flip Y for a target read
//    top-down, else 1; f.zw is the half-pixel shift of Direct3D 9's pixel
//    centres in NDC: half a pixel right and down in Direct3D terms, that is
//    (+1/width, +1/height) with Y flipped and (+1/width, -1/height) without,
//    as the fixed-function pixel tests confirm (src/fixed/README.md). The z
//    term maps Direct3D's 0..1 depth to GL's -1..1.
//  - Varyings are named by semantic: ossiant_COLOR0-1, ossiant_TEXCOORD0-7,
//    ossiant_FOG0 (every vertex shader before 3.0 writes them all, unwritten
//    ones as zero); 3.0 shaders use ossiant_<USAGE><index> for each dcl.
//  - Samplers: pixel `sN` on texture unit N, vertex (vs_3_0) `vs_sN`.
//    ps 1.x has no sampler declarations: their types come from the options.
//  - Pixel outputs: oCn is `layout(location = n) out vec4 ossiant_oCn`;
//    oDepth writes gl_FragDepth.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ossiant/hresult.h"
#include "shader/shader_program.h"

namespace ossiant::d3d9::shader {

struct AttributeBinding {
  Usage usage = Usage::Position;
  uint32_t usageIndex = 0;
  uint32_t location = 0;
};

struct SamplerBinding {
  uint32_t unit = 0;
  TextureType type = TextureType::Tex2D;
};

struct GlslShader {
  std::string source;
  std::vector<AttributeBinding> attributes;
  std::vector<SamplerBinding> samplers;
  // Registers of each constant file the shader reads through uniforms:
  // c0..c(floatConstCount-1) etc. A relative read covers the whole file.
  uint32_t floatConstCount = 0;
  uint32_t intConstCount = 0;
  uint32_t boolConstCount = 0;
  bool writesDepth = false;
};

struct TranslateOptions {
  // Texture type bound to each stage, for ps 1.x samplers.
  std::array<TextureType, 8> ps1xTextureTypes{
      TextureType::Tex2D, TextureType::Tex2D, TextureType::Tex2D, TextureType::Tex2D,
      TextureType::Tex2D, TextureType::Tex2D, TextureType::Tex2D, TextureType::Tex2D};
};

// S_OK fills `out`; E_NOTIMPL for an instruction or register the translator
// does not handle yet (named in `error`); kInvalidShader for a program that
// breaks a rule only the translator sees (a call to a missing label).
HRESULT TranslateToGlsl(const Program& program, GlslShader& out, const TranslateOptions& options = {},
                        std::string* error = nullptr) noexcept;

}  // namespace ossiant::d3d9::shader
