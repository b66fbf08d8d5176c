/*
 * Tests ReadFileBytes. It returns the whole file, including zero bytes. A missing path or a folder
 * both give D3DXERR_FILENOTFOUND, a null path gives D3DERR_INVALIDCALL, and an empty file succeeds
 * with no bytes.
 */
#include <gtest/gtest.h>

#include "common/file_bytes.h"
#include "offscreen_device.h"

namespace {

TEST(D3DXFileBytes, ReadsTheWholeFileAndTellsMissingFromBad) {
    d3dx_test::TempFolder folder;
    const std::string path = folder.File("data.bin");
    ASSERT_TRUE(d3dx_test::WriteFile(path, std::string("\0\1\2abc", 6)));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ossiant::d3dx9::ReadFileBytes(path.c_str(), bytes), D3D_OK);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 2, 'a', 'b', 'c'}));

    EXPECT_EQ(ossiant::d3dx9::ReadFileBytes(folder.File("missing.bin").c_str(), bytes), D3DXERR_FILENOTFOUND);
    // A failed read leaves the vector empty rather than holding the six bytes read before.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ossiant::d3dx9::ReadFileBytes(folder.path().c_str(), bytes), D3DXERR_FILENOTFOUND);
    EXPECT_EQ(ossiant::d3dx9::ReadFileBytes(nullptr, bytes), D3DERR_INVALIDCALL);

    ASSERT_TRUE(d3dx_test::WriteFile(folder.File("empty.bin"), std::string()));
    EXPECT_EQ(ossiant::d3dx9::ReadFileBytes(folder.File("empty.bin").c_str(), bytes), D3D_OK);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
