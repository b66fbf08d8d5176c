// Vertex and index buffer storage: locks, uploads, flags and bad calls.
#include <cstring>

#include "resource/buffer_storage.h"
#include "resource_support.h"

using namespace ossiant::d3d9;
using resource_test::Pattern;
using resource_test::ReadBuffer;

namespace {

class BufferStorageTest : public resource_test::GlFixture {};

// Writes `bytes` through a lock of the whole buffer.
void Fill(BufferStorage& buffer, const std::vector<uint8_t>& bytes, DWORD flags = 0)
{
    void* data = nullptr;
    ASSERT_EQ(buffer.Lock(0, 0, flags, &data), D3D_OK);
    std::memcpy(data, bytes.data(), bytes.size());
    ASSERT_EQ(buffer.Unlock(), D3D_OK);
}

TEST_F(BufferStorageTest, WholeLockRoundTripsThroughGl)
{
    for (const D3DPOOL pool : {D3DPOOL_DEFAULT, D3DPOOL_MANAGED}) {
        BufferStorage buffer;
        ASSERT_EQ(buffer.Create(96, D3DUSAGE_WRITEONLY, pool), D3D_OK);
        EXPECT_NE(buffer.GlName(), 0u);
        EXPECT_EQ(ReadBuffer(buffer.GlName(), 96), std::vector<uint8_t>(96, 0)) << "created zeroed";
        const auto bytes = Pattern(96, 1);
        Fill(buffer, bytes);
        EXPECT_EQ(ReadBuffer(buffer.GlName(), 96), bytes);
        EXPECT_EQ(std::memcmp(buffer.Contents(), bytes.data(), 96), 0);
    }
}

TEST_F(BufferStorageTest, RangeLockPointsAtOffsetAndUploadsOnlyThatRange)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(64, 0, D3DPOOL_MANAGED), D3D_OK);
    // Bytes put into GL behind the copy's back show whether Unlock sends
    // more than the locked range.
    const auto marker = Pattern(64, 2);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.GlName());
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, 64, marker.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);

    void* data = nullptr;
    ASSERT_EQ(buffer.Lock(16, 8, 0, &data), D3D_OK);
    EXPECT_EQ(data, buffer.Contents() + 16);
    std::memset(data, 0x5A, 8);
    ASSERT_EQ(buffer.Unlock(), D3D_OK);

    auto expected = marker;
    std::memset(expected.data() + 16, 0x5A, 8);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 64), expected);
}

TEST_F(BufferStorageTest, SizeZeroLocksFromOffsetToTheEnd)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(32, 0, D3DPOOL_MANAGED), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer.Lock(20, 0, 0, &data), D3D_OK);
    std::memset(data, 0x11, 12);
    ASSERT_EQ(buffer.Unlock(), D3D_OK);
    std::vector<uint8_t> expected(32, 0);
    std::memset(expected.data() + 20, 0x11, 12);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 32), expected);
}

TEST_F(BufferStorageTest, NestedLocksUploadAtTheOutermostUnlock)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(40, 0, D3DPOOL_MANAGED), D3D_OK);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(buffer.Lock(0, 4, 0, &first), D3D_OK);
    ASSERT_EQ(buffer.Lock(32, 8, 0, &second), D3D_OK);
    EXPECT_EQ(buffer.LockCount(), 2u);
    std::memset(first, 0x21, 4);
    std::memset(second, 0x43, 8);

    ASSERT_EQ(buffer.Unlock(), D3D_OK);
    EXPECT_EQ(buffer.LockCount(), 1u);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 40), std::vector<uint8_t>(40, 0)) << "still locked: nothing uploaded";

    ASSERT_EQ(buffer.Unlock(), D3D_OK);
    EXPECT_EQ(buffer.LockCount(), 0u);
    std::vector<uint8_t> expected(40, 0);
    std::memset(expected.data(), 0x21, 4);
    std::memset(expected.data() + 32, 0x43, 8);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 40), expected);
    EXPECT_EQ(buffer.Unlock(), D3DERR_INVALIDCALL);
}

TEST_F(BufferStorageTest, ReadOnlyLockUploadsNothing)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(16, 0, D3DPOOL_MANAGED), D3D_OK);
    const auto bytes = Pattern(16, 3);
    Fill(buffer, bytes);
    // Writing through a read-only lock is the caller's fault; what matters
    // is that Unlock does not send it.
    Fill(buffer, std::vector<uint8_t>(16, 0x77), D3DLOCK_READONLY);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 16), bytes);
}

