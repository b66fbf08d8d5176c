/*
 * Reads and writes BMP files for the image loader. ReadHeader parses and bounds-checks the file
 * and info headers into a Header, choosing the Direct3D format the pixels will become and whether
 * rows can be copied as they are. Decoding then goes one of two ways: run-length files are
 * expanded by DecodeRunLengths into palette indices and looked up with PaletteColour, and all
 * other files are converted row by row with DecodeRow. ReadBmpInfo also walks the runs so that it
 * refuses the same damaged files as DecodeBmp. EncodeBmp writes 24-bit BI_RGB files, or 32-bit
 * bitfield files when alpha is kept.
 */
#include "image/bmp_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "image/byte_io.h"
#include "image/level_convert.h"
#include "image/pixel_format.h"

namespace ossiant::d3dx9 {
namespace {

constexpr size_t kFileHeaderBytes = 14;
// Values of the info header's compression field.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;
// Run-length files can describe many pixels in few bytes, but a header
// claiming more than this per byte of file is forged: refused before the
// index buffer is allocated.
constexpr uint64_t kMaxRlePixelsPerFileByte = 2048;

// Filled once by ReadHeader and then only read by the decoders.
struct Header {
    uint32_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bitCount = 0, compression = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    // Entries are 4 bytes (B, G, R, reserved), or 3 bytes after the 12-byte core header.
    size_t paletteOffset = 0, paletteEntries = 0, paletteEntryBytes = 4;
    size_t pixelOffset = 0;
    // Bytes per stored row, padded to a multiple of 4.
    size_t stride = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;  // what the pixels become
    bool rawCopy = false;               // the rows already are `format`
};

// For example, 5 bits at shift 10 give 0x7C00. A field with no bits gives 0, so an absent alpha
// field matches a zero alpha mask.
uint32_t Mask(const Field& f) { return f.bits == 0 ? 0u : static_cast<uint32_t>(((1ull << f.bits) - 1) << f.shift); }

// A Direct3D format with exactly these masks and size, or UNKNOWN.
D3DFORMAT FormatForMasks(uint32_t bitCount, const uint32_t masks[4]) {
    // The first candidate whose size and all four masks match wins.
    constexpr D3DFORMAT candidates[] = {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5,     D3DFMT_A4R4G4B4,
                                        D3DFMT_X4R4G4B4, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,  D3DFMT_X8B8G8R8,
                                        D3DFMT_A8B8G8R8, D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10};
    for (D3DFORMAT format : candidates) {
        const PixelFormat& info = *FindPixelFormat(format);
        if (info.blockBytes * 8u == bitCount && Mask(info.r) == masks[0] && Mask(info.g) == masks[1] &&
            Mask(info.b) == masks[2] && Mask(info.a) == masks[3])
            return format;
    }
    return D3DFMT_UNKNOWN;
}

// Two header layouts are accepted. The 12-byte core header has 16-bit sizes and no compression
// field. The others have 40 to 1024 bytes with signed 32-bit sizes.
HRESULT ReadHeader(const uint8_t* data, size_t size, Header& h) {
    if (!IsBmpFile(data, size) || size < kFileHeaderBytes + 12) return D3DXERR_INVALIDDATA;
    h.pixelOffset = Read32(data + 10);
    const uint8_t* info = data + kFileHeaderBytes;
    const uint32_t infoBytes = Read32(info);
    int64_t width = 0, height = 0;
    size_t afterHeader = 0;
    if (infoBytes == 12) {
        width = Read16(info + 4);
        height = Read16(info + 6);
        h.bitCount = Read16(info + 10);
        h.paletteEntryBytes = 3;
        afterHeader = kFileHeaderBytes + 12;
    } else {
        if (infoBytes < 40 || infoBytes > 1024 || size < kFileHeaderBytes + infoBytes) return D3DXERR_INVALIDDATA;
        // Read as signed so that a negative height marks a top-down file.
        width = static_cast<int32_t>(Read32(info + 4));
        height = static_cast<int32_t>(Read32(info + 8));
        h.bitCount = Read16(info + 14);
        h.compression = Read32(info + 16);
        h.paletteEntries = Read32(info + 32);
        afterHeader = kFileHeaderBytes + infoBytes;
        if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
            const size_t count = h.compression == kBiAlphaBitfields ? 4 : 3;
            // Headers of 52 bytes or more carry the masks themselves at offset 40. Headers of 56
            // bytes or more also carry the alpha mask, even for plain BI_BITFIELDS.
            if (infoBytes >= 40 + 4 * count) {
                for (size_t i = 0; i < count; ++i) h.masks[i] = Read32(info + 40 + 4 * i);
                if (infoBytes >= 56) h.masks[3] = Read32(info + 52);
            } else {  // the masks follow a plain BITMAPINFOHEADER
                if (size < afterHeader + 4 * count) return D3DXERR_INVALIDDATA;
                for (size_t i = 0; i < count; ++i) h.masks[i] = Read32(data + afterHeader + 4 * i);
                // The palette, if any, starts after these masks. For a 40-byte header with three
                // masks that is file byte 66.
                afterHeader += 4 * count;
            }
        } else if (h.compression != kBiRgb && h.compression != kBiRle8 && h.compression != kBiRle4) {
            return D3DXERR_INVALIDDATA;
        }
    }
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return D3DXERR_INVALIDDATA;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);

