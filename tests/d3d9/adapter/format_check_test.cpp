// CheckDeviceFormat: fixed answers for the cases the benchmarks and the
// Direct3D rules decide, then every "supported" answer confirmed by making
// the GL object the device would make.
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "adapter_fixture.h"
#include "format/format_table.h"

namespace ossiant::d3d9::test {
namespace {

using FormatCheck = AdapterTest;

constexpr DWORD kBadUsage = 0x80000000u;

struct FormatCase {
    const char* what;
    UINT adapter;
    D3DDEVTYPE type;
    DWORD usage;
    D3DRESOURCETYPE resource;
    D3DFORMAT format;
    HRESULT expected;
};

TEST_F(FormatCheck, AnswersTable) {
    // Formats, usages and limits that OpenGL 3.3 core requires, so the
    // answers are the same on every conforming driver.
    const FormatCase cases[] = {
        {"argb texture", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {"argb render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {"xrgb render surface", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, D3D_OK},
        {"signed cube", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_Q8W8V8U8, D3D_OK},
        {"signed volume", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_Q8W8V8U8, D3D_OK},
        {"A4R4G4B4 font texture", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
        {"L8 texture", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_L8, D3D_OK},
        {"float 128", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_A32B32G32R32F, D3D_OK},
        {"float 64", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F, D3D_OK},
        {"float R32", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK},
        {"float R16", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_R16F, D3D_OK},
        {"float render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F,
         D3D_OK},
        {"DXT1 texture (S3TC or decoded)", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3D_OK},
        {"DXT5 cube", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_DXT5, D3D_OK},
        {"DXT1 volume", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
        {"DXT1 render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_DXT1,
         D3DERR_NOTAVAILABLE},
        {"L8 render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_L8,
         D3DERR_NOTAVAILABLE},
        {"A8 render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A8,
         D3DERR_NOTAVAILABLE},
        {"signed render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_Q8W8V8U8,
         D3DERR_NOTAVAILABLE},
        {"volume render target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET, D3DRTYPE_VOLUMETEXTURE,
         D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {"D24S8 depth", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {"D24X8 depth", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, D3D_OK},
        {"D16 depth", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {"lockable depth", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16_LOCKABLE,
         D3DERR_NOTAVAILABLE},
        {"shadow texture", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D24X8,
         D3DERR_NOTAVAILABLE},
        {"colour as depth", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8,
         D3DERR_NOTAVAILABLE},
        {"depth as texture", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
        {"depth and target", 0, D3DDEVTYPE_HAL, D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
         D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
        {"sRGB read ABGR", 0, D3DDEVTYPE_HAL, D3DUSAGE_QUERY_SRGBREAD, D3DRTYPE_TEXTURE, D3DFMT_A8B8G8R8, D3D_OK},
        {"sRGB read ARGB", 0, D3DDEVTYPE_HAL, D3DUSAGE_QUERY_SRGBREAD, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {"sRGB read 565", 0, D3DDEVTYPE_HAL, D3DUSAGE_QUERY_SRGBREAD, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5,
         D3DERR_NOTAVAILABLE},
        {"filter float", 0, D3DDEVTYPE_HAL, D3DUSAGE_QUERY_FILTER, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK},
        {"blend float target", 0, D3DDEVTYPE_HAL, D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
         D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F, D3D_OK},
        {"legacy bump map", 0, D3DDEVTYPE_HAL, D3DUSAGE_QUERY_LEGACYBUMPMAP, D3DRTYPE_TEXTURE, D3DFMT_V8U8,
         D3DERR_NOTAVAILABLE},
        {"displacement map", 0, D3DDEVTYPE_HAL, D3DUSAGE_DMAP, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
         D3DERR_NOTAVAILABLE},
        {"autogen mipmaps", 0, D3DDEVTYPE_HAL, D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
         D3DOK_NOAUTOGEN},
        {"dynamic texture", 0, D3DDEVTYPE_HAL, D3DUSAGE_DYNAMIC, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {"vertex buffer", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_VERTEXBUFFER, D3DFMT_VERTEXDATA, D3D_OK},
        {"index buffer 32", 0, D3DDEVTYPE_HAL, D3DUSAGE_WRITEONLY, D3DRTYPE_INDEXBUFFER, D3DFMT_INDEX32, D3D_OK},
        {"index buffer of colour", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_INDEXBUFFER, D3DFMT_A8R8G8B8,
         D3DERR_NOTAVAILABLE},
        {"index format as texture", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_INDEX16, D3DERR_NOTAVAILABLE},
        {"palette format", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE},
        {"second adapter", 1, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_INVALIDCALL},
        {"reference device", 0, D3DDEVTYPE_REF, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_INVALIDCALL},
        {"software device", 0, D3DDEVTYPE_SW, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_INVALIDCALL},
        {"no such device type", 0, static_cast<D3DDEVTYPE>(9), 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
         D3DERR_INVALIDCALL},
        {"unknown usage bit", 0, D3DDEVTYPE_HAL, kBadUsage, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_INVALIDCALL},
        {"unknown format", 0, D3DDEVTYPE_HAL, 0, D3DRTYPE_TEXTURE, D3DFMT_UNKNOWN, D3DERR_INVALIDCALL},
        {"no such resource type", 0, D3DDEVTYPE_HAL, 0, static_cast<D3DRESOURCETYPE>(42), D3DFMT_A8R8G8B8,
         D3DERR_INVALIDCALL},
    };
    const D3DFORMAT display = Info().modes.current.Format;
    ASSERT_EQ(display, D3DFMT_X8R8G8B8) << "the table assumes a 24-bit desktop";
    for (const FormatCase& c : cases)
        EXPECT_EQ(adapters_->CheckDeviceFormat(c.adapter, c.type, display, c.usage, c.resource, c.format),
                  c.expected)
            << c.what;
}

TEST_F(FormatCheck, AdapterFormatRules) {
    struct Case {
        D3DFORMAT adapterFormat;
        HRESULT expected;
    };
    const bool has16 = Info().modes.current.Format == D3DFMT_R5G6B5 ||
                       adapters_->GetAdapterModeCount(0, D3DFMT_R5G6B5) > 0;
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, D3D_OK},
        // Back-buffer formats passed as the adapter format (P3.1 does).
        {D3DFMT_A8R8G8B8, D3D_OK},
        {D3DFMT_R5G6B5, has16 ? D3D_OK : D3DERR_NOTAVAILABLE},
        {D3DFMT_A2R10G10B10, D3DERR_NOTAVAILABLE},
        {D3DFMT_L8, D3DERR_INVALIDCALL},
        {D3DFMT_UNKNOWN, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adapters_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, c.adapterFormat, 0, D3DRTYPE_CUBETEXTURE,
                                               D3DFMT_Q8W8V8U8),
                  c.expected)
            << c.adapterFormat;
}

// Makes a 4 x 4 (x 4) texture of `target` with real pixels in the upload
// layout and checks GL took it at that size.
::testing::AssertionResult MakeTexture(GLenum target, const GlUpload& upload, GLsizei blockBytes) {
    std::vector<unsigned char> pixels(4 * 4 * 4 * 16, 0x5a);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = static_cast<GLint>(upload.internalFormat);
    if (target == GL_TEXTURE_3D) {
        glTexImage3D(target, 0, internal, 4, 4, 4, 0, upload.format, upload.type, pixels.data());
    } else {
        const bool cube = target == GL_TEXTURE_CUBE_MAP;
        for (GLenum face = 0; face < (cube ? 6u : 1u); ++face) {
            const GLenum image = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
            if (upload.compressed)
                glCompressedTexImage2D(image, 0, upload.internalFormat, 4, 4, 0, blockBytes, pixels.data());
            else
                glTexImage2D(image, 0, internal, 4, 4, 0, upload.format, upload.type, pixels.data());
        }
    }
    GLint width = 0;
    glGetTexLevelParameteriv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target, 0,
                             GL_TEXTURE_WIDTH, &width);
    ::testing::AssertionResult result = NoGlError();
    glDeleteTextures(1, &texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!result) return result;
    if (width != 4) return ::testing::AssertionFailure() << "width " << width;
    return ::testing::AssertionSuccess();
}

// A framebuffer with the colour texture format and/or depth renderbuffer
// format is complete and can be cleared.
::testing::AssertionResult MakeFramebuffer(GLenum colorFormat, GLenum depthFormat, bool stencil) {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depthFormat != GL_NONE) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, 8, 8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ::testing::AssertionResult result = NoGlError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &depth);
    if (!result) return result;
    if (status != GL_FRAMEBUFFER_COMPLETE) return ::testing::AssertionFailure() << "status 0x" << std::hex << status;
    return ::testing::AssertionSuccess();
}

TEST_F(FormatCheck, EverySupportedAnswerCanBeMade) {
    const D3DFORMAT display = Info().modes.current.Format;
    const bool s3tc = context_->Limits().s3tc;
    int textures = 0;
    int targets = 0;
    int depths = 0;
    for (const FormatInfo& info : AllFormats()) {
        if (info.index) continue;
        const D3DFORMAT f = info.format;
        const GlUpload& upload = UploadFor(info, s3tc);
        const auto blockBytes = static_cast<GLsizei>(info.blockBytes);
        auto ok = [&](DWORD usage, D3DRESOURCETYPE type) {
            return SUCCEEDED(adapters_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, display, usage, type, f));
        };
        if (ok(0, D3DRTYPE_TEXTURE)) {
            ++textures;
            EXPECT_TRUE(MakeTexture(GL_TEXTURE_2D, upload, blockBytes)) << info.name;
        }
        if (ok(0, D3DRTYPE_CUBETEXTURE)) {
            EXPECT_TRUE(MakeTexture(GL_TEXTURE_CUBE_MAP, upload, blockBytes)) << info.name;
        }
        if (ok(0, D3DRTYPE_VOLUMETEXTURE)) {
            EXPECT_TRUE(MakeTexture(GL_TEXTURE_3D, upload, blockBytes)) << info.name;
        }
        if (ok(D3DUSAGE_QUERY_SRGBREAD, D3DRTYPE_TEXTURE)) {
            GlUpload srgb = upload;
            srgb.internalFormat = GL_SRGB8_ALPHA8;
            EXPECT_TRUE(MakeTexture(GL_TEXTURE_2D, srgb, 0)) << info.name;
        }
        if (ok(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE)) {
            ++targets;
            EXPECT_TRUE(MakeFramebuffer(upload.internalFormat, GL_NONE, false)) << info.name;
            // A render target is always also a texture of the same format.
            EXPECT_TRUE(ok(D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE)) << info.name;
        }
        if (ok(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE)) {
            ++depths;
            EXPECT_TRUE(MakeFramebuffer(GL_RGBA8, info.gl.internalFormat, info.stencilBits > 0)) << info.name;
        }
    }
    // OpenGL 3.3 guarantees many of each.
    EXPECT_GE(textures, 20);
    EXPECT_GE(targets, 6);
    EXPECT_GE(depths, 3);
}

TEST_F(FormatCheck, DepthStencilMatchesAreRealFramebuffers) {
    const D3DFORMAT display = Info().modes.current.Format;
    const bool s3tc = context_->Limits().s3tc;
    int matches = 0;
    for (const FormatInfo& color : AllFormats()) {
        for (const FormatInfo& depth : AllFormats()) {
            if (!depth.depth) continue;
            const HRESULT hr =
                adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, display, color.format, depth.format);
            ASSERT_TRUE(hr == D3D_OK || hr == D3DERR_NOTAVAILABLE) << color.name << " " << depth.name;
            if (hr != D3D_OK) continue;
            ++matches;
            EXPECT_TRUE(MakeFramebuffer(UploadFor(color, s3tc).internalFormat, depth.gl.internalFormat,
                                        depth.stencilBits > 0))
                << color.name << " with " << depth.name;
        }
    }
    EXPECT_GE(matches, 6 * 3);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, display, D3DFMT_X8R8G8B8, D3DFMT_D24S8), D3D_OK);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, display, D3DFMT_L8, D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, display, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, display, D3DFMT_UNKNOWN, D3DFMT_D24S8),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(1, D3DDEVTYPE_HAL, display, D3DFMT_X8R8G8B8, D3DFMT_D24S8),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_REF, display, D3DFMT_X8R8G8B8, D3DFMT_D24S8),
              D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9::test
