/*
 * Picks a codec from the file's leading bytes, trying DDS, then BMP, then JPEG, and passes the
 * bytes to it. The first format that matches decides the result, and a failure there is returned
 * without trying another codec.
 */
#include "image/image_file.h"

#include "image/bmp_codec.h"
#include "image/dds_codec.h"
#include "image/jpeg_codec.h"

namespace ossiant::d3dx9 {

HRESULT ReadImageFileInfo(const void* data, size_t size, D3DXIMAGE_INFO& info) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Null or empty input is refused before any format check reads bytes.
    if (bytes == nullptr || size == 0) return D3DXERR_INVALIDDATA;
    if (IsDdsFile(bytes, size)) return ReadDdsInfo(bytes, size, info);
    if (IsBmpFile(bytes, size)) return ReadBmpInfo(bytes, size, info);
    if (IsJpegFile(bytes, size)) return ReadJpegInfo(bytes, size, info);
    return D3DXERR_INVALIDDATA;
}

HRESULT DecodeImageFile(const void* data, size_t size, Image& image, D3DXIMAGE_INFO& info) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0) return D3DXERR_INVALIDDATA;
    if (IsDdsFile(bytes, size)) return DecodeDds(bytes, size, image, info);
    if (IsBmpFile(bytes, size)) return DecodeBmp(bytes, size, image, info);
    if (IsJpegFile(bytes, size)) return DecodeJpeg(bytes, size, image, info);
    return D3DXERR_INVALIDDATA;
}

}  // namespace ossiant::d3dx9