    switch (h.bitCount) {
        case 1:
        case 4:
        case 8: {
            const bool rle = (h.bitCount == 8 && h.compression == kBiRle8) || (h.bitCount == 4 && h.compression == kBiRle4);
            if (h.compression != kBiRgb && !rle) return D3DXERR_INVALIDDATA;
            // Run-length data is always bottom-up, so a top-down RLE file is refused. For a
            // 1000-byte file the limit is 2,048,000 pixels.
            if (rle && (h.topDown || uint64_t{h.width} * h.height > uint64_t{size} * kMaxRlePixelsPerFileByte))
                return D3DXERR_INVALIDDATA;
            const size_t most = size_t{1} << h.bitCount;
            // A count of 0, or one larger than the index range, means the full range: 256 entries
            // at 8 bits, 2 at 1 bit.
            if (h.paletteEntries == 0 || h.paletteEntries > most) h.paletteEntries = most;
            h.paletteOffset = afterHeader;
            if (h.paletteOffset + h.paletteEntries * h.paletteEntryBytes > size) return D3DXERR_INVALIDDATA;
            h.format = D3DFMT_X8R8G8B8;
            break;
        }
        case 16:
        case 32:
            if (h.compression == kBiRgb) {
                // Without masks, 16 bits are 5-5-5 and 32 bits leave the top byte unused. Both
                // match a Direct3D layout byte for byte.
                h.format = h.bitCount == 16 ? D3DFMT_X1R5G5B5 : D3DFMT_X8R8G8B8;
                h.rawCopy = true;
            } else {
                // At least one colour mask is needed. A lone alpha mask is refused.
                if (h.masks[0] == 0 && h.masks[1] == 0 && h.masks[2] == 0) return D3DXERR_INVALIDDATA;
                h.format = FormatForMasks(h.bitCount, h.masks);
                h.rawCopy = h.format != D3DFMT_UNKNOWN;
                // Masks with no matching format are widened per pixel by Channel, keeping alpha
                // only if there is an alpha mask.
                if (!h.rawCopy) h.format = h.masks[3] != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            }
            break;
        case 24:
            if (h.compression != kBiRgb) return D3DXERR_INVALIDDATA;
            h.format = D3DFMT_R8G8B8;  // bytes B, G, R: the same layout
            h.rawCopy = true;
            break;
        default: return D3DXERR_INVALIDDATA;
    }
    // Bits per row rounded up to 32-bit words. Width 3 at 24 bits gives 72 bits, hence 12 bytes.
    h.stride = (static_cast<size_t>(h.width) * h.bitCount + 31) / 32 * 4;
    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        // Runs are checked as they are read; only the start must be there.
        return h.pixelOffset < size ? D3D_OK : D3DXERR_INVALIDDATA;
    }
    // The last row may go without its padding.
    const size_t lastRow = (static_cast<size_t>(h.width) * h.bitCount + 7) / 8;
    // For width 3 at 24 bits and height 2, the data must hold 12 + 9 = 21 bytes past pixelOffset.
    if (h.pixelOffset > size || size - h.pixelOffset < h.stride * (h.height - 1) + lastRow) return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

