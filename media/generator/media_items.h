// The registry of generated media: a file name and the function making
// its bytes. Every function is deterministic: no clock, no rand(), no
// state kept between calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ossiant::media {

struct MediaItem {
    const char* fileName;
    std::vector<uint8_t> (*make)();
};

// Every item, in the order they are written.
std::span<const MediaItem> MediaItems();

// The items themselves (one file each).
std::vector<uint8_t> MakeNormalizationCubeMap();
std::vector<uint8_t> MakeNoiseLut();
std::vector<uint8_t> MakeNormalMap();
std::vector<uint8_t> MakeHsrTexture();
std::vector<uint8_t> MakeOccludraSplashScreen();
std::vector<uint8_t> MakeOccludraBanner();
std::vector<uint8_t> MakeTogglonTexture();
std::vector<uint8_t> MakeTogglonSplashScreen();
std::vector<uint8_t> MakeTogglonBanner();

}  // namespace ossiant::media
