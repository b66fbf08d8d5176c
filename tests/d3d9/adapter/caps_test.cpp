// BuildCaps: fields follow the limits they come from (synthetic limits in
// a table), and on the real context what the caps promise can be made.
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "adapter/device_caps.h"
#include "adapter_fixture.h"

namespace ossiant::d3d9::test {
namespace {

gl::GlLimits TypicalLimits() {
    gl::GlLimits l;
    l.glsl = 330;
    l.maxTextureSize = 8192;
    l.max3DTextureSize = 2048;
    l.maxVertexAttribs = 16;
    l.maxTextureUnits = 16;
    l.maxVertexTextureUnits = 16;
    l.maxVertexUniformComponents = 4096;
    l.maxFragmentUniformComponents = 4096;
    l.maxDrawBuffers = 8;
    l.maxPointSize = 255.0f;
    return l;
}

struct CapsCase {
    const char* what;
    void (*change)(gl::GlLimits&);
    DWORD vertexShader;
    DWORD pixelShader;
    DWORD maxVertexConst;
    DWORD maxAnisotropy;
    DWORD simultaneousTextures;
    DWORD renderTargets;
    float pointSize;
};

TEST(Caps, FollowTheLimits) {
    const CapsCase cases[] = {
        {"typical", [](gl::GlLimits&) {}, D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 256, 1, 8, 1, 1.0f},
        // 1024 components hold 256 vec4, less the translator's 33 extra.
        {"GL 3.3 minimum uniforms",
         [](gl::GlLimits& l) {
             l.maxVertexUniformComponents = 1024;
             l.maxFragmentUniformComponents = 1024;
         },
         D3DVS_VERSION(1, 1), D3DPS_VERSION(2, 0), 223, 1, 8, 1, 1.0f},
        {"just enough for 3.0",
         [](gl::GlLimits& l) {
             l.maxVertexUniformComponents = (256 + kReservedUniformSlots) * 4;
             l.maxFragmentUniformComponents = (224 + kReservedUniformSlots) * 4;
         },
         D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 256, 1, 8, 1, 1.0f},
        {"too few for any",
         [](gl::GlLimits& l) {
             l.maxVertexUniformComponents = 64;
             l.maxFragmentUniformComponents = 64;
         },
         0, 0, 0, 1, 8, 1, 1.0f},
        {"GLSL below 3.30", [](gl::GlLimits& l) { l.glsl = 150; }, 0, 0, 0, 1, 8, 1, 1.0f},
        {"anisotropy 16",
         [](gl::GlLimits& l) {
             l.anisotropy = true;
             l.maxAnisotropy = 16.0f;
         },
         D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 256, 16, 8, 1, 1.0f},
        {"four texture units, one draw buffer, tiny points",
         [](gl::GlLimits& l) {
             l.maxTextureUnits = 4;
             l.maxDrawBuffers = 1;
             l.maxPointSize = 0.5f;
         },
         D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 256, 1, 4, 1, 1.0f},
    };
    for (const CapsCase& c : cases) {
        gl::GlLimits limits = TypicalLimits();
        c.change(limits);
        const D3DCAPS9 caps = BuildCaps(limits, 3);
        EXPECT_EQ(caps.VertexShaderVersion, c.vertexShader) << c.what;
        EXPECT_EQ(caps.PixelShaderVersion, c.pixelShader) << c.what;
        EXPECT_EQ(caps.MaxVertexShaderConst, c.maxVertexConst) << c.what;
        EXPECT_EQ(caps.MaxAnisotropy, c.maxAnisotropy) << c.what;
        const bool aniso = c.maxAnisotropy > 1;
        EXPECT_EQ((caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY) != 0, aniso) << c.what;
        EXPECT_EQ((caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) != 0, aniso) << c.what;
        EXPECT_EQ(caps.MaxSimultaneousTextures, c.simultaneousTextures) << c.what;
        EXPECT_EQ(caps.NumSimultaneousRTs, c.renderTargets) << c.what;
        EXPECT_FLOAT_EQ(caps.MaxPointSize, c.pointSize) << c.what;
        EXPECT_EQ(caps.MaxTextureWidth, static_cast<DWORD>(limits.maxTextureSize)) << c.what;
        EXPECT_EQ(caps.MaxTextureHeight, static_cast<DWORD>(limits.maxTextureSize)) << c.what;
        EXPECT_EQ(caps.MaxVolumeExtent, static_cast<DWORD>(limits.max3DTextureSize)) << c.what;
        EXPECT_EQ(caps.AdapterOrdinal, 3u);
        EXPECT_EQ(caps.MasterAdapterOrdinal, 3u);
        // Shader sub-records exist exactly when the version allows them.
        EXPECT_EQ(caps.VS20Caps.NumTemps > 0, caps.VertexShaderVersion >= D3DVS_VERSION(2, 0)) << c.what;
        EXPECT_EQ(caps.PS20Caps.NumInstructionSlots > 0, caps.PixelShaderVersion >= D3DPS_VERSION(2, 0)) << c.what;
        EXPECT_EQ(caps.MaxPixelShader30InstructionSlots > 0, caps.PixelShaderVersion >= D3DPS_VERSION(3, 0))
            << c.what;
    }
}

TEST(Caps, FixedChoices) {
    const D3DCAPS9 caps = BuildCaps(TypicalLimits(), 0);
    const DWORD devCaps =
        D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    EXPECT_EQ(caps.DevCaps & devCaps, devCaps);
    EXPECT_EQ(caps.DevCaps & (D3DDEVCAPS_NPATCHES | D3DDEVCAPS_RTPATCHES | D3DDEVCAPS_QUINTICRTPATCHES), 0u);
    // Sizes need not be powers of two on GL 3.3.
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL |
                                  D3DPTEXTURECAPS_CUBEMAP_POW2 | D3DPTEXTURECAPS_VOLUMEMAP_POW2),
              0u);
    const DWORD texture = D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP |
                          D3DPTEXTURECAPS_ALPHA;
    EXPECT_EQ(caps.TextureCaps & texture, texture);
    // What the device does not do is not claimed.
    EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_PROJECTED, 0u);
    EXPECT_EQ(caps.FVFCaps & D3DFVFCAPS_PSIZE, 0u);
    EXPECT_EQ(caps.MaxPointSize, 1.0f);
    EXPECT_EQ(caps.NumSimultaneousRTs, 1u);
    EXPECT_EQ(caps.TextureOpCaps, kFixedFunctionTextureOps);
    EXPECT_EQ(caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP, 0u);
    EXPECT_EQ(caps.MaxTextureBlendStages, 8u);
    EXPECT_EQ(caps.MaxStreams, 16u);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
    EXPECT_EQ(caps.MaxUserClipPlanes, 0u);
    EXPECT_EQ(caps.MaxVertexBlendMatrices, 0u);
    EXPECT_EQ(caps.ZCmpCaps, 0xFFu);
    EXPECT_EQ(caps.AlphaCmpCaps, 0xFFu);
    EXPECT_NE(caps.StencilCaps & D3DSTENCILCAPS_TWOSIDED, 0u);
    EXPECT_GT(caps.MaxVertexIndex, 0xFFFFu);  // 32-bit indices
    EXPECT_GT(caps.MaxPrimitiveCount, 0xFFFFu);
    EXPECT_EQ(caps.PresentationIntervals, D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE);
    EXPECT_EQ(caps.VS20Caps.Caps & D3DVS20CAPS_PREDICATION, 0u);
    EXPECT_EQ(caps.PS20Caps.Caps & D3DPS20CAPS_PREDICATION, 0u);
}