void FillInfo(const Header& h, D3DXIMAGE_INFO& info) {
    info.Width = h.width;
    info.Height = h.height;
    info.Depth = 1;
    info.MipLevels = 1;
    info.Format = h.format;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = D3DXIFF_BMP;
}

// One masked channel widened to 8 bits (missing: `missing`).
uint32_t Channel(uint32_t word, uint32_t mask, uint32_t missing) {
    if (mask == 0) return missing;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return static_cast<uint32_t>((static_cast<uint64_t>((word & mask) >> shift) * 255 + max / 2) / max);
}

uint32_t PaletteColour(const Header& h, const uint8_t* data, uint32_t index) {
    // An index beyond the palette reads as opaque black.
    if (index >= h.paletteEntries) return 0xFF000000u;
    const uint8_t* p = data + h.paletteOffset + index * h.paletteEntryBytes;
    // Palette bytes are B, G, R. Alpha is always forced opaque.
    return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// BI_RLE8 / BI_RLE4 into one palette index per pixel, rows top first.
// Escapes: 0 0 ends a line, 0 1 the bitmap, 0 2 dx dy moves; 0 n copies n
// indices (padded to a 16-bit boundary). Pixels outside the image are
// dropped; running out of bytes before the end marker is damage.
bool DecodeRunLengths(const Header& h, const uint8_t* data, size_t size, std::vector<uint8_t>& indices) {
    // Pixels no run reaches keep index 0.
    indices.assign(static_cast<size_t>(h.width) * h.height, 0);
    const bool four = h.compression == kBiRle4;
    size_t at = h.pixelOffset;
    uint64_t x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint32_t index) {
        // Bottom-up y is flipped here, so indices are stored top row first.
        if (x < h.width && y < h.height) indices[(h.height - 1 - y) * h.width + x] = static_cast<uint8_t>(index);
        ++x;
    };
    while (at + 2 <= size) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // In RLE4 the two nibbles alternate, high first. Count 5 with value 0x12 gives 1, 2,
            // 1, 2, 1.
            for (uint32_t i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 2 > size) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            // In RLE4, 5 indices take 3 bytes, padded to 4.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (at + padded > size) return false;
            for (uint32_t i = 0; i < value; ++i)
                put(four ? ((i & 1) ? data[at + i / 2] & 15 : data[at + i / 2] >> 4) : data[at + i]);
            at += padded;
        }
        // Runs can only move up or right, so once y passes the top nothing more can land in the
        // image.
        if (y > h.height) return true;  // everything after lies outside
    }
    // The data ended without the 0 1 end marker.
    return false;
}

// Writes one row of `h.format` pixels. It either copies the bytes or builds A8R8G8B8 texels.
void DecodeRow(const Header& h, const uint8_t* data, const uint8_t* row, uint8_t* dest) {
    if (h.rawCopy) {
        std::memcpy(dest, row, static_cast<size_t>(h.width) * (h.bitCount / 8));
        return;
    }
    for (uint32_t x = 0; x < h.width; ++x) {
        uint32_t argb = 0xFF000000u;
        if (h.bitCount <= 8) {
            const size_t bit = static_cast<size_t>(x) * h.bitCount;
            // Packed indices take the most significant bits first. At 4 bits, x = 1 shifts by 0
            // and reads the low nibble. At 1 bit, x = 0 shifts by 7.
            const uint32_t index = (row[bit / 8] >> (8 - h.bitCount - bit % 8)) & ((1u << h.bitCount) - 1);
            argb = PaletteColour(h, data, index);
        } else {
            const uint32_t word = h.bitCount == 16 ? Read16(row + 2 * x) : Read32(row + 4 * x);
            // Without an alpha mask the pixel is opaque.
            argb = Channel(word, h.masks[3], 255) << 24 | Channel(word, h.masks[0], 0) << 16 |
                   Channel(word, h.masks[1], 0) << 8 | Channel(word, h.masks[2], 0);
        }
        std::memcpy(dest + 4 * x, &argb, 4);  // little-endian: bytes B, G, R, A
    }
}

}  // namespace

bool IsBmpFile(const uint8_t* data, size_t size) { return size >= 2 && data[0] == 'B' && data[1] == 'M'; }

