/*
 * Reads, decodes and encodes JPEG files with libjpeg, turning every libjpeg error, and every
 * warning, into a plain false. Decompressor and Compressor own the libjpeg state and free it in
 * their destructors. RunDecode and RunEncode hold the setjmp and every call that may jump back to
 * it, so a jump only unwinds plain data. ReadJpegInfo runs the decode with no level and stops
 * after the header checks; DecodeJpeg passes a level to fill. Encoding first packs the wide texels
 * into opaque BGRX bytes.
 */
#include "image/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "image/level_convert.h"

namespace ossiant::d3dx9 {
namespace {

// Progressive files can hold any number of scans; real ones have a dozen.
constexpr long kMaxScans = 256;
// Even a flat image costs a Huffman-coded file at least a bit per 8 x 8
// block, so more pixels than this per byte of file is a forged header;
// refusing it keeps a tiny file from allocating a huge image.
constexpr uint64_t kMaxPixelsPerFileByte = 2048;
// What libjpeg may allocate for itself (progressive coefficient buffers).
constexpr long kMaxLibraryMemory = 512l << 20;

// libjpeg only keeps a pointer to base. Because base is the first member, JumpBack can cast that
// pointer back to the whole ErrorManager and reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Installed as error_exit, so it must not return. The longjmp makes the setjmp in RunDecode or
// RunEncode return 1, and they report false.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(errors->jump, 1);
}

// Warnings (level -1) mean corrupt or missing data: treated as errors.
// Trace messages (level >= 0) are dropped.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) JumpBack(cinfo);
}

// Called by libjpeg while it decompresses. A progressive file with more than kMaxScans scans is
// stopped through the error path. The is_decompressor test guards the cast.
void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        JumpBack(cinfo);
}

// Must run before jpeg_create_decompress or jpeg_create_compress, since libjpeg reports errors
// through err while it creates its state.
void InstallErrors(jpeg_common_struct* cinfo, ErrorManager& errors) {
    cinfo->err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.emit_message = OnMessage;
}

// Decompression that always ends with jpeg_destroy_decompress.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    Decompressor() {
        InstallErrors(reinterpret_cast<jpeg_common_struct*>(&cinfo), errors);
        jpeg_create_decompress(&cinfo);
        // Without this monitor OnProgress never runs and the scan limit is not enforced.
        progress.progress_monitor = OnProgress;
        cinfo.progress = &progress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

// Always reports one X8R8G8B8 texture level of depth 1, whatever the file's colour space, because
// RunDecode always converts to that format.
void FillInfo(const jpeg_decompress_struct& cinfo, D3DXIMAGE_INFO& info) {
    info.Width = cinfo.image_width;
    info.Height = cinfo.image_height;
    info.Depth = 1;
    info.MipLevels = 1;
    info.Format = D3DFMT_X8R8G8B8;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = D3DXIFF_JPG;
}

// Rejects the image before any allocation. The 64-bit product cannot overflow. For example, a
// 100-byte file allows 204800 pixels, so a header claiming 1000 x 1000 is refused. CMYK and YCCK
// colour spaces are refused.
bool UsableHeader(const jpeg_decompress_struct& cinfo, size_t fileBytes) {
    if (cinfo.image_width == 0 || cinfo.image_height == 0) return false;
    if (cinfo.image_width > kMaxImageSide || cinfo.image_height > kMaxImageSide) return false;
    if (uint64_t{cinfo.image_width} * cinfo.image_height > uint64_t{fileBytes} * kMaxPixelsPerFileByte) return false;
    return cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.jpeg_color_space == JCS_YCbCr ||
           cinfo.jpeg_color_space == JCS_RGB;
}

