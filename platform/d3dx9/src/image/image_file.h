// Image files by their contents, whatever their names: DDS, BMP or JPEG.
// Anything else, or any of them damaged, is D3DXERR_INVALIDDATA.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/image.h"

namespace ossiant::d3dx9 {

HRESULT ReadImageFileInfo(const void* data, size_t size, D3DXIMAGE_INFO& info);
HRESULT DecodeImageFile(const void* data, size_t size, Image& image, D3DXIMAGE_INFO& info);

}  // namespace ossiant::d3dx9