// The runs are decoded only to validate them; the indices are thrown away.
HRESULT ReadBmpInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info) {
    Header h;
    if (HRESULT hr = ReadHeader(data, size, h); FAILED(hr)) return hr;
    // Run-length data is only known good once its runs are walked.
    std::vector<uint8_t> indices;
    if ((h.compression == kBiRle8 || h.compression == kBiRle4) && !DecodeRunLengths(h, data, size, indices))
        return D3DXERR_INVALIDDATA;
    FillInfo(h, info);
    return D3D_OK;
}

HRESULT DecodeBmp(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info) {
    Header h;
    if (HRESULT hr = ReadHeader(data, size, h); FAILED(hr)) return hr;
    FillInfo(h, info);
    // Any earlier contents of `image` are discarded. The image has a single level.
    image = Image{};
    image.format = h.format;
    image.subresources.resize(1);
    ImageLevel& level = image.subresources[0];
    if (!MakeLevel(h.format, h.width, h.height, 1, level)) return D3DXERR_INVALIDDATA;
    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        std::vector<uint8_t> indices;
        if (!DecodeRunLengths(h, data, size, indices)) return D3DXERR_INVALIDDATA;
        for (uint32_t y = 0; y < h.height; ++y)
            for (uint32_t x = 0; x < h.width; ++x) {
                const uint32_t argb = PaletteColour(h, data, indices[static_cast<size_t>(y) * h.width + x]);
                std::memcpy(level.Row(0, y) + 4 * x, &argb, 4);
            }
        return D3D_OK;
    }
    for (uint32_t y = 0; y < h.height; ++y) {
        // Bottom-up files store the image's top row last.
        const uint32_t fileRow = h.topDown ? y : h.height - 1 - y;
        DecodeRow(h, data, data + h.pixelOffset + h.stride * fileRow, level.Row(0, y));
    }
    return D3D_OK;
}

// Rows are written bottom-up. With alpha the file uses a 108-byte header carrying the masks and an
// sRGB colour space; otherwise it uses a 40-byte header and 3 bytes per pixel.
HRESULT EncodeBmp(const RgbaVolume& texels, bool keepAlpha, std::vector<uint8_t>& out) {
    if (texels.width == 0 || texels.height == 0 || texels.width > kMaxImageSide || texels.height > kMaxImageSide)
        return E_INVALIDARG;
    const uint32_t bytesPerPixel = keepAlpha ? 4 : 3;
    const uint32_t infoBytes = keepAlpha ? 108 : 40;
    // Width 3 without alpha gives 9 bytes, padded to 12.
    const size_t stride = (static_cast<size_t>(texels.width) * bytesPerPixel + 3) / 4 * 4;
    const size_t pixelBytes = stride * texels.height;
    const size_t offset = kFileHeaderBytes + infoBytes;
    out.clear();
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    // Total file size; the two reserved 16-bit fields follow as one zero word.
    Put32(out, static_cast<uint32_t>(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offset));
    Put32(out, infoBytes);
    Put32(out, texels.width);
    Put32(out, texels.height);  // positive: bottom-up
    Put16(out, 1);
    Put16(out, bytesPerPixel * 8);
    Put32(out, keepAlpha ? kBiBitfields : kBiRgb);
    Put32(out, static_cast<uint32_t>(pixelBytes));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    // No palette: zero colours used and zero important.
    Put32(out, 0);
    Put32(out, 0);
    if (keepAlpha) {
        Put32(out, 0x00FF0000u);
        Put32(out, 0x0000FF00u);
        Put32(out, 0x000000FFu);
        Put32(out, 0xFF000000u);
        Put32(out, 0x73524742u);  // LCS_sRGB
        for (int i = 0; i < 12; ++i) Put32(out, 0);  // end points and gamma, unused with sRGB
    }
    // The zeros become the row padding.
    out.resize(offset + pixelBytes, 0);
    for (uint32_t y = 0; y < texels.height; ++y) {
        uint8_t* row = out.data() + offset + stride * (texels.height - 1 - y);
        for (uint32_t x = 0; x < texels.width; ++x) {
            const D3DCOLOR c = ToArgb(texels.At(x, y));
            uint8_t* p = row + static_cast<size_t>(x) * bytesPerPixel;
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
            if (keepAlpha) p[3] = static_cast<uint8_t>(c >> 24);
        }
    }
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
