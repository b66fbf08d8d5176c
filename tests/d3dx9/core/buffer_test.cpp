/*
 * Tests the buffer helpers. D3DXCreateBuffer gives zeroed, reference-counted storage, and
 * MakeTextBuffer counts the terminating zero in its size. HandOver passes a buffer to the out
 * pointer, or drops one reference when the out pointer is null.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "common/buffer_object.h"
#include "d3dx9/d3dx9.h"

namespace {

TEST(D3DXBuffer, CreatedBufferIsZeroedAndCounted) {
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(16, &buffer), D3D_OK);
    EXPECT_EQ(buffer->GetBufferSize(), 16u);
    const auto* bytes = static_cast<const unsigned char*>(buffer->GetBufferPointer());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0);
    // Creation leaves the count at 1, so AddRef returns 2 and two Releases bring it back to 0.
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);
}

TEST(D3DXBuffer, TextBufferEndsWithZeroCountedInItsSize) {
    ID3DXBuffer* text = ossiant::d3dx9::MakeTextBuffer("a(1): error");
    ASSERT_NE(text, nullptr);
    // "a(1): error" has 11 characters, and the zero makes 12.
    EXPECT_EQ(text->GetBufferSize(), 12u);
    EXPECT_STREQ(static_cast<const char*>(text->GetBufferPointer()), "a(1): error");
    text->Release();
}

TEST(D3DXBuffer, HandOverReleasesWhenNobodyAsks) {
    ID3DXBuffer* buffer = ossiant::d3dx9::MakeBuffer(1);
    // The extra reference keeps the buffer alive after HandOver drops one.
    buffer->AddRef();
    ossiant::d3dx9::HandOver(buffer, nullptr);  // drops one reference
    EXPECT_EQ(buffer->Release(), 0u);
    ID3DXBuffer* out = nullptr;
    ossiant::d3dx9::HandOver(ossiant::d3dx9::MakeBuffer(2), &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Release(), 0u);
}

}  // namespace