using CapsGl = AdapterTest;

// The size limits promised can be allocated.
TEST_F(CapsGl, TextureSizesCanBeMade) {
    D3DCAPS9 caps{};
    ASSERT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    const gl::GlLimits& limits = context_->Limits();
    EXPECT_EQ(caps.MaxVolumeExtent, static_cast<DWORD>(limits.max3DTextureSize));
    EXPECT_EQ(caps.MaxAnisotropy > 1, limits.anisotropy && limits.maxAnisotropy > 1.0f);
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(caps.MaxTextureWidth), 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(NoGlError()) << "width " << caps.MaxTextureWidth;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(caps.MaxTextureWidth) + 1, 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    EXPECT_FALSE(NoGlError()) << "one past the width must be refused";
    glBindTexture(GL_TEXTURE_3D, textures[1]);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, static_cast<GLsizei>(caps.MaxVolumeExtent), 1, 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(NoGlError()) << "volume " << caps.MaxVolumeExtent;
    glDeleteTextures(2, textures);
}

// A vertex program with every constant register a vs 3.0 shader can read,
// declared the way the translator declares them, links.
TEST_F(CapsGl, ShaderConstantsFit) {
    D3DCAPS9 caps{};
    ASSERT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    ASSERT_GE(caps.VertexShaderVersion, D3DVS_VERSION(3, 0));
    ASSERT_GE(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
    const std::string vertex = "#version 330 core\nuniform vec4 c[" + std::to_string(caps.MaxVertexShaderConst) +
                               "];\nuniform ivec4 i[16];\nuniform bool b[16];\nuniform vec4 ossiant_posFixup;\n"
                               "layout(location = 0) in vec4 p;\n"
                               "void main() { int n = int(p.w); vec4 s = c[n] + ossiant_posFixup;\n"
                               "  if (b[n & 15]) s += vec4(i[n & 15]);\n  gl_Position = s; }\n";
    const std::string fragment =
        "#version 330 core\nuniform vec4 ps_c[224];\nuniform ivec4 ps_i[16];\nuniform bool ps_b[16];\n"
        "out vec4 o;\nvoid main() { int n = int(gl_FragCoord.x); vec4 s = ps_c[n];\n"
        "  if (ps_b[n & 15]) s += vec4(ps_i[n & 15]);\n  o = s; }\n";
    const auto compile = [](GLenum kind, const std::string& source) {
        const GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    EXPECT_EQ(linked, GL_TRUE) << log;
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    EXPECT_TRUE(NoGlError());
}

}  // namespace
}  // namespace ossiant::d3d9::test
