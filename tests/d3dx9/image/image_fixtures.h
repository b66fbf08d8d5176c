// Small images for the codec tests: patterned texels, levels filled with
// known bytes, and a few valid files of each kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/rgba.h"

namespace image_test {

// A width x height (x depth) block of 8-bit-exact colours that differ per
// texel (so any swap of rows, columns or channels shows).
ossiant::d3dx9::RgbaVolume Pattern(uint32_t width, uint32_t height, bool withAlpha, uint32_t depth = 1);

// An image of `format` with every level's bytes from a fixed-seed stream.
ossiant::d3dx9::Image NoiseImage(D3DFORMAT format, D3DRESOURCETYPE type, uint32_t width, uint32_t height,
                                 uint32_t depth, uint32_t levels, uint32_t seed);

// One A8R8G8B8 texel as 0xAARRGGBB (the byte order of the format).
uint32_t TexelArgb(const ossiant::d3dx9::ImageLevel& level, uint32_t x, uint32_t y, uint32_t z = 0);

// A few valid files: DDS (2-D with mips, DXT5, cube, volume), BMP (8-, 24-
// and 32-bit) and JPEG (colour and grey), small enough for a corpus.
struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
std::vector<NamedFile> SampleFiles();

}  // namespace image_test