// Everything that may longjmp lives here, with no objects that need
// destructors between the setjmp and the jumps.
bool RunDecode(Decompressor& d, const uint8_t* data, size_t size, ImageLevel* level) {
    // Returns 0 when first called and nonzero after a jump. The Decompressor outlives this
    // function, so its destructor still frees libjpeg's state after a failure.
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    d.cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    // Passing TRUE requires an image, so a stream holding only tables fails.
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK || !UsableHeader(d.cinfo, size)) return false;
    // A null level means a header-only query.
    if (level == nullptr) return true;
    if (!MakeLevel(D3DFMT_X8R8G8B8, d.cinfo.image_width, d.cinfo.image_height, 1, *level)) return false;
    d.cinfo.out_color_space = JCS_EXT_BGRX;  // X8R8G8B8's bytes, X = 0xFF
    jpeg_start_decompress(&d.cinfo);
    // Checks that libjpeg's output matches the level that was allocated, so each scanline fits the
    // row that receives it.
    if (d.cinfo.output_width != level->width || d.cinfo.output_height != level->height ||
        d.cinfo.output_components != 4)
        return false;
    // Reads one scanline at a time into each row of the level, which keeps that level's row pitch.
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = level->Row(0, d.cinfo.output_scanline);
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return false;
    }
    // A warning raised while finishing still fails the decode through OnMessage.
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// jpeg_mem_dest fills buffer and bufferSize with the output it allocates. The destructor frees the
// buffer after destroying the compressor, whether the encode succeeded or not.
struct Compressor {
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    Compressor() {
        InstallErrors(reinterpret_cast<jpeg_common_struct*>(&cinfo), errors);
        jpeg_create_compress(&cinfo);
    }
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

// bgrx must hold width x height x 4 bytes. jpeg_set_defaults comes after in_color_space because
// libjpeg bases its defaults on it. TRUE in jpeg_set_quality forces baseline quantisation tables.
bool RunEncode(Compressor& c, const std::vector<uint8_t>& bgrx, uint32_t width, uint32_t height, int quality) {
    if (setjmp(c.errors.jump) != 0) return false;
    jpeg_mem_dest(&c.cinfo, &c.buffer, &c.bufferSize);
    c.cinfo.image_width = width;
    c.cinfo.image_height = height;
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, quality, TRUE);
    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them while compressing.
        JSAMPROW row = const_cast<JSAMPROW>(bgrx.data() + static_cast<size_t>(c.cinfo.next_scanline) * width * 4);
        jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return true;
}

}  // namespace

// Looks for the FF D8 start marker, followed by the FF that begins the next marker.
bool IsJpegFile(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

HRESULT ReadJpegInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info) {
    if (!IsJpegFile(data, size)) return D3DXERR_INVALIDDATA;
    Decompressor d;
    if (!RunDecode(d, data, size, nullptr)) return D3DXERR_INVALIDDATA;
    FillInfo(d.cinfo, info);
    return D3D_OK;
}

// image is reset before decoding. On failure it can hold a partly made level, and info is left
// untouched.
HRESULT DecodeJpeg(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info) {
    if (!IsJpegFile(data, size)) return D3DXERR_INVALIDDATA;
    image = Image{};
    image.format = D3DFMT_X8R8G8B8;
    image.subresources.resize(1);
    Decompressor d;
    if (!RunDecode(d, data, size, &image.subresources[0])) return D3DXERR_INVALIDDATA;
    FillInfo(d.cinfo, info);
    return D3D_OK;
}

// Only the first width x height texels are read, which is the z = 0 slice. Alpha is forced opaque,
// and the X byte becomes 0xFF. On a little-endian host, the memcpy writes B, G, R, X. For example,
// (1, 0.5, 0) becomes 0xFFFF8000, written as the bytes 00 80 FF FF.
HRESULT EncodeJpeg(const RgbaVolume& texels, int quality, std::vector<uint8_t>& out) {
    if (texels.width == 0 || texels.height == 0 || texels.width > kMaxImageSide || texels.height > kMaxImageSide ||
        quality < 1 || quality > 100)
        return E_INVALIDARG;
    std::vector<uint8_t> bgrx(static_cast<size_t>(texels.width) * texels.height * 4);
    for (size_t i = 0; i < bgrx.size() / 4; ++i) {
        const D3DCOLOR c = ToArgb(texels.texels[i]) | 0xFF000000u;
        std::memcpy(&bgrx[4 * i], &c, 4);
    }
    Compressor c;
    if (!RunEncode(c, bgrx, texels.width, texels.height, quality)) return E_FAIL;
    out.assign(c.buffer, c.buffer + c.bufferSize);
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
