// A headless GL context per test and read-backs of what the GL objects
// behind resources hold.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include "gl/gl_context.h"
#include "resource/texture_storage.h"

namespace resource_test {

class GlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    bool HasS3tc() const { return context_.Limits().s3tc; }

    ossiant::d3d9::gl::GlContext context_;
};

// Bytes that never hold 0x80, which a signed-normalized channel cannot
// give back (-128 and -127 both mean -1); `seed` makes fills differ.
std::vector<uint8_t> Pattern(size_t size, unsigned seed);

// Bytes [0, size) of a GL buffer.
std::vector<uint8_t> ReadBuffer(GLuint buffer, size_t size);

// What GL holds for one level (of one face), read with the texture's own
// upload: blocks for compressed uploads, texels otherwise.
std::vector<uint8_t> ReadLevel(const ossiant::d3d9::TextureStorage& texture, unsigned level, unsigned face);

// What ReadLevel should give for the texture's system-memory copy of the
// level: the copy itself, or its decode when DXT blocks are decoded.
std::vector<uint8_t> ExpectedLevel(const ossiant::d3d9::TextureStorage& texture, unsigned level, unsigned face);

// Bytes of a level's system-memory copy.
size_t LevelBytes(const ossiant::d3d9::TextureStorage& texture, unsigned level);

}  // namespace resource_test
