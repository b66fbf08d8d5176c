#include "objects_support.h"

using namespace ossiant::d3d9;

namespace objects_test {

bool FakeLink::MakeCurrent()
{
    return !refuseMakeCurrent && SUCCEEDED(context_.MakeCurrent());
}

void ObjectsFixture::SetUp()
{
    ASSERT_EQ(context_.Create(), S_OK) << context_.LastError();
    link_ = std::make_unique<FakeLink>(context_);
}

void ObjectsFixture::TearDown()
{
    if (link_ == nullptr)
        return;
    EXPECT_EQ(link_->deviceReferences, 0) << "an object still holds the device";
    EXPECT_EQ(link_->defaultPoolResources, 0) << "a default-pool object was not counted out";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

HRESULT CountingUnknown::QueryInterface(REFIID, void** object)
{
    if (object != nullptr)
        *object = nullptr;
    return E_NOINTERFACE;
}

std::vector<uint8_t> Pattern(size_t size, unsigned seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(0x11u + (i * 29u + seed * 83u) % 233u);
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

std::vector<uint8_t> ReadLevel(const TextureStorage& storage, unsigned level, unsigned face)
{
    LevelLayout layout;
    EXPECT_EQ(storage.GetLevelDesc(level, &layout), D3D_OK);
    const GlUpload& upload = storage.Upload();
    const GLenum target =
        storage.Desc().kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : storage.GlTarget();
    std::vector<uint8_t> bytes(size_t{layout.width} * layout.height * layout.depth * storage.Format()->blockBytes);
    glBindTexture(storage.GlTarget(), storage.GlName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, static_cast<GLint>(level), upload.format, upload.type, bytes.data());
    glBindTexture(storage.GlTarget(), 0);
    return bytes;
}

GUID MakeGuid(uint32_t first)
{
    GUID id{};
    id.Data1 = first;
    id.Data2 = 0x1234;
    id.Data4[7] = 0x5a;
    return id;
}

}  // namespace objects_test
