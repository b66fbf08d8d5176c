// A device with no window and a scratch folder for the texture tests, and
// ways to read texels back through locks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dx9/d3dx9.h"
#include "image/rgba.h"
#include "offscreen_device.h"

namespace texture_test {

class TextureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok()) << "no offscreen device";
        ASSERT_FALSE(folder_.path().empty());
    }
    IDirect3DDevice9* device() const { return device_.get(); }
    std::string File(const std::string& name) const { return folder_.File(name); }
    // Writes bytes / a bitmap of `texels` into the scratch folder; returns its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteBmp(const std::string& name, const ossiant::d3dx9::RgbaVolume& texels, bool alpha = false) const;

    d3dx_test::OffscreenDevice device_{64, 64};
    d3dx_test::TempFolder folder_;
};

// A width x height image whose texels are given as 0xAARRGGBB, top row first.
ossiant::d3dx9::RgbaVolume FromArgb(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);

// The bytes of one level (rows packed, block rows for DXTn) read through
// the texture's lock; cube faces by face, volumes slice after slice.
std::vector<uint8_t> LevelBytes(IDirect3DBaseTexture9* texture, UINT face, UINT level);

// One 32-bit texel of a 2-D texture level (A8R8G8B8 / X8R8G8B8 / Q8W8V8U8).
uint32_t Texel32(IDirect3DTexture9* texture, UINT level, UINT x, UINT y);

std::vector<uint8_t> ReadFile(const std::string& path);

// Releases a COM object when the test ends.
template <class T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p != nullptr) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    operator T*() const { return p; }
};

}  // namespace texture_test
