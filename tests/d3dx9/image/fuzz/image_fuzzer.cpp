// libFuzzer entry: bytes through the header reader and the decoders (DDS,
// BMP, JPEG), and what decodes through the wide-form conversion.
#include <cstddef>
#include <cstdint>

#include "image/image_file.h"
#include "image/level_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ossiant::d3dx9;
    D3DXIMAGE_INFO info{};
    ReadImageFileInfo(data, size, info);
    Image image;
    if (DecodeImageFile(data, size, image, info) != D3D_OK) return 0;
    RgbaVolume texels;
    if (!image.subresources.empty() && DecodeLevel(image.format, image.subresources[0], texels)) {
        ImageLevel again;
        EncodeLevel(image.format, texels, again);
    }
    return 0;
}