TEST_F(BufferStorageTest, DiscardOnDynamicBufferTakesNewDataAndKeepsTheName)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(28 * 6, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), D3D_OK);
    const GLuint name = buffer.GlName();
    Fill(buffer, Pattern(28 * 6, 4));
    for (unsigned frame = 0; frame < 3; ++frame) {
        const auto bytes = Pattern(28 * 6, 10 + frame);
        Fill(buffer, bytes, D3DLOCK_DISCARD);
        EXPECT_EQ(ReadBuffer(buffer.GlName(), bytes.size()), bytes) << "frame " << frame;
        // A no-overwrite append after the discard arrives too.
        void* data = nullptr;
        ASSERT_EQ(buffer.Lock(28, 28, D3DLOCK_NOOVERWRITE, &data), D3D_OK);
        std::memset(data, 0x3C, 28);
        ASSERT_EQ(buffer.Unlock(), D3D_OK);
        EXPECT_EQ(ReadBuffer(buffer.GlName(), 56)[40], 0x3C);
    }
    EXPECT_EQ(buffer.GlName(), name);
    GLint size = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, name);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 28 * 6);
}

TEST_F(BufferStorageTest, DiscardOnStaticBufferKeepsTheRestOfTheData)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(32, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED), D3D_OK);
    const auto bytes = Pattern(32, 5);
    Fill(buffer, bytes);
    void* data = nullptr;
    ASSERT_EQ(buffer.Lock(0, 4, D3DLOCK_DISCARD, &data), D3D_OK);
    std::memset(data, 0x09, 4);
    ASSERT_EQ(buffer.Unlock(), D3D_OK);
    auto expected = bytes;
    std::memset(expected.data(), 0x09, 4);
    EXPECT_EQ(ReadBuffer(buffer.GlName(), 32), expected);
}

TEST_F(BufferStorageTest, BindSetsTheDrawTargetsAndUnlockLeavesBindingsAlone)
{
    BufferStorage vertices;
    BufferStorage indices;
    ASSERT_EQ(vertices.Create(24, 0, D3DPOOL_MANAGED), D3D_OK);
    ASSERT_EQ(indices.Create(12, 0, D3DPOOL_MANAGED), D3D_OK);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    ASSERT_EQ(vertices.Bind(GL_ARRAY_BUFFER), D3D_OK);
    ASSERT_EQ(indices.Bind(GL_ELEMENT_ARRAY_BUFFER), D3D_OK);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), vertices.GlName());
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), indices.GlName());

    GLuint other = 0;
    glGenBuffers(1, &other);
    glBindBuffer(GL_COPY_WRITE_BUFFER, other);
    Fill(vertices, Pattern(24, 6));
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), vertices.GlName());
    glGetIntegerv(GL_COPY_WRITE_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    EXPECT_EQ(vertices.Bind(GL_TEXTURE_2D), D3DERR_INVALIDCALL);
    glDeleteBuffers(1, &other);
    glDeleteVertexArrays(1, &vao);
}

struct BadLock {
    const char* what;
    UINT offset;
    UINT size;
};

TEST_F(BufferStorageTest, BadLocksAreInvalidCalls)
{
    BufferStorage buffer;
    ASSERT_EQ(buffer.Create(64, 0, D3DPOOL_MANAGED), D3D_OK);
    const BadLock cases[] = {
        {"offset past the end", 65, 0},
        {"offset at the end", 64, 0},
        {"range past the end", 60, 8},
        {"size past the end", 0, 65},
        {"size wraps around", 8, 0xFFFFFFFFu},
    };
    for (const BadLock& bad : cases) {
        void* data = &buffer;
        EXPECT_EQ(buffer.Lock(bad.offset, bad.size, 0, &data), D3DERR_INVALIDCALL) << bad.what;
        EXPECT_EQ(data, nullptr) << bad.what;
    }
    EXPECT_EQ(buffer.LockCount(), 0u);
    EXPECT_EQ(buffer.Lock(0, 0, 0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer.Unlock(), D3DERR_INVALIDCALL);
}

TEST_F(BufferStorageTest, BadCreatesAreInvalidCalls)
{
    BufferStorage buffer;
    EXPECT_EQ(buffer.Create(0, 0, D3DPOOL_MANAGED), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer.Create(16, 0, D3DPOOL_SCRATCH), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer.Bind(GL_ARRAY_BUFFER), D3DERR_INVALIDCALL) << "no storage yet";
    void* data = nullptr;
    EXPECT_EQ(buffer.Lock(0, 0, 0, &data), D3DERR_INVALIDCALL) << "no storage yet";
    ASSERT_EQ(buffer.Create(16, 0, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(buffer.Create(16, 0, D3DPOOL_MANAGED), D3DERR_INVALIDCALL) << "second create";
    EXPECT_EQ(buffer.Size(), 16u);
}

}  // namespace
