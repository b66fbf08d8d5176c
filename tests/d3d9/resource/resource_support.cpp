#include "resource_support.h"

#include "format/dxt_decode.h"

using namespace ossiant::d3d9;

namespace resource_test {

void GlFixture::SetUp()
{
    ASSERT_EQ(context_.Create(), S_OK) << context_.LastError();
}

std::vector<uint8_t> Pattern(size_t size, unsigned seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(0x81u + (i * 37u + seed * 101u) % 255u);
    return bytes;
}

std::vector<uint8_t> ReadBuffer(GLuint buffer, size_t size)
{
    std::vector<uint8_t> bytes(size);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

namespace {

GLenum FaceTarget(const TextureStorage& texture, unsigned face)
{
    return texture.Desc().kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : texture.GlTarget();
}

}  // namespace

size_t LevelBytes(const TextureStorage& texture, unsigned level)
{
    LevelLayout layout;
    EXPECT_EQ(texture.GetLevelDesc(level, &layout), D3D_OK);
    return layout.slicePitch * layout.depth;
}

std::vector<uint8_t> ReadLevel(const TextureStorage& texture, unsigned level, unsigned face)
{
    const GlUpload& upload = texture.Upload();
    const GLenum target = FaceTarget(texture, face);
    const auto glLevel = static_cast<GLint>(level);
    glBindTexture(texture.GlTarget(), texture.GlName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bytes;
    if (upload.compressed) {
        GLint size = 0;
        glGetTexLevelParameteriv(target, glLevel, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
        bytes.resize(static_cast<size_t>(size));
        glGetCompressedTexImage(target, glLevel, bytes.data());
    } else {
        LevelLayout layout;
        EXPECT_EQ(texture.GetLevelDesc(level, &layout), D3D_OK);
        size_t texelBytes = texture.Format()->compressed ? 4 : texture.Format()->blockBytes;
        bytes.resize(size_t{layout.width} * layout.height * layout.depth * texelBytes);
        glGetTexImage(target, glLevel, upload.format, upload.type, bytes.data());
    }
    glBindTexture(texture.GlTarget(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return bytes;
}

std::vector<uint8_t> ExpectedLevel(const TextureStorage& texture, unsigned level, unsigned face)
{
    LevelLayout layout;
    EXPECT_EQ(texture.GetLevelDesc(level, &layout), D3D_OK);
    const uint8_t* copy = texture.LevelContents(level, face);
    if (copy == nullptr)
        return {};
    if (!texture.Format()->compressed || texture.Upload().compressed)
        return std::vector<uint8_t>(copy, copy + layout.slicePitch * layout.depth);
    const size_t texelPitch = size_t{layout.width} * 4;
    const size_t slice = texelPitch * layout.height;
    std::vector<uint8_t> texels(slice * layout.depth);
    for (uint32_t z = 0; z < layout.depth; ++z)
        EXPECT_EQ(DecodeDxtImage(texture.Desc().format, copy + z * layout.slicePitch, layout.rowPitch, layout.width,
                                 layout.height, texels.data() + z * slice, texelPitch),
                  D3D_OK);
    return texels;
}

}  // namespace resource_test
