// JPEG through libjpeg-turbo. Decoding gives X8R8G8B8 (grey images are
// widened to it); CMYK is refused. libjpeg's errors and its warnings about
// corrupt or truncated data come back as D3DXERR_INVALIDDATA: its error
// manager jumps back to us instead of exiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/image.h"
#include "image/rgba.h"

namespace ossiant::d3dx9 {

HRESULT ReadJpegInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info);
HRESULT DecodeJpeg(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info);

// One slice of texels at `quality` (1..100), baseline, 4:2:0.
HRESULT EncodeJpeg(const RgbaVolume& texels, int quality, std::vector<uint8_t>& out);

bool IsJpegFile(const uint8_t* data, size_t size);

}  // namespace ossiant::d3dx9
